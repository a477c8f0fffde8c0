// Edit behaviours the windows set on their line edits: upper-case typing,
// digits-only fields and a password character of their own.
//
//   SetUpperCase(edUser);          // "caixa" typed shows "CAIXA"
//   SetDigitsOnly(edCodigo);       // "12.a3" typed shows "123"
//   SetDigitsAndLetters(edCNPJ);   // "12.ab3" typed shows "12AB3" (a CNPJ may hold letters)
//   SetDigitsAndComma(edPreco);    // "12.5,0" typed shows "125,0"
//   SetPasswordChar(edPass, u'#'); // "1234" shows "####"
//   SetTextFromStart(edNomeProd, descricao);   // a long text shows its start
#pragma once

#include <QChar>
#include <QString>

class QLineEdit;

// Typed and pasted text becomes upper case.
void SetUpperCase(QLineEdit *edit);
// Only the digits 0-9 are taken (Backspace and the other editing keys work);
// a pasted text with anything else is refused whole.
void SetDigitsOnly(QLineEdit *edit);
// Digits and letters, the letters upper-cased (a CNPJ or CPF field, an access
// key: a CNPJ may hold letters); with `pontuacao` also ".", "/" and "-".
// Anything else is refused as typed (a pasted text holding it, whole).
void SetDigitsAndLetters(QLineEdit *edit, bool pontuacao = false);
// Digits with the comma too (amounts typed with the decimal comma).
void SetDigitsAndComma(QLineEdit *edit);
// The edit hides its text, showing the character for each one.
void SetPasswordChar(QLineEdit *edit, QChar shown);
// Puts a text into the edit shown from its start: a long description in a
// narrow field shows its first words, not its last.
void SetTextFromStart(QLineEdit *edit, const QString &text);
// Selects the whole text with the cursor at its start, which stays in sight.
void SelectAllFromStart(QLineEdit *edit);
