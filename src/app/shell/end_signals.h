// SIGTERM and SIGINT (a shutdown, a logout, Ctrl+C) end the program as
// closing its main window does. The signals are blocked in every thread from
// the program's first line (so that no library's handler acts on them) and
// read by a thread of their own, which at once ends every transfer running
// (FisCurl::EncerrarTransferencias: a request to the authority or the
// postal-code service in the window's thread ends within a second) and hands
// the end to the window loop: the modal windows open are closed from the
// top, each as its user would close it, and then the main window, whose
// close ends the loop. The closing goes on, step after step, until the loop
// has ended, whatever window opens on the way; a program still running
// `prazo` after the signal (a window that refuses to close) ends there, with
// exit code 0. Before the main window shows, the start-up asks Pedido().
//
//   int main(...) { TFimPorSinal::Bloquear(); QApplication app(...); ... }
//   TFimPorSinal fim(frm);            // from here on, for its lifetime
//   if (!frm.FormCreate() || fim.Pedido()) return 0;
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <thread>

class QTimer;

class TFimPorSinal : public QObject {
public:
    // Blocks SIGTERM and SIGINT in the calling thread and in every thread it
    // starts later; before any other thread exists. Programs it starts get
    // them unblocked (platform/process).
    static void Bloquear();

    static constexpr std::chrono::milliseconds kPrazo{4000};

    // principal: the window whose close ends the program.
    explicit TFimPorSinal(QWidget &principal, std::chrono::milliseconds prazo = kPrazo);
    ~TFimPorSinal() override;
    TFimPorSinal(const TFimPorSinal &) = delete;
    TFimPorSinal &operator=(const TFimPorSinal &) = delete;

    // A signal came (the program is ending).
    bool Pedido() const { return pedido_; }

private:
    void Vigiar();
    void Sinalizado();
    void Fechar();

    QPointer<QWidget> principal_;
    std::chrono::milliseconds prazo_;
    int fd_ = -1;        // the signals, as a descriptor
    int acordar_ = -1;   // ends the watching thread
    std::thread vigia_;
    QTimer *passos_ = nullptr;   // the closing steps, once a signal came
    std::chrono::steady_clock::time_point inicio_;
    bool pedido_ = false;
};
