#include "dfe/ssl/ssl_http_openssl.h"

#include "dfe/ssl/curl_transport.h"

#include "dfe/dfe_ssl.h"
#include "testing/test_certificates.h"
#include "fiscal/xml/dfe_exception.h"
#include "testing/free_port.h"
#include "testing/https_test_server.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

using vnftest::Porta;

class DFeHttpOpenSSLTest : public ::testing::Test {
protected:
    DFeHttpOpenSSLTest()
        : cert(TestCertificados::Gerar()),
          server([this](const HttpsTestServer::Request &r) { return Responder(r); }, ServerCa(),
                 "IP:127.0.0.1,DNS:localhost", cert.caPem.toStdString())
    {
        ssl.SetSSLCryptLib(cryOpenSSL);
        ssl.SetSSLHttpLib(httpOpenSSL);
        ssl.SetDadosPFX(cert.pfx);
        ssl.SetSenha(cert.senha);
        ssl.ArquivoCA = QString::fromStdString(server.CaFile());
        ssl.TimeOut = 10000;
    }

    static std::string ServerCa()
    {
        static int n = 0;
        return "/tmp/vnf_w10_server_ca_" + std::to_string(getpid()) + "_" + std::to_string(n++) + ".pem";
    }

    HttpsTestServer::Response Responder(const HttpsTestServer::Request &r)
    {
        {
            std::lock_guard<std::mutex> g(lock);
            last = r;
        }
        if (r.path == "/aceito")
            return {202, {"Content-Type: text/plain"}, "na fila"};
        if (r.path == "/falha")
            return {500, {"Content-Type: text/xml"}, "<erro>servico parado</erro>"};
        return {200, {"Content-Type: application/soap+xml; charset=utf-8", "X-Servidor: teste"}, resposta};
    }

    QString Url(const char *path) const { return QString::fromStdString(server.BaseUrl()) + QLatin1String(path); }

    HttpsTestServer::Request Ultimo()
    {
        std::lock_guard<std::mutex> g(lock);
        return last;
    }

    // The error of one send, empty when none.
    QString Erro(const QString &url, QByteArray body = QByteArray("<a/>"))
    {
        try {
            ssl.Enviar(body, url, QStringLiteral("urn:x"));
        } catch (const EFisDFeException &e) {
            return e.Message();
        }
        return QString();
    }

    static bool Tem(const std::vector<std::string> &headers, const std::string &line)
    {
        return std::find(headers.begin(), headers.end(), line) != headers.end();
    }

    TestCertificados::Certificado cert;
    std::string resposta;
    std::mutex lock;
    HttpsTestServer::Request last;
    HttpsTestServer server;
    TDFeSSL ssl;
};

} // namespace

// The POST with its headers and the client certificate; the whole answer back.
TEST_F(DFeHttpOpenSSLTest, PostsWithClientCertificate)
{
    resposta.assign(300000, 'r');
    resposta += "<fim/>";
    QByteArray envelope = "<soap12:Envelope>" + QByteArray(5000, 'e') + "ção</soap12:Envelope>";
    const QByteArray answer =
        ssl.Enviar(envelope, Url("/ws/NFeStatusServico4"), QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF"),
                   QString(), QStringLiteral("Bearer abc"));

    EXPECT_EQ(answer, QByteArray::fromStdString(resposta));
    EXPECT_EQ(ssl.HTTPResultCode(), 200);
    EXPECT_EQ(ssl.InternalErrorCode(), 0);
    EXPECT_TRUE(ssl.SSLHttpClass().HeaderResp.contains(QStringLiteral("X-Servidor: teste")));

    const HttpsTestServer::Request r = Ultimo();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/ws/NFeStatusServico4");
    EXPECT_EQ(r.body, envelope.toStdString());
    EXPECT_NE(r.clientSubject.find("CN=EMPRESA TESTE LTDA:11222333000181"), std::string::npos) << r.clientSubject;
    for (const char *h : {"Content-Type: application/soap+xml; charset=utf-8",
                          "SOAPAction: \"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF\"",
                          "User-Agent: Synapse OpenSSL Fis/1.0", "Host: 127.0.0.1", "Authorization: Bearer abc"})
        EXPECT_TRUE(Tem(r.headers, h)) << h;
    for (const std::string &h : r.headers)
        EXPECT_NE(h.rfind("Expect:", 0), 0u) << h;
}

