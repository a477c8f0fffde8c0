// TNFeRetRecepcao: the second step of a send, the receipt query
// (consReciNFe). Executar waits the configured time, then asks until the
// batch is processed (104) or the tries run out, at least a second apart,
// on the calling thread; each protocol of a processed batch is merged into
// its document (protocol fields, nfeProc and its file).
//
//   TNFeRetRecepcao &retorno = fisNFe.WebServices()->Retorno();
//   retorno.SetRecibo(envio.Recibo());
//   if (retorno.Executar())         // at least one document confirmed
//       protocolo = retorno.Protocolo();
#pragma once

#include "fiscal/codes/codes_document.h"
#include "fiscal/codes/codes_nfe_layout.h"
#include "nfe/engine/nfe_web_service.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class TRetConsReciDFe;

class TNFeRetRecepcao : public TNFeWebService {
public:
    explicit TNFeRetRecepcao(TFisNFe &AOwner);
    ~TNFeRetRecepcao() override;

    // Part names "ped-rec" and "pro-rec"; the answer fields emptied, the
    // protocol fields of the documents the previous answer named emptied,
    // and a new answer reader. Recibo, Protocolo and ChaveNFe stay.
    void Clear() override;
    // The wait, then the calls until the batch is processed or the tries run
    // out (at most Tentativas + 1); true when the last answer is 104 and at
    // least one document of the list is confirmed.
    bool Executar() override;

    // The receipt number, read back trimmed.
    QString Recibo() const { return FRecibo.trimmed(); }
    void SetRecibo(const QString &AValue) { FRecibo = AValue; }

    int cMsg() const { return FcMsg; }
    const QString &xMsg() const { return FxMsg; }
    // Of the first protocol.
    const QString &Protocolo() const { return FProtocolo; }
    const QString &ChaveNFe() const { return FChaveNFe; }
    // The last answer, read.
    TRetConsReciDFe &NFeRetorno() const { return *FNFeRetorno; }

    // How the waits are made (milliseconds; a plain sleep of the calling
    // thread when empty). Tests set it to count the pauses.
    static inline std::function<void(uint32_t)> Aguardar;

protected:
    void InicializarServico() override;
    void DefinirServicoEAction() override;
    void DefinirURL() override;
    void DefinirDadosMsg() override;
    void DefinirDadosIntegrador() override;
    // True while the batch is in processing (105): another try is asked.
    bool TratarResposta() override;
    // Puts the settings back; the component stays in stNFeRetRecepcao
    // until the polling ends.
    void FinalizarServico() override;
    QString GerarMsgLog() override;
    // Recibo.
    QString GerarPrefixoArquivo() override;

private:
    // Merges the protocols of the processed batch into their documents.
    bool TratarRespostaFinal();
    static void Esperar(uint32_t AMilissegundos);

    QString FRecibo;
    int FcMsg = 0;
    QString FxMsg;
    QString FProtocolo;
    QString FChaveNFe;
    pcnConversao::TpcnVersaoDF FVersaoDF = pcnConversao::ve400;
    std::unique_ptr<TRetConsReciDFe> FNFeRetorno;
};
