// The dates from which the authorities take an alphanumeric CNPJ in a
// document (06/04/2026 in homologação, 06/07/2026 in produção), and the check
// that a document issued before them holds none, made before it is sent:
// the authorities refuse such a document by its CNPJ's check digits.
//
//   CNPJAlfanumericoForaDeVigencia(nfe);
//   // "" for a numeric document; for the customer 12.ABC.345/01DE-35 on a note
//   // of 01/05/2026 in produção: "CNPJ alfanumérico do destinatário (12.ABC...)
//   // em documento emitido em 01/05/2026: a SEFAZ só o aceita a partir de
//   // 06/07/2026 (produção)."
#pragma once

#include "fiscal/codes/codes_document.h"
#include "fiscal/core/date_time.h"

#include <QString>

class TNFe;

// The first day of the alphanumeric CNPJ in that environment.
TDateTime InicioCNPJAlfanumerico(pcnConversao::TpcnTipoAmbiente ambiente);
// Empty, or the message naming the first party whose CNPJ holds letters in
// a document issued before that day.
QString CNPJAlfanumericoForaDeVigencia(const TNFe &nfe);
