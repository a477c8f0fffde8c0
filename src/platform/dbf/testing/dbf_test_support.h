// Test support of the legacy table layer: temporary folders, fixtures made
// with python3-dbf, the real sample tables, and the outside readers
// (python3-dbfread, dbview) that judge what the layer wrote; a process
// that holds a record lock as another program would.
//
//   TempFolder dir;
//   MakeTable(dir.path(), u"memo1"_s, u"vfp"_s, u"cp1252"_s,
//             u"CARACTE4 M; NOME C(20)"_s, u"[['abc', 'x']]"_s);
//   QJsonArray rows = DbfRead(dir.path() + u"/memo1.dbf"_s);   // live rows
//   LockHolder held(dir.path() + u"/memo1.dbf"_s, 0x7FFFFFFE - 1); // record 1 (Visual FoxPro)
#pragma once

#include "testing/test_paths.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace dbf_test {

// Debian's interpreter, where python3-dbf and python3-dbfread live.
inline const QString kPython = QStringLiteral("/usr/bin/python3");

struct TempFolder {
    QTemporaryDir dir;
    QString path() const { return dir.path(); }
    QString file(const QString &name) const { return dir.filePath(name); }
};

// Runs a Python script with arguments; the test fails on a non-zero exit.
inline QByteArray RunPython(const QString &script, const QStringList &args = {})
{
    QProcess p;
    p.start(kPython, QStringList{QStringLiteral("-c"), script} + args);
    p.waitForFinished(60000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

// A table made by python3-dbf: type "vfp", "fp" or "db3"; rows a Python
// list of tuples; the rows whose index is in deleted are marked deleted.
inline void MakeTable(const QString &folder, const QString &name, const QString &type, const QString &codepage,
                      const QString &fields, const QString &rows, const QString &deleted = QStringLiteral("[]"))
{
    RunPython(QStringLiteral(R"(
import sys, datetime, dbf
folder, name, kind, cp, fields, rows, deleted = sys.argv[1:]
t = dbf.Table(folder + '/' + name, fields, dbf_type=kind, codepage=cp)
t.open(dbf.READ_WRITE)
for r in eval(rows):
    t.append(r)
for i in eval(deleted):
    dbf.delete(t[i])
t.close()
)"),
              {folder, name, type, codepage, fields, rows, deleted});
}

// The live rows as python3-dbfread reads them: lists of values, text with
// trailing blanks cut, dates and times in ISO form, numbers as numbers.
// A table that names no code page is read in fallback.
inline QJsonArray DbfRead(const QString &path, const QString &fallback = QStringLiteral("cp1252"))
{
    const QByteArray out = RunPython(QStringLiteral(R"(
import sys, json, datetime, decimal, dbfread
path, fallback = sys.argv[1:]
ldid = open(path, 'rb').read(30)[29]
t = dbfread.DBF(path, encoding=fallback if ldid == 0 else None, char_decode_errors='replace')
def norm(v):
    if isinstance(v, (datetime.date, datetime.datetime)): return v.isoformat()
    if isinstance(v, decimal.Decimal): return float(v)
    if isinstance(v, bytes): return v.hex()
    return v
print(json.dumps([[norm(v) for v in r.values()] for r in t]))
)"),
                                     {path, fallback});
    return QJsonDocument::fromJson(out).array();
}

// dbview's plain listing (dBase III tables only: it reads no other version).
inline QString DbView(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("dbview"), {QStringLiteral("-b"), QStringLiteral("-d"), QStringLiteral("|"), path});
    p.waitForFinished(30000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromLatin1(p.readAllStandardOutput());
}

// Copies sample tables from the shared samples folder (writable copies);
// renames maps a sample file name to the copy's name.
inline void CopySample(const QString &folder, const QString &file, const QString &as = {})
{
    const QString from = (vnftest::SharedDir() + "/samples/dbf/") + file;
    const QString to = folder + u'/' + (as.isEmpty() ? file : as);
    ASSERT_TRUE(QFile::copy(from, to)) << from.toStdString();
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
}

// A process that holds one byte lock of a file (classic fcntl lock) until
// its standard input closes.
class LockHolder {
public:
    LockHolder(const QString &path, qint64 offset)
    {
        p_.start(kPython, {QStringLiteral("-c"), QStringLiteral(R"(
import sys, fcntl, os
fd = os.open(sys.argv[1], os.O_RDWR)
fcntl.lockf(fd, fcntl.LOCK_EX | fcntl.LOCK_NB, 1, int(sys.argv[2]))
print('locked', flush=True)
sys.stdin.read()
)"), path, QString::number(offset)});
        p_.waitForReadyRead(10000);
        locked_ = p_.readAllStandardOutput().startsWith("locked");
    }
    ~LockHolder()
    {
        p_.closeWriteChannel();
        p_.waitForFinished(5000);
    }
    bool Locked() const { return locked_; }

private:
    QProcess p_;
    bool locked_ = false;
};

// Digest of every file of the folder, to show that nothing changed.
inline QByteArray FolderDigest(const QString &folder)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const QString &f : QDir(folder).entryList(QDir::Files, QDir::Name)) {
        QFile file(folder + u'/' + f);
        file.open(QIODevice::ReadOnly);
        h.addData(f.toUtf8());
        h.addData(file.readAll());
    }
    return h.result().toHex();
}
} // namespace dbf_test
