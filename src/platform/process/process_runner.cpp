#include "platform/process/process_runner.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace Process {

namespace {

// Closes a descriptor on every path.
struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            close(fd);
    }
};

int WaitFor(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

// Starts the program; with `output`, its standard output and error go to a
// pipe read until it closes. Returns the exit code as RunAndWait does.
int Run(const QString &program, const QStringList &arguments, const QString &workingFolder, QByteArray *output)
{
    const QByteArray file = QFile::encodeName(program);
    std::vector<QByteArray> args;
    args.push_back(file);
    for (const QString &a : arguments)
        args.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    Fd readEnd, writeEnd;
    if (output) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return -1;
        readEnd.fd = fds[0];
        writeEnd.fd = fds[1];
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray folder = QFile::encodeName(workingFolder);
    if (!folder.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
    if (output) {
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, writeEnd.fd, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, writeEnd.fd, STDERR_FILENO);
    }
    // Only the standard streams go on: descriptors opened without
    // close-on-exec (the database engine's file and locks) stay here.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    // The program gets the signals as the system gives them, whatever this
    // one blocks or handles (it takes its end signals on a descriptor).
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t nenhum, padrao;
    sigemptyset(&nenhum);
    sigemptyset(&padrao);
    sigaddset(&padrao, SIGTERM);
    sigaddset(&padrao, SIGINT);
    posix_spawnattr_setsigmask(&attr, &nenhum);
    posix_spawnattr_setsigdefault(&attr, &padrao);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, file.constData(), &actions, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    if (output) {
        close(writeEnd.fd);
        writeEnd.fd = -1;
        char buf[4096];
        for (;;) {
            const ssize_t n = read(readEnd.fd, buf, sizeof buf);
            if (n > 0)
                output->append(buf, n);
            else if (n == 0 || errno != EINTR)
                break;
        }
    }
    return WaitFor(pid);
}

} // namespace

int RunAndWait(const QString &program, const QStringList &arguments, const QString &workingFolder)
{
    return Run(program, arguments, workingFolder, nullptr);
}

int ExecutaComando(const QString &programa, const QStringList &argumentos, const QString &pasta, QByteArray *saida)
{
    if (pasta.isEmpty() || !QFileInfo(pasta).isDir())
        return -1;
    return Run(programa, argumentos, pasta, saida);
}

} // namespace Process
