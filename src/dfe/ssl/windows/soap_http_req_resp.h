// THTTPReqResp: the class library's SOAP HTTP transport component, here
// over the libcurl exchange with the WinINet platform's error codes. It
// posts a request with the SOAP action, through a proxy and with connect
// and receive time-outs; just before sending it hands the request to
// OnBeforePost, where the client certificate, the proxy credentials and a
// replacing content-type header can be set. An answer with a success status
// or a SOAP fault (500) fills the response; any other outcome raises
// ESOAPHTTPException.
//
//   THTTPReqResp http;
//   http.URL = url;
//   http.SoapAction = action;
//   http.OnBeforePost = [](THTTPReqResp &, void *data) {
//       static_cast<TSoapRequisicao *>(data)->SubstituirCabecalho("Content-Type: text/xml");
//   };
//   http.Execute(request, response);
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>

namespace CertStore {
class TContextoCertificado;
}
namespace DFeCurl {
class TTroca;
}

class ESOAPHTTPException : public std::runtime_error {
public:
    explicit ESOAPHTTPException(const QString &message);
    QString Message() const { return QString::fromUtf8(what()); }
};

// The platform request handle OnBeforePost receives.
class TSoapRequisicao {
public:
    explicit TSoapRequisicao(DFeCurl::TTroca &troca) : FTroca(troca) {}
    // False (code in UltimoErro) when the context holds no key.
    bool DefinirCertificadoCliente(const CertStore::TContextoCertificado &ctx);
    bool DefinirUsuarioProxy(const QString &usuario);
    bool DefinirSenhaProxy(const QString &senha);
    // Replaces the header line of the same name, or adds it.
    void SubstituirCabecalho(const QString &linha);
    // The platform's last error code of these options.
    uint32_t UltimoErro() const { return FUltimoErro; }

private:
    DFeCurl::TTroca &FTroca;
    uint32_t FUltimoErro = 0;
};

class THTTPReqResp {
public:
    THTTPReqResp();
    ~THTTPReqResp();
    THTTPReqResp(const THTTPReqResp &) = delete;
    THTTPReqResp &operator=(const THTTPReqResp &) = delete;

    QString URL;
    QString SoapAction;
    QString Proxy;            // "host:port" ("host:" is port 80)
    int ConnectTimeout = 0;   // milliseconds
    int ReceiveTimeout = 0;
    bool UseUTF8InHeader = false;
    QString ArquivoCA;        // PEM file trusted besides the system's store
    std::function<void(THTTPReqResp &, void *Data)> OnBeforePost;

    void Execute(const QByteArray &Request, QByteArray &Response);
    // Ends a running Execute as soon as it can; any thread.
    void Abortar();
    // The platform's last error code (0 after an exchange that answered).
    uint32_t UltimoErro() const { return FUltimoErro; }

private:
    std::unique_ptr<DFeCurl::TTroca> FTroca;
    uint32_t FUltimoErro = 0;
};
