// Starting another program and waiting for it: the program file and its
// arguments as a list (no shell, nothing parsed), a working folder, the
// standard streams inherited.
//
//   int rc = RunAndWait("/opt/vnfiscor/vnRenova", {"-FISCOR_NF"}, "/opt/vnfiscor");
//   // rc: the exit code; -1 when it could not be started
#pragma once

#include <QString>
#include <QStringList>

namespace Process {

// Runs the program and waits without a time limit until it ends. Returns its
// exit code, 128 + the signal when a signal ended it, -1 when it could not
// start (missing file, not executable, bad working folder).
int RunAndWait(const QString &program, const QStringList &arguments, const QString &workingFolder);

} // namespace Process
