#include "platform/process/process_end.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Process {

namespace {

// Called directly: the C library's declarations of these lack C linkage.
int PidfdOpen(int pid)
{
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}
int PidfdSendSignal(int fd, int signal)
{
    return static_cast<int>(syscall(SYS_pidfd_send_signal, fd, signal, nullptr, 0));
}

// A pid descriptor, closed on every path.
class PidFd {
public:
    explicit PidFd(int pid)
        : pid_(pid),
          fd_(PidfdOpen(pid))
    {
    }
    ~PidFd()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    PidFd(PidFd &&o) noexcept
        : pid_(o.pid_),
          fd_(o.fd_)
    {
        o.fd_ = -1;
    }
    PidFd(const PidFd &) = delete;
    PidFd &operator=(const PidFd &) = delete;
    PidFd &operator=(PidFd &&) = delete;
    int Pid() const { return pid_; }
    int Get() const { return fd_; }

private:
    int pid_;
    int fd_;
};

// The file a process runs, as its /proc entry names it ("... (deleted)" once replaced).
QString ExecutableOf(int pid)
{
    return QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
}

// The real user id of a process, -1 when it cannot be read.
long RealUidOf(int pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("Uid:")) {
            bool ok = false;
            const long uid = line.mid(4).simplified().split(' ').value(0).toLong(&ok);
            return ok ? uid : -1;
        }
    }
    return -1;
}

QString TargetPath(const QString &executable)
{
    const QFileInfo info(executable);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool Runs(int pid, const QString &target)
{
    const QString exe = ExecutableOf(pid);
    return !exe.isEmpty() && (exe == target || exe == target + QStringLiteral(" (deleted)"))
        && RealUidOf(pid) == static_cast<long>(getuid());
}

// Descriptors of the processes running the target, each checked after its
// descriptor was opened so that a reused id is never signalled.
std::vector<PidFd> OpenProcesses(const QString &executable)
{
    const QString target = TargetPath(executable);
    const int self = getpid();
    std::vector<PidFd> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : entries) {
        bool numeric = false;
        const int pid = name.toInt(&numeric);
        if (!numeric || pid == self)
            continue;
        PidFd fd(pid);
        if (fd.Get() >= 0 && Runs(pid, target))
            found.push_back(std::move(fd));
    }
    return found;
}

// Sends the signal to those still running and waits up to `limit` until all
// have ended; returns those still running.
std::vector<PidFd> SignalAndWait(std::vector<PidFd> running, int signal, std::chrono::milliseconds limit)
{
    for (const PidFd &p : running)
        PidfdSendSignal(p.Get(), signal);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!running.empty()) {
        std::vector<pollfd> fds;
        for (const PidFd &p : running)
            fds.push_back({p.Get(), POLLIN, 0});
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        const int n = poll(fds.data(), fds.size(), static_cast<int>(left.count()));
        if (n < 0 && errno != EINTR)
            break;
        std::vector<PidFd> still;
        for (size_t i = 0; i < fds.size(); ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                still.push_back(std::move(running[i]));
        }
        running = std::move(still);
    }
    return running;
}

} // namespace

std::vector<int> ProcessesOfProgram(const QString &executable)
{
    std::vector<int> pids;
    for (const PidFd &p : OpenProcesses(executable))
        pids.push_back(p.Pid());
    return pids;
}

int EndProgram(const QString &executable, std::chrono::milliseconds grace)
{
    std::vector<PidFd> running = OpenProcesses(executable);
    const int count = static_cast<int>(running.size());
    running = SignalAndWait(std::move(running), SIGTERM, grace);
    // SIGKILL cannot be refused; the wait covers a process still leaving the kernel.
    SignalAndWait(std::move(running), SIGKILL, std::chrono::seconds(10));
    return count;
}

} // namespace Process
