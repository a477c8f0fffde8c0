// The events of a control as a window's handlers take them: entering it
// (focus in, not counting the focus coming back from a dialog or popup), a
// key press before the control handles it (true consumes the key) and a
// double click (on a grid: on its cells). Leaving a control is SetOnExit
// (enter_focus.h).
//
//   OnEnter(edCodCliente, [this] { edCodClienteEnter(); });
//   OnKeyDown(edCodProd, [this](QKeyEvent *e) { return edCodProdKeyDown(e); });
//   OnDblClick(dbProdVendidos, [this] { dbProdVendidosDblClick(); });
#pragma once

#include <functional>

class QKeyEvent;
class QWidget;

void OnEnter(QWidget *control, std::function<void()> handler);
void OnKeyDown(QWidget *control, std::function<bool(QKeyEvent *)> handler);
void OnDblClick(QWidget *control, std::function<void()> handler);

// Hands the key press to the control's OnKeyDown handler, as the control
// would get it; false when it has none or the handler did not take the key.
// (The window's key preview uses it to let a control see a key first.)
bool DeliverKeyDown(QWidget *control, QKeyEvent *event);

// True for Enter on the main keyboard or the keypad.
bool IsEnterKey(const QKeyEvent *event);
