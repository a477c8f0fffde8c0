#include "dfe/ssl/windows/ssl_http_winhttp.h"

#include "dfe/dfe_ssl.h"
#include "dfe/ssl/curl_transport.h"
#include "dfe/ssl/windows/ssl_windows_test_support.h"
#include "dfe/ssl/windows/win_req_resp_variants.h"
#include "testing/https_test_server.h"
#include "testing/qstring_printer.h"
#include "testing/temp_dir.h"
#include "testing/test_paths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

using WinTest::ErrorOf;

namespace {

using Clock = std::chrono::steady_clock;

bool Tem(const std::vector<std::string> &headers, const std::string &line)
{
    return std::find(headers.begin(), headers.end(), line) != headers.end();
}

// WinHTTP and WinINet over the local server that requires the client certificate.
class WinHttpTest : public ::testing::TestWithParam<TSSLHttpLib> {
protected:
    WinHttpTest()
        : cert(TestCertificados::Gerar()),
          server([this](const HttpsTestServer::Request &r) { return Responder(r); },
                 vnftest::FreshTmpFile("winhttp_ca", ".pem"),
                 "IP:127.0.0.1,DNS:localhost", cert.caPem.toStdString())
    {
        ssl.SetSSLCryptLib(cryWinCrypt);
        ssl.SetSSLHttpLib(GetParam());
        ssl.SetDadosPFX(cert.pfx);
        ssl.SetSenha(cert.senha);
        ssl.ArquivoCA = QString::fromStdString(server.CaFile());
        ssl.TimeOut = 10000;
    }

    HttpsTestServer::Response Responder(const HttpsTestServer::Request &r)
    {
        {
            std::lock_guard<std::mutex> g(lock);
            pedidos.push_back(r);
        }
        if (r.path == "/falha")
            return {500, {"Content-Type: text/xml"}, "<erro>servico parado</erro>"};
        if (r.path == "/ws/redir")
            return {302, {"Location: final; x=1"}, "movido"};
        if (r.path == "/laco")
            return {302, {"Location: /laco"}, ""};
        if (r.path == "/inseguro")
            return {301, {"Location: http://127.0.0.1:1/x"}, ""};
        if (r.path == "/lento")
            std::this_thread::sleep_for(std::chrono::milliseconds(2000));
        return {200, {"Content-Type: application/soap+xml", "X-Servidor: teste"}, "<ok/>"};
    }

    QString Url(const char *path) const { return QString::fromStdString(server.BaseUrl()) + QLatin1String(path); }
    QString Erro(const QString &url)
    {
        QByteArray body("<a/>");
        return ErrorOf([&] { ssl.Enviar(body, url, QStringLiteral("urn:x")); });
    }
    std::vector<HttpsTestServer::Request> Pedidos()
    {
        std::lock_guard<std::mutex> g(lock);
        return pedidos;
    }
    bool WinHttp() const { return GetParam() == httpWinHttp; }

    TestCertificados::Certificado cert;
    std::mutex lock;
    std::vector<HttpsTestServer::Request> pedidos;
    HttpsTestServer server;
    TDFeSSL ssl;
};

} // namespace