TEST_F(DFeHttpOpenSSLTest, StatusJudgedByTheContract)
{
    QByteArray body("<a/>");
    EXPECT_EQ(ssl.Enviar(body, Url("/aceito"), QString()), QByteArray("na fila"));
    const QString erro = Erro(Url("/falha"));
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Erro Interno: 0\r\nErro HTTP: 500\r\nURL: ") + Url("/falha"))) << erro.toStdString();
    EXPECT_TRUE(erro.endsWith(QStringLiteral("<erro>servico parado</erro>"))) << erro.toStdString();
    // An empty body is a GET.
    QByteArray none;
    ssl.Enviar(none, Url("/consulta"), QString());
    EXPECT_EQ(Ultimo().method, "GET");
}

TEST_F(DFeHttpOpenSSLTest, TlsVersionChoices)
{
    for (TSSLType t : {LT_all, LT_TLSv1_2, LT_TLSv1_3, LT_SSHv2}) {
        ssl.SSLType = t;
        EXPECT_EQ(Erro(Url("/ok")), QString()) << t;
    }
    server.ClearPaths();
    // Below TLS 1.2 is not offered: refused before any connection.
    for (TSSLType t : {LT_SSLv2, LT_SSLv3, LT_TLSv1, LT_TLSv1_1}) {
        ssl.SSLType = t;
        const QString erro = Erro(Url("/ok"));
        EXPECT_TRUE(erro.contains(QStringLiteral(", não suporta ") + TDFeHttpOpenSSL::NomeSSLType(t))) << erro.toStdString();
        EXPECT_TRUE(erro.contains(QStringLiteral("\r\nErro Interno: 0\r\nErro HTTP: 0\r\n"))) << erro.toStdString();
    }
    EXPECT_TRUE(server.Paths().empty());
}

// The server is checked against the system's store plus the CA file setting.
TEST_F(DFeHttpOpenSSLTest, UntrustedServerNamesTheSetting)
{
    ssl.ArquivoCA.clear();
    QString erro = Erro(Url("/ok"));
    EXPECT_TRUE(erro.contains(QStringLiteral("\"WebServices.ArquivoCA\" (não informado)"))) << erro.toStdString();
    // What failed first, in Portuguese; curl's text and the codes after it.
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Certificado do servidor não confiável: "))) << erro.toStdString();
    EXPECT_TRUE(erro.contains(QStringLiteral("\r\nErro Interno: 60\r\nErro HTTP: 0"))) << erro.toStdString();
    // A CA that did not sign the server's certificate.
    ssl.ArquivoCA = cert.caPem;
    erro = Erro(Url("/ok"));
    EXPECT_TRUE(erro.contains(QStringLiteral("\"WebServices.ArquivoCA\" (") + cert.caPem)) << erro.toStdString();
    // The host name counts too: the certificate names 127.0.0.1 and localhost only.
    ssl.ArquivoCA = QString::fromStdString(server.CaFile());
    erro = Erro(QStringLiteral("https://127.0.0.2:%1/ok").arg(server.Port()));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_TRUE(server.Paths().empty());
}

