// Test support: Qt strings as std::string (lists as vectors of them), so
// that a failed expectation prints readable text whatever printer other
// test files instantiated for QString.
//
//   EXPECT_EQ(Q(writer.ArquivoFormatoXML), Q(u"<a/>"_s));
#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <type_traits>
#include <vector>

template <typename T>
auto Q(const T &v)
{
    if constexpr (std::is_convertible_v<T, QString> && !std::is_arithmetic_v<T>)
        return QString(v).toStdString();
    else if constexpr (std::is_same_v<T, QStringList>) {
        std::vector<std::string> r;
        for (const QString &s : v)
            r.push_back(s.toStdString());
        return r;
    } else
        return v;
}
