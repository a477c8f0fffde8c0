// The NFC-e road (fEnviaNFCE): built from the stored sale (or a stored
// offline receipt loaded again), signed, validated, sent in a batch of its
// own with the synchronous answer, printed, recorded in NFCE_CAPA and
// logged in NFCE_LOTE; contingency: built offline and printed, transmitted
// later under the same key.
//
//   if (Emissao::fEnviaNFCE(r, codigo, false, QString(), 0, QString()))
//       chave = r.dados.vChaveEnvidada;          // "3524..." (44 digits)
#pragma once

#include "fiscal/core/date_time.h"
#include "issuing/conf/road_context.h"

#include <QString>

#include <optional>

namespace Emissao {

// Issues the NFC-e of the NFCE_CAPA row nNota, as TIssuingService::fEnviaNFCE says.
bool fEnviaNFCE(TContextoEmissao &r, int nNota, bool contigencia, const QString &xml, int nrNota,
                const QString &chaveNFe);
// The signed XML of the sale's earlier attempt (it has a number and a
// stored file); empty when none.
QString fXmlAnterior(TContextoEmissao &r, int nNota);
// The sale gives up its number: the next build reserves the next one.
void pLiberaNumeroNFCe(TContextoEmissao &r, int nNota);
// The emission time of a sale's earlier signed document when it was
// printed in contingency (tpEmis 9): the sale is built again under that
// key. None for another document or none.
std::optional<TDateTime> fEmissaoContingencia(TContextoEmissao &r, const QString &xmlAnterior);

} // namespace Emissao
