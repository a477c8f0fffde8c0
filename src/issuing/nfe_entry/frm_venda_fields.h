// What the NF-e entry window's files share: the title of its questions and
// how an amount is read from one of its fields.
//
//   MessageBox("DESEJA SALVAR NFe?", kAtencao, mtWarning, {mbYes, mbNo});
//   ValorDoCampo(edQtdeProd);   // "1.234,5" -> Currency 1234.5; empty -> 0
#pragma once

#include "fiscal/core/currency.h"

#include <QString>

class QLineEdit;

inline const QString kAtencao = QStringLiteral("ATENÇÃO");

// The field's amount as the windows read typed numbers (ReadCurrency); 0
// when empty or not a number.
Currency ValorDoCampo(const QLineEdit *ed);

