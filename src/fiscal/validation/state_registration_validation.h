// State registration (Inscrição Estadual) check against the rules of the
// registration's state; "ISENTO" (exempt) is accepted for any state.
//
//   FisValidador::ValidarIE(QStringLiteral("110.042.490.114"), QStringLiteral("SP"));  // ""
//   pcnAuxiliar::ValidarIE(QStringLiteral("ISENTO"), QStringLiteral("RJ"));           // true
#pragma once

#include <QString>

namespace FisValidador {

// The empty text when `ie` is valid for the state `uf` (used as given, so
// upper case), else the message.
QString ValidarIE(const QString &ie, const QString &uf);

} // namespace FisValidador

namespace pcnAuxiliar {

bool ValidarIE(const QString &ie, const QString &uf);

} // namespace pcnAuxiliar
