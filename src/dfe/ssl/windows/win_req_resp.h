// TFisWinReqResp: the request object of the Windows HTTP transports. It
// carries the steps of one call (session, connection, request, headers,
// send, receive, redirection), the request headers, the client certificate,
// the proxy, the time-out and the error texts; its subclasses
// TFisWinHTTPReqResp (WinHTTP) and TFisWinINetReqResp (WinINet) put each
// step on the platform, here the libcurl exchange of curl_transport.h with
// the platform's error codes. Every failed step raises EFisWinReqResp.
//
//   TFisWinHTTPReqResp req;
//   req.SetURL("https://127.0.0.1:8443/ws");
//   req.SetMethod("post");
//   req.Data = envelope;
//   QByteArray answer;
//   req.Execute(answer);          // req.HttpResultCode, req.HeaderResp
#pragma once

#include "dfe/dfe_ssl_types.h"
#include "fiscal/net/http_header.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace DFeCurl {
class TTroca;
}

// The platform's error code of a failed exchange (12002 time-out, 12029 no
// connection, ...); a server certificate that does not verify gives
// `codigoCertificadoServidor`.
uint32_t CodigoErroWinInet(const DFeCurl::TTroca &troca, uint32_t codigoCertificadoServidor);

class EFisWinReqResp : public std::runtime_error {
public:
    explicit EFisWinReqResp(const QString &message);
    QString Message() const { return QString::fromUtf8(what()); }
};

class TFisWinReqResp {
public:
    TFisWinReqResp();
    // Aborts first.
    virtual ~TFisWinReqResp();
    TFisWinReqResp(const TFisWinReqResp &) = delete;
    TFisWinReqResp &operator=(const TFisWinReqResp &) = delete;

    // Back to the defaults; the proxy settings stay.
    void Clear();

    // Setting a different address splits it into Prot, Host, Port and URI
    // (an absent port is "80" for http and "443" for https).
    const QString &URL() const { return FURL; }
    void SetURL(const QString &value);
    const QString &Prot() const { return FProt; }
    const QString &Host() const { return FHost; }
    const QString &Port() const { return FPort; }
    const QString &URI() const { return FURI; }
    // Stored upper-case.
    const QString &Method() const { return FMethod; }
    void SetMethod(const QString &value) { FMethod = value.toUpper(); }

    QString MimeType;
    QString Charsets;
    QString SOAPAction;
    QByteArray Data;
    bool EncodeDataToUTF8 = false;  // the body is Windows-1252 text to send as UTF-8
    THttpHeader HeaderReq;
    THttpHeader HeaderResp;
    // The client certificate (CertStore::TContextoCertificado), not owned.
    void *CertContext = nullptr;
    TSSLType SSLType = LT_all;
    int TimeOut = 10000;  // milliseconds
    QString ProxyHost;
    QString ProxyPort;
    QString ProxyUser;
    QString ProxyPass;
    // PEM file of CA certificates the server's certificate is checked
    // against besides the system's store.
    QString ArquivoCA;
    int Redirections = 0;
    uint32_t HttpResultCode = 0;
    uint32_t InternalErrorCode = 0;

    // --- the steps of a call, in slot order
    // The numeric status of the request; 0 with no request or no status.
    virtual uint32_t GetLastHttpResultCode();
    virtual bool IsConnectionActive();
    // Closes open handles, empties the response headers, Redirections 0.
    virtual void InitExecute();
    virtual bool InternalOpenSession();
    virtual bool InternalOpenConnection();
    virtual bool InternalOpenRequest();
    virtual bool SetHeaderReq();
    virtual bool SendData();
    virtual bool ReceiveResponse();
    // Up to `size` bytes of the answer's body; the count read, -1 on failure.
    virtual int ReadData(char *buffer, int size);
    virtual bool SetConnectionTimeOut();
    virtual bool SetConnectionSSL();
    virtual bool SetConnectionCertificate();
    virtual bool SetConnectionSecurityFlags();
    virtual bool SetProxyUser();
    virtual void CloseConnection();
    // "Erro: <code> - <text>" (the platform's text, else the built-in one);
    // empty for 0.
    virtual QString GetWinInetError(uint32_t code);
    // One call; the body of the (last) answer in `response`.
    virtual void Execute(QByteArray &response);
    // Closes the handles of a running call, which fails at its next step;
    // any thread.
    virtual void Abortar();

    // The request header lines of a send, CR LF between them.
    QString MontarCabecalho() const;
    // The current user's proxy setting for that scheme (the https_proxy or
    // http_proxy variable) as "host:port", without scheme or credentials.
    static QString ProxyDoUsuario(bool https);

protected:
    // The call was not aborted, else EFisWinReqResp "Conexão foi abortada".
    void VerificarAbortado();
    // The platform call failed with that code.
    bool Falhou(uint32_t code);
    // The platform code of the exchange's failure; the server certificate's
    // code is the variant's.
    uint32_t CodigoDaFalha(const DFeCurl::TTroca &troca) const;
    virtual uint32_t CodigoCertificadoServidor() const = 0;
    // The full address of the current Prot, Host, Port and URI.
    QString EnderecoAtual() const;
    // Runs the exchange of the send (headers given); false on failure.
    bool Enviar();

    // Step work both platforms share.
    bool AbrirSessao(const char *agente, const QString &semProxyPara);
    bool AjustarTempos();
    bool AjustarCertificado();
    bool AjustarSeguranca();
    bool AjustarUsuarioProxy();
    void PassarCabecalhos();
    bool LerCabecalhosResposta();
    int LerDados(char *buffer, int size);

    std::unique_ptr<DFeCurl::TTroca> FSessao;
    std::mutex FSessaoLock;
    std::atomic<bool> FAbortado{false};
    bool FConexao = false;
    bool FRequisicao = false;
    QByteArray FCorpoEnvio;
    bool FSemChave = false;        // the client certificate has no key to present
    uint32_t FUltimoErro = 0;      // the platform's last error
    uint32_t FErroRecepcao = 0;    // a failure once the request was sent
    qsizetype FLido = 0;

private:
    QString FURL;
    QString FProt;
    QString FHost;
    QString FPort;
    QString FURI;
    QString FMethod;
};
