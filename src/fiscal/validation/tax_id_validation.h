// CPF and CNPJ checks, answering the empty text when the number is valid and
// the reason when it is not; punctuation "./-" is ignored. Also the boolean
// forms used by the document layouts.
//
//   FisValidador::ValidarCPF(QStringLiteral("529.982.247-25"));   // ""
//   FisValidador::ValidarCNPJ(QStringLiteral("11222333000180"));  // "CNPJ inválido."
//   pcnAuxiliar::ValidarCNPJouCPF(QStringLiteral("11222333000181"));  // true
#pragma once

#include <QString>

namespace FisValidador {

QString ValidarCPF(const QString &documento);
QString ValidarCNPJ(const QString &documento);
// 12 or more decimal digits go to the CNPJ rule, fewer to the CPF rule.
QString ValidarCNPJouCPF(const QString &documento);

} // namespace FisValidador

namespace pcnAuxiliar {

// True when the FisValidador check of the same name returns no message.
bool ValidarCNPJ(const QString &documento);
bool ValidarCPF(const QString &documento);
bool ValidarCNPJouCPF(const QString &documento);

} // namespace pcnAuxiliar
