// The steps the NFC-e and NF-e roads share: the message of a failed build,
// signing and validating the built document, the send of one note with
// the synchronous answer, a 204 or a lost answer settled by a query, and
// what the user is told of the outcome.
//
//   if (!Emissao::fAssinaValida(r)) return false;            // told already
//   const Emissao::TEnvioNota envio = Emissao::fTransmite(r, "12", anterior);
//   if (envio.duplicidade == Emissao::TDuplicidade::Outra) ...   // the next number
#pragma once

#include "issuing/conf/road_context.h"
#include "issuing/send/send_answers.h"

#include <QString>

namespace Emissao {

// Sends again after a number found used (a bounded number of times).
inline constexpr int kReenviosMaximos = 5;

// The build failure's message, with r.causaMontagem; the list emptied.
void pMostraFalhaMontagem(TContextoEmissao &r);
// The receipt or DANFE that did not print: "ERRO AO IMPRIMIR " and the
// document, the printer and the cause.
void pMostraErroImpressao(const TContextoEmissao &r, const QString &documento, const QString &erro);
// Signs and validates the listed document; false, with the message and the
// list emptied, on failure.
bool fAssinaValida(TContextoEmissao &r);
// Why a send came to nothing beyond the document's own answer: the batch
// refused, or no answer for the document (the receipt query's reason, else
// the transport's error). Empty when the document was answered, so that no
// success text of the batch follows a failure.
QString fMotivoRecusa(TContextoEmissao &r, const QString &erroEnvio);
// After a 204 (a document under this key at the authority) the key is
// queried: the authority holds this document, or the earlier attempt's
// signed XML given (the same digest) -- its protocol is then merged and
// the document is authorised; it holds another document; or the query
// told neither.
enum class TDuplicidade { Nossa, Outra, Indefinida };
TDuplicidade fResolveDuplicidade(TContextoEmissao &r, const QString &xmlAnterior);
// The key of the listed document queried with its digest checked (no
// other document's protocol merged); the digest the authority holds
// under it, empty when it holds none or did not answer.
QString fConsultaDigest(TContextoEmissao &r);
// The listed document sent in a batch of its own with the synchronous
// answer. An answer lost after the send (no answer at all) is settled
// at once by a protocol query, and a 204 by the duplicate's query: what
// the authority holds under the key says which.
struct TEnvioNota {
    QString erro;               // the send's error text, empty when it was answered
    bool semResposta = false;   // no answer: settled by the query
    TConsultaPerdida consulta = TConsultaPerdida::SemResposta;
    TDuplicidade duplicidade = TDuplicidade::Indefinida;   // after a 204 or a lost answer
};
TEnvioNota fTransmite(TContextoEmissao &r, const QString &lote, const QString &xmlAnterior);
// The box of what became of the sent note where the authority's text
// does not say it (452, 776, a lost answer settled); empty otherwise.
// `situacao`: where the note stays when it is not authorised.
QString fMensagemDoEnvio(TContextoEmissao &r, const TEnvioNota &envio, const QString &situacao);
// NFCE_LOTE's RETORNO of a send: the answer's reason, or the query's
// after a lost answer.
QString fRetornoDoEnvio(TContextoEmissao &r, const TEnvioNota &envio);
// The send log's row of a number the authority holds another document
// under, and the number the document goes on with.
void pGravaNumeroUsado(TContextoEmissao &r, int nNota, const QString &usado, const QString &motivo);

} // namespace Emissao
