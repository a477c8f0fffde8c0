// The window that opened a modal window or a box is active again when it
// closes, and its control has the focus back, with or without a window
// manager (on an X display that runs the program alone nobody else would
// give the keyboard back, and keys would go nowhere).
//
//   AtivarJanelasSemGerenciador();   // once, at the program's start
//   {
//       const TFocoDeVolta foco;     // notes the active window and its focused control
//       dialog.exec();
//   }                                // both back
#pragma once

#include <QPointer>
#include <QWidget>

class TFocoDeVolta {
public:
    TFocoDeVolta();
    ~TFocoDeVolta();
    TFocoDeVolta(const TFocoDeVolta &) = delete;
    TFocoDeVolta &operator=(const TFocoDeVolta &) = delete;

private:
    QPointer<QWidget> controle_;
    QPointer<QWidget> janela_;
};

// On X without a window manager, each modal window shown from now on, and a
// window shown while none has the keyboard, gets it as a manager would give
// it (menus and lists that pop up take it themselves); elsewhere it changes
// nothing.
void AtivarJanelasSemGerenciador();
