// Starting another program and waiting for it: the program file and its
// arguments as a list (no shell, nothing parsed), a working folder, the
// standard streams inherited or, for ExecutaComando with an output, read;
// no other descriptor of the caller reaches the program.
//
//   int rc = RunAndWait("/opt/vnfiscor/vnRenova", {"-FISCOR_NF"}, "/opt/vnfiscor");
//   // rc: the exit code; -1 when it could not be started
//
//   QByteArray out;
//   int rc = ExecutaComando("/usr/bin/7zz", {"l", "-slt", "LISTA.ZIP"}, pasta, &out);
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Process {

// Runs the program and waits without a time limit until it ends. Returns its
// exit code, 128 + the signal when a signal ended it, -1 when it could not
// start (missing file, not executable, bad working folder). An empty working
// folder is the caller's current one.
int RunAndWait(const QString &program, const QStringList &arguments, const QString &workingFolder);

// The same in a working folder that must be given and exist (-1 otherwise).
// With `output`, the program's standard output and error are read into it
// and its standard input is empty; without, the streams are inherited.
int ExecutaComando(const QString &programa, const QStringList &argumentos, const QString &pasta,
                   QByteArray *saida = nullptr);

} // namespace Process
