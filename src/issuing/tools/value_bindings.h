// Widgets bound live to the issuing service's value controls: a widget
// shows the value when bound, and what the user changes is written into the
// value at once (the service reads it at the moment of use). A list's own
// handler runs after the value took the user's choice.
//
//   Liga(edtCaminho, conf.edtCaminho);                    // typing fills conf.edtCaminho.Text
//   Liga(cbHttpLib, conf.cbHttpLib, [this] { cbHttpLibChange(); });
//   Mostra(cbHttpLib, conf.cbHttpLib);                    // the value shown again, no handler run
#pragma once

#include "issuing/conf/value_controls.h"

#include <functional>
#include <initializer_list>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;

void Liga(QLineEdit *edit, TValueEdit &valor);
void Liga(QCheckBox *check, TValueCheck &valor);
void Liga(QSpinBox *spin, TValueSpin &valor);
void Liga(QPlainTextEdit *memo, TValueMemo &valor);
void Liga(QComboBox *lista, TValueCombo &valor, std::function<void()> aoMudar = {});
// A radio group: the button of each item, in item order.
void Liga(std::initializer_list<QRadioButton *> botoes, TValueCombo &valor);

void Mostra(QComboBox *lista, const TValueCombo &valor);
