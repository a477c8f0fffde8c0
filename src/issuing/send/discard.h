// The void road (fDescartaNFCE): a sale never authorised withdrawn
// ("EXCLUIDA") without losing its number: the number voided at the
// authority, or kept on the row, where the sequence check lists it.
//
//   Emissao::fDescartaNFCE(r, codigo);   // "VENDA DESCARTADA ..." told
#pragma once

#include "issuing/conf/road_context.h"

namespace Emissao {

// As TIssuingService::fDescartaNFCE says.
bool fDescartaNFCE(TContextoEmissao &r, int nNota);

} // namespace Emissao
