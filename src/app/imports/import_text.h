// Text rules shared by the imports: numbers as text in the workstation's
// general form (its decimal separator, no grouping, shortest form within 15
// significant digits), accent removal, right-aligned codes.
//
//   Importacao::NumeroTexto(Currency::FromDouble(12.5))   // "12,5" (Brazilian settings)
//   Importacao::TextoNumero("12,5")                       // 12.5
//   Importacao::CodigoProduto(42)                         // 11 blanks + "42"
#pragma once

#include <QString>

class Currency;

namespace Importacao {

// The value in the general form of the process-wide format settings.
QString NumeroTexto(Currency value);
QString NumeroTexto(double value);
// The text read back with the same settings; raises EConvertError when it
// is not a number.
double TextoNumero(const QString &text);
// The same, an empty (or blank) text reading as 0.
double TextoNumeroOuZero(const QString &text);

// A product code: the number right-aligned to 13 characters with blanks.
QString CodigoProduto(qint64 numero);
// A supplier code: the number in five digits with leading zeros.
QString CodigoFornecedor(qint64 numero);

} // namespace Importacao
