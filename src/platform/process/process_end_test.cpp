/*
 * Checks ProcessesOfProgram and EndProgram against real children: copies of sleep, forked and
 * executed from a scratch folder. Start returns only after the exec, so /proc already names the
 * copy when a test looks for it. The children belong to the test process, so an ended one stays a
 * zombie until waitpid collects it, and its wait status tells which signal ended it. A child meant
 * to survive is killed and collected with Reap.
 */
#include "platform/process/process_end.h"

#include "testing/temp_dir.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// A copy of sleep under the given path, as a stand-in for a running program.
QString StandIn(const QString &path)
{
    // QFile::copy does not overwrite, so an old file goes first. A process already running it
    // keeps the unlinked file, and /proc then marks its path as deleted.
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy("/usr/bin/sleep", path));
    chmod(QFile::encodeName(path).constData(), 0755);
    return path;
}

struct Options {
    bool ignoreTerm = false;
    uid_t uid = 0; // 0: the test's own user
};

// Starts the program with "300" and returns once it runs that file (the
// pipe closes at exec).
pid_t Start(const QString &program, Options o = {})
{
    int fds[2];
    EXPECT_EQ(pipe2(fds, O_CLOEXEC), 0);
    const QByteArray file = QFile::encodeName(program);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // An ignored signal stays ignored across exec, so sleep itself never reacts to SIGTERM.
        if (o.ignoreTerm)
            signal(SIGTERM, SIG_IGN);
        // The group changes first: after setuid the child may no longer change it.
        if (o.uid != 0 && (setgid(o.uid) != 0 || setuid(o.uid) != 0))
            _exit(127);
        execl(file.constData(), file.constData(), "300", static_cast<char *>(nullptr));
        _exit(127);
    }
    // While the parent held its own write end, the read below would never see the end of the pipe.
    close(fds[1]);
    char c;
    while (read(fds[0], &c, 1) > 0) { }
    close(fds[0]);
    return pid;
}

bool Running(pid_t pid)
{
    int status = 0;
    // 0 means the child has not ended; an ended one is collected by this very call.
    return waitpid(pid, &status, WNOHANG) == 0;
}

void Reap(pid_t pid)
{
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

TEST(EndProgram, EndsTheCopiesOfThatFileAndNoOtherFileOfTheSameName)
{
    const QString dir = vnftest::TempDir("end/names");
    QDir().mkpath(dir + "/outra");
    const QString program = StandIn(dir + "/vnFiscor");
    const QString other = StandIn(dir + "/outra/vnFiscor");
    const pid_t a = Start(program), b = Start(program), c = Start(other);

    const std::vector<int> found = Process::ProcessesOfProgram(program);
    EXPECT_EQ(found.size(), 2u);
    EXPECT_EQ(Process::EndProgram(program, 5s), 2);
    int status = 0;
    ASSERT_EQ(waitpid(a, &status, 0), a);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    ASSERT_EQ(waitpid(b, &status, 0), b);
    EXPECT_TRUE(Running(c));
    EXPECT_EQ(Process::EndProgram(program, 5s), 0);
    Reap(c);
}

TEST(EndProgram, ACopyThatIgnoresTheRequestIsEndedByForceAfterTheGraceTime)
{
    const QString dir = vnftest::TempDir("end/force");
    const QString program = StandIn(dir + "/vnFiscor");
    const pid_t a = Start(program, {.ignoreTerm = true});
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(Process::EndProgram(program, 300ms), 1);
    // The lower bound shows that the whole grace time passed before SIGKILL.
    EXPECT_GE(std::chrono::steady_clock::now() - t0, 300ms);
    int status = 0;
    ASSERT_EQ(waitpid(a, &status, 0), a);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

TEST(EndProgram, ACopyWhoseFileWasReplacedIsStillEnded)
{
    const QString dir = vnftest::TempDir("end/replaced");
    const QString program = StandIn(dir + "/vnFiscor");
    const pid_t a = Start(program);
    StandIn(program); // a new file under the same name, as an installation leaves it
    EXPECT_EQ(Process::EndProgram(program, 5s), 1);
    EXPECT_EQ(waitpid(a, nullptr, 0), a);
}

TEST(EndProgram, ProcessesOfAnotherUserAreLeftAlone)
{
    if (getuid() != 0)
        GTEST_SKIP() << "needs root to start a process as another user";
    // A folder of the system's temporary one, which every user can reach.
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // QTemporaryDir opens its folder to the owner alone; the other user must reach the copy to
    // execute it.
    chmod(QFile::encodeName(tmp.path()).constData(), 0755);
    const QString program = StandIn(tmp.filePath("vnFiscor"));
    const pid_t mine = Start(program);
    const pid_t theirs = Start(program, {.uid = 65534});
    ASSERT_TRUE(Running(theirs)) << "the stand-in could not run as nobody";
    // Root could signal both, so the count of 1 comes from the user id comparison.
    EXPECT_EQ(Process::EndProgram(program, 5s), 1);
    EXPECT_EQ(waitpid(mine, nullptr, 0), mine);
    EXPECT_TRUE(Running(theirs));
    Reap(theirs);
}

} // namespace
