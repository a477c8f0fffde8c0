// Decimal values of the XML writer: a number with a fixed count of decimals,
// rounded from its double-precision value, halves away from zero, with no
// grouping and no exponent. A currency amount gives the same text as its
// double value; it is written straight from its digits wherever that is
// known to be the same, and so is a double that is an amount's own double.
//
//   QString a, b;
//   pcnGerador::AnexarDecimal(a, Currency::FromRaw(10050), 2, u'.');   // "1.00": 1.005 lies below the half
//   pcnGerador::AnexarDecimal(b, 0.125, 2, u',');                      // "0,13"
#pragma once

#include "fiscal/core/currency.h"

#include <QChar>
#include <QString>

namespace pcnGerador {

// Appends `valor` with `casas` decimals (0 to 10) and `separador` before
// them (none when casas is 0); "-" only when a digit is not zero.
void AnexarDecimal(QString &saida, double valor, int casas, QChar separador);
// The same text as AnexarDecimal(saida, valor.ToDouble(), casas, separador).
void AnexarDecimal(QString &saida, Currency valor, int casas, QChar separador);

} // namespace pcnGerador
