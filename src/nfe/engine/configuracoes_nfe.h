// TConfiguracoesNFe: the configuration of the NF-e component: the framework
// configuration with the NF-e general settings (TGeralConfNFe) and folders
// (TArquivosConfNFe), settings section "NFe" and the services table
// "FisNFeServicos".
//
//   TConfiguracoesNFe &conf = fisNFe.Configuracoes();
//   conf.Geral().SetModeloDF(pcnConversao::moNFCe);
//   conf.Arquivos().PathNFe = "/dados/nfe";
#pragma once

#include "dfe/configuracoes.h"
#include "nfe/engine/arquivos_conf_nfe.h"
#include "nfe/engine/geral_conf_nfe.h"

class TConfiguracoesNFe : public TConfiguracoes {
public:
    explicit TConfiguracoesNFe(TComponent *AOwner);

    TGeralConfNFe &Geral() const { return static_cast<TGeralConfNFe &>(TConfiguracoes::Geral()); }
    TArquivosConfNFe &Arquivos() const { return static_cast<TArquivosConfNFe &>(TConfiguracoes::Arquivos()); }

protected:
    std::unique_ptr<TGeralConf> CreateGeralConf() override;
    std::unique_ptr<TArquivosConf> CreateArquivosConf() override;
};