TEST_P(WinHttpTest, PostsWithTheClientCertificateAndItsHeaders)
{
    EXPECT_EQ(ssl.SSLHttpClass().ClassName(), u"TDFeHttpWinHttp");
    auto &req = static_cast<TDFeHttpWinHttp &>(ssl.SSLHttpClass()).ReqResp();
    EXPECT_EQ(WinHttp(), dynamic_cast<TFisWinHTTPReqResp *>(&req) != nullptr);

    QByteArray envelope = "<soap12:Envelope>" + QByteArray(70000, 'e') + "</soap12:Envelope>";
    const QByteArray answer = ssl.Enviar(envelope, Url("/ws/NFeStatusServico4"), QStringLiteral("urn:a\"b"),
                                         QString(), QStringLiteral("Bearer abc"));
    EXPECT_EQ(answer, "<ok/>");
    EXPECT_EQ(ssl.HTTPResultCode(), 200);
    EXPECT_EQ(ssl.InternalErrorCode(), 0);
    const THttpHeader &resp = ssl.SSLHttpClass().HeaderResp;
    ASSERT_FALSE(resp.isEmpty());
    EXPECT_TRUE(resp.first().startsWith(u"HTTP/1.1 200"));  // raw headers, status line first
    EXPECT_EQ(resp.GetHeaderValue(QStringLiteral("X-Servidor")), u"teste");

    const HttpsTestServer::Request r = Pedidos().back();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.body, envelope.toStdString());
    EXPECT_NE(r.clientSubject.find("CN=EMPRESA TESTE LTDA:11222333000181"), std::string::npos) << r.clientSubject;
    ASSERT_FALSE(r.headers.empty());
    EXPECT_EQ(r.headers.front(), "Host: 127.0.0.1:" + std::to_string(server.Port()));
    for (const std::string &h :
         {std::string("Content-Type: application/soap+xml; charset=utf-8; charset=utf-8"),
          std::string("Accept-Charset: utf-8"), std::string("SOAPAction: \"urn:a\"\"b\""),
          std::string("Authorization: Bearer abc"),
          std::string(WinHttp() ? "User-Agent: WinHTTP Fis/1.0" : "User-Agent: WinINet Fis/1.0")})
        EXPECT_TRUE(Tem(r.headers, h)) << h;
    for (const std::string &h : r.headers)
        EXPECT_NE(h.rfind("Accept:", 0), 0u) << h;
}

TEST_P(WinHttpTest, StatusIsJudgedByTheContract)
{
    const QString erro = Erro(Url("/falha"));
    EXPECT_EQ(erro, QStringLiteral("Erro Interno: 0\r\nErro HTTP: 500\r\nURL: ") + Url("/falha") +
                        QStringLiteral("\r\n\r\n<erro>servico parado</erro>"));
}

// A 302 to a POST goes on as a GET with no body to the relative location; a
// loop ends after 10 redirections with the last answer; https never steps
// down to http.
TEST_P(WinHttpTest, Redirections)
{
    QByteArray body("<a/>");
    EXPECT_EQ(ssl.Enviar(body, Url("/ws/redir"), QString()), "<ok/>");
    auto p = Pedidos();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[1].path, "/ws/final");
    EXPECT_EQ(p[1].method, "GET");
    EXPECT_TRUE(p[1].body.empty());

    pedidos.clear();
    EXPECT_TRUE(Erro(Url("/laco")).startsWith(u"Erro Interno: 0\r\nErro HTTP: 302\r\n"));
    EXPECT_EQ(Pedidos().size(), 11u);
    EXPECT_EQ(static_cast<TDFeHttpWinHttp &>(ssl.SSLHttpClass()).ReqResp().Redirections, 10);

    pedidos.clear();
    EXPECT_TRUE(Erro(Url("/inseguro")).startsWith(u"Erro Interno: 0\r\nErro HTTP: 301\r\n"));
    EXPECT_EQ(Pedidos().size(), 1u);
}

