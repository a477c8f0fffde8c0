// Test helpers for the code tables: checks that drive every conversion pair
// from its own table, and adapters that let hand-written samples of many
// enumerations share one table of cases.
#pragma once

#include "fiscal/codes/conversion.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstddef>

namespace pcnConversao::testing {

template <typename E>
E ArgOf(QString (*)(E));

// Value-to-code and code-to-value through ordinals.
template <auto F>
QString WriteOrdinal(int v)
{
    return F(static_cast<decltype(ArgOf(F))>(v));
}
template <auto F>
int ReadOrdinal(bool &ok, const QString &s)
{
    return static_cast<int>(F(ok, s));
}

// One hand-written expectation: value writes as code, code reads as value.
struct Sample {
    const char *function;
    QString (*write)(int);
    int (*read)(bool &, const QString &);
    int value;
    QString code;
};

#define PCN_SAMPLE(ToStr, StrTo, value, code)                                          \
    ::pcnConversao::testing::Sample                                                    \
    {                                                                                  \
        #ToStr, &::pcnConversao::testing::WriteOrdinal<ToStr>,                         \
            &::pcnConversao::testing::ReadOrdinal<StrTo>, static_cast<int>(value), code \
    }

template <std::size_t N>
void CheckSamples(const Sample (&samples)[N])
{
    for (const Sample &s : samples) {
        SCOPED_TRACE(::testing::Message() << s.function << " " << s.value << " \""
                                          << s.code.toStdString() << "\"");
        EXPECT_EQ(s.write(s.value), s.code);
        bool ok = false;
        EXPECT_EQ(s.read(ok, s.code), s.value);
        EXPECT_TRUE(ok);
    }
}

// Checks a pair against its table: each value writes as the code of its last
// row; each code (in any letter case) reads as the value of its last row;
// a value whose code no other value shares comes back from its code; an
// unknown code, a code with a leading blank and (when the table has no empty
// code) the empty text read as the first row's value, not found; a value
// outside the enumeration writes as the empty text.
template <typename Row, std::size_t N, typename E>
void CheckTable(const char *name, QString (*toStr)(E), E (*strTo)(bool &, const QString &),
                const Row (&rows)[N], QStringView Row::*readColumn = &Row::code)
{
    SCOPED_TRACE(name);
    auto read = [&](const Row &r) { return (r.*readColumn).toString(); };
    auto same = [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) == 0;
    };
    bool hasEmptyCode = false;
    for (const Row &row : rows) {
        SCOPED_TRACE(::testing::Message() << "value " << static_cast<int>(row.value) << " code \""
                                          << read(row).toStdString() << "\"");
        hasEmptyCode = hasEmptyCode || read(row).isEmpty();

        QString lastCode;
        for (const Row &other : rows)
            if (other.value == row.value)
                lastCode = other.code.toString();
        EXPECT_EQ(toStr(row.value), lastCode);

        E lastValue = row.value;
        int valuesWithCode = 0;
        for (const Row &other : rows)
            if (same(read(other), read(row))) {
                lastValue = other.value;
                ++valuesWithCode;
            }
        for (const QString &variant : {read(row), read(row).toLower(), read(row).toUpper()}) {
            bool ok = false;
            EXPECT_EQ(strTo(ok, variant), lastValue) << variant.toStdString();
            EXPECT_TRUE(ok) << variant.toStdString();
        }
        if (valuesWithCode == 1) {
            bool ok = false;
            EXPECT_EQ(strTo(ok, read(row)), row.value) << "round trip";
            EXPECT_TRUE(ok);
        }
        if (!read(row).isEmpty()) {
            bool ok = true;
            EXPECT_EQ(strTo(ok, QLatin1Char(' ') + read(row)), rows[0].value) << "leading blank";
            EXPECT_FALSE(ok) << "leading blank";
        }
    }
    bool ok = true;
    EXPECT_EQ(strTo(ok, QStringLiteral("zz?")), rows[0].value);
    EXPECT_FALSE(ok);
    if (!hasEmptyCode) {
        ok = true;
        EXPECT_EQ(strTo(ok, QString()), rows[0].value);
        EXPECT_FALSE(ok);
    }
    EXPECT_EQ(toStr(static_cast<E>(1000)), QString());
}

} // namespace pcnConversao::testing
