#include "dfe/ssl/ssl_xmlsign_libxml2.h"

#include "dfe/dfe_ssl.h"
#include "testing/test_certificates.h"
#include "dfe/ssl/ssl_test_documents.h"
#include "fiscal/xml/dfe_exception.h"
#include "testing/qstring_printer.h"
#include "testing/xmlsec1.h"
#include "testing/test_paths.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

struct Documento {
    const char *nome;
    QByteArray xml;
    const char *docElement, *infElement;
};

class DFeXmlSignLibXml2Test : public ::testing::Test {
protected:
    DFeXmlSignLibXml2Test() : cert(TestCertificados::Gerar())
    {
        ssl.SetSSLCryptLib(cryOpenSSL);
        ssl.SetSSLXmlSignLib(xsLibXml2);
        ssl.SetDadosPFX(cert.pfx);
        ssl.SetSenha(cert.senha);
    }

    QByteArray Assinar(const QByteArray &xml, const char *doc = "NFe", const char *inf = "infNFe")
    {
        return ssl.Assinar(xml, QLatin1String(doc), QLatin1String(inf));
    }

    QString Erro(const QByteArray &xml, const char *doc = "NFe", const char *inf = "infNFe")
    {
        try {
            Assinar(xml, doc, inf);
        } catch (const EFisDFeException &e) {
            return e.Message();
        }
        return QString();
    }

    // xmlsec1's verdict on a signed text ("OK", or its output).
    std::string Xmlsec1(const QByteArray &signedXml, const char *infElement)
    {
        return vnftest::Xmlsec1(signedXml, infElement, cert.caPem, dir.path());
    }

    TestCertificados::Certificado cert;
    TDFeSSL ssl;
    QTemporaryDir dir;
};

} // namespace

// The four documents the program signs, checked by xmlsec1.
TEST_F(DFeXmlSignLibXml2Test, SignaturesVerifyWithXmlsec1)
{
    const Documento docs[] = {
        {"NF-e", TestDocumentos::NFe(55, 3), "NFe", "infNFe"},
        {"NFC-e", TestDocumentos::NFe(65, 10), "NFe", "infNFe"},
        {"evento", TestDocumentos::Evento(), "evento", "infEvento"},
        {"inutilização", TestDocumentos::Inutilizacao(), "inutNFe", "infInut"},
    };
    for (TSSLDgst dgst : {dgstSHA1, dgstSHA256}) {
        ssl.SSLDgst = dgst;
        for (const Documento &d : docs) {
            SCOPED_TRACE(std::string(d.nome) + (dgst == dgstSHA1 ? " sha1" : " sha256"));
            const QByteArray signedXml = Assinar(d.xml, d.docElement, d.infElement);
            EXPECT_EQ(Xmlsec1(signedXml, d.infElement), "OK");
            EXPECT_EQ(signedXml.count("<Signature "), 1);
            EXPECT_TRUE(signedXml.contains("<X509Certificate>" + cert.der.toBase64() + "</X509Certificate>"));
            EXPECT_TRUE(signedXml.endsWith("</Signature></" + QByteArray(d.docElement) + ">"));
        }
    }
    // The judge refuses a changed document.
    QByteArray changed = Assinar(docs[1].xml);
    changed.replace("VENDA DE MERCADORIA", "VENDA DE MERCADORIAS");
    EXPECT_NE(Xmlsec1(changed, "infNFe"), "OK");
}

// Signing twice gives the same bytes; a signed document is signed again from
// scratch, with one signature and the same digest.
TEST_F(DFeXmlSignLibXml2Test, SigningIsRepeatable)
{
    const QByteArray nfe = TestDocumentos::NFe(65, 2);
    const QByteArray first = Assinar(nfe);
    EXPECT_EQ(Assinar(nfe), first);
    EXPECT_EQ(Assinar(first), first);

    // A signature that is the root's last child (not beside infNFe) is found too.
    QByteArray outOfPlace = nfe;
    const qsizetype sigStart = first.indexOf("<Signature ");
    const QByteArray sig = first.mid(sigStart, first.indexOf("</Signature>") + 12 - sigStart);
    outOfPlace.insert(outOfPlace.indexOf("<total>"), "<extra>" + sig + "</extra>");
    EXPECT_EQ(QByteArray(Assinar(outOfPlace)).count("<Signature "), 2);  // only beside or last counts
    outOfPlace = nfe;
    outOfPlace.replace("</infNFe></NFe>", "</infNFe><outro/>" + sig + "</NFe>");
    const QByteArray resigned = Assinar(outOfPlace);
    EXPECT_EQ(resigned.count("<Signature "), 1);
    EXPECT_EQ(Xmlsec1(resigned, "infNFe"), "OK");
}

