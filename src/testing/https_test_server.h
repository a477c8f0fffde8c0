// Test helper: a local HTTPS server on 127.0.0.1 with a certificate chain it
// makes itself (a test CA and a server certificate), answering from a handler.
// Given a CA file, it also requires a client certificate issued by that CA.
// Only the tests include it.
//
//   HttpsTestServer server([](const HttpsTestServer::Request &r) {
//       return HttpsTestServer::Response{200, {"Content-Type: text/plain"}, "ok"};
//   });
//   http.SetArquivoCA(server.CaFile());
//   http.HTTPGet(server.BaseUrl() + "/x");
#pragma once

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Answers HTTPS requests on a loopback port from one background thread, one connection at a time,
// with one request per connection. The constructor makes the certificates, fills the TLS context
// and then calls Listen, which opens the socket and starts Run; Run accepts a connection and
// passes it to Serve, which parses the request, calls the handler on that thread and writes the
// reply. The recorded paths and the slow-answer rules are shared with the test's thread under a
// mutex, while an atomic flag ends the loop. A handler must not call Stop, which joins the very
// thread the handler runs on.
class HttpsTestServer {
public:
    struct Request {
        std::string method;
        std::string path;
        // Raw lines such as "Host: a" without their line ends, in the order received; the request
        // line is not among them.
        std::vector<std::string> headers;
        std::string body;           // as many bytes as Content-Length says
        std::string clientSubject;  // subject of the client certificate, one line
    };
    struct Response {
        int status = 200;   // 0: the connection is closed without an answer
        // Leave Content-Length and Connection out of these, since Serve adds both to each answer
        // it writes.
        std::vector<std::string> headers;
        std::string body;
    };
    using Handler = std::function<Response(const Request &)>;

    // `subjectAltName` of the server certificate, in OpenSSL's form;
    // `clientCaFile`: PEM file of the CAs whose client certificates are
    // accepted (empty: no client certificate asked for).
    explicit HttpsTestServer(Handler handler, const std::string &caFile = TempCaPath(),
                             const std::string &subjectAltName = "IP:127.0.0.1,DNS:localhost",
                             const std::string &clientCaFile = std::string())
        : handler_(std::move(handler)), caFile_(caFile)
    {
        // A client that drops the connection must not end the test process.
        signal(SIGPIPE, SIG_IGN);
        // This comes first because the context below loads the certificate and key it makes. The
        // CA file is also on disk before the port opens, so a test can read it as soon as the
        // constructor returns.
        MakeCertificates(subjectAltName);
        ctx_ = SSL_CTX_new(TLS_server_method());
        SSL_CTX_set_min_proto_version(ctx_, TLS1_2_VERSION);
        if (SSL_CTX_use_certificate(ctx_, cert_) != 1 || SSL_CTX_use_PrivateKey(ctx_, key_) != 1)
            throw std::runtime_error("test server: certificate not accepted");
        if (!clientCaFile.empty()) {
            if (SSL_CTX_load_verify_locations(ctx_, clientCaFile.c_str(), nullptr) != 1)
                throw std::runtime_error("test server: cannot read " + clientCaFile);
            // The list only tells the client which issuers are acceptable, so that it can pick a
            // certificate; the check itself uses the locations loaded above. The context takes
            // ownership of the list.
            SSL_CTX_set_client_CA_list(ctx_, SSL_load_client_CA_file(clientCaFile.c_str()));
            SSL_CTX_set_verify(ctx_, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, nullptr);
            // Sessions resumed by the client need a context once peers are verified.
            static const unsigned char kContext[] = "vnf-test";
            // The length leaves out the string's closing zero, so the context is 8 bytes.
            SSL_CTX_set_session_id_context(ctx_, kContext, sizeof kContext - 1);
        }

        Listen(0);
    }

    ~HttpsTestServer()
    {
        Stop();
        // The context holds its own references to the certificate and key, so the ones kept here
        // are released separately.
        SSL_CTX_free(ctx_);
        X509_free(cert_);
        X509_free(caCert_);
        EVP_PKEY_free(key_);
        EVP_PKEY_free(caKey_);
        // The file goes even when the caller chose its path, so do not pass a file that must
        // outlive the server.
        std::remove(caFile_.c_str());
    }

