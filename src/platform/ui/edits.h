// Edit behaviours the windows set on their line edits: upper-case typing and
// a password character of their own.
//
//   SetUpperCase(edUser);          // "caixa" typed shows "CAIXA"
//   SetPasswordChar(edPass, u'#'); // "1234" shows "####"
#pragma once

#include <QChar>

class QLineEdit;

// Typed and pasted text becomes upper case.
void SetUpperCase(QLineEdit *edit);
// The edit hides its text, showing the character for each one.
void SetPasswordChar(QLineEdit *edit, QChar shown);
