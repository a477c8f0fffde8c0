// TDFeHttpOpenSSL: the HTTPS transport chosen by httpOpenSSL, over libcurl
// with OpenSSL (the shared exchange of curl_transport.h). One exchange per Execute: the facade's proxy and time-out,
// the issuer's certificate as TLS client credential (PFX bytes and password
// from the certificate back-end), the SOAP action, content type, extra
// headers and the user agent "Synapse OpenSSL Fis/1.0". The server's
// certificate and host name are always verified, against the system's CA
// store plus the facade's ArquivoCA; nothing below TLS 1.2 is offered.
//
//   TDFeSSL ssl;
//   ssl.SetSSLCryptLib(cryOpenSSL);
//   ssl.SetSSLHttpLib(httpOpenSSL);
//   ssl.ArquivoCA = "/etc/vnfiscor/icp-brasil.pem";
//   QByteArray answer = ssl.Enviar(envelope, url, action);
#pragma once

#include "dfe/dfe_ssl_http.h"
#include "dfe/dfe_ssl_types.h"

#include <memory>

namespace DFeCurl {
class TTroca;
}

class TDFeHttpOpenSSL : public TDFeSSLHttpClass {
public:
    explicit TDFeHttpOpenSSL(TDFeSSL &ADFeSSL);
    ~TDFeHttpOpenSSL() override;

    QString ClassName() const override;

    // Resets the client and applies the call's and the facade's settings.
    // A TLS version the transport does not offer raises "<library>, não
    // suporta <LT_...>".
    void ConfigConnection() override;
    // The client's description of the last failure, else the last message raised.
    QString GetLastErrorDesc() override;
    // Raises "Erro Interno: ..." when no answer came; the status is judged by Enviar.
    void Execute() override;
    // Ends a running Execute at once (its socket is shut down); any thread.
    void Abortar() override;

    // The name of a TLS version choice, as "LT_TLSv1_2".
    static QString NomeSSLType(TSSLType value);

private:
    std::unique_ptr<DFeCurl::TTroca> FCliente;
    QString FErroDesc;  // the client's description of the last failure
    QString FLastErrorMsg;
};