    HttpsTestServer(const HttpsTestServer &) = delete;
    HttpsTestServer &operator=(const HttpsTestServer &) = delete;

    // Closes the port; later connections are refused.
    void Stop()
    {
        // The exchange lets only the first call through. The destructor calls Stop again after a
        // test already has, and a second close could hit a descriptor number reused by something
        // else.
        if (stop_.exchange(true))
            return;
        // The thread is joined before the socket is closed, because Run still polls and accepts on
        // it. The wait includes any request being served.
        if (thread_.joinable())
            thread_.join();
        close(listenFd_);
    }

    // Opens the same port again after Stop, with the same certificates.
    void Resume()
    {
        if (!stop_.load())
            return;
        if (thread_.joinable())
            thread_.join();
        // The flag is cleared before Listen starts the new thread, which would otherwise see it
        // set and leave at once.
        stop_ = false;
        Listen(port_);
    }

    int Port() const { return port_; }
    std::string BaseUrl() const { return "https://127.0.0.1:" + std::to_string(port_); }
    // PEM file of the CA that signed the server certificate.
    const std::string &CaFile() const { return caFile_; }

    // Paths of the requests served so far, in order.
    std::vector<std::string> Paths() const
    {
        // The caller gets a copy, since the server thread may append while the test looks at the
        // list.
        std::lock_guard lock(mutex_);
        return paths_;
    }
    void ClearPaths()
    {
        std::lock_guard lock(mutex_);
        paths_.clear();
    }
    // The body of answers to paths that end with `path` goes one byte every
    // `msPerByte` (a slow server) until the client leaves; 0 ms: at once
    // again. An empty path with 0 ms: every path at once.
    void SetTrickle(const std::string &path, int msPerByte)
    {
        std::lock_guard lock(mutex_);
        if (path.empty() && msPerByte <= 0)
            trickles_.clear();
        // An earlier rule for the same path is dropped first, so a new delay replaces the old one
        // and 0 ms simply removes it. An empty path with a positive delay slows every answer,
        // because every path ends with the empty string.
        std::erase_if(trickles_, [&](const auto &t) { return t.first == path; });
        if (msPerByte > 0)
            trickles_.emplace_back(path, msPerByte);
    }

private:
    // Listens on 127.0.0.1 (port 0: one the system picks) and serves.
    void Listen(int port)
    {
        listenFd_ = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        // Resume binds the port just used, which connections still in TIME_WAIT would otherwise
        // keep busy.
        setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(port));
        if (bind(listenFd_, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || listen(listenFd_, 8) != 0)
            throw std::runtime_error("test server: cannot listen on 127.0.0.1");
        // With port 0 the number is known only after bind, so it is read back here; Resume relies
        // on it to reopen the same port.
        socklen_t len = sizeof addr;
        getsockname(listenFd_, reinterpret_cast<sockaddr *>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last, once the socket and port are set. Clients that connect before the thread
        // runs wait in the listen backlog.
        thread_ = std::thread([this] { Run(); });
    }

    static std::string TempCaPath()
    {
        // The counter gives each server of the process its own file: for process 4321 the first is
        // /tmp/vnf_test_ca_4321_0.pem and the next ends in _1.pem.
        static std::atomic<int> n{0};
        return "/tmp/vnf_test_ca_" + std::to_string(getpid()) + "_" + std::to_string(n++) + ".pem";
    }

    static void AddExt(X509 *cert, X509 *issuer, int nid, const char *value)
    {
        X509V3_CTX v3;
        // The context names both certificates because some values are computed from them: "hash"
        // uses the subject's public key, and "keyid:always" copies the issuer's key identifier.
        X509V3_set_ctx(&v3, issuer, cert, nullptr, nullptr, 0);
        X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, &v3, nid, value);
        if (!ext)
            throw std::runtime_error("test server: bad certificate extension");
        // The certificate stores a copy, so the extension is freed here.
        X509_add_ext(cert, ext, -1);
        X509_EXTENSION_free(ext);
    }

