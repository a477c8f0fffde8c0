// The query road: the protocol of an NFC-e (by its NFCE_CAPA row or a key)
// or an NF-e (by its number) asked of the authority and recorded.
//
//   Emissao::fConsultaNFCE(r, codigo, QString());   // false when the query fails
#pragma once

#include "issuing/conf/road_context.h"

#include <QString>

namespace Emissao {

bool fConsultaNFCE(TContextoEmissao &r, int nNota, const QString &vChave);
// False with "Chave NFE não encontrada!" without a key; raises the errors of the query.
bool fConsultaNFe(TContextoEmissao &r, int nNota);

} // namespace Emissao
