// Window-wide key and focus behaviours of the program's windows:
// Enter moves the focus to the next control (Esc, where asked, to the
// previous one), and a control's exit handler runs when the focus leaves it,
// before the next control gets it.
//
//   EnterMovesFocus(this);                         // after the controls exist
//   EnterMovesFocus(this, {.leaveEnter = [this] { return dbLista->isVisible(); }});
//   SetOnExit(edCamFDB, [this] { edCamFDBExit(); });
#pragma once

#include <functional>

class QKeyEvent;
class QWidget;

struct TEnterFocusOptions {
    // While it returns true, Enter is left to the focused control (a pick
    // list that is shown takes it itself).
    std::function<bool()> leaveEnter = nullptr;
    // Esc moves the focus to the previous control of the focus order.
    bool escMovesBack = false;
    // The window's own key handler, shown every key first (the form's
    // KeyDown); true consumes the key.
    std::function<bool(QKeyEvent *)> formKeyDown = nullptr;
};

// Enter (or Return) in any control of the window moves the focus to the
// next control of the focus order (SelectNext); on a button it clicks the
// button. The focused control's key handler (OnKeyDown, control_events.h)
// sees the Enter first: when it takes the key, the focus stays where the
// handler left it. It is the window's key preview (key_preview.h).
void EnterMovesFocus(QWidget *window, TEnterFocusOptions options = {});

// The handler runs when the focus leaves the control for another control
// of the program (not when the window merely loses activation). An exit
// that keeps the focus on its control, or moves it elsewhere, stops the
// move: the control the user went to does not get the focus.
void SetOnExit(QWidget *control, std::function<void()> onExit);
// In an exit handler: whether the focus goes to a control outside
// `container` (Qt has already named that control the focus widget).
bool ExitLeaves(const QWidget *container);
