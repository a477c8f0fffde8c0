/*
 * Builds the configuration root, ties it to a security facade and makes its groups. The facade is
 * settled before the groups are made, because their settings reach it through SSL(). The groups
 * hold a reference to this object and live no longer than it does.
 */
#include "dfe/configuracoes.h"

#include "dfe/dfe_ssl.h"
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
        FSSL = &FDFe->SSL();
    } else {
        FSSLProprio = std::make_unique<TDFeSSL>();
        FSSL = FSSLProprio.get();
    }
    // During this constructor virtual calls reach this class's own factories, not a descendant's
    // overrides.
    if (ACriarGrupos)
        CriarGrupos();
}

TConfiguracoes::~TConfiguracoes()
{
    // In the order they were made.
    FGeral.reset();
    // Reset by hand, as members left to themselves are destroyed in the reverse of their
    // declaration order.
    FWebServices.reset();
    FCertificados.reset();
    FArquivos.reset();
    FRespTec.reset();
}

void TConfiguracoes::CriarGrupos()
{
    // A second call keeps the existing groups, so references handed out earlier stay valid.
    if (FGeral)
        return;
    FGeral = CreateGeralConf();
    FWebServices = CreateWebServicesConf();
    FCertificados = CreateCertificadosConf();
    FArquivos = CreateArquivosConf();
    FRespTec = CreateRespTecConf();
}

std::unique_ptr<TGeralConf> TConfiguracoes::CreateGeralConf()
{
    return std::make_unique<TGeralConf>(*this);
}

std::unique_ptr<TWebServicesConf> TConfiguracoes::CreateWebServicesConf()
{
    return std::make_unique<TWebServicesConf>(*this);
}

std::unique_ptr<TCertificadosConf> TConfiguracoes::CreateCertificadosConf()
{
    return std::make_unique<TCertificadosConf>(*this);
}

std::unique_ptr<TArquivosConf> TConfiguracoes::CreateArquivosConf()
{
    return std::make_unique<TArquivosConf>(*this);
}

std::unique_ptr<TRespTecConf> TConfiguracoes::CreateRespTecConf()
{
    return std::make_unique<TRespTecConf>(*this);
}
