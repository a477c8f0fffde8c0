// Test support: a MariaDB server of its own on 127.0.0.1, in a temporary
// folder, made with mariadb-install-db and stopped when the object goes.
// Statements run through the mariadb client over the server's socket as
// the folder's administrator.
//
//   vnftest::MariaDbServer my;
//   if (!my.Available()) GTEST_SKIP() << my.Why();
//   my.Sql("CREATE DATABASE cadastro; CREATE USER 'fiscor'@'127.0.0.1' IDENTIFIED BY 's3nha';");
//   my.Port();                                    // the free port it listens on
#pragma once

#include "testing/own_descriptors.h"
#include "testing/free_port.h"
#include "testing/test_paths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vnftest {

class MariaDbServer {
public:
    MariaDbServer()
    {
        const QString install = QStandardPaths::findExecutable(QStringLiteral("mariadb-install-db"));
        const QString server = Find(QStringLiteral("mariadbd"));
        client_ = QStandardPaths::findExecutable(QStringLiteral("mariadb"));
        if (install.isEmpty() || server.isEmpty() || client_.isEmpty()) {
            why_ = QStringLiteral("the MariaDB server (mariadb-server) is not installed");
            return;
        }
        QDir().mkpath(vnftest::TestTmp());
        dir_ = std::make_unique<QTemporaryDir>((vnftest::TestTmp() + "/mariadb-XXXXXX"));
        data_ = dir_->filePath(QStringLiteral("data"));
        socket_ = dir_->filePath(QStringLiteral("mysqld.sock"));
        // The server runs as the user running the test. Grants by address
        // and no host name lookup: a fresh system may resolve neither its
        // own name nor "localhost".
        const QString user = QString::number(getuid());
        QProcess setup;
        setup.setProcessChannelMode(QProcess::MergedChannels);
        setup.start(install, {QStringLiteral("--no-defaults"), "--datadir=" + data_, "--user=" + user,
                              QStringLiteral("--auth-root-authentication-method=socket"),
                              QStringLiteral("--skip-test-db"), QStringLiteral("--skip-name-resolve"),
                              QStringLiteral("--force")});
        setup.waitForFinished(120000);
        if (setup.exitCode() != 0) {
            why_ = "mariadb-install-db failed: " + QString::fromLocal8Bit(setup.readAll());
            return;
        }
        port_ = Porta(false).Numero();
        server_.setProcessChannelMode(QProcess::MergedChannels);
        SemDescritoresHerdados(server_);
        server_.start(server, {QStringLiteral("--no-defaults"), "--datadir=" + data_, "--socket=" + socket_,
                               "--port=" + QString::number(port_), QStringLiteral("--bind-address=127.0.0.1"),
                               "--user=" + user, "--pid-file=" + dir_->filePath(QStringLiteral("mysqld.pid")),
                               QStringLiteral("--skip-log-bin"), QStringLiteral("--innodb-buffer-pool-size=16M")});
        for (int i = 0; i < 300; ++i) {
            if (Accepts(port_))
                return;
            if (server_.state() == QProcess::NotRunning)
                break;
            QThread::msleep(100);
        }
        why_ = "mariadbd did not start: " + QString::fromLocal8Bit(server_.readAll());
        port_ = 0;
    }
    ~MariaDbServer()
    {
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            if (!server_.waitForFinished(30000))
                server_.kill();
        }
    }
    MariaDbServer(const MariaDbServer &) = delete;
    MariaDbServer &operator=(const MariaDbServer &) = delete;

    bool Available() const { return port_ != 0; }
    QString Why() const { return why_; }
    int Port() const { return port_; }

    // Runs statements as the administrator; returns the client's output
    // (tab-separated rows, no header) and fails the test on an error.
    QString Sql(const QString &statements, const QString &database = QString())
    {
        QProcess p;
        QStringList args{"--socket=" + socket_, QStringLiteral("--user=root"), QStringLiteral("-N"),
                         QStringLiteral("--default-character-set=utf8mb4")};
        if (!database.isEmpty())
            args << database;
        p.start(client_, args);
        p.write(statements.toUtf8());
        p.closeWriteChannel();
        p.waitForFinished(60000);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }

private:
    static bool Accepts(int port)
    {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(quint16(port));
        const bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
        close(fd);
        return ok;
    }
    static QString Find(const QString &name)
    {
        const QString f = QStandardPaths::findExecutable(name);
        return f.isEmpty() ? QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")}) : f;
    }

    std::unique_ptr<QTemporaryDir> dir_;
    QString data_, socket_, client_, why_;
    QProcess server_;
    int port_ = 0;
};

} // namespace vnftest
