/*
 * Tests the MSXML signers through the TDFeSSL facade, with a generated certificate and documents
 * built in memory. The signing tests check both the signature itself and the exact text around it,
 * the others pin default values, error messages and the two stages of validation. Each test gets
 * its own facade and certificate from the fixture, so settings changed in one do not reach the
 * next.
 */
#include "dfe/ssl/windows/ssl_xmlsign_msxml.h"

#include "dfe/dfe_ssl.h"
#include "dfe/ssl/ssl_test_documents.h"
#include "dfe/ssl/windows/ssl_windows_test_support.h"
#include "testing/qstring_printer.h"
#include "testing/test_paths.h"

#include <gtest/gtest.h>

using WinTest::ErrorOf;

namespace {

class MsXmlTest : public ::testing::Test {
protected:
    // The fixture pairs the WinCrypt back-end with xsMsXml; a test that needs another signer
    // switches it on ssl itself.
    MsXmlTest() : cert(TestCertificados::Gerar())
    {
        ssl.SetSSLCryptLib(cryWinCrypt);
        ssl.SetSSLXmlSignLib(xsMsXml);
        ssl.SetDadosPFX(cert.pfx);
        ssl.SetSenha(cert.senha);
    }
    TestCertificados::Certificado cert;
    TDFeSSL ssl;
};

int Contar(const QByteArray &text, const QByteArray &what)
{
    // The tag text passed in must be exact: "<Signature " with its trailing space leaves out
    // SignatureValue and SignatureMethod.
    return int(text.count(what));
}

} // namespace

TEST_F(MsXmlTest, SignaturesVerifyWithXmlsec1)
{
    const struct {
        const char *nome;
        QByteArray xml;
        const char *doc, *inf;
        TSSLDgst dgst;
    } docs[] = {
        {"NF-e", TestDocumentos::NFe(55, 3), "NFe", "infNFe", dgstSHA1},
        {"NFC-e SHA-256", TestDocumentos::NFe(65, 2), "NFe", "infNFe", dgstSHA256},
        {"evento", TestDocumentos::Evento(), "evento", "infEvento", dgstSHA1},
        {"inutilização", TestDocumentos::Inutilizacao(), "inutNFe", "infInut", dgstSHA1},
    };
    // One facade signs all four documents in turn, so the digest has to be set anew in each round.
    for (const auto &d : docs) {
        SCOPED_TRACE(d.nome);
        ssl.SSLDgst = d.dgst;
        const QByteArray signedXml = ssl.Assinar(d.xml, QLatin1String(d.doc), QLatin1String(d.inf));
        EXPECT_EQ(WinTest::Xmlsec1(signedXml, d.inf, cert.caPem), "OK");
        EXPECT_EQ(Contar(signedXml, "<Signature "), 1);
        EXPECT_EQ(Contar(signedXml, "<X509Certificate>"), 1);
        // toBase64 puts in no line breaks, so this also proves that the certificate is written as
        // one unbroken run.
        EXPECT_TRUE(signedXml.contains("<X509Certificate>" + cert.der.toBase64() + "</X509Certificate>"));
        EXPECT_FALSE(signedXml.contains('\n'));
        // The signer cuts the declaration off the serialized tree, so this checks that the result
        // has one again when the facade returns it.
        EXPECT_TRUE(signedXml.startsWith(TestDocumentos::kDeclaracao));
    }
}

// An already signed document is signed again in its own signature element.
TEST_F(MsXmlTest, ResigningReusesTheSignature)
{
    const QByteArray once = ssl.Assinar(TestDocumentos::NFe(55, 1), "NFe", "infNFe");
    // The second pass starts from signed text, where the default node must lead to the existing
    // element. Counts of one rule out both a second signature and a second certificate left in the
    // first.
    const QByteArray twice = ssl.Assinar(once, "NFe", "infNFe");
    EXPECT_EQ(Contar(twice, "<Signature "), 1);
    EXPECT_EQ(Contar(twice, "<X509Certificate>"), 1);
    EXPECT_EQ(WinTest::Xmlsec1(twice, "infNFe", cert.caPem), "OK");
}

