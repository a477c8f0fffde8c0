// Test support: a Firebird server of its own on 127.0.0.1, as a shop with
// several counters runs one. It lives in a temporary folder with its own
// firebird.conf (a free RemoteServicePort, the folder's own security
// database with a SYSDBA password made for the test, its own lock folder)
// and is stopped when the object goes. Databases are reached through the
// server as "127.0.0.1/<port>:<path>".
//
//   vnftest::FirebirdTestServer fb;              // started, or fb.Erro() says why not
//   con.HostName = "127.0.0.1"; con.Port = fb.Porta();
//   con.Password = fb.Senha(); con.Database = fb.Arquivo("NFCE.FDB");
//   con.CreateDatabase();
#pragma once

#include "testing/free_port.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

namespace vnftest {

class FirebirdTestServer {
public:
    FirebirdTestServer()
    {
        if (!pasta_.isValid()) {
            erro_ = QStringLiteral("no temporary folder");
            return;
        }
        porta_ = vnftest::Porta(false).Numero();
        senha_ = QStringLiteral("fb%1").arg(QRandomGenerator::global()->generate() % 1000000, 6, 10, QLatin1Char('0'));
        const QString servidor = QStandardPaths::findExecutable(QStringLiteral("firebird"), {QStringLiteral("/usr/sbin")});
        const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
        if (servidor.isEmpty() || isql.isEmpty()) {
            erro_ = QStringLiteral("firebird server or isql-fb not installed (firebird3.0-server, firebird3.0-utils)");
            return;
        }
        QDir().mkpath(Arquivo(QStringLiteral("lock")));
        QFile conf(Arquivo(QStringLiteral("firebird.conf")));
        if (!conf.open(QIODevice::WriteOnly)) {
            erro_ = QStringLiteral("cannot write firebird.conf");
            return;
        }
        conf.write(QStringLiteral("RemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\nSecurityDatabase = %2\n")
                       .arg(porta_)
                       .arg(Arquivo(QStringLiteral("security3.fdb")))
                       .toUtf8());
        conf.close();

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FIREBIRD"), pasta_.path());
        env.insert(QStringLiteral("FIREBIRD_LOCK"), Arquivo(QStringLiteral("lock")));
        env.insert(QStringLiteral("FIREBIRD_TMP"), pasta_.path());

        // The security database, made in-process by isql with the folder's configuration.
        QProcess seg;
        seg.setProcessEnvironment(env);
        seg.setProcessChannelMode(QProcess::MergedChannels);
        seg.start(isql, {QStringLiteral("-q"), QStringLiteral("-u"), QStringLiteral("SYSDBA")});
        seg.write(QStringLiteral("create database '%1';\ncreate user SYSDBA password '%2';\ncommit;\n")
                      .arg(Arquivo(QStringLiteral("security3.fdb")), senha_)
                      .toUtf8());
        seg.closeWriteChannel();
        if (!seg.waitForFinished(60000) || seg.exitCode() != 0) {
            erro_ = QStringLiteral("security database: ") + QString::fromUtf8(seg.readAll());
            return;
        }

        servidor_.setProcessEnvironment(env);
        servidor_.setProcessChannelMode(QProcess::MergedChannels);
        servidor_.start(servidor, {});
        if (!servidor_.waitForStarted(10000)) {
            erro_ = QStringLiteral("server did not start: ") + servidor_.errorString();
            return;
        }
        for (int i = 0; i < 200; ++i) {
            if (Escuta())
                return;
            if (servidor_.state() == QProcess::NotRunning)
                break;
            QThread::msleep(50);
        }
        erro_ = QStringLiteral("server not listening on %1: ").arg(porta_) + QString::fromUtf8(servidor_.readAll());
    }

    ~FirebirdTestServer()
    {
        if (servidor_.state() != QProcess::NotRunning) {
            servidor_.terminate();
            if (!servidor_.waitForFinished(10000)) {
                servidor_.kill();
                servidor_.waitForFinished(5000);
            }
        }
    }
    FirebirdTestServer(const FirebirdTestServer &) = delete;
    FirebirdTestServer &operator=(const FirebirdTestServer &) = delete;

    // Empty when the server runs; else why it does not.
    const QString &Erro() const { return erro_; }
    int Porta() const { return porta_; }
    const QString &Senha() const { return senha_; }
    // A path in the server's folder.
    QString Arquivo(const QString &nome) const { return pasta_.filePath(nome); }

private:
    // Whether something accepts connections on the port.
    bool Escuta() const
    {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(uint16_t(porta_));
        const bool ok = connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
        close(fd);
        return ok;
    }

    static QString Modelo()
    {
        QDir().mkpath(QStringLiteral(VNF_TEST_TMP));
        return QStringLiteral(VNF_TEST_TMP "/fbserver-XXXXXX");
    }

    QTemporaryDir pasta_{Modelo()};
    QProcess servidor_;
    int porta_ = 0;
    QString senha_;
    QString erro_;
};

} // namespace vnftest