    static X509 *NewCert(EVP_PKEY *key, const char *commonName, long serial)
    {
        X509 *cert = X509_new();
        // Versions count from zero, so 2 means X.509 v3, the version that allows extensions.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
        // Valid from an hour ago until a day from now, which tolerates a small clock difference.
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
        X509_set_pubkey(cert, key);
        X509_NAME_add_entry_by_txt(X509_get_subject_name(cert), "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char *>(commonName), -1, -1, 0);
        return cert;
    }

    void MakeCertificates(const std::string &subjectAltName)
    {
        caKey_ = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
        key_ = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
        if (!caKey_ || !key_)
            throw std::runtime_error("test server: key generation failed");

        caCert_ = NewCert(caKey_, "vnFiscor Test CA", 1);
        X509_set_issuer_name(caCert_, X509_get_subject_name(caCert_));
        AddExt(caCert_, caCert_, NID_basic_constraints, "critical,CA:TRUE");
        AddExt(caCert_, caCert_, NID_key_usage, "critical,keyCertSign,cRLSign");
        // This must be in place before the server certificate is built, whose authority key
        // identifier is taken from it.
        AddExt(caCert_, caCert_, NID_subject_key_identifier, "hash");
        // Signing comes after all the fields and extensions, because the signature covers them; a
        // later change would invalidate it.
        X509_sign(caCert_, caKey_, EVP_sha256());

        // The serial differs from the CA's 1, as both certificates carry the same issuer name.
        cert_ = NewCert(key_, "127.0.0.1", 2);
        X509_set_issuer_name(cert_, X509_get_subject_name(caCert_));
        AddExt(cert_, caCert_, NID_basic_constraints, "CA:FALSE");
        AddExt(cert_, caCert_, NID_key_usage, "critical,digitalSignature");
        AddExt(cert_, caCert_, NID_ext_key_usage, "serverAuth");
        AddExt(cert_, caCert_, NID_subject_alt_name, subjectAltName.c_str());
        AddExt(cert_, caCert_, NID_authority_key_identifier, "keyid:always");
        X509_sign(cert_, caKey_, EVP_sha256());

        FILE *f = std::fopen(caFile_.c_str(), "w");
        if (!f)
            throw std::runtime_error("test server: cannot write " + caFile_);
        PEM_write_X509(f, caCert_);
        std::fclose(f);
    }

    void Run()
    {
        while (!stop_) {
            pollfd p{listenFd_, POLLIN, 0};
            // The 50 ms limit lets the loop notice the stop flag when no client comes; a plain
            // accept would block and keep Stop waiting.
            if (poll(&p, 1, 50) <= 0)
                continue;
            const int fd = accept(listenFd_, nullptr, nullptr);
            if (fd < 0)
                continue;
            // A silent client holds up a single read for 5 seconds at most, so it cannot block the
            // only server thread for good.
            timeval tv{5, 0};
            setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
            SSL *ssl = SSL_new(ctx_);
            SSL_set_fd(ssl, fd);
            if (SSL_accept(ssl) == 1)
                Serve(ssl);
            SSL_shutdown(ssl);
            SSL_free(ssl);
            close(fd);
            // OpenSSL keeps its error queue per thread, so entries from a failed handshake would
            // otherwise carry over to the next connection.
            ERR_clear_error();
        }
    }

    void Serve(SSL *ssl)
    {
        std::string head;
        char buf[4096];
        while (head.find("\r\n\r\n") == std::string::npos) {
            const int n = SSL_read(ssl, buf, sizeof buf);
            if (n <= 0)
                return;
            head.append(buf, static_cast<size_t>(n));
        }
        Request req;
        size_t pos = head.find("\r\n");
        const std::string first = head.substr(0, pos);
        const size_t sp1 = first.find(' ');
        const size_t sp2 = first.find(' ', sp1 + 1);
        req.method = first.substr(0, sp1);
        req.path = first.substr(sp1 + 1, sp2 - sp1 - 1);
        // Each turn takes the text between two line ends, and the empty line stops it. For "GET /x
        // HTTP/1.1", then "Host: a", pos is 15 and next is 24, giving the 7 characters from 17;
        // the next line end is at 26, which is pos + 2, so the loop ends.
        for (size_t next; (next = head.find("\r\n", pos + 2)) != std::string::npos && next > pos + 2; pos = next)
            req.headers.push_back(head.substr(pos + 2, next - pos - 2));
        const size_t bodyStart = head.find("\r\n\r\n") + 4;
        // The last read may already have brought part of the body; the loop below fetches only the
        // rest.
        req.body = head.substr(bodyStart);
        const size_t length = ContentLength(req.headers);
        while (req.body.size() < length) {
            const int n = SSL_read(ssl, buf, sizeof buf);
            if (n <= 0)
                return;
            req.body.append(buf, static_cast<size_t>(n));
        }
        // This call returns a reference of our own, hence the free. Without a client certificate
        // it returns null and the subject stays empty.
        if (X509 *peer = SSL_get1_peer_certificate(ssl)) {
            char line[512];
            X509_NAME_oneline(X509_get_subject_name(peer), line, sizeof line);
            req.clientSubject = line;
            X509_free(peer);
        }
        {
            // Recorded before the handler runs, so requests closed without an answer count too.
            // The lock is released before the call, so a handler may itself use Paths or
            // SetTrickle.
            std::lock_guard lock(mutex_);
            paths_.push_back(req.path);
        }
        const Response resp = handler_(req);
        if (resp.status == 0)
            return;   // the connection closed without an answer
        std::string out = "HTTP/1.1 " + std::to_string(resp.status) + (resp.status == 200 ? " OK" : " Error") + "\r\n";
        for (const std::string &h : resp.headers)
            out += h + "\r\n";
        out += "Content-Length: " + std::to_string(resp.body.size()) + "\r\nConnection: close\r\n\r\n";
        int trickleMs = 0;
        {
            std::lock_guard lock(mutex_);
            // The size test keeps the subtraction from wrapping below zero. For "/ws/status" and
            // the rule "/status" the comparison starts at 10 - 7 = 3 and matches. When several
            // rules match, the one set last wins.
            for (const auto &[path, ms] : trickles_)
                if (req.path.size() >= path.size() && req.path.compare(req.path.size() - path.size(), path.size(), path) == 0)
                    trickleMs = ms;
        }
        if (trickleMs > 0) {
            // The head goes out whole with the full Content-Length, so the client knows how much
            // is still to come and keeps waiting.
            if (SSL_write(ssl, out.data(), static_cast<int>(out.size())) <= 0)
                return;
            for (const char byte : resp.body) {
                // Checking the flag at each byte lets Stop cut a slow answer short: 100 bytes at
                // 20 ms would otherwise take about 2 seconds.
                if (stop_ || SSL_write(ssl, &byte, 1) <= 0)
                    return;
                std::this_thread::sleep_for(std::chrono::milliseconds(trickleMs));
            }
            return;
        }
        out += resp.body;
        SSL_write(ssl, out.data(), static_cast<int>(out.size()));
    }

    static size_t ContentLength(const std::vector<std::string> &headers)
    {
        for (const std::string &h : headers) {
            // The name is compared without regard to case, and its 15 characters include the
            // colon. For "Content-Length: 12" the remainder is " 12", whose leading space stoul
            // skips.
            if (h.size() > 15 && strncasecmp(h.c_str(), "Content-Length:", 15) == 0)
                return std::stoul(h.substr(15));
        }
        return 0;
    }

    Handler handler_;
    std::string caFile_;
    EVP_PKEY *caKey_ = nullptr;
    EVP_PKEY *key_ = nullptr;
    X509 *caCert_ = nullptr;
    X509 *cert_ = nullptr;
    SSL_CTX *ctx_ = nullptr;
    int listenFd_ = -1;
    int port_ = 0;
    std::vector<std::pair<std::string, int>> trickles_;   // path suffix, ms a byte
    std::atomic<bool> stop_{false};
    // The destructor joins it through Stop before any member goes, so the mutex and paths declared
    // after it outlive the thread.
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<std::string> paths_;
};
