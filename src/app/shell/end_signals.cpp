#include "app/shell/end_signals.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>

#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

constexpr int kPassoMs = 20;

sigset_t SinaisDeFim()
{
    sigset_t s;
    sigemptyset(&s);
    sigaddset(&s, SIGTERM);
    sigaddset(&s, SIGINT);
    return s;
}

} // namespace

void TFimPorSinal::Bloquear()
{
    const sigset_t s = SinaisDeFim();
    pthread_sigmask(SIG_BLOCK, &s, nullptr);
}

TFimPorSinal::TFimPorSinal(QWidget &principal) : principal_(&principal)
{
    const sigset_t s = SinaisDeFim();
    fd_ = ::signalfd(-1, &s, SFD_CLOEXEC | SFD_NONBLOCK);
    if (fd_ < 0)
        return;
    aviso_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(aviso_, &QSocketNotifier::activated, this, &TFimPorSinal::Sinalizado);
}

TFimPorSinal::~TFimPorSinal()
{
    delete aviso_;
    if (fd_ >= 0)
        ::close(fd_);
}

void TFimPorSinal::Sinalizado()
{
    signalfd_siginfo info;
    while (::read(fd_, &info, sizeof info) == ssize_t(sizeof info)) {
    }
    if (pedido_)
        return;
    pedido_ = true;
    // Each step runs on a loop of its own: a modal window's loop returns
    // before the next one is closed, and windows opened on the way (the
    // start-up's, a handler's next box) are closed in turn.
    passos_ = new QTimer(this);
    passos_->setInterval(kPassoMs);
    connect(passos_, &QTimer::timeout, this, &TFimPorSinal::Fechar);
    passos_->start();
    Fechar();
}

void TFimPorSinal::Fechar()
{
    if (QWidget *modal = QApplication::activeModalWidget()) {
        modal->close();
        auto *dialogo = qobject_cast<QDialog *>(modal);
        if (modal->isVisible() && dialogo)   // a box without an escape button keeps its close
            dialogo->reject();
        if (modal->isVisible())
            modal->hide();
        return;
    }
    // Before the main window shows, the start-up ends on Pedido().
    if (principal_ && principal_->isVisible()) {
        passos_->stop();
        principal_->close();
    }
}
