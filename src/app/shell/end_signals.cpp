#include "app/shell/end_signals.h"

#include "fiscal/net/request_bounds.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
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

TFimPorSinal::TFimPorSinal(QWidget &principal, std::chrono::milliseconds prazo) : principal_(&principal), prazo_(prazo)
{
    const sigset_t s = SinaisDeFim();
    fd_ = ::signalfd(-1, &s, SFD_CLOEXEC | SFD_NONBLOCK);
    acordar_ = ::eventfd(0, EFD_CLOEXEC);
    if (fd_ < 0 || acordar_ < 0)
        return;
    vigia_ = std::thread([this] { Vigiar(); });
}

TFimPorSinal::~TFimPorSinal()
{
    if (vigia_.joinable()) {
        const uint64_t um = 1;
        (void)::write(acordar_, &um, sizeof um);
        vigia_.join();
    }
    for (const int fd : {fd_, acordar_})
        if (fd >= 0)
            ::close(fd);
    // The loop has ended: a later one (a test's next window) may send again.
    if (pedido_)
        FisCurl::EncerrarTransferencias(false);
}

// The watching thread: the window's thread may be inside a request, where
// the loop reads nothing; the transfers end here, the windows on the loop.
void TFimPorSinal::Vigiar()
{
    for (;;) {
        pollfd p[2] = {{fd_, POLLIN, 0}, {acordar_, POLLIN, 0}};
        if (::poll(p, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (p[1].revents)
            return;
        signalfd_siginfo info;
        bool veio = false;
        while (::read(fd_, &info, sizeof info) == ssize_t(sizeof info))
            veio = true;
        if (veio) {
            FisCurl::EncerrarTransferencias();
            QMetaObject::invokeMethod(this, [this] { Sinalizado(); }, Qt::QueuedConnection);
        }
    }
}

void TFimPorSinal::Sinalizado()
{
    if (pedido_)
        return;
    pedido_ = true;
    inicio_ = std::chrono::steady_clock::now();
    // Each step runs on a loop of its own: a modal window's loop returns
    // before the next one is closed, and windows opened on the way (the
    // start-up's, a handler's next box) are closed in turn. The steps go on
    // until the loop has ended.
    passos_ = new QTimer(this);
    passos_->setInterval(kPassoMs);
    connect(passos_, &QTimer::timeout, this, &TFimPorSinal::Fechar);
    passos_->start();
    Fechar();
}

void TFimPorSinal::Fechar()
{
    if (std::chrono::steady_clock::now() - inicio_ >= prazo_) {
        std::fprintf(stderr, "vnFiscor: janelas abertas %lld ms depois do sinal de fim; o programa termina agora\n",
                     static_cast<long long>(prazo_.count()));
        std::fflush(stderr);
        ::_exit(0);
    }
    if (QWidget *menu = QApplication::activePopupWidget()) {
        menu->close();
        return;
    }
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
        principal_->close();
        return;
    }
    // The main window is closed and asked the loop to end; a handler on its
    // way may have started a loop of its own since: every loop is asked again.
    if (principal_ && !principal_->isVisible() && QCoreApplication::instance())
        QCoreApplication::exit(0);
}
