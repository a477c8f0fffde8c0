// The e-mail road: a stored NFC-e (by its NFCE_CAPA row) or NF-e (by its
// number) with its PDF to the customer's address, over the mail component
// configured from the settings at each send.
//
//   Emissao::fEnviaEmail(r, codigo);     // false without stored XML or customer
#pragma once

#include "issuing/conf/road_context.h"

#include <QString>

namespace Emissao {

// The mail component from the settings' e-mail controls and the issuer.
void pConfigurarEmail(TContextoEmissao &r);
// The stored document camXml to the e-mail of customer `cliente`
// (ARQCLIC), with the PDF of its kind; the success told. Raises what fails.
void pEnviaEmailDocumento(TContextoEmissao &r, const QString &camXml, int cliente);
bool fEnviaEmail(TContextoEmissao &r, int nNota);
// A note without XML or customer is told, as every failure ("Erro ao Enviar E-mail: ...").
bool fEnviaEmailNFe(TContextoEmissao &r, int nNota);

} // namespace Emissao
