// Test support: an empty folder for one test under the test program's
// temporary folder (VNF_TEST_TMP, set by vnf_add_test), made afresh on each
// call; the path has no '/' at its end.
//
//   const QString dir = vnftest::TempDir(QStringLiteral("conf/paths"));   // ".../tmp/conf/paths"
#pragma once

#include <QDir>
#include <QString>

namespace vnftest {

inline QString TempDir(const QString &name)
{
    const QString dir = QStringLiteral(VNF_TEST_TMP "/") + name;
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    return dir;
}

} // namespace vnftest
