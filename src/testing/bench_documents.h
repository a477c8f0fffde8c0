// Where a benchmark keeps the documents it writes, so that the outputs of two
// builds can be compared byte for byte: the folder named by the environment
// variable VNF_BENCH_OUT; nothing is kept when it is unset.
//
//   vnftest::KeepBenchDocument("qrcode.txt", qr.toUtf8());  // $VNF_BENCH_OUT/qrcode.txt
//   const QString pdf = vnftest::BenchDocumentPath("vendas.pdf"); // "" when unset
#pragma once

#include <QDir>
#include <QFile>
#include <QString>

namespace vnftest {

inline QString BenchDocumentPath(const QString &name)
{
    const QString folder = qEnvironmentVariable("VNF_BENCH_OUT");
    if (folder.isEmpty())
        return {};
    QDir().mkpath(folder);
    return QDir(folder).filePath(name);
}

inline void KeepBenchDocument(const QString &name, const QByteArray &bytes)
{
    const QString path = BenchDocumentPath(name);
    if (path.isEmpty())
        return;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("benchmark document %s not written", qPrintable(path));
}

} // namespace vnftest
