// The web-service call over real HTTPS: the OpenSSL back-ends send the
// envelope with the issuer's certificate to a local server on 127.0.0.1
// that requires it.
#include "dfe/web_service.h"

#include "dfe/fis_dfe.h"
#include "testing/test_certificates.h"
#include "dfe/web_service_test_support.h"
#include "fiscal/xml/dfe_exception.h"
#include "fiscal/util/fis_util_search.h"
#include "testing/https_test_server.h"
#include "testing/qstring_printer.h"
#include "testing/test_paths.h"

#include <QDir>

#include <mutex>

#include <gtest/gtest.h>

namespace {

// A status query with fixed texts; only the address comes from outside, as the server's port is
// known at run time.
class TStatusHttps : public TDFeWebService {
public:
    TStatusHttps(TFisDFe *AOwner, QString url) : TDFeWebService(AOwner), fUrl(std::move(url)) {}

protected:
    void InicializarServico() override
    {
        TDFeWebService::InicializarServico();
        // No SOAP header: building one would call GerarVersaoDadosSoap, which this class does not
        // supply.
        FPHeaderElement.clear();
    }
    void DefinirURL() override { FPURL = fUrl; }
    void DefinirServicoEAction() override
    {
        FPServico = QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4");
        FPSoapAction = FPServico + QStringLiteral("/nfeStatusServicoNF");
    }
    void DefinirDadosMsg() override
    {
        FPDadosMsg = QStringLiteral("<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
                                    "<tpAmb>2</tpAmb><cUF>35</cUF><xServ>STATUS</xServ></consStatServ>");
    }
    bool TratarResposta() override
    {
        // The answer is cut down to what nfeResultMsg holds; if that element is missing, the text
        // is empty and the next line raises.
        FPRetWS = FisUtil::SeparaDadosArray({QStringLiteral("nfeResultMsg")}, FPRetornoWS);
        VerificarSemResposta();
        // 107 is the status of a service in operation.
        return FPRetWS.contains(QLatin1String("<cStat>107</cStat>"));
    }

private:
    QString fUrl;
};

class WebServiceHttps : public ::testing::Test {
protected:
    static TestCertificados::Certificado Emitir(const std::string &notAfter)
    {
        TestCertificados::Opcoes o;
        // The test looks for the number after the colon in the subject the server saw.
        o.cn = "EMPRESA TESTE LTDA:11222333000181";
        o.notAfter = notAfter;
        return TestCertificados::Gerar(o);
    }
    static std::string CaServidor()
    {
        QDir().mkpath(vnftest::TestTmp());
        // The process id and this counter keep the CA files of parallel runs and of several tests
        // in one process apart.
        static int n = 0;
        return vnftest::TestTmpPath() + "/web_service_https_ca_" + std::to_string(getpid()) + "_" + std::to_string(n++) +
               ".pem";
    }

    WebServiceHttps()
        : cert(Emitir(std::string())),
          server(
              [this](const HttpsTestServer::Request &r) {
                  // The handler runs while the test waits in Executar, so the list is filled under
                  // a lock.
                  std::lock_guard<std::mutex> g(lock);
                  pedidos.push_back(r);
                  return HttpsTestServer::Response{
                      200, {"Content-Type: application/soap+xml; charset=utf-8"},
                      dfetest::ReadSefazSample(QStringLiteral("OCA-l10n-brazil__mock__retConsStatServ__em_operacao.xml"))
                          .toStdString()};
              },
              CaServidor(), "IP:127.0.0.1,DNS:localhost", cert.caPem.toStdString())
    {
        TConfiguracoes &conf = dfe.Configuracoes();
        conf.Geral().SetSSLLib(libOpenSSL);
        // The client accepts the server through this CA file, as its certificate comes from no
        // public authority.
        conf.WebServices().SetArquivoCA(QString::fromStdString(server.CaFile()));
        conf.WebServices().SetTimeOut(10000);
        conf.Geral().Salvar = false;
    }

    void UsarCertificado(const TestCertificados::Certificado &c)
    {
        dfe.Configuracoes().Certificados().SetDadosPFX(c.pfx);
        dfe.Configuracoes().Certificados().SetSenha(c.senha);
    }

    // Declared before server, whose constructor takes its CA text to check client certificates.
    TestCertificados::Certificado cert;
    HttpsTestServer server;
    std::mutex lock;
    std::vector<HttpsTestServer::Request> pedidos;
    TFisDFe dfe{nullptr};
};

} // namespace

TEST_F(WebServiceHttps, StatusRequestTravelsWithTheClientCertificate)
{
    UsarCertificado(cert);
    TStatusHttps servico(&dfe, QString::fromStdString(server.BaseUrl()) + QStringLiteral("/ws/NFeStatusServico4.asmx"));
    EXPECT_TRUE(servico.Executar());

    ASSERT_EQ(pedidos.size(), 1u);
    const HttpsTestServer::Request &r = pedidos[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/ws/NFeStatusServico4.asmx");
    EXPECT_NE(r.clientSubject.find("11222333000181"), std::string::npos) << r.clientSubject;
    // The declaration is added to a copy on sending, so EnvelopeSoap does not show it.
    EXPECT_EQ(QByteArray::fromStdString(r.body),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + servico.EnvelopeSoap().toUtf8());
    bool acao = false;
    // Header order is left open: one exact match is enough.
    for (const std::string &h : r.headers)
        acao = acao || h == "SOAPAction: \"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF\"";
    EXPECT_TRUE(acao);
    EXPECT_TRUE(servico.RetWS().contains(QLatin1String("<xMotivo>Servico em Operacao</xMotivo>")));
}

TEST_F(WebServiceHttps, ExpiredCertificateNeverReachesTheServer)
{
    // The text reads as year, month, day and time in UTC: the last second of 15 January 2020,
    // which the message shows as 15/01/2020.
    UsarCertificado(Emitir("200115235959Z"));
    TStatusHttps servico(&dfe, QString::fromStdString(server.BaseUrl()) + QStringLiteral("/ws"));
    QString erro;
    try {
        servico.Executar();
    } catch (const EFisDFeException &e) {
        erro = e.Message();
    }
    // The leading line break comes from the empty GerarMsgErro, to which the cause is joined after
    // Executar's catch.
    EXPECT_EQ(erro, u"\r\nData de Validade do Certificado já expirou: 15/01/2020");
    // EnviarDados checks the date before it transmits, so the handler saw no request.
    EXPECT_TRUE(pedidos.empty());
}