// The platform's error texts: a refused connection, a time-out, a server
// certificate that does not verify and a client certificate the server refuses.
TEST_P(WinHttpTest, ErrorTexts)
{
    WinTest::Porta fechada(false);
    // The platform's text first, the codes after it.
    EXPECT_EQ(Erro(fechada.Url()), QStringLiteral("Erro: 12029 - Conexão com o Servidor falhou\r\nErro Interno: 12029\r\n"
                                                  "Erro HTTP: 0\r\nURL: ") +
                                       fechada.Url() + QStringLiteral("\r\n"));

    WinTest::Porta muda(true);
    ssl.TimeOut = 700;
    const auto start = Clock::now();
    EXPECT_EQ(Erro(muda.Url()), QStringLiteral("Erro: 12002 - TimeOut de Requisição\r\nErro Interno: 12002\r\n"
                                               "Erro HTTP: 0\r\nURL: ") +
                                    muda.Url() + QStringLiteral("\r\n"));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    ssl.TimeOut = 10000;

    ssl.ArquivoCA.clear();
    const QString certificado = Erro(Url("/ok"));
    const QString texto = WinHttp() ? QStringLiteral("Erro: 12175 - Um ou mais erros foram encontrados no certificado "
                                                     "Secure Sockets Layer (SSL) enviado pelo servidor")
                                    : QStringLiteral("Erro: 12045 - Certificado raiz não é confiável pelo provedor "
                                                     "de confiança");
    EXPECT_TRUE(certificado.startsWith(texto + QStringLiteral(". Autoridades certificadoras")))
        << certificado.toStdString();
    EXPECT_TRUE(certificado.contains(u"\"WebServices.ArquivoCA\" (não informado)")) << certificado.toStdString();
    ssl.ArquivoCA = QString::fromStdString(server.CaFile());

    TestCertificados::Opcoes o;
    o.ac = 1;
    const auto outro = TestCertificados::Gerar(o);
    ssl.SetDadosPFX(outro.pfx);
    ssl.SetSenha(outro.senha);
    const QString recusado = Erro(Url("/ok"));
    EXPECT_TRUE(recusado.startsWith(u"Erro: 12157 - Erro relacionado ao Canal Seguro\r\n") ||
                recusado.startsWith(u"Erro: 12030 - A conexão com o servidor foi redefinida ou encerrada"))
        << recusado.toStdString();
    EXPECT_TRUE(Pedidos().empty());
}

// The request object's own messages, step by step.
TEST_P(WinHttpTest, StepMessages)
{
    // A server that asks for no client certificate.
    HttpsTestServer livre([this](const HttpsTestServer::Request &r) { return Responder(r); },
                          vnftest::FreshTmpFile("winhttp_ca", ".pem"));
    auto url = [&](const char *path) { return QString::fromStdString(livre.BaseUrl()) + QLatin1String(path); };
    std::unique_ptr<TFisWinReqResp> req;
    if (WinHttp())
        req = std::make_unique<TFisWinHTTPReqResp>();
    else
        req = std::make_unique<TFisWinINetReqResp>();
    req->ArquivoCA = QString::fromStdString(livre.CaFile());
    auto mensagem = [&](const QString &url) {
        req->SetURL(url);
        QByteArray resp;
        try {
            req->Execute(resp);
        } catch (const EFisWinReqResp &e) {
            return e.Message();
        }
        return QString();
    };
    WinTest::Porta fechada(false);
    EXPECT_EQ(mensagem(fechada.Url()), u"Falha Enviando a Requisição. Erro: 12029 - Conexão com o Servidor falhou");
    EXPECT_EQ(req->InternalErrorCode, 12029u);

    // The request went out, the answer did not come in time.
    req->TimeOut = 700;
    EXPECT_EQ(mensagem(url("/lento")), u"Falha ao Receber Resposta. Erro: 12002 - TimeOut de Requisição");

    // Only TLS 1.2 and up are offered; WinINet leaves the protocols to the system.
    req->TimeOut = 10000;
    req->SSLType = LT_TLSv1;
    const QString ssl1 = mensagem(url("/ok"));
    if (WinHttp())
        EXPECT_TRUE(ssl1.startsWith(u"Falha ajustando SSL. Erro: 12009 - ")) << ssl1.toStdString();
    else
        EXPECT_EQ(ssl1, QString());
    req->SSLType = LT_TLSv1_2;
    EXPECT_EQ(mensagem(url("/ok")), QString());
    EXPECT_EQ(req->HttpResultCode, 200u);
}

INSTANTIATE_TEST_SUITE_P(Plataformas, WinHttpTest, ::testing::Values(httpWinHttp, httpWinINet),
                         [](const ::testing::TestParamInfo<TSSLHttpLib> &i) {
                             return i.param == httpWinHttp ? "WinHTTP" : "WinINet";
                         });

