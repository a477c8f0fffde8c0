// The codes of the register rows: five digits with leading zeros for the
// registers (suppliers, customers, ...), thirteen characters right-aligned
// with blanks for the products. The register windows and the imports
// hand out codes in these forms.
//
//   CodigoCadastro(42)                                       // "00042"
//   CodigoDigitado("42")                                     // "00042"
//   CodigoProduto("7")                                       // twelve blanks and "7"
#pragma once

#include <QString>

// The number's digits preceded by "0" up to five characters (longer numbers as they are).
QString CodigoCadastro(qint64 numero);
// The typed digits of a code search padded the same way ("42" gives "00042").
QString CodigoDigitado(const QString &digitos);
// A product code: the digits right-aligned with blanks to 13 characters.
QString CodigoProduto(const QString &digitos);
