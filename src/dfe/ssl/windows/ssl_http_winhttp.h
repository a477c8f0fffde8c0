// TDFeHttpWinHttp: the transport chosen by httpWinHttp and httpWinINet (one
// class for both). For every call it copies the facade's settings into a
// request object, TFisWinINetReqResp when the facade's SSLHttpLib is
// httpWinINet and TFisWinHTTPReqResp otherwise, runs it and copies back the
// answer and the codes; its failure text is the platform's description of
// the internal error code (the contract puts it into "Erro Interno: ...").
//
//   TDFeSSL ssl;
//   ssl.SetSSLCryptLib(cryWinCrypt);
//   ssl.SetSSLHttpLib(httpWinHttp);        // user agent "WinHTTP Fis/1.0"
//   QByteArray answer = ssl.Enviar(envelope, url, action);
#pragma once

#include "dfe/dfe_ssl_http.h"

#include <memory>

class TFisWinReqResp;

class TDFeHttpWinHttp : public TDFeSSLHttpClass {
public:
    explicit TDFeHttpWinHttp(TDFeSSL &ADFeSSL);
    ~TDFeHttpWinHttp() override;

    QString ClassName() const override;

    void ConfigConnection() override;
    // "Erro: <code> - <text>" of the last internal error code; a server
    // certificate that does not verify also names the CA file setting.
    QString GetLastErrorDesc() override;
    void Execute() override;
    void Abortar() override;

    TFisWinReqResp &ReqResp() const { return *FWinReqResp; }

private:
    std::unique_ptr<TFisWinReqResp> FWinReqResp;
};

// The CA file hint added to a server-certificate failure of the Windows
// transports, naming the setting.
QString DicaArquivoCA(const QString &arquivoCA);