TEST(WinReqResp, AddressHeadersAndErrorDescription)
{
    TFisWinHTTPReqResp req;
    const struct {
        const char *url, *prot, *host, *port, *uri, *hostLine;
    } cases[] = {
        {"https://nfe.fazenda.sp.gov.br/ws/x.asmx?wsdl", "https", "nfe.fazenda.sp.gov.br", "443", "/ws/x.asmx?wsdl",
         "Host: nfe.fazenda.sp.gov.br"},
        {"https://h:8443/a", "https", "h", "8443", "/a", "Host: h:8443"},
        {"http://h:8080", "http", "h", "8080", "/", "Host: h:8080"},
        {"http://h/a", "http", "h", "80", "/a", "Host: h"},
    };
    for (const auto &k : cases) {
        req.SetURL(QLatin1String(k.url));
        EXPECT_EQ(req.Prot(), QLatin1String(k.prot)) << k.url;
        EXPECT_EQ(req.Host(), QLatin1String(k.host)) << k.url;
        EXPECT_EQ(req.Port(), QLatin1String(k.port)) << k.url;
        EXPECT_EQ(req.URI(), QLatin1String(k.uri)) << k.url;
        EXPECT_EQ(req.MontarCabecalho().split(QStringLiteral("\r\n")).first(), QLatin1String(k.hostLine));
    }
    req.SetMethod(QStringLiteral("post"));
    EXPECT_EQ(req.Method(), u"POST");
    req.Clear();
    EXPECT_EQ(req.Method(), u"GET");
    EXPECT_EQ(req.MimeType, u"text/html");
    EXPECT_EQ(req.TimeOut, 10000);
    req.HeaderReq.AddHeader(QStringLiteral("Accept-Charset"), QStringLiteral("latin1"));
    EXPECT_TRUE(req.MontarCabecalho().endsWith(u"Content-Type: text/html; charset=utf-8\r\nAccept-Charset: latin1"));

    EXPECT_EQ(req.GetWinInetError(0), QString());
    EXPECT_EQ(req.GetWinInetError(12002), u"Erro: 12002 - TimeOut de Requisição");
    EXPECT_EQ(req.GetWinInetError(12186), u"Erro: 12186 - Falha ao obter a Chave Privada do Certificado para comunicação segura");
    EXPECT_EQ(req.GetWinInetError(99), u"Erro: 99 - ");

    qputenv("https_proxy", "http://usuario:segredo@proxy.local:3128/");
    EXPECT_EQ(TFisWinReqResp::ProxyDoUsuario(true), u"proxy.local:3128");
    qunsetenv("https_proxy");
    EXPECT_EQ(TFisWinReqResp::ProxyDoUsuario(true), QString());
}

// A proxy password without a proxy user is not set; with a user both are.
TEST(WinReqResp, ProxyCredentials)
{
    struct Espiao : TFisWinHTTPReqResp {
        bool SendData() override
        {
            usuario = FSessao->ProxyUsuario;
            senha = FSessao->ProxySenha;
            proxy = FSessao->Proxy;
            return Falhou(12029);
        }
        QString usuario, senha, proxy;
    } req;
    req.SetURL(QStringLiteral("https://127.0.0.1:1/x"));
    req.ProxyHost = QStringLiteral("proxy.local");
    req.ProxyPort = QStringLiteral("3128");
    req.ProxyPass = QStringLiteral("segredo");
    QByteArray resp;
    EXPECT_THROW(req.Execute(resp), EFisWinReqResp);
    EXPECT_EQ(req.proxy, u"proxy.local:3128");
    EXPECT_TRUE(req.usuario.isEmpty());
    EXPECT_TRUE(req.senha.isEmpty());
    req.ProxyUser = QStringLiteral("joao");
    EXPECT_THROW(req.Execute(resp), EFisWinReqResp);
    EXPECT_EQ(req.usuario, u"joao");
    EXPECT_EQ(req.senha, u"segredo");
}

TEST(WinReqResp, AbortEndsTheCall)
{
    WinTest::Porta muda(true);
    TFisWinHTTPReqResp req;
    req.SetURL(muda.Url());
    req.TimeOut = 30000;
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        req.Abortar();
    });
    QByteArray resp;
    const auto start = Clock::now();
    QString erro;
    try {
        req.Execute(resp);
    } catch (const EFisWinReqResp &e) {
        erro = e.Message();
    }
    stopper.join();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(erro, u"Conexão foi abortada");
}
