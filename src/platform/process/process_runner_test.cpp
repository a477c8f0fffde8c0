#include "platform/process/process_runner.h"

#include "testing/temp_dir.h"

#include <QFile>
#include <QTextStream>

#include <csignal>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// A script that writes its arguments, one a line, and its working folder.
QString WriteEcho(const QString &folder)
{
    const QString path = folder + "/echo-args";
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\npwd > \"$OUT\"\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$OUT\"; done\nexit 7\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

TEST(RunAndWait, PassesTheArgumentsUnparsedInTheWorkingFolderAndGivesTheExitCode)
{
    const QString dir = vnftest::TempDir("run/args");
    const QString out = dir + "/out.txt";
    qputenv("OUT", out.toUtf8());
    const QString prog = WriteEcho(dir);
    EXPECT_EQ(Process::RunAndWait(prog, {"-FISCOR_NF", "a b; rm -rf x", "$(id)"}, dir), 7);
    qunsetenv("OUT");
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), dir + "\n-FISCOR_NF\na b; rm -rf x\n$(id)\n");
}

TEST(RunAndWait, AMissingProgramGivesMinusOne)
{
    const QString dir = vnftest::TempDir("run/missing");
    EXPECT_EQ(Process::RunAndWait(dir + "/nothing-here", {}, dir), -1);
    EXPECT_EQ(Process::RunAndWait("/bin/true", {}, dir + "/no-such-folder"), -1);
}

} // namespace

namespace {

TEST(ExecutaComando, ReadsTheOutputWithAnEmptyInputAndNeedsAnExistingFolder)
{
    const QString dir = vnftest::TempDir("run/executa");
    QByteArray out;
    EXPECT_EQ(Process::ExecutaComando("/bin/sh", {"-c", "pwd; cat; echo erro >&2; exit 3"}, dir, &out), 3);
    EXPECT_EQ(out, (dir + "\nerro\n").toUtf8());
    EXPECT_EQ(Process::ExecutaComando("/bin/true", {}, QString()), -1);
    EXPECT_EQ(Process::ExecutaComando("/bin/true", {}, dir + "/nada"), -1);
    EXPECT_EQ(Process::ExecutaComando(dir + "/nada", {}, dir, &out), -1);
    EXPECT_EQ(Process::ExecutaComando("/bin/true", {}, dir), 0);
}

// A descriptor the caller holds open without close-on-exec (the embedded
// database engine opens its files so) never reaches the program started:
// a program left running must not keep the database or its locks.
TEST(RunAndWait, TheProgramStartedInheritsOnlyTheStandardStreams)
{
    const QString dir = vnftest::TempDir("run/descritores");
    const int aberto = open(QFile::encodeName(dir + "/banco.fdb").constData(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(aberto, 3);
    QByteArray out;
    EXPECT_EQ(Process::ExecutaComando("/bin/sh", {"-c", "ls /proc/$$/fd"}, dir, &out), 0);
    EXPECT_FALSE(out.split('\n').contains(QByteArray::number(aberto))) << out.simplified().toStdString();
    const QString lista = dir + "/fds";
    EXPECT_EQ(Process::RunAndWait("/bin/sh", {"-c", "ls /proc/$$/fd > " + lista}, dir), 0);
    QFile f(lista);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray herdados = f.readAll();
    EXPECT_FALSE(herdados.split('\n').contains(QByteArray::number(aberto))) << herdados.simplified().toStdString();
    close(aberto);
}

} // namespace

// A program started while this one blocks and ignores SIGTERM and SIGINT (the
// program takes them on a descriptor) is ended by them as usual.
TEST(RunAndWait, TheProgramStartedIsEndedBySigtermAndSigintWhateverThisOneBlocks)
{
    sigset_t fim, antes;
    sigemptyset(&fim);
    sigaddset(&fim, SIGTERM);
    sigaddset(&fim, SIGINT);
    pthread_sigmask(SIG_BLOCK, &fim, &antes);
    struct sigaction ignora {}, termAntes {}, intAntes {};
    ignora.sa_handler = SIG_IGN;
    sigaction(SIGTERM, &ignora, &termAntes);
    sigaction(SIGINT, &ignora, &intAntes);
    for (const int sinal : {SIGTERM, SIGINT})
        EXPECT_EQ(Process::RunAndWait("/bin/sh", {"-c", QString("kill -%1 $$; exit 3").arg(sinal)}, QString()), 128 + sinal);
    sigaction(SIGTERM, &termAntes, nullptr);
    sigaction(SIGINT, &intAntes, nullptr);
    pthread_sigmask(SIG_SETMASK, &antes, nullptr);
}
