#include "nfe/engine/configuracoes_nfe.h"

TConfiguracoesNFe::TConfiguracoesNFe(TComponent *AOwner) : TConfiguracoes(AOwner, false)
{
    CriarGrupos();
    SessaoIni = QStringLiteral("NFe");
    WebServices().ResourceName = QStringLiteral("FisNFeServicos");
}

TGeralConf *TConfiguracoesNFe::CreateGeralConf()
{
    return new TGeralConfNFe(*this);
}

TArquivosConf *TConfiguracoesNFe::CreateArquivosConf()
{
    return new TArquivosConfNFe(*this);
}