// A machine without the system's CA bundle (VNFISCOR_CA_SISTEMA names a file
// that is not there): the setting's file still serves, and without it the
// untrusted server gets the message that names the setting, not curl's
// "error setting certificate file".
TEST_F(DFeHttpOpenSSLTest, MissingSystemStoreStillNamesTheSetting)
{
    const QByteArray antes = qgetenv("VNFISCOR_CA_SISTEMA");
    qputenv("VNFISCOR_CA_SISTEMA", "/nonexistent/vnf-ca-certificates.crt");
    EXPECT_EQ(Erro(Url("/ok")), QString());
    ssl.ArquivoCA.clear();
    const QString erro = Erro(Url("/ok"));
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Certificado do servidor não confiável: "))) << erro.toStdString();
    EXPECT_TRUE(erro.contains(QStringLiteral("\r\nErro Interno: 60\r\nErro HTTP: 0"))) << erro.toStdString();
    EXPECT_TRUE(erro.contains(QStringLiteral("\"WebServices.ArquivoCA\" (não informado)"))) << erro.toStdString();
    EXPECT_FALSE(erro.contains(QStringLiteral("certificate file"))) << erro.toStdString();
    if (antes.isEmpty())
        qunsetenv("VNFISCOR_CA_SISTEMA");
    else
        qputenv("VNFISCOR_CA_SISTEMA", antes);
    EXPECT_EQ(server.Paths().size(), 1u);
}

// A server that closes each connection as soon as it comes, before any TLS:
// the error says so without the hint about the certificate, which only a
// certificate alert during the handshake brings.
TEST_F(DFeHttpOpenSSLTest, ClosedBeforeTlsGivesNoCertificateHint)
{
    Porta porta(true);
    std::atomic<bool> fim{false};
    std::thread fecha([&] {
        while (!fim) {
            pollfd p{porta.Fd(), POLLIN, 0};
            if (poll(&p, 1, 50) > 0)
                close(accept(porta.Fd(), nullptr, nullptr));
        }
    });
    for (bool comCertificado : {true, false}) {
        ssl.UseCertificateHTTP = comCertificado;
        const QString erro = Erro(porta.Url());
        EXPECT_TRUE(erro.contains(QStringLiteral("\r\nErro Interno: 35\r\n"))) << erro.toStdString();
        EXPECT_FALSE(erro.startsWith(QStringLiteral("Erro Interno"))) << erro.toStdString();
        EXPECT_FALSE(erro.contains(QStringLiteral("certificado digital"))) << erro.toStdString();
        EXPECT_FALSE(erro.contains(QStringLiteral("encerrou a conexão TLS"))) << erro.toStdString();
    }
    fim = true;
    fecha.join();
}

TEST_F(DFeHttpOpenSSLTest, ServerRefusingTheCertificate)
{
    // Issued by a CA the server does not accept.
    TestCertificados::Opcoes o;
    o.ac = 1;
    const TestCertificados::Certificado outro = TestCertificados::Gerar(o);
    ssl.SetDadosPFX(outro.pfx);
    ssl.SetSenha(outro.senha);
    QString erro = Erro(Url("/ok"));
    EXPECT_TRUE(erro.contains(QStringLiteral("\r\nErro Interno: "))) << erro.toStdString();
    EXPECT_FALSE(erro.contains(QStringLiteral("Erro Interno: 0\r\n"))) << erro.toStdString();
    EXPECT_TRUE(erro.contains(QStringLiteral("Erro HTTP: 0"))) << erro.toStdString();
    // The server's alert, or the hint when the connection closed before it was read.
    EXPECT_TRUE(erro.contains(QStringLiteral("alert unknown ca")) || erro.contains(QStringLiteral("certificado digital")))
        << erro.toStdString();
    // No certificate at all.
    ssl.UseCertificateHTTP = false;
    erro = Erro(Url("/ok"));
    EXPECT_TRUE(erro.contains(QStringLiteral("alert certificate required")) ||
                erro.contains(QStringLiteral("exigir um certificado digital")))
        << erro.toStdString();
    EXPECT_TRUE(server.Paths().empty());
}

TEST_F(DFeHttpOpenSSLTest, TimeOutAndRefusedConnection)
{
    Porta muda(true);
    ssl.TimeOut = 700;
    const auto start = Clock::now();
    QString erro = Erro(muda.Url());
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Tempo esgotado: "))) << erro.toStdString();
    EXPECT_TRUE(erro.contains(QStringLiteral("\r\nErro Interno: 28\r\nErro HTTP: 0\r\nURL: ") + muda.Url())) << erro.toStdString();

    Porta fechada(false);
    erro = Erro(fechada.Url());
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Conexão recusada: "))) << erro.toStdString();
    EXPECT_TRUE(erro.contains(QStringLiteral("\r\nErro Interno: 7\r\nErro HTTP: 0\r\nURL: "))) << erro.toStdString();
    EXPECT_TRUE(erro.contains(QStringLiteral("connect"))) << erro.toStdString();
}

