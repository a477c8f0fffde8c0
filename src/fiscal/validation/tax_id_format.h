// Display formats of CPF, CNPJ, phone numbers and postal codes, built from
// the decimal digits of the input (and a CNPJ's letters, upper-cased).
//
//   FisValidador::FormatarCNPJ(QStringLiteral("11222333000181"));  // "11.222.333/0001-81"
//   FisValidador::FormatarCNPJ(QStringLiteral("12abc34501de35"));  // "12.ABC.345/01DE-35"
//   FisValidador::FormatarCEP(1310100);                            // "01310-100"
//   FisValidador::FormatarFone(QStringLiteral("33334444"), QStringLiteral("11"));  // "(11)3333-4444"
#pragma once

#include <QString>

namespace FisValidador {

// "999.999.999-99", digits left-padded with '0' (or cut) to 11.
QString FormatarCPF(const QString &texto);
// "AA.AAA.AAA/AAAA-00", the LimparCNPJouCPF characters left-padded with '0'
// (or cut) to 14.
QString FormatarCNPJ(const QString &texto);
// CNPJ for exactly 14 digits and letters; else empty without digits, or CPF.
QString FormatarCNPJouCPF(const QString &texto);
// The label of that text, by the same rule: "CNPJ", "CPF", or empty.
QString RotuloCNPJouCPF(const QString &texto);
// Masked by digit count; the default area code is put in front of a number
// of at most 9 digits. Empty for no digits or only zeros.
QString FormatarFone(const QString &fone, const QString &dddPadrao = QString());
// "99999-999"; a five-digit code gets "000" appended.
QString FormatarCEP(const QString &texto);
QString FormatarCEP(int cep);
// Fills every '*' of the mask with the value's characters from the right
// ('0' once the value is used up); other mask characters are copied.
QString FormatarMascaraNumerica(const QString &valor, const QString &mascara);

} // namespace FisValidador
