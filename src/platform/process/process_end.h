// Ending the running copies of a program: the processes of the current user
// whose executable is that file (found in /proc; a copy whose file has been
// replaced since it started counts), asked to end with SIGTERM and ended with
// SIGKILL when still running after a grace time. Processes of other users,
// and of other files of the same name, are left alone.
//
//   int n = Process::EndProgram("/opt/vnfiscor/vnFiscor", std::chrono::seconds(5));
//   // n: how many were running (all ended when it returns)
#pragma once

#include <QString>

#include <chrono>
#include <vector>

namespace Process {

// The ids of the current user's processes running that file, this one excluded.
std::vector<int> ProcessesOfProgram(const QString &executable);

// Ends them as said above and waits until they have ended; returns how many
// there were.
int EndProgram(const QString &executable, std::chrono::milliseconds grace);

} // namespace Process
