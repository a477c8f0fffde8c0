// SIGTERM and SIGINT (a shutdown, a logout, Ctrl+C) end the program as
// closing its main window does. The signals are blocked in every thread from
// the program's first line (so that no library's handler acts on them) and
// read from a descriptor on the window loop: the modal windows open are
// closed from the top, each as its user would close it, and then the main
// window, whose close ends the loop. Before the main window shows, the
// start-up asks Pedido().
//
//   int main(...) { TFimPorSinal::Bloquear(); QApplication app(...); ... }
//   TFimPorSinal fim(frm);            // from here on, for its lifetime
//   if (!frm.FormCreate() || fim.Pedido()) return 0;
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class QSocketNotifier;
class QTimer;

class TFimPorSinal : public QObject {
public:
    // Blocks SIGTERM and SIGINT in the calling thread and in every thread it
    // starts later; before any other thread exists. Programs it starts get
    // them unblocked (platform/process).
    static void Bloquear();

    // principal: the window whose close ends the program.
    explicit TFimPorSinal(QWidget &principal);
    ~TFimPorSinal() override;
    TFimPorSinal(const TFimPorSinal &) = delete;
    TFimPorSinal &operator=(const TFimPorSinal &) = delete;

    // A signal came (the program is ending).
    bool Pedido() const { return pedido_; }

private:
    void Sinalizado();
    void Fechar();

    QPointer<QWidget> principal_;
    int fd_ = -1;
    QSocketNotifier *aviso_ = nullptr;
    QTimer *passos_ = nullptr;   // the closing steps, once a signal came
    bool pedido_ = false;
};
