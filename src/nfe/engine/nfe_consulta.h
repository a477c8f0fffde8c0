// TNFeConsulta: the protocol query (consSitNFe) of one document by its access
// key: its authorisation protocol, a cancellation and the events registered
// for it. When the document is loaded in the component's list the answer is
// merged into it (protocol, the authorised document nfeProc rebuilt, its
// file); with ExtrairEventos the events are also saved as files.
//
//   TNFeConsulta &c = fisNFe.WebServices()->Consulta();
//   c.SetNFeChave(chave);           // EFisNFeException when not a valid key
//   if (c.Executar())               // processed (100, 110, ...) or cancelled (101, 135, ...)
//       protocolo = c.Protocolo();
#pragma once

#include "fiscal/codes/codes_document.h"
#include "fiscal/core/date_time.h"
#include "nfe/engine/nfe_web_service.h"
#include "nfe/engine/ret_cons_sit_nfe.h"
#include "nfe/model/prot_nfe.h"

#include <QString>

#include <memory>

class TNFeConsulta : public TNFeWebService {
public:
    explicit TNFeConsulta(TFisNFe &AOwner);
    ~TNFeConsulta() override;

    // Part names "ped-sit" and "sit"; the answer fields emptied and new
    // answer parts. NFeChave and ExtrairEventos keep their values.
    void Clear() override;

    const QString &NFeChave() const { return FNFeChave; }
    // Keeps the digits; they must form a valid access key, else
    // EFisNFeException "Chave \"<text>\" inválida.". The same text again
    // changes nothing.
    void SetNFeChave(const QString &AValue);
    // Also save the answer's events as files.
    bool ExtrairEventos = false;

    const QString &XMotivo() const { return FPRetorno.xMotivo; }
    // Of the cancellation when the document is cancelled, else of the authorisation.
    const QString &Protocolo() const { return FProtocolo; }
    TDateTime DhRecbto() const { return FDhRecbto; }
    // The document with its events (NFeDFe), when the answer carried events.
    const QString &RetNFeDFe() const { return FRetNFeDFe; }

    // Copies of the answer's parts.
    TProcNFe &protNFe() const { return *FprotNFe; }
    TRetCancNFe &retCancNFe() const { return *FretCancNFe; }
    TRetEventoNFeCollection &procEventoNFe() const { return *FprocEventoNFe; }

protected:
    void DefinirServicoEAction() override;
    void DefinirURL() override;
    void DefinirDadosMsg() override;
    void DefinirDadosIntegrador() override;
    // True when the answer's code is processed or cancelled.
    bool TratarResposta() override;
    QString GerarMsgLog() override;
    // "<cUF>" + the key's state code + "</cUF>".
    QString GerarUFSoap() override;
    // NFeChave trimmed.
    QString GerarPrefixoArquivo() override;

private:
    // The key's state code (its first two digits).
    int UFDaChave() const;
    // Merges the answer into the loaded document of the key.
    void AtualizarNota(NotaFiscal &ANota, const TRetConsSitNFe &ARetorno, const QString &AEventos);
    // Writes each procEventoNFe of the events text as a file of its own.
    void SalvarEventos(QString AEventos);
    // Writes one event, unless the file already holds a record valid against
    // the event schema and the new one is not: that one is kept, and logged.
    void GravarEvento(const QString &APasta, const QString &ANome, const QString &ADocumento);

    QString FNFeChave;
    QString FProtocolo;
    TDateTime FDhRecbto;
    QString FRetNFeDFe;
    std::unique_ptr<TProcNFe> FprotNFe;
    std::unique_ptr<TRetCancNFe> FretCancNFe;
    std::unique_ptr<TRetEventoNFeCollection> FprocEventoNFe;
};
