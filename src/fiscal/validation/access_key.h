// The 44-character access key of the NF-e (model 55) and NFC-e (model 65):
// its check digit, validation, random numeric code, construction, printed
// form and the routines that take its fields apart. The issuer's CNPJ in
// places 7-18 may hold letters ([0-9]{6}[A-Z0-9]{12}[0-9]{26}); the check
// digit weighs every character by its ASCII code minus 48, so a numeric key
// keeps its digit.
//
//   QString chave = FisDFeUtil::GerarChaveAcesso(35, EncodeDate(2021, 6, 1),
//       "11222333000181", 1, 123, 1, 132, 65);
//   // "35210611222333000181650010000001231000001322"
//   pcnAuxiliar::ValidarChave(chave);                  // true
//   FisDFeUtil::FormatarChaveAcesso(chave);            // "3521 0611 ... 1322"
//   FisDFeUtil::LimparChave("NFe3521 0611 ...");       // the 44 characters
#pragma once

#include "fiscal/core/date_time.h"

#include <QString>

namespace FisDFeUtil {

// The key's characters in a text: digits and letters (upper-cased) in order,
// blanks and separators dropped, and the letters before its first digit (the
// "NFe" of a document's Id, the "ID" of an event's) dropped too.
QString LimparChave(const QString &texto);
// A text of exactly the key's pattern, 44 characters, holding letters in the
// CNPJ's places (an alphanumeric CNPJ's key); the check digit is not looked at.
bool ChaveComLetras(const QString &texto);

} // namespace FisDFeUtil

namespace pcnAuxiliar {

// Check digit of the first 43 characters of the key (LimparChave); true only
// when it holds exactly 43 (fewer leave the digit at 0).
bool GerarDigito(int &digito, const QString &chave);
// A valid key: 44 characters of the key's pattern, right check digit, known
// state, valid year-month, and a valid CNPJ (or, for series 920 to 969, a CPF
// in places 10-20).
bool ValidarChave(const QString &chave);

} // namespace pcnAuxiliar

namespace FisDFeUtil {

// The code differs from the document number and is not a trivial sequence.
bool ValidarCodigoDFe(int codigo, int numeroDocumento);
// A code in 0..99999998 from the system's secure random source that passes
// ValidarCodigoDFe.
int GerarCodigoDFe(int numeroDocumento);
// The key with its check digit. A code of 0 or -1 is drawn by GerarCodigoDFe,
// one below -1 is written as 0; fields wider than their width keep their
// leftmost digits; the CNPJ or CPF is taken as LimparCNPJouCPF gives it;
// nothing is validated.
QString GerarChaveAcesso(int codigoUF, TDateTime dataEmissao, const QString &cnpjCpf, int serie, int numero,
                         int tipoEmissao, int codigo, int modelo = 55);
// The key's characters in groups of four separated by blanks.
QString FormatarChaveAcesso(const QString &chave);
// The number zero-filled to 9 and shown as "000.000.123".
QString FormatarNumeroDocumentoFiscal(const QString &numero);
// Base64 of the SHA-1 of the technician code followed by the key, both as
// Windows-1252 bytes.
QString CalcularHashCSRT(const QString &csrt, const QString &chave);

// Fields of a key; separators in the key are ignored (LimparChave).
QString ExtrairModeloChaveAcesso(const QString &chave);   // empty for an invalid key
int ExtrairUFChaveAcesso(const QString &chave);
QString ExtrairCNPJChaveAcesso(const QString &chave);
int ExtrairSerieChaveAcesso(const QString &chave);
int ExtrairTipoEmissaoChaveAcesso(const QString &chave);
int ExtrairCodigoChaveAcesso(const QString &chave);
int ExtrairDigitoChaveAcesso(const QString &chave);

} // namespace FisDFeUtil
