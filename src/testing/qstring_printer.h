// Test support: readable Qt strings in GoogleTest failures. Every test file
// that compares QString or QByteArray values includes this header, so that
// all of them print those types the same way (one printer per type in the
// whole test program). Q() turns values into std::string (lists into
// vectors of them) for expectations that want plain standard types;
// Joined() a list into one text of lines, for a failure's message.
//
//   EXPECT_EQ(writer.ArquivoFormatoXML, u"<a/>"_s);      // prints "..." on failure
//   EXPECT_EQ(Q(writer.ArquivoFormatoXML), Q(u"<a/>"_s));
//   EXPECT_TRUE(faults.isEmpty()) << Joined(faults);
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

// Found by argument-dependent lookup: QString and QByteArray are global.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray &b, std::ostream *os) { *os << '"' << b.toStdString() << '"'; }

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

inline std::string Joined(const QStringList &lines) { return lines.join(u'\n').toStdString(); }
