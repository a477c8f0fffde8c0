// Test support: a Firebird server of its own on 127.0.0.1, as a shop with
// several counters runs one: Debian's server started in a temporary folder
// with its own firebird.conf (a free port), security database, SYSDBA
// password and lock folder, stopped when the object ends. Clients reach it
// as "127.0.0.1/<port>:<path>"; the test process never opens its files
// in-process.
//
//   vnftest::FirebirdServer server;               // ASSERT_TRUE(server.Running())
//   con.HostName = "127.0.0.1"; con.Port = server.Port();
//   con.Password = server.Password();
//   con.Database = server.Path("NFCE.FDB");
//   server.Isql("NFCE.FDB", "select count(*) from NFCE_CAPA;")   // isql-fb's output
#pragma once

#include "testing/own_descriptors.h"
#include "testing/free_port.h"
#include "testing/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

namespace vnftest {

class FirebirdServer {
public:
    explicit FirebirdServer(const QString &name = QStringLiteral("fbserver"))
        : dir_(TempDir(name)), port_(Porta(false).Numero())
    {
        const QString fb = QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0");
        for (const char *part : {"firebird.msg", "intl", "plugins", "lib", "UDF"})
            QFile::link(fb + '/' + part, dir_ + '/' + part);
        QFile::copy(fb + QStringLiteral("/plugins.conf"), dir_ + QStringLiteral("/plugins.conf"));
        Write("databases.conf", "");
        Write("firebird.conf", QStringLiteral("RemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\n"
                                              "SecurityDatabase = %2/security3.fdb\nServerMode = Super\n"
                                              "UdfAccess = None\n")
                                   .arg(port_)
                                   .arg(dir_));
        QDir(dir_).mkpath(QStringLiteral("lock"));
        QDir(dir_).mkpath(QStringLiteral("tmp"));

        // The security database and its SYSDBA, made by the embedded engine
        // under this folder's settings.
        QProcess isql;
        isql.setProcessEnvironment(Environment());
        isql.setProcessChannelMode(QProcess::MergedChannels);
        isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-u"), QStringLiteral("SYSDBA")});
        isql.write(QStringLiteral("create database '%1/security3.fdb';\n"
                                  "create user SYSDBA password '%2' using plugin Srp;\ncommit;\n")
                       .arg(dir_, Password())
                       .toUtf8());
        isql.closeWriteChannel();
        isql.waitForFinished(60000);
        setup_ = QString::fromUtf8(isql.readAll());

        server_.setProcessEnvironment(Environment());
        server_.setProcessChannelMode(QProcess::MergedChannels);
        SemDescritoresHerdados(server_);
        server_.start(QStringLiteral("/usr/sbin/firebird"), {});
        // Without an event loop the process's state moves on only through waits.
        server_.waitForStarted(10000);
        for (int i = 0; i < 200 && server_.state() != QProcess::NotRunning; ++i) {
            if (Listening()) {
                running_ = true;
                break;
            }
            QThread::msleep(50);
        }
    }
    ~FirebirdServer()
    {
        server_.terminate();
        if (!server_.waitForFinished(10000)) {
            server_.kill();
            server_.waitForFinished(5000);
        }
    }
    FirebirdServer(const FirebirdServer &) = delete;
    FirebirdServer &operator=(const FirebirdServer &) = delete;

    bool Running() const { return running_ && server_.state() == QProcess::Running; }
    // What setting up wrote, for a failure message.
    QString Diagnostics() { return setup_ + QString::fromUtf8(server_.readAll()); }
    int Port() const { return port_; }
    QString Password() const { return QStringLiteral("cx%1fb").arg(port_); }
    // A database path in the server's folder.
    QString Path(const QString &file) const { return dir_ + '/' + file; }
    QString AttachName(const QString &file) const
    {
        return QStringLiteral("127.0.0.1/%1:%2").arg(port_).arg(Path(file));
    }

    // Runs isql-fb through the server on the database with the script on its
    // standard input; returns what it wrote.
    QString Isql(const QString &file, const QString &script) const
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-u"), QStringLiteral("SYSDBA"),
                                            QStringLiteral("-p"), Password(), AttachName(file)});
        p.write(script.toUtf8());
        p.closeWriteChannel();
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAll());
    }

private:
    bool Listening() const
    {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(uint16_t(port_));
        const bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
        close(fd);
        return ok;
    }
    QProcessEnvironment Environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FIREBIRD"), dir_);
        env.insert(QStringLiteral("FIREBIRD_LOCK"), dir_ + QStringLiteral("/lock"));
        env.insert(QStringLiteral("FIREBIRD_TMP"), dir_ + QStringLiteral("/tmp"));
        return env;
    }
    void Write(const char *file, const QString &text) const
    {
        QFile f(dir_ + '/' + QLatin1String(file));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(text.toUtf8());
    }

    QString dir_;
    int port_;
    QString setup_;
    QProcess server_;
    bool running_ = false;
};

} // namespace vnftest
