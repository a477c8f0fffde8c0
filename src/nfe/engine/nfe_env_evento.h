// TNFeEnvEvento: sends the component's event batch (envEvento) — in this
// program the cancellation of an NF-e or NFC-e. Every event is signed on its
// own, the batch and each event's detail are checked against their schemas,
// and for each registered event (135, 136, 155) the authorised event
// document procEventoNFe is written and its registration data kept in the
// event.
//
//   TInfEvento &ev = fisNFe.EventoNFe().Evento.New()->InfEvento;
//   ev.chNFe = chave; ev.tpEvento = pcnConversao::teCancelamento; ...
//   fisNFe.EnviarEvento(1);                 // runs WebServices()->EnvEvento()
//   const TRetEventoNFe &r = fisNFe.WebServices()->EnvEvento().EventoRetorno();
//   r.cStat;                                // 128: the batch was processed
#pragma once

#include "fiscal/codes/codes_document.h"
#include "nfe/engine/nfe_web_service.h"
#include "nfe/engine/ret_evento_nfe.h"

#include <QString>

#include <cstdint>
#include <memory>

class TEventoNFe;

class TNFeEnvEvento : public TNFeWebService {
public:
    // The batch is the component's; it is not owned.
    TNFeEnvEvento(TFisNFe &AOwner, TEventoNFe &AEvento);
    ~TNFeEnvEvento() override;

    // Part names "ped-eve" and "eve"; cStat and xMotivo emptied, a new
    // EventoRetorno. idLote keeps its value.
    void Clear() override;

    // The batch number.
    int64_t idLote = 0;

    // The answer, read.
    TRetEventoNFe &EventoRetorno() const { return *FEventoRetorno; }

protected:
    void DefinirServicoEAction() override;
    void DefinirURL() override;
    void DefinirDadosMsg() override;
    void DefinirDadosIntegrador() override;
    // True when the batch's code is 128.
    bool TratarResposta() override;
    QString GerarMsgLog() override;
    // idLote in decimal.
    QString GerarPrefixoArquivo() override;

private:
    // The authorised event document of the event at that position, with the
    // registration answer at that position.
    QString MontarProcEvento(int AEvento, int ARegistro, const QString &AVersao);

    TEventoNFe &FEvento;
    std::unique_ptr<TRetEventoNFe> FEventoRetorno;
};
