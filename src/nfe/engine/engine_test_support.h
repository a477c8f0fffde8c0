// Helpers of the engine's tests: temporary folders, files, outside tools
// (xmllint, xmlsec1, openssl) and the tax authority's sample answers, taken
// out of their SOAP envelopes and decoded as the web services do.
#pragma once

#include "dfe/schema_packages.h"
#include "fiscal/util/fis_util_search.h"
#include "fiscal/util/fis_util_xml.h"
#include "testing/temp_dir.h"
#include "testing/test_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <string>

namespace EngineTest {

inline std::string Q(const QString &s) { return s.toStdString(); }

// The official schema of that name the program validates against.
inline QString Schema(const QString &nome)
{
    return SchemaPackages::ArquivoOficial(vnftest::SharedDir() + "/schemas", nome);
}

// A Schemas folder as the set-up makes it, made once per test program.
inline QString PastaSchemas()
{
    static const QString pasta = [] {
        const QString p = vnftest::TempDir(QStringLiteral("schemas_%1").arg(QCoreApplication::applicationPid()));
        SchemaPackages::CopiarPara(vnftest::SharedDir() + "/schemas", p);
        return p;
    }();
    return pasta;
}

inline QString AmostraSefaz(const QString &nome) { return (vnftest::SharedDir() + "/samples/sefaz/") + nome; }

// A fresh, empty folder under the build's test folder.
inline QString PastaTemporaria(const QString &nome)
{
    const QString pasta = (vnftest::TestTmp() + "/nfe_engine/") + nome;
    QDir(pasta).removeRecursively();
    QDir().mkpath(pasta);
    return pasta;
}

inline void Gravar(const QString &caminho, const QString &texto)
{
    QFile f(caminho);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(texto.toUtf8());
}

inline QByteArray LerBytes(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QString LerUtf8(const QString &caminho) { return QString::fromUtf8(LerBytes(caminho)); }

// Exit code of the program (-1 when it did not run); its output in saida.
inline int Executar(const QString &programa, const QStringList &argumentos, QString *saida = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    if (!p.waitForFinished(60000)) {
        if (saida)
            *saida = programa + QStringLiteral(" did not run: ") + p.errorString();
        return -1;
    }
    if (saida)
        *saida = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Empty when xmllint accepts the file against the schema; else its output.
inline QString ValidarArquivo(const QString &arquivo, const QString &esquema)
{
    QString saida;
    if (Executar(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"),
                                             QStringLiteral("--schema"), Schema(esquema), arquivo},
                 &saida) == 0)
        return QString();
    return saida.isEmpty() ? QStringLiteral("xmllint failed") : saida;
}

// Empty when xmllint accepts the stored note (an nfeProc, or an NFe not yet
// authorised) against the schema of both layout packages in force
// (PL_009_V4 and PL_010e_v1.01; a note with the IBS/CBS groups only the
// latter, which defines them); else their output, each named.
inline QString ValidarNotaNosLeiautes(const QString &arquivo)
{
    QFile f(arquivo);
    const QByteArray conteudo = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    const bool proc = conteudo.contains("<nfeProc");
    const QString esquema = proc ? QStringLiteral("procNFe_v4.00.xsd") : QStringLiteral("nfe_v4.00.xsd");
    QStringList falhas;
    for (const char *pacote : {"PL_009_V4", "PL_010e_v1.01"}) {
        if (conteudo.contains("<IBSCBS>") && QLatin1String(pacote) == QLatin1String("PL_009_V4"))
            continue;
        QString saida;
        const QString xsd = vnftest::SharedDir() + QStringLiteral("/schemas/") + QLatin1String(pacote) + u'/' + esquema;
        if (Executar(QStringLiteral("xmllint"),
                     {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--schema"), xsd, arquivo},
                     &saida) != 0)
            falhas << QLatin1String(pacote) + QStringLiteral(": ") + (saida.isEmpty() ? QStringLiteral("xmllint failed") : saida);
    }
    return falhas.join(u'\n');
}

// The batch requests the engine stored ("<lote>-env-lot.xml" anywhere under
// the folder), in the order of their paths.
inline QStringList LotesGravados(const QString &pasta)
{
    QStringList caminhos;
    QDirIterator it(pasta, {QStringLiteral("*-env-lot.xml")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        caminhos << it.next();
    caminhos.sort();
    QStringList lotes;
    for (const QString &c : caminhos) {
        QFile f(c);
        lotes << (f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString());
    }
    return lotes;
}

// The text written to pasta/nome (UTF-8) and checked as ValidarArquivo does.
inline QString Validar(const QString &texto, const QString &esquema, const QString &pasta, const QString &nome)
{
    const QString arquivo = pasta + u'/' + nome;
    Gravar(arquivo, texto);
    return ValidarArquivo(arquivo, esquema);
}

// The names of the result element of every service's SOAP answer.
inline const QStringList &ElementosResultado()
{
    static const QStringList nomes = {
        QStringLiteral("nfeResultMsg"),
        QStringLiteral("nfeStatusServicoNF2Result"),
        QStringLiteral("NfeConsultaNF2Result"),
        QStringLiteral("nfeRetAutorizacaoLoteResult"),
        QStringLiteral("nfeRetAutorizacaoResult"),
        QStringLiteral("nfeAutorizacaoLoteResult"),
        QStringLiteral("nfeInutilizacaoNF2Result"),
        QStringLiteral("nfeRecepcaoEventoResult"),
    };
    return nomes;
}

// A sample answer as the reader gets it: the bytes as byte text, the result
// element's content (the whole text when the sample has no envelope or no
// result element), decoded from UTF-8 with its entities replaced.
inline QString RespostaDecodificada(const QString &arquivo)
{
    const QString bruto = QString::fromLatin1(LerBytes(arquivo));
    QString retWS = FisUtil::SeparaDadosArray(ElementosResultado(), bruto);
    if (retWS.isEmpty())
        retWS = bruto;
    return FisUtil::ParseText(retWS.toLatin1(), true, true);
}

// A self-signed certificate and its key (PEM) made in the folder, with a
// CNPJ in the subject as issuers' certificates carry it. Empty on success,
// else openssl's output.
inline QString CriarCertificado(const QString &pasta, QString &chave, QString &certificado)
{
    chave = pasta + QStringLiteral("/chave.pem");
    certificado = pasta + QStringLiteral("/certificado.pem");
    QString saida;
    if (Executar(QStringLiteral("openssl"),
                 {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                  QStringLiteral("-nodes"), QStringLiteral("-keyout"), chave, QStringLiteral("-out"), certificado,
                  QStringLiteral("-days"), QStringLiteral("3650"), QStringLiteral("-subj"),
                  QStringLiteral("/C=BR/O=ICP-Brasil/CN=EMPRESA TESTE LTDA:11222333000181")},
                 &saida) == 0)
        return QString();
    return saida;
}

// Signs the element whose Id attribute the signature's URI names
// (elemento: its tag). Empty on success, else xmlsec1's output.
inline QString Assinar(const QString &entrada, const QString &saidaArquivo, const QString &elemento,
                       const QString &chave, const QString &certificado)
{
    QString saida;
    if (Executar(QStringLiteral("xmlsec1"),
                 {QStringLiteral("--sign"), QStringLiteral("--privkey-pem"), chave + u',' + certificado,
                  QStringLiteral("--id-attr:Id"), elemento, QStringLiteral("--output"), saidaArquivo, entrada},
                 &saida) == 0)
        return QString();
    return saida.isEmpty() ? QStringLiteral("xmlsec1 failed") : saida;
}

// Empty when the signature verifies against the certificate.
inline QString Verificar(const QString &arquivo, const QString &elemento, const QString &certificado)
{
    QString saida;
    if (Executar(QStringLiteral("xmlsec1"),
                 {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"), certificado,
                  QStringLiteral("--id-attr:Id"), elemento, arquivo},
                 &saida) == 0)
        return QString();
    return saida.isEmpty() ? QStringLiteral("xmlsec1 failed") : saida;
}

} // namespace EngineTest
