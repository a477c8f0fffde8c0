// TNFeInutilizacao: the voiding of a range of unused document numbers of one
// model and series (inutNFe, signed). On success the request and the answer
// are stored together as a ProcInutNFe document. TWebServices::Inutiliza is
// the entry point that checks and fills the request.
//
//   fisNFe.WebServices()->Inutiliza(cnpj, "Falha no sistema ao emitir", 2024, 65, 1, 10, 12);
//   TNFeInutilizacao &inu = fisNFe.WebServices()->Inutilizacao();
//   inu.Protocolo();                // the authority's protocol number
//   inu.NomeArquivo();              // <voiding folder>/<Id digits>-procInutNFe.xml
#pragma once

#include "fiscal/codes/codes_document.h"
#include "fiscal/core/date_time.h"
#include "nfe/engine/nfe_web_service.h"

#include <QString>

class TNFeInutilizacao : public TNFeWebService {
public:
    explicit TNFeInutilizacao(TFisNFe &AOwner);

    // Part names "ped-inu" and "inu"; the answer fields and the stored
    // document emptied. The request fields keep their values.
    void Clear() override;

    // --- request
    QString CNPJ;
    int Modelo = 0;
    int Serie = 0;
    int Ano = 0;
    int NumeroInicial = 0;
    int NumeroFinal = 0;
    const QString &Justificativa() const { return FJustificativa; }
    // Stored trimmed; empty or shorter than 15 characters raises.
    void SetJustificativa(const QString &AValue);

    // The signed request's Id, set when the message is built.
    const QString &ID() const { return FID; }

    // --- answer
    TDateTime dhRecbto() const { return FPRetorno.dhRecbto; }
    const QString &Protocolo() const { return FProtocolo; }

    // The stored voiding (request and answer) and its full file name.
    const QString &XML_ProcInutNFe() const { return FXML_ProcInutNFe; }
    const QString &NomeArquivo() const { return FNomeArquivo; }

protected:
    void DefinirServicoEAction() override;
    void DefinirURL() override;
    void DefinirDadosMsg() override;
    void DefinirDadosIntegrador() override;
    // True when the answer's code is 102; 102 and 563 store the voiding.
    bool TratarResposta() override;
    QString GerarMsgLog() override;
    // The digits of ID.
    QString GerarPrefixoArquivo() override;

private:
    // The voiding folder, by CNPJ when the file settings separate by CNPJ.
    QString GerarPathPorCNPJ();

    QString FJustificativa;
    QString FID;
    QString FProtocolo;
    QString FXML_ProcInutNFe;
    QString FNomeArquivo;
};
