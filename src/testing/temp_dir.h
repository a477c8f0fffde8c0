// Test support: an empty folder for one test under the test program's
// temporary folder (vnftest::TestTmp()), made afresh on each
// call; the path has no '/' at its end. And a file path there that no
// earlier call of this process handed out.
//
//   const QString dir = vnftest::TempDir(QStringLiteral("conf/paths"));   // ".../tmp/conf/paths"
//   const std::string ca = vnftest::FreshTmpFile("indy_ca", ".pem");      // ".../tmp/indy_ca_<pid>_0.pem"
#pragma once

#include "testing/test_paths.h"

#include <QDir>
#include <QString>

#include <string>

#include <unistd.h>

namespace vnftest {

inline QString TempDir(const QString &name)
{
    const QString dir = (vnftest::TestTmp() + "/") + name;
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    return dir;
}

inline std::string FreshTmpFile(const std::string &stem, const std::string &ext)
{
    QDir().mkpath(vnftest::TestTmp());
    static int n = 0;
    return vnftest::TestTmpPath() + "/" + stem + "_" + std::to_string(getpid()) + "_" + std::to_string(n++) + ext;
}

} // namespace vnftest
