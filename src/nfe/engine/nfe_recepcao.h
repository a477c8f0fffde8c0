// TNFeRecepcao: the first step of a send, the batch of up to 50 signed
// documents (enviNFe). Asynchronously the authority answers at once with a
// receipt number (103, batch received) that the receipt query
// (TNFeRetRecepcao) polls; a synchronous answer (the only one the
// authorities take for a batch of one note) carries the protocol, which is
// merged into its document at once.
//
//   TNFeRecepcao &envio = fisNFe.WebServices()->Enviar();
//   envio.SetLote("1");
//   envio.Sincrono = true;
//   if (envio.Executar())           // 104 with the note authorised
//       protocolo = envio.Protocolo();
#pragma once

#include "fiscal/codes/codes_document.h"
#include "fiscal/codes/codes_nfe_layout.h"
#include "fiscal/core/date_time.h"
#include "nfe/engine/nfe_web_service.h"

#include <QString>

#include <memory>

class TRetConsSitNFe;
class TretEnvNFe;

class TNFeRecepcao : public TNFeWebService {
public:
    explicit TNFeRecepcao(TFisNFe &AOwner);
    ~TNFeRecepcao() override;

    // Part names "env-lot" and "rec"; the answer fields emptied (Recibo and
    // Protocolo too) and new answer readers. Lote, Sincrono and Zipado keep
    // their values.
    void Clear() override;

    // The batch number, read back trimmed.
    QString Lote() const { return FLote.trimmed(); }
    void SetLote(const QString &AValue) { FLote = AValue; }
    bool Sincrono = false;
    // The batch message gzip-compressed and in Base64.
    bool Zipado = false;

    // The answer's, or a synchronous answer's protocol's.
    TDateTime dhRecbto() const { return FPRetorno.dhRecbto; }
    int TMed() const { return FTMed; }
    // The receipt number, read back trimmed.
    QString Recibo() const { return FRecibo.trimmed(); }
    const QString &Protocolo() const { return FProtocolo; }

    // Longest batch message, in characters (after zipping).
    static constexpr int kTamanhoMaximo = 500 * 1024;

protected:
    // The documents' layout version decides the SOAP header.
    void InicializarServico() override;
    void DefinirServicoEAction() override;
    void DefinirURL() override;
    void DefinirDadosMsg() override;
    void DefinirDadosIntegrador() override;
    // Asynchronous: true when the code is 103. Synchronous: true when the
    // batch was processed (104) with a processed protocol; the protocol of a
    // processed batch completes its document whatever its code (a refusal
    // sets the document's code and reason, as the receipt query does).
    bool TratarResposta() override;
    QString GerarMsgLog() override;
    // Lote; for a synchronous answer the receipt number when there is one.
    QString GerarPrefixoArquivo() override;

private:
    // The asynchronous answer is read for an asynchronous send and for the
    // NF-e of layouts 2.00 and 3.00.
    bool RespostaAssincrona() const;

    QString FLote;
    int FTMed = 0;
    QString FRecibo;
    QString FProtocolo;
    QString FChaveNFe;
    pcnConversao::TpcnVersaoDF FVersaoDF = pcnConversao::ve400;
    std::unique_ptr<TretEnvNFe> FRetEnvNFe;
    std::unique_ptr<TRetConsSitNFe> FRetConsSitNFe;
};
