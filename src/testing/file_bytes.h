// Test support: the bytes of a file, an expectation failing (with the path)
// when it cannot be opened.
//
//   EXPECT_EQ(vnftest::FileBytes(dir + "/a.xml"), "<a/>");
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace vnftest {

inline QByteArray FileBytes(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

} // namespace vnftest
