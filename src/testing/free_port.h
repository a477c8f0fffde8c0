// Test support: a TCP port on 127.0.0.1 for the failure paths of the HTTPS
// clients: one that accepts connections (the kernel's backlog) and never
// answers, or one that nothing listens on.
//
//   vnftest::Porta fechada(false);
//   ssl.Enviar(body, fechada.Url(), QString());   // connection refused
#pragma once

#include <QString>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vnftest {

class Porta {
public:
    explicit Porta(bool escutar)
    {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr *>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        if (escutar) {
            listen(fd_, 8);
        } else {
            close(fd_);
            fd_ = -1;
        }
    }
    ~Porta()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    Porta(const Porta &) = delete;
    Porta &operator=(const Porta &) = delete;

    int Numero() const { return port_; }
    int Fd() const { return fd_; } // the listening socket, -1 when nothing listens
    QString Url() const { return QStringLiteral("https://127.0.0.1:%1/ws").arg(port_); }

private:
    int fd_ = -1;
    int port_ = 0;
};

} // namespace vnftest
