// TConfiguracoes: the configuration of a document component, a root with
// five groups (Geral, WebServices, Certificados, Arquivos, RespTec), each
// made by a virtual factory so that a descendant supplies its own group
// classes. Owned by its document component (or by nobody). The settings the
// security facade uses (password, back-end choices, proxy, time-outs, TLS
// version, CA file) are held by the facade alone: the groups' getters and
// setters reach it. The certificate group keeps the certificate sources as
// they were given, the facade the one in effect. A configuration without a
// component has a facade of its own, so that it holds its settings the same
// way.
//
// A descendant that overrides a factory builds the groups itself: it passes
// `false` to the constructor and calls CriarGrupos() at the end of its own
// constructor, when its overrides are in place.
//
//   TConfiguracoes conf(nullptr);               // standalone, groups built
//   conf.WebServices().SetUF("RS");
//   conf.WebServices().SetTimeOut(9000);        // conf.SSL().TimeOut is 9000
//
//   class TConfiguracoesNFe : public TConfiguracoes {
//   public:
//       explicit TConfiguracoesNFe(TComponent *o) : TConfiguracoes(o, false) { CriarGrupos(); }
//   protected:
//       std::unique_ptr<TGeralConf> CreateGeralConf() override { return std::make_unique<TGeralConfNFe>(*this); }
//   };
#pragma once

#include "dfe/arquivos_conf.h"
#include "dfe/certificados_conf.h"
#include "dfe/geral_conf.h"
#include "dfe/resp_tec_conf.h"
#include "dfe/webservices_conf.h"
#include "fiscal/core/fis_component.h"

#include <QByteArray>
#include <QString>

#include <memory>

class TDFeSSL;
class TFisDFe;

class TConfiguracoes : public TComponent {
public:
    // The owner must be a document component or none, else EFisDFeException
    // "Owner de TConfiguracoes deve ser do tipo TFisDFe".
    explicit TConfiguracoes(TComponent *AOwner, bool ACriarGrupos = true);
    ~TConfiguracoes() override;

    // Builds the five groups through the factories, in their order; once.
    void CriarGrupos();

    TGeralConf &Geral() const { return *FGeral; }
    TWebServicesConf &WebServices() const { return *FWebServices; }
    TCertificadosConf &Certificados() const { return *FCertificados; }
    TArquivosConf &Arquivos() const { return *FArquivos; }
    TRespTecConf &RespTec() const { return *FRespTec; }

    QString SessaoIni;
    QByteArray ChaveCryptINI;

    // The owning document component, or nullptr.
    TFisDFe *DFe() const { return FDFe; }
    // Its security facade, or this configuration's own one when it has no
    // component.
    TDFeSSL &SSL() const { return *FSSL; }

protected:
    virtual std::unique_ptr<TGeralConf> CreateGeralConf();
    virtual std::unique_ptr<TWebServicesConf> CreateWebServicesConf();
    virtual std::unique_ptr<TCertificadosConf> CreateCertificadosConf();
    virtual std::unique_ptr<TArquivosConf> CreateArquivosConf();
    virtual std::unique_ptr<TRespTecConf> CreateRespTecConf();

private:
    TFisDFe *FDFe = nullptr;
    std::unique_ptr<TDFeSSL> FSSLProprio;  // without a component
    TDFeSSL *FSSL = nullptr;
    std::unique_ptr<TGeralConf> FGeral;
    std::unique_ptr<TWebServicesConf> FWebServices;
    std::unique_ptr<TCertificadosConf> FCertificados;
    std::unique_ptr<TArquivosConf> FArquivos;
    std::unique_ptr<TRespTecConf> FRespTec;
};
