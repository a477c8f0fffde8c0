// Test helpers of the framework (only the tests include it): stand-in
// back-ends registered under the class names of the real ones, a plain-HTTP
// transport and a slow local HTTP server on 127.0.0.1 that records when each
// request ran.
//
//   ScopedBackend guard(ScopedBackend::Crypt, "TDFeOpenSSL");   // stand-in until scope end
//   PlainHttpServer server(std::chrono::milliseconds(300), 200, "<ok/>");
//   ssl.Enviar(body, server.Url("/ws"), "urn:x");
#pragma once

#include "dfe/dfe_ssl.h"
#include "dfe/dfe_ssl_classes.h"
#include "dfe/dfe_ssl_crypt.h"
#include "dfe/dfe_ssl_http.h"
#include "dfe/dfe_ssl_xmlsign.h"

#include <QCryptographicHash>
#include <QIODevice>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace dfetest {

// A crypt back-end that "loads" any PFX data: the subject is the data's text.
class StandInCrypt : public TDFeSSLCryptClass {
public:
    StandInCrypt(TDFeSSL &ssl, QString name) : TDFeSSLCryptClass(ssl), fName(std::move(name)) {}
    QString ClassName() const override { return fName; }
    void CarregarCertificadoDeDadosPFX() override
    {
        ++Loads;
        // The subject is only kept aside here; LerInfoCertificadoCarregado copies it into
        // FpDadosCertificado, so a load without that call leaves the published data as it was.
        loadedSubject = QString::fromUtf8(FpDFeSSL.DadosPFX());
    }
    void CarregarCertificadoDeNumeroSerie() override
    {
        ++Loads;
        // The prefix tells a load by serial number from a PFX load: serial 77 gives the subject
        // "CN=STORE:77".
        loadedSubject = QStringLiteral("CN=STORE:") + FpDFeSSL.NumeroSerie();
    }
    void LerInfoCertificadoCarregado() override
    {
        // The serial number is the same for every load, so tests tell certificates apart by
        // subject.
        FpDadosCertificado.NumeroSerie = QStringLiteral("0A1B");
        FpDadosCertificado.SetSubjectName(loadedSubject);
    }
    QByteArray CalcHash(QIODevice &AStream, TSSLDgst Digest, bool Assina) override
    {
        // Rewinds first so that the hash covers the whole stream even when the caller has already
        // read part of it.
        AStream.seek(0);
        const QByteArray data = AStream.readAll();
        // Any digest other than dgstSHA256 is computed as SHA-1.
        QByteArray h = QCryptographicHash::hash(
            data, Digest == dgstSHA256 ? QCryptographicHash::Sha256 : QCryptographicHash::Sha1);
        // A signature is the raw hash behind a readable marker, so a test can recompute it: 7 + 20
        // bytes for SHA-1, 7 + 32 for SHA-256.
        return Assina ? QByteArray("signed:") + h : h;
    }
    void DescarregarCertificado() override
    {
        ++Unloads;
        TDFeSSLCryptClass::DescarregarCertificado();
    }

    // Static because the factories create the instances out of the test's reach. Nothing here
    // resets the counters, so they add up over all instances in the process.
    static inline std::atomic<int> Loads{0};
    static inline std::atomic<int> Unloads{0};

private:
    QString fName;
    QString loadedSubject;
};

// A signer that appends a fixed signature element and declares latin-1.
class StandInSigner : public TDFeSSLXmlSignClass {
public:
    StandInSigner(TDFeSSL &ssl, QString name) : TDFeSSLXmlSignClass(ssl), fName(std::move(name)) {}
    QString ClassName() const override { return fName; }
    QByteArray Assinar(const QByteArray &xml, const QString &, const QString &, const QString &,
                       const QString &, const QString &, const QString &) override
    {
        // With no Result set, the element goes after the whole input, not inside the root: "<a/>"
        // becomes "<a/><Signature/>". A set Result is returned whatever the input was.
        return Result.isEmpty() ? xml + "<Signature/>" : Result;
    }
    // Shared by all instances and kept until changed, so a test that sets it must clear it for the
    // next one.
    static inline QByteArray Result;

private:
    QString fName;
};