TEST_F(DFeXmlSignLibXml2Test, DeclarationLineBreaksAndEmptyElements)
{
    const QByteArray withDecl = Assinar(TestDocumentos::NFe(65, 1));
    EXPECT_TRUE(withDecl.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe ")) << withDecl.left(80).constData();
    const QByteArray without = Assinar(TestDocumentos::NFe(65, 1, false));
    EXPECT_TRUE(without.startsWith("<NFe xmlns=")) << without.left(80).constData();
    for (const QByteArray &x : {withDecl, without}) {
        EXPECT_FALSE(x.contains('\n'));
        EXPECT_FALSE(x.contains('\r'));
        EXPECT_TRUE(x.contains("<cEAN></cEAN>"));
        EXPECT_FALSE(x.contains("/>"));
        EXPECT_TRUE(x.contains("<xNome>PADARIA SÃO JOÃO &amp; FILHOS LTDA</xNome>"));
    }
    // A declaration in another case or with more attributes is given back by the facade.
    QByteArray own = TestDocumentos::NFe(65, 1, false);
    own.prepend("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>");
    EXPECT_TRUE(Assinar(own).startsWith("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?><NFe "));

    // An indented document comes back without its line breaks, and its
    // signature holds for what comes back.
    QByteArray indented = TestDocumentos::NFe(55, 2);
    indented.replace("><", ">\r\n  <");
    const QByteArray fromIndented = Assinar(indented);
    EXPECT_FALSE(fromIndented.contains('\n'));
    EXPECT_EQ(Xmlsec1(fromIndented, "infNFe"), "OK");
}

// An element without Id is signed over the whole document (the template's
// whole-document reference, URI "").
TEST_F(DFeXmlSignLibXml2Test, EmptyIdSignsTheWholeDocument)
{
    const QByteArray doc("<raiz><dados>abc</dados></raiz>");
    const QByteArray signedXml = Assinar(doc, "raiz", "dados");
    EXPECT_TRUE(signedXml.contains("<Reference URI=\"\">")) << signedXml.constData();
    EXPECT_EQ(Xmlsec1(signedXml, "dados"), "OK");
    EXPECT_TRUE(signedXml.startsWith("<raiz><dados>abc</dados><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"));
    const QByteArray digest = ssl.CalcHash(doc, dgstSHA1, outBase64);
    EXPECT_TRUE(signedXml.contains("<DigestValue>" + digest + "</DigestValue>"));
}

// An element deeper in the document keeps, in its digest, the namespaces
// and xml: attributes it inherits.
TEST_F(DFeXmlSignLibXml2Test, DeepElementKeepsWhatItInherits)
{
    const QByteArray doc("<lote xmlns:z=\"urn:z\" xmlns=\"urn:lote\"><grupo xmlns:y=\"urn:y\" xml:lang=\"pt\">"
                         "<dados Id=\"D1\"><y:v>1</y:v></dados></grupo></lote>");
    const QByteArray signedXml = Assinar(doc, "lote", "dados");
    EXPECT_EQ(Xmlsec1(signedXml, "dados"), "OK");
    // Signed after an element beside it, and in the middle of the document.
    const QByteArray inner("<a xmlns=\"urn:a\"><b xmlns:q=\"urn:q\"><c Id=\"C1\">x</c><s/></b></a>");
    EXPECT_EQ(Xmlsec1(Assinar(inner, "b", "c"), "c"), "OK");
}

TEST_F(DFeXmlSignLibXml2Test, Errors)
{
    EXPECT_EQ(Erro("<NFe><infNFe Id=\"NFe1\">"), QStringLiteral("Erro: Falha ao interpretar o XML \"xmlParseDoc\""));
    EXPECT_EQ(Erro("<NFe><infNFe Id=\"NFe1\"/></NFe>", "NFe", "infXYZ"),
              QStringLiteral("Erro: Falha ao localizar o nó de Assinatura"));
    EXPECT_EQ(Erro("<outro><infNFe Id=\"NFe1\"/></outro>"), QStringLiteral("Nenhum elemento encontrado"));
    // Without a certificate nothing is signed.
    TDFeSSL semCertificado;
    semCertificado.SetSSLCryptLib(cryOpenSSL);
    semCertificado.SetSSLXmlSignLib(xsLibXml2);
    try {
        semCertificado.Assinar(TestDocumentos::NFe(65, 1), QStringLiteral("NFe"), QStringLiteral("infNFe"));
        ADD_FAILURE() << "signed without a certificate";
    } catch (const EFisDFeException &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !"));
    }
}

// Outside XML: entities are not expanded and no external file is read; a
// document that needs them is not signed.
TEST_F(DFeXmlSignLibXml2Test, EntitiesAndExternalFilesStayOut)
{
    const QString secret = dir.filePath(QStringLiteral("segredo.txt"));
    QFile f(secret);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("SEGREDO");
    f.close();
    const QByteArray doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!DOCTYPE NFe [<!ENTITY ext SYSTEM \"file://" +
                           secret.toUtf8() + "\">]><NFe><infNFe Id=\"NFe1\"><x>&ext;</x></infNFe></NFe>";
    EXPECT_EQ(Erro(doc), QStringLiteral("Erro: documento com declaração DOCTYPE não é aceito"));

    // A schema that only a document holding the file's text would satisfy.
    const QString schema = dir.filePath(QStringLiteral("s.xsd"));
    QFile xsd(schema);
    ASSERT_TRUE(xsd.open(QIODevice::WriteOnly));
    xsd.write("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"NFe\"><xs:complexType>"
              "<xs:sequence><xs:element name=\"infNFe\"><xs:complexType><xs:sequence><xs:element name=\"x\" "
              "type=\"xs:string\" fixed=\"SEGREDO\"/></xs:sequence><xs:attribute name=\"Id\"/></xs:complexType>"
              "</xs:element></xs:sequence></xs:complexType></xs:element></xs:schema>");
    xsd.close();
    QString msg;
    EXPECT_TRUE(ssl.Validar("<NFe><infNFe Id=\"NFe1\"><x>SEGREDO</x></infNFe></NFe>", schema, msg))
        << msg.toStdString();
    EXPECT_FALSE(ssl.Validar(doc, schema, msg));
    EXPECT_FALSE(msg.isEmpty());
}

// A DOCTYPE in any form is refused by the signer and the validator with one
// clear error, and nothing it names is fetched: the HTTP addresses point at a
// local port that no connection ever reaches.
TEST_F(DFeXmlSignLibXml2Test, DoctypeIsRefused)
{
    const int escuta = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(escuta, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    getsockname(escuta, reinterpret_cast<sockaddr *>(&addr), &len);
    ASSERT_EQ(listen(escuta, 8), 0);
    const QByteArray url = "http://127.0.0.1:" + QByteArray::number(ntohs(addr.sin_port));
    const QString dtd = dir.filePath(QStringLiteral("nfe.dtd"));
    QFile f(dtd);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<!ENTITY x \"LIDO\">");
    f.close();

    const QByteArray corpo = "<NFe><infNFe Id=\"NFe1\"><x>1</x></infNFe></NFe>";
    const QByteArray doctypes[] = {
        "<!DOCTYPE NFe>",
        "<!DOCTYPE NFe SYSTEM \"" + url + "/nfe.dtd\">",
        "<!DOCTYPE NFe PUBLIC \"-//Fiscal//DTD NFe//PT\" \"" + url + "/nfe.dtd\">",
        "<!DOCTYPE NFe SYSTEM \"file://" + dtd.toUtf8() + "\">",
        "<!DOCTYPE NFe [<!ENTITY % p SYSTEM \"" + url + "/p.dtd\"> %p;]>",
    };
    const QString schema = (vnftest::SharedDir() + "/schemas/PL_009_V4/nfe_v4.00.xsd");
    const QString kErro = QStringLiteral("Erro: documento com declaração DOCTYPE não é aceito");
    for (const QByteArray &doctype : doctypes) {
        SCOPED_TRACE(doctype.toStdString());
        for (const QByteArray &xml : {doctype + corpo, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + doctype + corpo}) {
            EXPECT_EQ(Erro(xml), kErro);
            QString msg;
            EXPECT_FALSE(ssl.Validar(xml, schema, msg));
            EXPECT_EQ(msg, kErro);
        }
    }
    pollfd p{escuta, POLLIN, 0};
    EXPECT_EQ(poll(&p, 1, 100), 0) << "a connection reached the local port";
    close(escuta);
    // The same document without the DOCTYPE signs.
    EXPECT_EQ(Erro(corpo), QString());
}
