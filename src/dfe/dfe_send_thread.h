// TDFeSendThread: one send run on a thread of its own, so that the facade
// can stop waiting at its time-out. It sends with its own transport object
// (of the facade's current transport class) while holding the facade's lock.
//
//   auto t = std::make_shared<TDFeSendThread>(ssl, ssl.SSLHttpClassRef(), xml, url, action, mime);
//   while (!t->Done()) ...;
//   QByteArray answer = t->Response();
#pragma once

#include "dfe/dfe_ssl_classes.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

class TDFeSSL;
class TDFeSSLHttpClass;

class TDFeSendThread {
public:
    // Starts at once. An empty request or address raises EFisDFeException
    // "TDFeSendThread, parâmetros inválidos".
    TDFeSendThread(TDFeSSL &ADFeSSL, const TDFeSSLHttpClassRef &AHttpClass, const QByteArray &ConteudoXML,
                   const QString &AURL, const QString &ASoapAction, const QString &AMimeType);
    // Waits for the thread's end, then frees the transport.
    ~TDFeSendThread();
    TDFeSendThread(const TDFeSendThread &) = delete;
    TDFeSendThread &operator=(const TDFeSendThread &) = delete;

    // Ended, or an answer or an error is there.
    bool Done() const;
    // Makes a running send end as soon as the transport can.
    void Abortar();
    bool HttpDone() const { return FHttpDone; }
    QByteArray Response() const;
    QString ErrorText() const;

private:
    void Run();

    TDFeSSL &FDFeSSL;
    std::unique_ptr<TDFeSSLHttpClass> FHttp;
    QByteArray FConteudoXML;
    QString FURL;
    QString FSoapAction;
    QString FMimeType;

    mutable std::mutex FResult;
    QByteArray FResponse;
    QString FErrorText;
    std::atomic<bool> FHttpDone{true};
    std::atomic<bool> FTerminated{false};
    std::thread FThread;
};
