// The installation's settings of the postal-code lookup: section "CEP" of the
// program's settings file. The access key is stored protected (PROT1:); a
// plain key written there by hand is read and stored protected at once.
//
//   [CEP]
//   URL=https://cep.example.com.br/v1/{CEP}
//   ChaveAcesso=PROT1:...
//   TimeOut=15000                   ; milliseconds (0 or none: the default, 15000)
//   ArquivoCA=/etc/ssl/cep-ca.pem   ; trusted besides the system's CAs (optional)
//
//   CarregarConfiguracaoCEP(cep, "/opt/vnfiscor/vnfiscor.ini");
#pragma once

#include <QString>

class TFisCEP;

// Gives the lookup the service's address, key, time-out and CA file. Raises
// Protect::EProtectError naming the key when the stored key does not decrypt,
// std::runtime_error when a plain key cannot be written back protected.
void CarregarConfiguracaoCEP(TFisCEP &cep, const QString &arquivoIni);
