// The road's records: the outcome in the sale's NFCE_CAPA row, the send in
// NFCE_LOTE with its batch numbering, and the NFC-e number in NFCE_PARAM.
//
//   const int lote = Emissao::fGeraLote(r);                      // max(REG) + 1
//   Emissao::pGravaLote(r, codigo, "ENVIO NFCE", "Autorizado o uso da NF-e");
#pragma once

#include "issuing/conf/road_context.h"

#include <QString>

namespace Emissao {

int fGeraLote(TContextoEmissao &r);
// A row of the send and cancellation log NFCE_LOTE, dated now.
void pGravaLote(TContextoEmissao &r, int nNota, const QString &comando, const QString &retorno);
// NFCE_PARAM's sequence at the built document's number (never moved back).
void pGravaNumNFe(TContextoEmissao &r);
// Writes the outcome of a send into the NFCE_CAPA row (the columns of a
// new document, or only the answer's for a resend) with its status.
void pGravaResultado(TContextoEmissao &r, int nNota, bool novo, const QString &status, const QString &chave);

} // namespace Emissao
