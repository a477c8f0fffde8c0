// TNFeStatusServico: the service-status query (consStatServ), the first call
// the sale counter makes before sending an NFC-e. Code 107 means the
// authority's service is running; the answer fields keep the last call's
// values until the next call.
//
//   TNFeStatusServico &status = fisNFe.WebServices()->StatusServico();
//   if (status.Executar())          // cStat 107
//       online = true;
//   status.xMotivo();               // "Servico em Operacao"
#pragma once

#include "fiscal/codes/codes_document.h"
#include "fiscal/core/date_time.h"
#include "nfe/engine/nfe_web_service.h"

#include <QString>

class TNFeStatusServico : public TNFeWebService {
public:
    explicit TNFeStatusServico(TFisNFe &AOwner);

    // Part names "ped-sta" and "sta"; every answer field emptied, tpAmb and
    // cUF from the configuration.
    void Clear() override;

    pcnConversao::TpcnTipoAmbiente tpAmb() const { return FPRetorno.tpAmb; }
    // As received, except for an SVRS answer stamped an hour off outside
    // daylight-saving time, which is moved back 60 minutes.
    TDateTime dhRecbto() const { return FPRetorno.dhRecbto; }
    // Seconds.
    int TMed() const { return FTMed; }
    TDateTime dhRetorno() const { return FdhRetorno; }
    const QString &xObs() const { return FxObs; }

    // Fragment of the host name of the shared virtual authority SVRS, whose
    // answers may carry the receipt time an hour off.
    QString HostSVRS = QStringLiteral("svrs.rs.gov.br");

protected:
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    void DefinirDadosIntegrador() override;
    // True exactly when the answer's code is 107.
    bool TratarResposta() override;
    QString GerarMsgLog() override;
    QString GerarMsgErro(const std::exception &E) override;
    // Local time as "yyyymmddhhnnss".
    QString GerarPrefixoArquivo() override;

private:
    int FTMed = 0;
    TDateTime FdhRetorno;
    QString FxObs;
};
