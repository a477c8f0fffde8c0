// TDFeSSLHttpClass: the contract of the HTTP(S) transports (one exchange:
// Method on URL with DataReq as body, answer in DataResp, HeaderResp and the
// status), and the base every transport extends. The base performs no
// exchange: its Execute only resets the answer, so its Enviar always fails.
//
//   class TDFeHttpOpenSSL : public TDFeSSLHttpClass {
//       QString ClassName() const override { return "TDFeHttpOpenSSL"; }
//       void Execute() override;   // TDFeSSLHttpClass::Execute() first
//   };
#pragma once

#include "fiscal/net/http_header.h"

#include <QByteArray>
#include <QString>

class TDFeSSL;

class TDFeSSLHttpClass {
public:
    explicit TDFeSSLHttpClass(TDFeSSL &ADFeSSL);
    virtual ~TDFeSSLHttpClass();
    TDFeSSLHttpClass(const TDFeSSLHttpClass &) = delete;
    TDFeSSLHttpClass &operator=(const TDFeSSLHttpClass &) = delete;

    virtual QString ClassName() const;

    // Empties DataResp and zeroes both codes; a transport then applies the
    // facade's proxy, time-out, TLS version and client certificate.
    virtual void ConfigConnection();
    // The last failure of the underlying library; the base gives empty text.
    virtual QString GetLastErrorDesc();
    // The base runs ConfigConnection.
    virtual void Execute();
    // Makes a running Execute end as soon as it can; the only operation that
    // may be called from another thread. The base does nothing.
    virtual void Abortar();

    // Empties both bodies and header lists, zeroes the codes, empties URL,
    // Method, SoapAction and MimeType.
    void Clear();
    // Stores the method and address, then Execute.
    void HTTPMethod(const QString &AMethod, const QString &AURL);
    // One exchange: POST of the content (GET when empty) with the headers
    // given; the answer body. Statuses other than 200, 201 and 202 and every
    // failure raise EFisDFeException "Erro Interno: ..."; a failure of the
    // exchange with a description (GetLastErrorDesc) raises that text first:
    // "Tempo esgotado: ...\r\n<technical>\r\nErro Interno: 28\r\n...".
    QByteArray Enviar(const QByteArray &ConteudoXML, const QString &AURL, const QString &ASoapAction,
                      const QString &AMimeType, const QString &AAuthorizationHeader = QString());

    QByteArray DataReq;
    QByteArray DataResp;
    THttpHeader HeaderReq;
    THttpHeader HeaderResp;
    QString URL;
    QString Method;
    QString MimeType;
    QString SoapAction;
    int HTTPResultCode = 0;
    int InternalErrorCode = 0;
    // The last exchange found no server: no name, no connection, or no
    // answer within the time-out (set by the transports that can tell).
    bool SemConexao = false;

protected:
    TDFeSSL &FpDFeSSL;
};
