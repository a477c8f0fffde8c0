// Window-wide key and focus behaviours of the program's windows:
// Enter moves the focus to the next control, and a control's exit handler
// runs when the focus leaves it, before the next control gets it.
//
//   EnterMovesFocus(this);                         // after the controls exist
//   SetOnExit(edCamFDB, [this] { edCamFDBExit(); });
#pragma once

#include <functional>

class QWidget;

// Enter (or Return) in any control of the window moves the focus to the
// next control of the focus order (SelectNext); on a button it clicks the
// button. It is the window's key preview (key_preview.h).
void EnterMovesFocus(QWidget *window);

// The handler runs when the focus leaves the control for another control
// of the program (not when the window merely loses activation). An exit
// that keeps the focus on its control, or moves it elsewhere, stops the
// move: the control the user went to does not get the focus.
void SetOnExit(QWidget *control, std::function<void()> onExit);