TEST_F(MsXmlTest, DefaultsOfTheSignatureNode)
{
    // Built directly on the facade because VerificarValoresPadrao is called here without signing
    // anything. The last case already starts with the ds declaration and must come back unchanged.
    TDFeSSLXmlSignMsXml signer(ssl);
    const struct {
        const char *node, *ns, *nodeOut, *nsOut;
    } cases[] = {
        {"", "", ".//ds:Signature", "xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\""},
        {"//x:Sig", "xmlns:x=\"urn:x\"", "//x:Sig", "xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" xmlns:x=\"urn:x\""},
        {"", "xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" xmlns:n=\"urn:n\"", ".//ds:Signature",
         "xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" xmlns:n=\"urn:n\""},
    };
    for (const auto &k : cases) {
        QString node = QLatin1String(k.node), ns = QLatin1String(k.ns);
        signer.VerificarValoresPadrao(node, ns);
        EXPECT_EQ(node, QLatin1String(k.nodeOut));
        EXPECT_EQ(ns, QLatin1String(k.nsOut));
    }
    // A signature node the XPath does not find.
    EXPECT_EQ(ErrorOf([&] { ssl.Assinar(TestDocumentos::NFe(55, 1), "NFe", "infNFe", "//ds:Nada"); }),
              u"Erro ao encontrar nó para Assinatura");
    // The unclosed x element makes the parse fail. Only the beginning is compared because the
    // message goes on with the document text.
    EXPECT_TRUE(ErrorOf([&] { ssl.Assinar("<NFe><infNFe Id=\"a\"><x></infNFe></NFe>", "NFe", "infNFe"); })
                    .startsWith(u"Não foi possível carregar XML\r\n"));
}

TEST_F(MsXmlTest, Validation)
{
    const QString schema = (vnftest::SharedDir() + "/schemas/PL_009_V4/nfe_v4.00.xsd");
    QString msg;
    const QByteArray signedXml = ssl.Assinar(TestDocumentos::NFe(55, 2), "NFe", "infNFe");
    // A success must also leave msg empty, which the next line checks.
    EXPECT_TRUE(ssl.Validar(signedXml, schema, msg)) << msg.toStdString();
    EXPECT_TRUE(msg.isEmpty());

    // Fails in the first pass, before the schema is used, hence the message with line and
    // position.
    EXPECT_FALSE(ssl.Validar("<NFe><a></NFe>", schema, msg));
    EXPECT_TRUE(msg.startsWith(u"Não foi possível carregar o arquivo.\r\nErr: ")) << msg.toStdString();
    EXPECT_TRUE(msg.contains(u", Lin: 1, Pos: ")) << msg.toStdString();

    // Renaming both tags keeps the text well formed, so it loads and only the schema can refuse
    // it. The broken signature does not matter: Validar checks structure, not digests.
    QByteArray invalido = signedXml;
    invalido.replace("<natOp>", "<natOpX>").replace("</natOp>", "</natOpX>");
    EXPECT_FALSE(ssl.Validar(invalido, schema, msg));
    EXPECT_TRUE(msg.contains(u"natOpX")) << msg.toStdString();
    // Shows that the library's leading error number was taken off the reason.
    EXPECT_FALSE(msg.front().isDigit());
}

TEST_F(MsXmlTest, CapicomSignerNeedsTheCapicomBackEnd)
{
    // The crypt library stays cryWinCrypt, so the signer's cast to TDFeCapicom fails and signing
    // never begins.
    ssl.SetSSLXmlSignLib(xsMsXmlCapicom);
    EXPECT_EQ(ErrorOf([&] { ssl.Assinar(TestDocumentos::NFe(55, 1), "NFe", "infNFe"); }),
              u"Erro de configuração. SSLCryptClass não é TDFeCapicom");
}
