// Code checks of the document layouts: state, municipality, country and
// service-list codes, year-month, referenced model and SUFRAMA registration.
// Each answers true or false and never raises.
//
//   pcnAuxiliar::ValidarCodigoUF(35)          // true
//   pcnAuxiliar::CodigoParaUF(91)             // "DF"
//   pcnAuxiliar::ValidarMunicipio(3550308)    // true
//   pcnAuxiliar::ValidarCodigoPais(1058)      // 1 (a listed country)
#pragma once

#include <QString>

namespace pcnAuxiliar {

// One of the 27 IBGE state codes, or 90 or 91.
bool ValidarCodigoUF(int codigo);
// One of the 27 state abbreviations or "EX" (upper case only).
bool ValidarUF(const QString &uf);
// The abbreviation of a state code (90 and 91 give "DF"); empty when unknown.
QString CodigoParaUF(int codigo);
// A 7-digit IBGE municipality code with a valid check digit (or 9999999, or
// one of the nine codes that break the digit rule).
bool ValidarMunicipio(int codigo);
// 1 when the code is one of the layout's country codes; otherwise 0 when its
// check digit is right and -1 when it is not.
int ValidarCodigoPais(int codigo);
// An item of the municipal service list written without the dot (1401).
bool ValidarCListServ(int codigo);
// Four digits whose last two are a month 01 to 12.
bool ValidarAAMM(const QString &aamm);
// Referenced model: 1 below layout 4.00 (or a version that is no number),
// 1 or 2 from 4.00 on.
bool ValidarMod(int modelo, double versao);
// SUFRAMA registration: the ninth digit checks the first eight (weights 9..2).
bool ValidarISUF(const QString &isuf);

} // namespace pcnAuxiliar
