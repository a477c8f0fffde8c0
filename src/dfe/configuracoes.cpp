#include "dfe/configuracoes.h"

#include "dfe/fis_dfe.h"
#include "fiscal/xml/dfe_exception.h"

TRespTecConf::TRespTecConf(TConfiguracoes &AConfiguracoes)
    : TComponent(&AConfiguracoes), fpConfiguracoes(AConfiguracoes)
{
    SetName(QStringLiteral("RespTecConf"));
    SetSubComponent(true);
}

TConfiguracoes::TConfiguracoes(TComponent *AOwner, bool ACriarGrupos) : TComponent(AOwner)
{
    if (AOwner) {
        FDFe = dynamic_cast<TFisDFe *>(AOwner);
        if (!FDFe)
            throw EFisDFeException(QStringLiteral("Owner de TConfiguracoes deve ser do tipo TFisDFe"));
    }
    if (ACriarGrupos)
        CriarGrupos();
}

TConfiguracoes::~TConfiguracoes()
{
    delete FGeral;
    delete FWebServices;
    delete FCertificados;
    delete FArquivos;
    delete FRespTec;
}

void TConfiguracoes::CriarGrupos()
{
    if (FGeral)
        return;
    FGeral = CreateGeralConf();
    FWebServices = CreateWebServicesConf();
    FCertificados = CreateCertificadosConf();
    FArquivos = CreateArquivosConf();
    FRespTec = CreateRespTecConf();
}

TDFeSSL *TConfiguracoes::SSL() const
{
    return FDFe ? FDFe->SSLOuNulo() : nullptr;
}

TGeralConf *TConfiguracoes::CreateGeralConf()
{
    return new TGeralConf(*this);
}

TWebServicesConf *TConfiguracoes::CreateWebServicesConf()
{
    return new TWebServicesConf(*this);
}

TCertificadosConf *TConfiguracoes::CreateCertificadosConf()
{
    return new TCertificadosConf(*this);
}

TArquivosConf *TConfiguracoes::CreateArquivosConf()
{
    return new TArquivosConf(*this);
}

TRespTecConf *TConfiguracoes::CreateRespTecConf()
{
    return new TRespTecConf(*this);
}
