// Test support: an empty folder for one test under the test program's
// temporary folder (vnftest::TestTmp()), made afresh on each
// call; the path has no '/' at its end.
//
//   const QString dir = vnftest::TempDir(QStringLiteral("conf/paths"));   // ".../tmp/conf/paths"
#pragma once

#include "testing/test_paths.h"

#include <QDir>
#include <QString>

namespace vnftest {

inline QString TempDir(const QString &name)
{
    const QString dir = (vnftest::TestTmp() + "/") + name;
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    return dir;
}

} // namespace vnftest
