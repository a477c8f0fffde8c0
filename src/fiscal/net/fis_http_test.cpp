/*
 * Runs TFisHTTP against a local HTTPS server whose handler chooses the answer by path, so status,
 * redirects, certificate checks and time limits are tested over real connections. The fixture
 * gives the client the server's own CA file and a ten-second limit, and single tests then change
 * one setting. Where a connection must be refused, the server's list of received paths shows that
 * no request got through.
 */
#include "fiscal/net/fis_http.h"

#include "testing/free_port.h"
#include "testing/https_test_server.h"

#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

HttpsTestServer::Response Answer(const HttpsTestServer::Request &r, const std::string &base)
{
    // The body is three letters but four bytes in UTF-8, which the trickle timings below rely on.
    if (r.path == "/ok")
        return {200, {"Content-Type: text/plain; charset=utf-8", "X-Test: 1"}, "olá"};
    if (r.path == "/moved")
        return {302, {"Location: " + base + "/ok"}, ""};
    if (r.path == "/to-plain-http")
        return {302, {"Location: http://127.0.0.1:1/ok"}, ""};
    return {404, {"Content-Type: text/plain"}, "not here"};
}

class FisHTTPTest : public ::testing::Test {
protected:
    // The handler reads server.BaseUrl() only when a request comes, by which time `server` is
    // fully built.
    FisHTTPTest()
        : server([this](const HttpsTestServer::Request &r) { return Answer(r, server.BaseUrl()); })
    {
        http.SetTimeOut(10000);
        http.SetArquivoCA(QString::fromStdString(server.CaFile()));
    }

    QString Url(const char *path) const { return QString::fromStdString(server.BaseUrl()) + QLatin1String(path); }

    HttpsTestServer server;
    TFisHTTP http;
};

} // namespace

TEST_F(FisHTTPTest, GetsBodyAndHeadersOverVerifiedTls)
{
    http.HTTPGet(Url("/ok"));
    EXPECT_EQ(http.HTTPResultCode(), 200);
    EXPECT_EQ(http.RespHTTP(), QByteArray("olá"));
    // Asked for in lower case while the server sends "Content-Type", to show that the case of the
    // name does not matter.
    EXPECT_EQ(http.RespHeader(QStringLiteral("content-type")), u"text/plain; charset=utf-8");
    EXPECT_TRUE(http.RespHeaders().contains(QStringLiteral("X-Test: 1")));
    http.LimparResposta();
    EXPECT_TRUE(http.RespHTTP().isEmpty());
}

TEST_F(FisHTTPTest, FollowsRedirectsToHttpsOnly)
{
    http.HTTPGet(Url("/moved"));
    EXPECT_EQ(http.RespHTTP(), QByteArray("olá"));
    // Both hops reach the server, while the body above is that of the last one.
    EXPECT_EQ(server.Paths(), (std::vector<std::string>{"/moved", "/ok"}));
    EXPECT_THROW(http.HTTPGet(Url("/to-plain-http")), EFisHTTPException);
}

TEST_F(FisHTTPTest, StatusOtherThan200Raises)
{
    try {
        http.HTTPGet(Url("/missing"));
        FAIL() << "no error for 404";
    } catch (const EFisHTTPException &e) {
        EXPECT_EQ(e.ResultCode(), 404);
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Erro HTTP 404"))) << e.what();
    }
    // The error answer's body stays readable after the exception.
    EXPECT_EQ(http.RespHTTP(), QByteArray("not here"));
}

// Without the test CA the server is not trusted, and the error names the setting.
TEST_F(FisHTTPTest, UntrustedServerIsRefused)
{
    http.SetArquivoCA(QString());
    try {
        http.HTTPGet(Url("/ok"));
        FAIL() << "untrusted certificate accepted";
    } catch (const EFisHTTPException &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("\"ArquivoCA\""))) << e.what();
    }
    // The handshake fails before the request is sent, so the handler sees no path.
    EXPECT_TRUE(server.Paths().empty());
}

TEST(FisHTTP, CertificateForAnotherHostIsRefused)
{
    // The client trusts this CA, so what is left to fail is the host name: the certificate names a
    // host other than the one in BaseUrl. The process id keeps the files of parallel runs apart.
    HttpsTestServer server([](const HttpsTestServer::Request &) { return HttpsTestServer::Response{200, {}, "x"}; },
                           "/tmp/vnf_test_ca_wronghost_" + std::to_string(getpid()) + ".pem",
                           "DNS:servicodados.ibge.gov.br");
    TFisHTTP http;
    http.SetTimeOut(10000);
    http.SetArquivoCA(QString::fromStdString(server.CaFile()));
    EXPECT_THROW(http.HTTPGet(QString::fromStdString(server.BaseUrl()) + QStringLiteral("/ok")), EFisHTTPException);
    EXPECT_TRUE(server.Paths().empty());
}

TEST(FisHTTP, ClosedPortRaises)
{
    TFisHTTP http;
    http.SetTimeOut(5000);
    EXPECT_THROW(http.HTTPGet(QStringLiteral("https://127.0.0.1:1/x")), EFisHTTPException);
    // No answer came, so there is no status to report.
    EXPECT_EQ(http.HTTPResultCode(), 0);
}

// A time-out of 0 stands for the client's default bound, never for none: a
// server that trickles its answer, never answers or stops in the middle of
// it ends the request within that bound, with a message that says so; a
// time-out long enough reads the same trickle to its end.
TEST_F(FisHTTPTest, ATimeOutOfZeroIsTheDefaultBoundAndATrickleEndsWithinIt)
{
    using Clock = std::chrono::steady_clock;
    vnftest::Porta muda(true);
    server.SetTrickle("/ok", 400);       // "olá": four bytes in about 1.6 s
    server.SetTrickle("/parado", 4000);  // the headers, then silence
    const struct {
        // Answer gives "/parado" a 404, yet the message must speak of the time-out, because
        // HTTPGet checks the transfer before the status.
        QString url;
        int timeOut;
        bool responde;
    } casos[] = {{Url("/ok"), 0, false}, {Url("/ok"), 4000, true}, {muda.Url(), 0, false}, {Url("/parado"), 0, false}};
    // Shorter than the 1.6 s trickle, so a limit of 0 cuts "/ok" off, while 4000 ms lets it
    // finish.
    http.SetTimeOutPadrao(1000);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.url.toStdString() + " " + std::to_string(c.timeOut));
        http.SetTimeOut(c.timeOut);
        const auto inicio = Clock::now();
        if (c.responde) {
            EXPECT_NO_THROW(http.HTTPGet(c.url));
            EXPECT_EQ(Q(QString::fromUtf8(http.RespHTTP())), Q(QStringLiteral("olá")));
        } else {
            try {
                http.HTTPGet(c.url);
                ADD_FAILURE() << "answered";
            } catch (const EFisHTTPException &e) {
                EXPECT_TRUE(e.Message().contains(QStringLiteral(": tempo esgotado: "))) << e.what();
            }
            // Leaves 800 ms of slack over the 1000 ms bound for slow machines.
            EXPECT_LT(Clock::now() - inicio, std::chrono::milliseconds(1800));
        }
    }
}
