// Which status of an NFC-e row (NFCE_CAPA's STATUS_NF) allows which action,
// and the two local marks of a stored sale (withdrawn, reset to pending):
// the NFC-e list's buttons and the roads (a sale withdrawn) share them.
//
//   PodeExcluirNFCE("PENDENTE");      // true
//   PodeCancelarNFCE("CONTIGENCIA");  // false
//   pMarcaNFCE(con, codigo, "EXCLUIDA");
#pragma once

#include <QString>

class TZConnection;

// The action guards by status.
bool PodeCancelarNFCE(const QString &status);      // "AUTORIZADA"
bool PodeExcluirNFCE(const QString &status);       // not "AUTORIZADA" nor "CONTIGENCIA"
bool PodeZerarNFCE(const QString &status);         // "PENDENTE" or "EXCLUIDA"
bool PodeTransmitirNFCE(const QString &status);    // "CONTIGENCIA"
bool PodeEnviarNoCaixa(const QString &status);     // "GERADA" or "PENDENTE": the counter may send it
// A document to reprint: a stored XML, and neither "GERADA" nor "EXCLUIDA".
bool PodeReimprimirNFCE(const QString &status, const QString &camXml);
// Withdraw: "EXCLUIDA"; reset: "PENDENTE"; both clear the key and the series
// and set NUMERO_NF to NULL on the row CODIGO.
void pMarcaNFCE(TZConnection &con, int codigo, const QString &status);
