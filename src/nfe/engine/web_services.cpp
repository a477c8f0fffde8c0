/*
 * Owns the service objects of one component and runs the two operations that need more than a
 * single call. Envia chains the batch send and the receipt query, passing the receipt from FEnviar
 * to FRetorno; Inutiliza checks and loads FInutilizacao before running it. Failed calls are
 * reported through the component's GerarException.
 */
#include "nfe/engine/web_services.h"

#include "fiscal/util/fis_util_text.h"
#include "fiscal/validation/tax_id_validation.h"
#include "nfe/engine/fis_nfe.h"
#include "nfe/engine/nfe_consulta.h"
#include "nfe/engine/nfe_env_evento.h"
#include "nfe/engine/nfe_exception.h"
#include "nfe/engine/nfe_inutilizacao.h"
#include "nfe/engine/nfe_recepcao.h"
#include "nfe/engine/nfe_ret_recepcao.h"
#include "nfe/engine/nfe_status_servico.h"

TWebServices::TWebServices(TFisNFe &AOwner)
    : FFisNFe(AOwner), FStatusServico(std::make_unique<TNFeStatusServico>(AOwner)),
      FEnviar(std::make_unique<TNFeRecepcao>(AOwner)), FRetorno(std::make_unique<TNFeRetRecepcao>(AOwner)),
      FConsulta(std::make_unique<TNFeConsulta>(AOwner)), FInutilizacao(std::make_unique<TNFeInutilizacao>(AOwner)),
      FEnvEvento(std::make_unique<TNFeEnvEvento>(AOwner, AOwner.EventoNFe()))
{
}

TWebServices::~TWebServices()
{
    // Members would otherwise be destroyed in reverse order of declaration; the resets free them
    // first to last.
    FStatusServico.reset();
    FEnviar.reset();
    FRetorno.reset();
    FConsulta.reset();
    FInutilizacao.reset();
    FEnvEvento.reset();
}

bool TWebServices::Envia(const QString &ALote, bool ASincrono, bool AZipado)
{
    FEnviar->Clear();
    FRetorno->Clear();
    FEnviar->SetLote(ALote);
    FEnviar->Sincrono = ASincrono;
    FEnviar->Zipado = AZipado;

    if (!FEnviar->Executar()) {
        FFisNFe.GerarException(FEnviar->Msg());
        return false;
    }
    // A synchronous send is finished here unless the authority answered 103 with a receipt: 104
    // returns true, while 103 with a receipt goes on to the query, like an asynchronous send.
    if (ASincrono && (FEnviar->Recibo().isEmpty() || FEnviar->cStat() != 103))
        return true;

    FRetorno->SetRecibo(FEnviar->Recibo());
    if (!FRetorno->Executar()) {
        FFisNFe.GerarException(FRetorno->Msg());
        return false;
    }
    return true;
}

void TWebServices::Inutiliza(const QString &ACNPJ, const QString &AJustificativa, int Ano, int Modelo, int Serie,
                             int NumeroInicial, int NumeroFinal)
{
    const QString cnpj = FisValidador::LimparCNPJouCPF(ACNPJ);
    // Checked after cleaning and before anything is set, so a bad number leaves FInutilizacao as
    // it was.
    if (!pcnAuxiliar::ValidarCNPJouCPF(cnpj))
        throw EFisNFeException(QStringLiteral("CNPJ: ") + cnpj + QStringLiteral(", inválido."));

    TNFeInutilizacao &inu = *FInutilizacao;
    inu.CNPJ = cnpj;
    inu.Modelo = Modelo;
    inu.Serie = Serie;
    inu.Ano = Ano;
    inu.NumeroInicial = NumeroInicial;
    inu.NumeroFinal = NumeroFinal;
    inu.SetJustificativa(AJustificativa);

    if (!inu.Executar())
        FFisNFe.GerarException(inu.Msg());
}