// Plain HTTP/1.0 over a socket, enough for a local test server.
class PlainHttp : public TDFeSSLHttpClass {
public:
    PlainHttp(TDFeSSL &ssl, QString name) : TDFeSSLHttpClass(ssl), fName(std::move(name)) {}
    ~PlainHttp() override { CloseSocket(); }
    QString ClassName() const override { return fName; }
    QString GetLastErrorDesc() override { return fLastError; }

    // One blocking exchange per call: connect, send, read until the peer closes, then split head
    // from body. Failures are reported through InternalErrorCode and fLastError rather than by an
    // exception.
    void Execute() override
    {
        TDFeSSLHttpClass::Execute();
        fLastError.clear();
        const QString prefix = QStringLiteral("http://127.0.0.1:");
        if (!URL.startsWith(prefix)) {
            InternalErrorCode = 1;
            fLastError = QStringLiteral("only http://127.0.0.1 here");
            return;
        }
        const QString rest = URL.mid(prefix.size());
        const qsizetype slash = rest.indexOf(u'/');
        const int port = rest.left(slash).toInt();
        const QString path = slash < 0 ? QStringLiteral("/") : rest.mid(slash);

        fSocket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(uint16_t(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fSocket, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
            // errno is read before CloseSocket, whose own system call could overwrite it.
            InternalErrorCode = errno;
            fLastError = QStringLiteral("connection refused");
            CloseSocket();
            return;
        }
        QByteArray req = Method.toLatin1() + ' ' + path.toLatin1() + " HTTP/1.0\r\n";
        req += "Content-Type: " + MimeType.toLatin1() + "\r\n";
        if (!SoapAction.isEmpty())
            req += "SOAPAction: \"" + SoapAction.toLatin1() + "\"\r\n";
        for (const QString &h : std::as_const(HeaderReq))
            req += h.toLatin1() + "\r\n";
        // The length must match the body in bytes, since PlainHttpServer keeps reading until that
        // many have followed the blank line.
        req += "Content-Length: " + QByteArray::number(DataReq.size()) + "\r\n\r\n" + DataReq;
        (void)!::send(fSocket, req.constData(), size_t(req.size()), MSG_NOSIGNAL);
        QByteArray answer;
        char buf[4096];
        for (;;) {
            const ssize_t n = ::recv(fSocket, buf, sizeof buf, 0);
            // Zero means the peer closed, which marks the end of an HTTP/1.0 answer; a negative
            // value is an error. Either way the bytes received so far are judged below.
            if (n <= 0)
                break;
            answer.append(buf, n);
        }
        CloseSocket();
        const qsizetype headEnd = answer.indexOf("\r\n\r\n");
        // Without a complete head there is no status to read. An exchange cut by Abortar before
        // the head arrived ends here too.
        if (headEnd < 0) {
            InternalErrorCode = 2;
            fLastError = QStringLiteral("no answer");
            return;
        }
        const QList<QByteArray> status = answer.left(answer.indexOf("\r\n")).split(' ');
        // "HTTP/1.0 200 X" splits into three parts and the second gives 200; a status line without
        // a second part gives 0.
        HTTPResultCode = status.size() > 1 ? status[1].toInt() : 0;
        DataResp = answer.mid(headEnd + 4);
    }

    void Abortar() override
    {
        // Meant for another thread while Execute blocks in recv. Shutting down wakes that recv but
        // leaves the descriptor open, so closing it stays with Execute.
        const int s = fSocket.load();
        if (s >= 0)
            ::shutdown(s, SHUT_RDWR);
    }

private:
    void CloseSocket()
    {
        // The exchange hands the descriptor to one caller only, so the destructor after a finished
        // Execute finds -1 and closes nothing twice.
        const int s = fSocket.exchange(-1);
        if (s >= 0)
            ::close(s);
    }

    QString fName;
    QString fLastError;
    std::atomic<int> fSocket{-1};
};

// A transport that fails without answering.
class FailingHttp : public TDFeSSLHttpClass {
public:
    FailingHttp(TDFeSSL &ssl, QString name) : TDFeSSLHttpClass(ssl), fName(std::move(name)) {}
    QString ClassName() const override { return fName; }
    QString GetLastErrorDesc() override { return QStringLiteral("falha simulada"); }
    void Execute() override
    {
        TDFeSSLHttpClass::Execute();
        // Set before the throw, so that a caller that catches the exception can still read the
        // code.
        InternalErrorCode = 7;
        throw std::runtime_error("down");
    }

private:
    QString fName;
};

// Registers a stand-in under a class name for the scope's life, and puts back
// whatever that name was registered with before (a built-in back-end).
class ScopedBackend {
public:
    // Http and Failing both register an HTTP transport; they differ only in the class created.
    enum Family { Crypt, Http, Signer, Failing };
    // The initializer list captures what the name holds in all three families before the body
    // replaces one of them. Guards on the same name must therefore end in reverse order of
    // creation, as nested scopes do.
    ScopedBackend(Family family, const QString &name)
        : fName(name), fCrypt(DFeSSLClasses::ClasseCrypt(name)), fHttp(DFeSSLClasses::ClasseHttp(name)),
          fSigner(DFeSSLClasses::ClasseXmlSign(name))
    {
        switch (family) {
        case Crypt:
            // The name is captured by value because the factory is called long after this
            // constructor's reference parameter is gone.
            DFeSSLClasses::RegistrarCrypt(name, [name](TDFeSSL &s) { return std::make_unique<StandInCrypt>(s, name); });
            break;
        case Http:
            DFeSSLClasses::RegistrarHttp(name, [name](TDFeSSL &s) { return std::make_unique<PlainHttp>(s, name); });
            break;
        case Failing:
            DFeSSLClasses::RegistrarHttp(name, [name](TDFeSSL &s) { return std::make_unique<FailingHttp>(s, name); });
            break;
        case Signer:
            DFeSSLClasses::RegistrarXmlSign(name,
                                            [name](TDFeSSL &s) { return std::make_unique<StandInSigner>(s, name); });
            break;
        }
    }
    ~ScopedBackend()
    {
        DFeSSLClasses::RemoverRegistro(fName);
        // An empty Create means the name had no such back-end before, so nothing is put back for
        // that family.
        if (fCrypt.Create)
            DFeSSLClasses::RegistrarCrypt(fName, fCrypt.Create);
        if (fHttp.Create)
            DFeSSLClasses::RegistrarHttp(fName, fHttp.Create);
        if (fSigner.Create)
            DFeSSLClasses::RegistrarXmlSign(fName, fSigner.Create);
    }
    // A copy would restore the registrations a second time, at the end of its own scope.
    ScopedBackend(const ScopedBackend &) = delete;
    ScopedBackend &operator=(const ScopedBackend &) = delete;

private:
    QString fName;
    TDFeSSLCryptClassRef fCrypt;
    TDFeSSLHttpClassRef fHttp;
    TDFeSSLXmlSignClassRef fSigner;
};

// A local HTTP server on 127.0.0.1 that answers every request after a pause
// and records when each one started and ended. Serves until destroyed.
class PlainHttpServer {
public:
    struct Visit {
        std::chrono::steady_clock::time_point start, end;
        std::string request;
    };

