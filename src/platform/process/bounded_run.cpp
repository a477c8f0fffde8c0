/*
 * Starts a program with a file as its standard input and collects its output and error streams in
 * memory, within one deadline and a limit on output. The child writes into two pipes that the
 * parent drains side by side; once both have closed, the parent waits for the exit within the same
 * deadline. A started child for which Terminou() turns false is killed and reaped before the
 * result is returned.
 */
#include "platform/process/bounded_run.h"

#include <QFile>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace Process {

namespace {

// Error text past this is still read but dropped, so a full pipe does not hold up the child.
constexpr qsizetype kMaxErros = 64 * 1024;

struct Fd {
    int fd = -1;
    ~Fd() { Fechar(); }
    void Fechar()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
};

// An exit code is passed on as it is, a signal as 128 plus its number: SIGKILL (9) gives 137.
int Codigo(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

} // namespace

TSaidaLimitada ExecutaLimitado(const QString &programa, const QStringList &argumentos, const QString &entrada,
                               const TLimites &limites)
{
    TSaidaLimitada r;
    const QByteArray arquivo = QFile::encodeName(programa);
    std::vector<QByteArray> args{arquivo};
    for (const QString &a : argumentos)
        args.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    Fd in, outLe, outEscreve, errLe, errEscreve;
    in.fd = ::open(QFile::encodeName(entrada).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    int saida[2], erros[2];
    if (in.fd < 0 || ::pipe2(saida, O_CLOEXEC) != 0) {
        r.erroInicio = errno;
        return r;
    }
    outLe.fd = saida[0];
    outEscreve.fd = saida[1];
    if (::pipe2(erros, O_CLOEXEC) != 0) {
        r.erroInicio = errno;
        return r;
    }
    errLe.fd = erros[0];
    errEscreve.fd = erros[1];

    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    // posix_spawn does no PATH search and runs programa after this step, so a relative path would
    // start at /. entrada was already opened from the caller's directory.
    posix_spawn_file_actions_addchdir_np(&acoes, "/");
    posix_spawn_file_actions_adddup2(&acoes, in.fd, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&acoes, outEscreve.fd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&acoes, errEscreve.fd, STDERR_FILENO);
    // Must come last: it closes the descriptors that the dup2 steps copy from.
    posix_spawn_file_actions_addclosefrom_np(&acoes, STDERR_FILENO + 1);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Blocked and ignored signals survive an exec, so the child gets an empty mask and default
    // handling instead of the caller's.
    sigset_t nenhum, padrao;
    sigemptyset(&nenhum);
    sigfillset(&padrao);
    posix_spawnattr_setsigmask(&attr, &nenhum);
    posix_spawnattr_setsigdefault(&attr, &padrao);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, arquivo.constData(), &acoes, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&acoes);
    if (rc != 0) {
        r.erroInicio = rc;
        return r;
    }
    r.iniciou = true;
    // A write end left open here would keep read from returning 0 after the child closes its own.
    in.Fechar();
    outEscreve.Fechar();
    errEscreve.Fechar();

    using Clock = std::chrono::steady_clock;
    const Clock::time_point limite = Clock::now() + std::chrono::milliseconds(limites.tempoMs);
    char buf[65536];
    while (outLe.fd >= 0 || errLe.fd >= 0) {
        const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(limite - Clock::now()).count();
        if (resta <= 0) {
            r.tempoEsgotado = true;
            break;
        }
        // poll skips a negative descriptor, so a stream already closed can stay in the array.
        pollfd p[2] = {{outLe.fd, POLLIN, 0}, {errLe.fd, POLLIN, 0}};
        if (::poll(p, 2, int(resta)) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            Fd &fd = i == 0 ? outLe : errLe;
            if (fd.fd < 0 || !(p[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t n = ::read(fd.fd, buf, sizeof buf);
            if (n > 0 && i == 0)
                r.saida.append(buf, n);
            else if (n > 0 && r.erros.size() < kMaxErros)
                r.erros.append(buf, qMin<qsizetype>(n, kMaxErros - r.erros.size()));
            else if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN))
                fd.Fechar();
        }
        // Exactly maxSaida bytes still pass. With a limit of 100000, two full reads of 65536 make
        // 131072, cut to 100000 and marked as exceeded.
        if (r.saida.size() > limites.maxSaida) {
            r.saidaExcedida = true;
            r.saida.truncate(limites.maxSaida);
            break;
        }
    }
    // Its streams closed, it may still run: it ends by the same bound.
    int status = 0;
    while (r.Terminou()) {
        const pid_t w = ::waitpid(pid, &status, WNOHANG);
        if (w == pid || (w < 0 && errno != EINTR)) {
            r.codigo = Codigo(status);
            return r;
        }
        if (Clock::now() >= limite)
            r.tempoEsgotado = true;
        else
            ::usleep(2000);
    }
    ::kill(pid, SIGKILL);
    // Reaps the killed child so that no zombie stays; a signal that interrupts the wait only
    // restarts it.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    r.codigo = Codigo(status);
    return r;
}

} // namespace Process
