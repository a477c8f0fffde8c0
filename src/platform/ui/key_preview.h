// Key preview and focus order of a window.
//
// With key preview the window sees every key press before the focused
// control: the handler runs first and, when it returns true, the key is
// consumed. The focus order is the window's tab order; SelectNext moves the
// focus to the next control of that order that can take it (visible,
// enabled, accepting focus by Tab), as Enter does on the counter.
//
//   SetKeyPreview(this, [this](QKeyEvent *e) { return FormKeyDown(e); });
//   SetTabOrder({edCodCliente, edNomeCliente, edCodProd, edDescProd});
//   SelectNext(edCodCliente);              // focus to edNomeCliente
//   SelectPrevious(edNomeCliente);         // back to edCodCliente
#pragma once

#include <functional>
#include <initializer_list>

class QKeyEvent;
class QWidget;

// Installs the handler for the window (one per window; nullptr removes it).
// It lives as long as the window.
void SetKeyPreview(QWidget *window, std::function<bool(QKeyEvent *)> handler);

// Chains the widgets' tab order in the order given.
void SetTabOrder(std::initializer_list<QWidget *> widgets);

// Focus to the control after `current` in its window's tab order that can
// take it; nothing when there is none.
void SelectNext(QWidget *current);
// The same backwards: to the control before it.
void SelectPrevious(QWidget *current);
