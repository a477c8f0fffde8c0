// Masked edits with the masks the windows give ("99.999.999/9999-99"): each
// "9" takes one digit, every other character is a literal kept in the text
// (the text read back holds the literals).
//
//   SetEditMask(edCNPJ, "99.999.999/9999-99");
//   // "12345678000195" typed: MaskedText(edCNPJ) == "12.345.678/0001-95"
//   // nothing typed:          MaskedText(edCNPJ) == "  .   .   /    -  "
#pragma once

#include <QString>

class QLineEdit;

void SetEditMask(QLineEdit *edit, const QString &mask);
// The text with the literals and a blank for every position not filled.
QString MaskedText(const QLineEdit *edit);
// Puts a stored text into the masked edit (digits in their positions).
void SetMaskedText(QLineEdit *edit, const QString &text);
