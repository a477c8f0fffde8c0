// Test support: a server process started by a test keeps none of the test
// process's descriptors. The embedded database engine opens its files
// without close-on-exec, so a server started while a test database is open
// would otherwise hold that database (and its lock) for as long as it runs.
//
//   QProcess server;
//   vnftest::SemDescritoresHerdados(server);
//   server.start(...);
#pragma once

#include <QProcess>

#include <linux/close_range.h>
#include <unistd.h>

namespace vnftest {

inline void SemDescritoresHerdados(QProcess &p)
{
    // Run in the child before exec, after its standard streams are set.
    p.setChildProcessModifier([] { close_range(STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC); });
}

} // namespace vnftest
