// Each library choice of the settings signs the same NF-e (checked by
// xmlsec1) and sends it to a local HTTPS server on 127.0.0.1 that requires
// the issuer's certificate.
#include "dfe/dfe_ssl.h"
#include "dfe/dfe_ssl_crypt.h"
#include "dfe/dfe_ssl_http.h"
#include "dfe/dfe_ssl_xmlsign.h"
#include "dfe/fis_dfe.h"
#include "dfe/ssl/ssl_test_documents.h"
#include "dfe/ssl/windows/ssl_windows_test_support.h"
#include "testing/https_test_server.h"
#include "testing/qstring_printer.h"
#include "testing/temp_dir.h"
#include "testing/test_paths.h"

#include <QFile>

#include <gtest/gtest.h>

#include <mutex>

namespace {

// One settings choice with the class names expected of its three back-ends; fonte picks how the
// test hands over the certificate.
struct Escolha {
    TSSLLib lib;
    const char *nome;
    const char *fonte;  // "store", "arquivo" or "dados"
    const char *crypt, *http, *signer;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of Escolha; without
// it a failure would print the struct's raw bytes.
void PrintTo(const Escolha &e, std::ostream *os)
{
    *os << e.nome;
}

class LibraryChoice : public ::testing::TestWithParam<Escolha> {};

} // namespace

// Runs the whole path for one choice: select the back-ends, load the certificate, sign, have
// xmlsec1 check the signature, send, then compare what the server received.
TEST_P(LibraryChoice, SignsAndSendsTheSameDocument)
{
    const Escolha &e = GetParam();
    WinTest::StoreTemporario store(WinTest::NomeDoTeste());
    TestCertificados::Opcoes o;
    // The first byte has its top bit set, so DER puts a zero byte before it to keep the number
    // positive; hence "009A1020" below, not "9A1020".
    o.serial = QByteArray("\x9A\x10\x20", 3);
    const TestCertificados::Certificado cert = TestCertificados::Gerar(o);

    // Both are captured by reference in the server's handler, so they are declared before the
    // server and outlive it.
    std::mutex lock;
    HttpsTestServer::Request recebido;
    HttpsTestServer server(
        [&](const HttpsTestServer::Request &r) {
            std::lock_guard<std::mutex> g(lock);
            recebido = r;
            return HttpsTestServer::Response{200, {"Content-Type: application/soap+xml; charset=utf-8"},
                                             "<retorno>recebido</retorno>"};
        },
        vnftest::FreshTmpFile("choices_ca", ".pem"), "IP:127.0.0.1,DNS:localhost", cert.caPem.toStdString());

    TFisDFe dfe(nullptr);
    dfe.Configuracoes().Geral().SetSSLLib(e.lib);
    TDFeSSL &ssl = dfe.SSL();
    EXPECT_EQ(ssl.SSLCryptClass().ClassName(), QLatin1String(e.crypt));
    EXPECT_EQ(ssl.SSLHttpClass().ClassName(), QLatin1String(e.http));
    EXPECT_EQ(ssl.SSLXmlSignClass().ClassName(), QLatin1String(e.signer));

    const QByteArray fonte(e.fonte);
    if (fonte == "store") {
        ASSERT_EQ(store.Importar(cert), u"009A1020");
        ssl.SetNumeroSerie(QStringLiteral("009A1020"));
    } else if (fonte == "arquivo") {
        const QString arquivo = store.Pasta() + QStringLiteral("/empresa.pfx");
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(cert.pfx);
        // Closing flushes QFile's buffer; the PFX must be whole on disk before its path is handed
        // over.
        f.close();
        ssl.SetArquivoPFX(arquivo);
    } else {
        ssl.SetDadosPFX(cert.pfx);
    }
    ssl.SetSenha(cert.senha);
    // Two authorities are in play: this file vouches for the server, while cert.caPem, given to
    // the server above, vouches for the client.
    ssl.ArquivoCA = QString::fromStdString(server.CaFile());
    ssl.TimeOut = 10000;

    const QByteArray signedNFe = ssl.Assinar(TestDocumentos::NFe(65, 3), QStringLiteral("NFe"), QStringLiteral("infNFe"));
    EXPECT_EQ(WinTest::Xmlsec1(signedNFe, "infNFe", cert.caPem), "OK");
    EXPECT_EQ(ssl.CertCNPJ(), u"11222333000181");
    EXPECT_EQ(ssl.CertNumeroSerie(), u"009A1020");

    // An XML declaration may stand only at the start of a document, so it is cut before the NF-e
    // goes inside the Body. The cut is made on a copy, since replace changes the array in place.
    QByteArray envelope = "<soap12:Envelope xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body>" +
                          QByteArray(signedNFe).replace(TestDocumentos::kDeclaracao, "") +
                          "</soap12:Body></soap12:Envelope>";
    const QByteArray answer = ssl.Enviar(envelope, QString::fromStdString(server.BaseUrl()) + QStringLiteral("/ws"),
                                         QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4"));
    EXPECT_EQ(answer, "<retorno>recebido</retorno>");
    std::lock_guard<std::mutex> g(lock);
    // Compared byte for byte, because a change to the signed element on the way could break its
    // signature.
    EXPECT_EQ(recebido.body, envelope.toStdString());
    // The subject comes from the TLS handshake, so it shows that this back-end really presented
    // the issuer's certificate.
    EXPECT_NE(recebido.clientSubject.find("CN=EMPRESA TESTE LTDA:11222333000181"), std::string::npos)
        << recebido.clientSubject;
}

// Together the rows use all three certificate sources. Each nome becomes part of a test name, so
// it must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Escolhas, LibraryChoice,
    ::testing::Values(
        Escolha{libOpenSSL, "libOpenSSL", "dados", "TDFeOpenSSL", "TDFeHttpOpenSSL", "TDFeSSLXmlSignLibXml2"},
        Escolha{libCapicom, "libCapicom", "store", "TDFeCapicom", "TDFeHttpWinHttp", "TDFeSSLXmlSignMsXmlCapicom"},
        Escolha{libCapicomSoap, "libCapicomSoap", "arquivo", "TDFeCapicom", "TDFeHttpIndy",
                "TDFeSSLXmlSignMsXmlCapicom"},
        Escolha{libWinCrypt, "libWinCrypt", "store", "TDFeWinCrypt", "TDFeHttpWinHttp", "TDFeSSLXmlSignLibXml2"}),
    [](const ::testing::TestParamInfo<Escolha> &i) { return std::string(i.param.nome); });
