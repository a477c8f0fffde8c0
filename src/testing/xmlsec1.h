// Test support: xmlsec1's verdict on a signed XML text, the outside judge of
// every signer. The text is written to `folder`, its element `infElement`
// is the one whose Id the signature references, `caPem` the trusted CA.
//
//   EXPECT_EQ(vnftest::Xmlsec1(signedXml, "infNFe", cert.caPem, dir.path()), "OK");
#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>

#include <string>

namespace vnftest {

// "OK", or what xmlsec1 said.
inline std::string Xmlsec1(const QByteArray &signedXml, const char *infElement, const QString &caPem,
                           const QString &folder)
{
    const QString file = folder + QStringLiteral("/assinado.xml");
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return "cannot write";
    f.write(signedXml);
    f.close();
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("xmlsec1"), {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"), caPem,
                                        QStringLiteral("--id-attr:Id"), QLatin1String(infElement), file});
    if (!p.waitForFinished(30000))
        return "xmlsec1 did not run (is it installed?)";
    const QByteArray out = p.readAll();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? "OK" : out.toStdString();
}

} // namespace vnftest
