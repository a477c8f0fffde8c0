// Masked edits with the masks the windows give ("99/99/9999",
// "AAA-9999/AA", kMascaraCNPJ): "9" takes an optional digit, "0" a required
// digit, "A" a required letter or digit, "a" an optional one, ">" turns the
// letters typed after it to upper case; every other character is a literal
// kept in the text (the text read back holds the literals); a position not
// filled shows as a blank, and a click into an edit with nothing typed puts
// the cursor at its first position.
//
//   SetEditMask(edCNPJ, kMascaraCNPJ);
//   // "12abc34501de35" typed: MaskedText(edCNPJ) == "12.ABC.345/01DE-35"
//   // nothing typed:          MaskedText(edCNPJ) == "  .   .   /    -  "
//   SetEditMask(edPlaca, "AAA-9999/AA");  // edited, it cannot be left without "ABC" and "SP"
#pragma once

#include <QString>

class QLineEdit;

// A mask with required positions ("0", "A") also checks the edit when the
// focus leaves it: once the user changed it, an edit whose required positions
// are not all filled shows kMascaraIncompleta and keeps the focus; Esc gives
// the edit back the text it had when it got the focus.
void SetEditMask(QLineEdit *edit, const QString &mask);
// The text with the literals and a blank for every position not filled.
QString MaskedText(const QLineEdit *edit);
// Puts a stored text into the masked edit (characters in their positions).
void SetMaskedText(QLineEdit *edit, const QString &text);

// A CNPJ, "AA.AAA.AAA/AAAA-00": twelve letters or digits (upper case) and
// two check digits.
inline constexpr char16_t kMascaraCNPJ[] = u">AA.AAA.AAA/AAAA-00";

inline constexpr char16_t kMascaraIncompleta[] =
    u"Valor de entrada inválido. Use a tecla Esc para abandonar as alterações";
