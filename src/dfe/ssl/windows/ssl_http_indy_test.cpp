#include "dfe/ssl/windows/ssl_http_indy.h"

#include "dfe/dfe_ssl.h"
#include "dfe/ssl/windows/soap_http_req_resp.h"
#include "dfe/ssl/windows/ssl_windows_test_support.h"
#include "testing/https_test_server.h"
#include "testing/qstring_printer.h"
#include "testing/temp_dir.h"
#include "testing/test_paths.h"

#include <gtest/gtest.h>

#include <mutex>

using WinTest::ErrorOf;

namespace {

class IndyTest : public ::testing::Test {
protected:
    IndyTest() : cert(TestCertificados::Gerar()) { Usar(ssl); }

    void Usar(TDFeSSL &s)
    {
        s.SetSSLCryptLib(cryWinCrypt);
        s.SetSSLHttpLib(httpIndy);
        s.SetDadosPFX(cert.pfx);
        s.SetSenha(cert.senha);
        s.TimeOut = 10000;
    }

    std::unique_ptr<HttpsTestServer> Servidor(bool exigeCertificado)
    {
        auto srv = std::make_unique<HttpsTestServer>(
            [this](const HttpsTestServer::Request &r) {
                std::lock_guard<std::mutex> g(lock);
                ultimo = r;
                if (r.path == "/vazio")
                    return HttpsTestServer::Response{200, {}, ""};
                if (r.path == "/falha")
                    return HttpsTestServer::Response{500, {}, "<soap:Fault/>"};
                if (r.path == "/proibido")
                    return HttpsTestServer::Response{403, {}, "proibido"};
                return HttpsTestServer::Response{200, {"Content-Type: text/xml"}, "<ok/>"};
            },
            vnftest::FreshTmpFile("indy_ca", ".pem"), "IP:127.0.0.1,DNS:localhost",
            exigeCertificado ? cert.caPem.toStdString() : std::string());
        ssl.ArquivoCA = QString::fromStdString(srv->CaFile());
        return srv;
    }

    HttpsTestServer::Request Ultimo()
    {
        std::lock_guard<std::mutex> g(lock);
        return ultimo;
    }

    TestCertificados::Certificado cert;
    std::mutex lock;
    HttpsTestServer::Request ultimo;
    TDFeSSL ssl;
};

} // namespace

TEST_F(IndyTest, PostsWithTheCertificateAndTheCallsContentType)
{
    auto server = Servidor(true);
    QByteArray body("<env/>");
    EXPECT_EQ(ssl.Enviar(body, QString::fromStdString(server->BaseUrl()) + QStringLiteral("/ws"),
                         QStringLiteral("urn:acao")),
              "<ok/>");
    EXPECT_EQ(ssl.HTTPResultCode(), 200);
    const HttpsTestServer::Request r = Ultimo();
    EXPECT_EQ(r.body, "<env/>");
    EXPECT_NE(r.clientSubject.find("CN=EMPRESA TESTE LTDA:11222333000181"), std::string::npos);
    int contentTypes = 0;
    for (const std::string &h : r.headers)
        if (h.rfind("Content-Type:", 0) == 0) {
            ++contentTypes;
            EXPECT_EQ(h, "Content-Type: application/soap+xml; charset=utf-8");
        }
    EXPECT_EQ(contentTypes, 1);
    EXPECT_NE(std::find(r.headers.begin(), r.headers.end(), "SOAPAction: \"urn:acao\""), r.headers.end());
}

// The result code comes from whether an answer came: an empty one counts as
// a failure, a fault with a body as a success; a refused status fails.
TEST_F(IndyTest, ResultFromTheAnswer)
{
    auto server = Servidor(false);
    ssl.UseCertificateHTTP = false;
    const QString base = QString::fromStdString(server->BaseUrl());
    QByteArray body("<env/>");
    EXPECT_EQ(ErrorOf([&] { ssl.Enviar(body, base + QStringLiteral("/vazio"), QString()); }),
              QStringLiteral("Erro Interno: 0\r\nErro HTTP: 0\r\nURL: ") + base + QStringLiteral("/vazio\r\n\r\n"));
    EXPECT_EQ(ssl.Enviar(body, base + QStringLiteral("/falha"), QString()), "<soap:Fault/>");
    EXPECT_EQ(ssl.HTTPResultCode(), 200);
    EXPECT_TRUE(ErrorOf([&] { ssl.Enviar(body, base + QStringLiteral("/proibido"), QString()); })
                    .startsWith(u"Erro Interno: 0\r\nErro HTTP: 0\r\n"));
    EXPECT_TRUE(Ultimo().clientSubject.empty());  // no client certificate when it is off

    WinTest::Porta fechada(false);
    EXPECT_EQ(ErrorOf([&] { ssl.Enviar(body, fechada.Url(), QString()); }),
              QStringLiteral("Erro Interno: 12029\r\nErro HTTP: 0\r\nURL: ") + fechada.Url() + QStringLiteral("\r\n\r\n"));
}

TEST_F(IndyTest, ProxyAddressAndAbort)
{
    ssl.ProxyHost = QStringLiteral("proxy.local");
    auto &indy = static_cast<TDFeHttpIndy &>(ssl.SSLHttpClass());
    indy.URL = QStringLiteral("https://127.0.0.1:1/ws");
    indy.ConfigConnection();
    EXPECT_EQ(indy.IndyReqResp()->Proxy, u"proxy.local:");
    EXPECT_EQ(indy.IndyReqResp()->ConnectTimeout, 10000);
    const auto antes = indy.IndyReqResp();
    indy.Abortar();
    EXPECT_NE(indy.IndyReqResp(), antes);  // a new component
}
