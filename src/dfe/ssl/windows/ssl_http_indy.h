// TDFeHttpIndy: the transport chosen by httpIndy (the preset
// libCapicomSoap). It sends through the SOAP HTTP transport component
// THTTPReqResp: address, action, proxy and time-outs before each call; the
// client certificate, the proxy credentials and the content type on the
// request just before it is posted. The HTTP result is 200 when an answer
// came back and 0 when it is empty; the failure text carries only the codes.
//
//   TDFeSSL ssl;
//   ssl.SetSSLCryptLib(cryCapicom);
//   ssl.SetSSLHttpLib(httpIndy);
//   QByteArray answer = ssl.Enviar(envelope, url, action);
#pragma once

#include "dfe/dfe_ssl_http.h"

#include <memory>
#include <mutex>

class THTTPReqResp;

class TDFeHttpIndy : public TDFeSSLHttpClass {
public:
    explicit TDFeHttpIndy(TDFeSSL &ADFeSSL);
    ~TDFeHttpIndy() override;

    QString ClassName() const override;

    void ConfigConnection() override;
    void Execute() override;
    // The component is freed and a new one made (a running call ends).
    void Abortar() override;

    // Sets the client certificate, the proxy credentials and the content
    // type on the request (`Data`, the platform request handle).
    void OnBeforePost(THTTPReqResp &HTTPReqResp, void *Data);

    std::shared_ptr<THTTPReqResp> IndyReqResp() const;

private:
    mutable std::mutex FLock;
    std::shared_ptr<THTTPReqResp> FIndyReqResp;
    QString FMimeType;
};