// Abortar from another thread ends the exchange at once; the threaded send
// gives up at its time-out.
TEST_F(DFeHttpOpenSSLTest, AbortEndsTheExchange)
{
    Porta muda(true);
    ssl.TimeOut = 30000;
    // Aborts once the exchange runs: its connection waits at the silent port.
    std::atomic<Clock::rep> abortou{0};
    std::thread stopper([&] {
        pollfd p{muda.Fd(), POLLIN, 0};
        poll(&p, 1, 20000);
        abortou = Clock::now().time_since_epoch().count();
        ssl.SSLHttpClass().Abortar();
    });
    const QString erro = Erro(muda.Url());
    const auto fim = Clock::now();
    stopper.join();
    EXPECT_LT(fim - Clock::time_point(Clock::duration(abortou.load())), std::chrono::seconds(3));
    EXPECT_TRUE(erro.contains(QStringLiteral("Envio cancelado"))) << erro.toStdString();

    ssl.TimeOut = 1000;
    ssl.TimeOutPorThread = true;
    const auto start2 = Clock::now();
    EXPECT_FALSE(Erro(muda.Url()).isEmpty());
    EXPECT_LT(Clock::now() - start2, std::chrono::seconds(3));
}

// A time-out of 0 is the default bound (5 s), also for the threaded send,
// never none: an authority that trickles its answer (one byte every half
// second) ends the send within it, with a message that says what failed and
// where the limit is set; an exchange given no whole-exchange limit at all
// still has one.
TEST_F(DFeHttpOpenSSLTest, ATimeOutOfZeroIsTheDefaultBoundAndATrickleEndsWithinIt)
{
    resposta = "<ok/>";
    ssl.TimeOut = 0;
    for (const bool porThread : {false, true}) {
        ssl.TimeOutPorThread = porThread;
        QByteArray body("<a/>");
        EXPECT_EQ(ssl.Enviar(body, Url("/ws"), QString()), QByteArray("<ok/>")) << porThread;
    }
    ssl.TimeOutPorThread = false;
    resposta = std::string(200, 'x');
    server.SetTrickle("/lento", 500);
    const auto inicio = Clock::now();
    const QString erro = Erro(Url("/lento"));
    const auto passou = Clock::now() - inicio;
    server.SetTrickle("/lento", 0);
    EXPECT_GE(passou, std::chrono::milliseconds(TDFeSSL::kTimeOutPadraoMs - 500));
    EXPECT_LT(passou, std::chrono::milliseconds(TDFeSSL::kTimeOutPadraoMs + 2500));
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Tempo esgotado: o servidor não respondeu dentro do prazo. Limite: "
                                               "5000 ms (configuração \"WebServices.TimeOut\")\r\nOperation timed out")))
        << erro.toStdString();
    EXPECT_TRUE(erro.contains(QStringLiteral("\r\nErro Interno: 28\r\nErro HTTP: 200\r\nURL: ") + Url("/lento")))
        << erro.toStdString();

    using DFeCurl::LimitesDaTroca;
    using DFeCurl::TLimitesTroca;
    const struct {
        int conexao, total, ocioso;
        TLimitesTroca esperado;
    } casos[] = {
        {0, 0, 0, {60000, 60000, 60000}}, {700, 0, 0, {700, 60000, 60000}}, {0, 0, 300, {60000, 60000, 300}},
        {0, 5000, 0, {0, 5000, 0}},       {700, 5000, 0, {700, 5000, 0}},  {-1, -1, -1, {60000, 60000, 60000}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(LimitesDaTroca(c.conexao, c.total, c.ocioso), c.esperado) << c.conexao << ' ' << c.total << ' ' << c.ocioso;
}