    PlainHttpServer(std::chrono::milliseconds pause, int status, std::string body)
        : fPause(pause), fStatus(status), fBody(std::move(body))
    {
        fListen = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fListen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, so servers can run side by side; getsockname
        // then reads the number for Url.
        addr.sin_port = 0;
        ::bind(fListen, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fListen, reinterpret_cast<sockaddr *>(&addr), &len);
        fPort = ntohs(addr.sin_port);
        ::listen(fListen, 8);
        // Started last, because Serve uses the listening socket at once.
        fThread = std::thread([this] { Serve(); });
    }
    ~PlainHttpServer()
    {
        // The order matters: the flag ends the loop, the join waits for Serve and through it for
        // open answers, and only then is the listening socket closed.
        fStop = true;
        fThread.join();
        ::close(fListen);
    }

    QString Url(const QString &path) const
    {
        // The path is appended as it is, so it must bring its own leading slash.
        return QStringLiteral("http://127.0.0.1:%1%2").arg(fPort).arg(path);
    }
    std::vector<Visit> Visits() const
    {
        // Returns a copy under the lock, since answering threads may still be adding visits. They
        // are listed in the order their pauses ended, not in order of arrival.
        std::lock_guard<std::mutex> g(fLock);
        return fVisits;
    }

private:
    void Serve()
    {
        // Bounded: the server ends with its test.
        while (!fStop) {
            pollfd p{fListen, POLLIN, 0};
            // The 50 ms limit lets the loop notice fStop even when no client connects; a plain
            // accept would block the destructor's join.
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const int c = ::accept(fListen, nullptr, nullptr);
            if (c < 0)
                continue;
            // Counted before the thread starts, so the wait below cannot see zero while an
            // accepted connection is still about to be answered.
            ++fOpen;
            std::thread([this, c] { Answer(c); }).detach();
        }
        // The detached threads use this object's members, so Serve, and with it the destructor,
        // waits until the last one is done.
        while (fOpen > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    void Answer(int c)
    {
        Visit v;
        v.start = std::chrono::steady_clock::now();
        char buf[4096];
        // Read the head and the body announced by Content-Length.
        for (;;) {
            pollfd p{c, POLLIN, 0};
            // A client silent for one second ends the reading, and the request is recorded and
            // answered with what has arrived.
            if (::poll(&p, 1, 1000) <= 0)
                break;
            const ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            v.request.append(buf, size_t(n));
            const size_t head = v.request.find("\r\n\r\n");
            if (head != std::string::npos) {
                const size_t cl = v.request.find("Content-Length: ");
                // The header name with its colon and blank is 16 characters, and stoul stops at
                // the CR after the digits. The search is case-sensitive; without the header no
                // body is awaited.
                const size_t want = cl == std::string::npos ? 0 : std::stoul(v.request.substr(cl + 16));
                // With the head ending at offset 100 and a body of 20 bytes, reading stops at 124
                // bytes.
                if (v.request.size() >= head + 4 + want)
                    break;
            }
        }
        // The pause counts from the start of the visit, so time spent reading is part of it. A
        // stopping server cuts it short.
        const auto until = v.start + fPause;
        while (std::chrono::steady_clock::now() < until && !fStop)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Recorded before the answer leaves, so that a client that has its
        // answer finds the visit.
        v.end = std::chrono::steady_clock::now();
        {
            std::lock_guard<std::mutex> g(fLock);
            fVisits.push_back(v);
        }
        const std::string answer = "HTTP/1.0 " + std::to_string(fStatus) + " X\r\nContent-Length: " +
                                   std::to_string(fBody.size()) + "\r\n\r\n" + fBody;
        (void)!::send(c, answer.data(), answer.size(), MSG_NOSIGNAL);
        ::close(c);
        // Must stay the last use of the object: once the count reaches zero, the destructor may go
        // on and the members disappear.
        --fOpen;
    }

    std::chrono::milliseconds fPause;
    int fStatus;
    std::string fBody;
    int fListen = -1;
    int fPort = 0;
    std::atomic<bool> fStop{false};
    std::atomic<int> fOpen{0};
    // Guards fVisits; mutable so that the const Visits can lock it.
    mutable std::mutex fLock;
    std::vector<Visit> fVisits;
    std::thread fThread;
};

} // namespace dfetest
