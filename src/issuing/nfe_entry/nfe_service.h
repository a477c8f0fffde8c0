// TServicoNFe: what the NF-e windows ask of the issuing service for a stored
// note (ARQ_SAI, by its number): the authority's status, the form of
// emission of the NF-e component, and the send, query, print, cancellation
// and e-mail. The program hands the windows the issuing service's
// (nfe_windows.h); tests put a fake in its place.
//
//   if (auto motivo = servico.MotivoStatusServico())   // none: unreachable
//       servico.fEnviaNFe(123, false, QString(), 0, QString());
#pragma once

#include "fiscal/codes/codes_document.h"

#include <QString>

#include <optional>

class TServicoNFe {
public:
    virtual ~TServicoNFe() = default;

    // The reason the status service answered; none when the authority
    // cannot be reached. Other failures (TLS, an HTTP error) are raised; the
    // windows ask the contingency question for them as for no connection.
    virtual std::optional<QString> MotivoStatusServico() = 0;
    virtual void FormaEmissao(pcnConversao::TpcnTipoEmissao forma) = 0;

    // Each reports its own failures to the user; the send and the
    // cancellation answer whether they succeeded.
    virtual bool fEnviaNFe(int nNota, bool contigencia, const QString &xml, int nrNota, const QString &chaveNFe) = 0;
    // The number the note of the last send is stored under: the one sent, or
    // the next one when the authority held another document under it.
    virtual int NumeroEnviado() const = 0;
    // The authorisation protocol of the last send; empty when it authorised
    // none (built in contingency).
    virtual QString ProtocoloEnviado() const = 0;
    virtual bool fConsultaNFe(int nNota) = 0;
    virtual bool fImprimeDandeNFe(int nNota) = 0;
    virtual bool fCancelaNFe(int nNota) = 0;
    // E-mails the note's XML and DANFE to its customer; true once sent.
    virtual bool fEnviaEmailNFe(int nNota) = 0;
};
