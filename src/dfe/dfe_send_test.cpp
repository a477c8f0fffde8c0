/*
 * Checks how TDFeSSL sends behave when two run at once, and when a send runs on a thread of its
 * own with a time-out. The overlap tests start both sends through TwoAtOnce and judge from the
 * start and end times of the server's visits whether one waited for the other. The time-out and
 * error tests compare the exception text that SendError returns.
 */
#include "dfe/dfe_ssl.h"

#include "dfe/dfe_test_support.h"
#include "fiscal/xml/dfe_exception.h"
#include "testing/qstring_printer.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

using namespace dfetest;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

class DFeSend : public ::testing::Test {
protected:
    void SetUp() override
    {
        ssl.SetSSLHttpLib(httpOpenSSL);
        // Keeps Enviar from loading a certificate first, so these tests need none.
        ssl.UseCertificateHTTP = false;
    }

    // Two sends at once from two threads, each through `facade(i)`.
    template <class Facade>
    std::vector<PlainHttpServer::Visit> TwoAtOnce(PlainHttpServer &server, Facade facade)
    {
        // Sized before the threads start: each thread writes only its own element, and the vector
        // never reallocates under them.
        std::vector<QString> answers(2);
        std::vector<std::thread> threads;
        for (int i = 0; i < 2; ++i)
            threads.emplace_back([&, i] {
                QByteArray body = QByteArray("<envio n=\"") + QByteArray::number(i) + "\"/>";
                answers[size_t(i)] = QString::fromLatin1(facade(i).Enviar(body, server.Url("/ws"), "urn:x"));
            });
        for (std::thread &t : threads)
            t.join();
        EXPECT_EQ(answers[0], "<ok/>");
        EXPECT_EQ(answers[1], "<ok/>");
        std::vector<PlainHttpServer::Visit> visits = server.Visits();
        // After sorting, visits[0] is the exchange that began first, whichever thread made it.
        std::sort(visits.begin(), visits.end(), [](const auto &a, const auto &b) { return a.start < b.start; });
        return visits;
    }

    // Declared before ssl, so it is in place when ssl is built and outlives it.
    ScopedBackend standIn{ScopedBackend::Http, QStringLiteral("TDFeHttpOpenSSL")};
    TDFeSSL ssl;
};

QString SendError(TDFeSSL &ssl, QByteArray body, const QString &url)
{
    try {
        ssl.Enviar(body, url, QString());
    } catch (const EFisDFeException &e) {
        return e.Message();
    }
    // Makes a missing exception show up as a readable mismatch in the comparison.
    return QStringLiteral("<no error>");
}

} // namespace

TEST_F(DFeSend, TwoSendsOfOneComponentRunOneAfterTheOther)
{
    PlainHttpServer server(300ms, 200, "<ok/>");
    const auto visits = TwoAtOnce(server, [this](int) -> TDFeSSL & { return ssl; });
    ASSERT_EQ(visits.size(), 2u);
    EXPECT_GE(visits[1].start, visits[0].end) << "the second exchange began before the first ended";
}

TEST_F(DFeSend, SendsOfTwoComponentsMayOverlap)
{
    // The control: without a shared lock the same server sees both at once.
    TDFeSSL other;
    other.SetSSLHttpLib(httpOpenSSL);
    other.UseCertificateHTTP = false;
    PlainHttpServer server(300ms, 200, "<ok/>");
    const auto visits = TwoAtOnce(server, [&](int i) -> TDFeSSL & { return i == 0 ? ssl : other; });
    ASSERT_EQ(visits.size(), 2u);
    EXPECT_LT(visits[1].start, visits[0].end);
}

// Each threaded send has its own transport, so only the facade's FHttpSend lock, taken inside the
// thread, can keep the two exchanges apart.
TEST_F(DFeSend, SendThreadHoldsTheSameLock)
{
    ssl.TimeOutPorThread = true;
    ssl.TimeOut = 5000;
    PlainHttpServer server(300ms, 200, "<ok/>");
    const auto visits = TwoAtOnce(server, [this](int) -> TDFeSSL & { return ssl; });
    ASSERT_EQ(visits.size(), 2u);
    EXPECT_GE(visits[1].start, visits[0].end);
}

TEST_F(DFeSend, ThreadedSendStopsWaitingAtItsTimeOut)
{
    ssl.TimeOutPorThread = true;
    ssl.TimeOut = 1500;  // whole seconds: waits 1 s
    PlainHttpServer server(3000ms, 200, "<tarde/>");
    const auto t0 = Clock::now();
    EXPECT_EQ(SendError(ssl, "<x/>", server.Url("/ws")),
              QStringLiteral("Timeout - Não foi possível obter a resposta do servidor"));
    const auto waited = Clock::now() - t0;
    // 1500 ms is cut to 1000 ms and polled every 50 ms, so the wait ends well before the server's
    // 3000 ms.
    EXPECT_GE(waited, 900ms);
    EXPECT_LT(waited, 2000ms);
}

TEST_F(DFeSend, ThreadedSendAnswersAndReportsErrors)
{
    ssl.TimeOutPorThread = true;
    ssl.TimeOut = 5000;
    PlainHttpServer server(50ms, 200, "<ok/>");
    QByteArray body("<x/>");
    EXPECT_EQ(ssl.Enviar(body, server.Url("/ws"), "urn:x"), "<ok/>");

    // An empty body or address is refused in the constructor, before a thread starts.
    EXPECT_EQ(SendError(ssl, QByteArray(), server.Url("/ws")), QStringLiteral("TDFeSendThread, parâmetros inválidos"));
    EXPECT_EQ(SendError(ssl, "<x/>", QString()), QStringLiteral("TDFeSendThread, parâmetros inválidos"));

    ScopedBackend failing(ScopedBackend::Failing, QStringLiteral("TDFeHttpIndy"));
    ssl.SetSSLHttpLib(httpIndy);
    EXPECT_EQ(SendError(ssl, "<x/>", "http://x/ws"),
              QStringLiteral("Erro na thread de envio: falha simulada\r\nErro Interno: 7\r\nErro HTTP: 0\r\n"
                             "URL: http://x/ws\r\n"));
}
