// TGeralConf: the general settings group of a document component's
// configuration: the back-end choices (one combined library choice that sets
// the three back-ends, and each of them alone), the emission type, and the
// XML writer's options.
//
//   conf.Geral().SetSSLLib(libOpenSSL);      // cryOpenSSL, httpOpenSSL, xsLibXml2
//   conf.Geral().SetSSLHttpLib(httpWinHttp); // SSLLib() is now libCustom
#pragma once

#include "dfe/dfe_ssl_types.h"
#include "fiscal/codes/codes_document.h"
#include "fiscal/core/fis_component.h"

#include <QString>

class TConfiguracoes;
class TDFeSSL;

class TGeralConf : public TComponent {
public:
    explicit TGeralConf(TConfiguracoes &AConfiguracoes);

    // The row of the combined choice sets the three back-ends (through their
    // setters); libCustom changes none.
    TSSLLib SSLLib() const { return FSSLLib; }
    void SetSSLLib(TSSLLib value);
    // The facade's choices (TDFeSSL holds them): each setter passes the
    // value to the facade, which may refuse it (then nothing changes), then
    // recomputes SSLLib.
    TSSLCryptLib SSLCryptLib() const;
    void SetSSLCryptLib(TSSLCryptLib value);
    TSSLHttpLib SSLHttpLib() const;
    void SetSSLHttpLib(TSSLHttpLib value);
    TSSLXmlSignLib SSLXmlSignLib() const;
    void SetSSLXmlSignLib(TSSLXmlSignLib value);

    pcnConversao::TpcnTipoEmissao FormaEmissao() const { return FFormaEmissao; }
    virtual void SetFormaEmissao(pcnConversao::TpcnTipoEmissao value) { FFormaEmissao = value; }
    // The layout code of FormaEmissao (teNormal 1).
    int FormaEmissaoCodigo() const;

    // The stored format, or the default one when it is empty or has none of
    // the place-holders.
    QString FormatoAlerta() const;
    void SetFormatoAlerta(const QString &value) { FFormatoAlerta = value; }

    bool Salvar = true;            // save the service messages
    bool ExibirErroSchema = true;
    bool RetirarAcentos = true;
    bool RetirarEspacos = true;
    bool IdentarXML = false;
    bool ValidarDigest = true;

protected:
    TConfiguracoes &fpConfiguracoes;

private:
    // Passes a choice to the facade's `setter`, then recomputes SSLLib.
    template <class T>
    void Escolher(void (TDFeSSL::*setter)(T), T value);
    void AtualizarSSLLib();

    TSSLLib FSSLLib = libNone;
    bool FSetandoSSLLib = false;
    pcnConversao::TpcnTipoEmissao FFormaEmissao = pcnConversao::teNormal;
    QString FFormatoAlerta;
};
