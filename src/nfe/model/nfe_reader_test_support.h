// Test support for the NF-e reader and the authorised document: small
// documents built around a body of groups, reading them into a model, and
// files and programs for the tests that use outside tools.
//
//   TNFe nfe;
//   LerDocumento(nfe, Documento(u"<ide><nNF>12</nNF></ide>"_s));
//   nfe.Ide.nNF == 12
#pragma once

#include "nfe/model/nfe.h"
#include "nfe/model/nfe_reader.h"
#include "nfe/model/nfe_writer.h"

#include "fiscal/core/date_time.h"
#include "testing/qstring_printer.h"
#include "testing/test_paths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace NFeReaderTest {

inline const QString kNamespace = QStringLiteral("http://www.portalfiscal.inf.br/nfe");
// "NFe" and a 44-digit key of an NFC-e issued in São Paulo.
inline const QString kId = QStringLiteral("NFe35240312345678000195650010000001231000001234");

// An NFe element around `corpo` (the groups of infNFe), double quotes.
inline QString Documento(const QString &corpo, const QString &versao = QStringLiteral("4.00"),
                         const QString &depoisInfNFe = QString())
{
    return QStringLiteral("<NFe xmlns=\"") + kNamespace + QStringLiteral("\"><infNFe Id=\"") + kId +
           QStringLiteral("\" versao=\"") + versao + QStringLiteral("\">") + corpo + QStringLiteral("</infNFe>") +
           depoisInfNFe + QStringLiteral("</NFe>");
}

// The same document inside nfeProc, followed by `protNFe`.
inline QString Autorizado(const QString &nfe, const QString &protNFe)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\" xmlns=\"") +
           kNamespace + QStringLiteral("\">") + nfe + protNFe + QStringLiteral("</nfeProc>");
}

// One item of the reader's form: <det nItem="n"> with the given groups.
inline QString Item(int n, const QString &grupos)
{
    return QStringLiteral("<det nItem=\"") + QString::number(n) + QStringLiteral("\">") + grupos +
           QStringLiteral("</det>");
}

// Reads the text into the model; the reader must answer true.
inline void LerDocumento(TNFe &nfe, const QString &xml)
{
    TNFeR r(nfe);
    r.Leitor.Arquivo = xml;
    ASSERT_TRUE(r.LerXml());
}

inline TDateTime DataHora(int a, int m, int d, int h = 0, int n = 0, int s = 0)
{
    return EncodeDateTime(a, m, d, h, n, s, 0);
}

// The folder for this test's files, created empty.
inline QString PastaTemporaria(const QString &nome)
{
    QDir dir(vnftest::TestTmp() + u'/' + nome);
    dir.removeRecursively();
    QDir().mkpath(dir.path());
    return dir.path();
}

inline void Gravar(const QString &caminho, const QString &texto)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << Q(caminho);
    f.write(texto.toUtf8());
}

inline QString LerUtf8(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Runs a program; its exit code (-1 when it did not run), with its
// standard error and output in `saida`.
inline int Executar(const QString &programa, const QStringList &argumentos, QString *saida = nullptr)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForStarted() || !p.waitForFinished(60000))
        return -1;
    if (saida)
        *saida = QString::fromUtf8(p.readAllStandardError()) + QString::fromUtf8(p.readAllStandardOutput());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// A sample document of ../shared/samples/nfe.
inline QString Amostra(const QString &arquivo)
{
    return (vnftest::SharedDir() + "/samples/nfe/") + arquivo;
}

// The authority's answer, as the engine copies it into the document: the
// XML generated, the protocol of the layout `verAplic` received at `dhRecbto`.
inline void Autorizar(TNFe &nfe, const QString &verAplic, TDateTime dhRecbto, const QString &nProt)
{
    pcnNFeW::TNFeW w(nfe);
    w.GerarXml();
    TProcNFe &p = nfe.procNFe;
    p.tpAmb = pcnConversao::taHomologacao;
    p.verAplic = verAplic;
    p.chNFe = w.ChaveNFe();
    p.dhRecbto = dhRecbto;
    p.nProt = nProt;
    p.digVal = nfe.signature.DigestValue;
    p.cStat = 100;
    p.xMotivo = QStringLiteral("Autorizado o uso da NF-e");
}

} // namespace NFeReaderTest
