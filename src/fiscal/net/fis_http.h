// HTTP GET client of the lookups that download public data (the IBGE
// localities service), over libcurl. HTTPS verifies the server's certificate
// and host name against the system's CA store plus the file `ArquivoCA`
// names; nothing below TLS 1.2 is offered. Redirects are followed (to HTTPS
// only); a final status other than 200 raises EFisHTTPException.
//
//   TFisHTTP http;
//   http.HTTPGet(QStringLiteral("https://servicodados.ibge.gov.br/api/v1/localidades/estados/"));
//   QByteArray body = http.RespHTTP();
//   QString type = http.RespHeader(QStringLiteral("Content-Type"));
#pragma once

#include "fiscal/net/request_bounds.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <stdexcept>

class EFisHTTPException : public std::runtime_error {
public:
    // `resultCode` is the HTTP status, or 0 when no answer came.
    explicit EFisHTTPException(const QString &message, int resultCode = 0);
    QString Message() const { return QString::fromUtf8(what()); }
    int ResultCode() const { return resultCode_; }

private:
    int resultCode_;
};

class TFisHTTP {
public:
    TFisHTTP();
    virtual ~TFisHTTP();
    TFisHTTP(const TFisHTTP &) = delete;
    TFisHTTP &operator=(const TFisHTTP &) = delete;

    // Sends a GET and keeps the final answer. Raises EFisHTTPException when no
    // answer comes (network, TLS check, time-out, a silent or slow server) or
    // its status is not 200, its message saying what failed
    // (FisCurl::MensagemDeFalha); the answer received so far stays readable.
    void HTTPGet(const QString &url);

    // Body of the last answer, as received (no content decoding).
    const QByteArray &RespHTTP() const { return respHTTP_; }
    // Header lines of the last answer ("Name: value"), final hop only.
    const QStringList &RespHeaders() const { return respHeaders_; }
    // Value of the first header of that name (any case), trimmed; empty when absent.
    QString RespHeader(const QString &name) const;
    int HTTPResultCode() const { return resultCode_; }
    // Forgets the last answer.
    void LimparResposta();

    // PEM file of CA certificates trusted besides the system's store (the
    // ICP-Brasil roots, or a test CA); empty: the system's store alone.
    const QString &ArquivoCA() const { return arquivoCA_; }
    void SetArquivoCA(const QString &path) { arquivoCA_ = path; }

    const QString &ProxyHost() const { return proxyHost_; }
    void SetProxyHost(const QString &v) { proxyHost_ = v; }
    const QString &ProxyPort() const { return proxyPort_; }
    void SetProxyPort(const QString &v) { proxyPort_ = v; }
    const QString &ProxyUser() const { return proxyUser_; }
    void SetProxyUser(const QString &v) { proxyUser_ = v; }
    const QString &ProxyPass() const { return proxyPass_; }
    void SetProxyPass(const QString &v) { proxyPass_ = v; }

    // Header lines ("Name: value") sent with every request.
    const QStringList &ReqHeaders() const { return reqHeaders_; }
    void SetReqHeaders(const QStringList &headers) { reqHeaders_ = headers; }

    // Limit of a whole request in milliseconds; 0: TimeOutPadrao. A request
    // also ends when its answer comes slower than FisCurl::kTaxaMinimaBps.
    int TimeOut() const { return timeOut_; }
    void SetTimeOut(int ms) { timeOut_ = ms < 0 ? 0 : ms; }
    // The limit a time-out of 0 stands for (FisCurl::kLimitePadraoMs unless set).
    int TimeOutPadrao() const { return timeOutPadrao_; }
    void SetTimeOutPadrao(int ms) { timeOutPadrao_ = ms > 0 ? ms : FisCurl::kLimitePadraoMs; }

    // Most bytes of an answer's body kept (0: no limit); a longer answer
    // stops being read there and raises EFisHTTPException.
    qint64 MaxResposta() const { return maxResposta_; }
    void SetMaxResposta(qint64 bytes) { maxResposta_ = bytes < 0 ? 0 : bytes; }

private:
    QString arquivoCA_;
    QString proxyHost_;
    QString proxyPort_;
    QString proxyUser_;
    QString proxyPass_;
    QStringList reqHeaders_;
    int timeOut_ = 60000;
    int timeOutPadrao_ = FisCurl::kLimitePadraoMs;
    qint64 maxResposta_ = 0;

    QByteArray respHTTP_;
    QStringList respHeaders_;
    int resultCode_ = 0;
};
