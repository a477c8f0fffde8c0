// The NF-e road (fEnviaNFe): built from the stored note (or a stored file
// sent again), signed, validated, sent in a batch of its own with the
// synchronous answer, its DANFE previewed and the authorisation recorded in
// the note's ARQ_SAI row; fImprimeDandeNFe reprints a stored one.
//
//   Emissao::fEnviaNFe(r, 123, false, QString(), 0, QString());   // note "000123": PROTO, OBS "P"
//   r.protocoloNFe;                                              // "135..." when authorised
#pragma once

#include "issuing/conf/road_context.h"

#include <QString>

namespace Emissao {

// Issues the NF-e of the ARQ_SAI note nNota, as fEnviaNFCE does an NFC-e;
// the authorisation goes into the note's PROTO and OBS "P".
bool fEnviaNFe(TContextoEmissao &r, int nNota, bool contigencia, const QString &xml, int nrNota,
               const QString &chaveNFe);
// The note moves to the next free number, its items with it; the number.
int fRenumeraNFe(TContextoEmissao &r, int nNota);
// PROTO, OBS "P", CAM_XML, CHAVE_NF and STATUS_NF of the ARQ_SAI note.
void pGravaProtocoloNFe(TContextoEmissao &r, int nNota, const QString &status, const QString &chave);
// Reprints the stored NF-e of the note numbered nNota.
bool fImprimeDandeNFe(TContextoEmissao &r, int nNota);

} // namespace Emissao
