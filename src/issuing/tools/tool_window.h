// What the NFC-e tool windows share: a window without border whose layout
// opens with its title panel, and dates typed as "DD/MM/YYYY".
//
//   IniciaJanelaFerramenta(this, "AJUSTE NOTA CONSUMIDOR");   // then add to layout()
//   fDataDigitada("31/01/2026");    // QDate(2026, 1, 31)
//   fDataDigitada("  /  /    ");    // invalid
#pragma once

#include <QDate>
#include <QString>
#include <QTime>

class QDialog;
class QLineEdit;

// Frameless, with a vertical layout holding the title panel.
void IniciaJanelaFerramenta(QDialog *janela, const QString &titulo);

// A refused field: the message, then the focus back on the field with its
// text selected.
void RecusaCampo(QLineEdit *campo, const QString &mensagem);

// The date of a text "DD/MM/YYYY"; invalid for any other text.
QDate fDataDigitada(const QString &texto);
// The time of a text "HH:MM:SS"; invalid for any other text.
QTime fHoraDigitada(const QString &texto);
