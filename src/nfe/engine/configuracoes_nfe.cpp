/*
 * Assembles the NF-e configuration by supplying its own general and folder groups to the
 * framework's configuration through two factory overrides.
 */
#include "nfe/engine/configuracoes_nfe.h"

TConfiguracoesNFe::TConfiguracoesNFe(TComponent *AOwner) : TConfiguracoes(AOwner, false)
{
    // Called in this body because virtual calls made from the base constructor would not reach
    // this class's overrides; Geral() and Arquivos() cast to the types those create.
    CriarGrupos();
    SessaoIni = QStringLiteral("NFe");
    WebServices().ResourceName = QStringLiteral("FisNFeServicos");
}

std::unique_ptr<TGeralConf> TConfiguracoesNFe::CreateGeralConf()
{
    return std::make_unique<TGeralConfNFe>(*this);
}

std::unique_ptr<TArquivosConf> TConfiguracoesNFe::CreateArquivosConf()
{
    return std::make_unique<TArquivosConfNFe>(*this);
}
