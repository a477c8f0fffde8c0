// GTIN (bar code) check and the postal-code (CEP) rule of the document
// validator, which checks the eight digits against the ranges of a state.
//
//   FisValidador::ValidarGTIN(QStringLiteral("7891000315507"));  // ""
//   FisValidador::ValidarDocumento(FisValidador::docCEP, QStringLiteral("01310-100"),
//                                  QStringLiteral("SP"));        // ""
#pragma once

#include <QString>

namespace FisValidador {

// The empty text when `gtin` has 8, 12, 13 or 14 digits and a right check
// digit, else the message.
QString ValidarGTIN(const QString &gtin);

} // namespace FisValidador
