// The record templates of the pipe-separated NF-e text layout, one set per
// layout version (1.10, 2.00, 3.10, 4.00). A template is "<layout ID>",
// blanks, the record code and, per field, "|" + field name + "¨"; every line
// is in upper case. The text reader finds a field of a record by its name.
//
//   QString t = CarregarLayoutTXT(QStringLiteral("4.00"));
//   // "<C01>     C02|CNPJ¨\r\n" is one of its 130 lines
//   CarregarLayoutTXT(QStringLiteral("4.0")).isEmpty();   // true
#pragma once

#include <QString>

// The templates of layout `versao` ("1.10", "2.00", "3.10" or "4.00",
// exactly), one per line ending in CR LF, in layout order; any other text
// gives an empty text.
QString CarregarLayoutTXT(const QString &versao);
