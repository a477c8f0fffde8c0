// CPF and CNPJ checks, answering the empty text when the number is valid and
// the reason when it is not; punctuation "./-" is ignored and lower case is
// taken as upper. A CNPJ holds letters or digits in its first 12 places and
// two check digits, each character weighing its ASCII code minus 48; a
// numeric CNPJ keeps its digits. Also the boolean forms used by the document
// layouts, and the cleaned form every layout and file carries.
//
//   FisValidador::ValidarCPF(QStringLiteral("529.982.247-25"));   // ""
//   FisValidador::ValidarCNPJ(QStringLiteral("11222333000180"));  // "CNPJ inválido."
//   FisValidador::ValidarCNPJ(QStringLiteral("12.abc.345/01de-35"));  // ""
//   FisValidador::LimparCNPJouCPF(QStringLiteral("12.abc.345/01de-35"));  // "12ABC34501DE35"
//   pcnAuxiliar::ValidarCNPJouCPF(QStringLiteral("11222333000181"));  // true
#pragma once

#include <QString>

namespace FisValidador {

QString ValidarCPF(const QString &documento);
QString ValidarCNPJ(const QString &documento);
// 12 or more letters and digits go to the CNPJ rule, fewer to the CPF rule.
QString ValidarCNPJouCPF(const QString &documento);

// The CNPJ or CPF as documents and files carry it: its digits and its letters
// upper-cased, in order; punctuation, blanks and any other character dropped.
// A numeric number gives its digits alone.
QString LimparCNPJouCPF(const QString &documento);
// True when the number holds a letter (an alphanumeric CNPJ).
bool CNPJAlfanumerico(const QString &documento);

} // namespace FisValidador

namespace pcnAuxiliar {

// True when the FisValidador check of the same name returns no message.
bool ValidarCNPJ(const QString &documento);
bool ValidarCPF(const QString &documento);
bool ValidarCNPJouCPF(const QString &documento);

} // namespace pcnAuxiliar
