/*
 * Checks the field checks with accepted and refused values, and the municipality table against a
 * CSV list. The genre and consumption class tests run through all codes "00" to "99" where one
 * rule covers them. The table test works in both directions: each CSV code must be found, and the
 * sizes must leave room for just one more entry.
 */
#include "fiscal/txtfile/fis_txt_checks.h"
#include "fiscal/validation/municipality_codes.h"

#include <QFile>

#include "testing/qstring_printer.h"
#include "testing/test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

TEST(FisTXTChecks, HeaderExample)
{
    EXPECT_TRUE(funChecaGENERO(funStrZero(QStringLiteral("5"), 2)));
}

TEST(FisTXTChecks, TaxIdsAcceptEmptyStateFieldsDoNot)
{
    EXPECT_TRUE(funChecaCNPJ(QString()));
    // The check digits are 8 and 1: the weighted sums 102 and 120 leave 3 and 10 modulo 11, and 11
    // minus each gives the digit. The number ending in 80 below fails on the second one.
    EXPECT_TRUE(funChecaCNPJ(QStringLiteral("11.222.333/0001-81")));
    EXPECT_FALSE(funChecaCNPJ(QStringLiteral("00000000000000")));
    EXPECT_FALSE(funChecaCNPJ(QStringLiteral("11222333000180")));
    EXPECT_TRUE(funChecaCPF(QString()));
    EXPECT_TRUE(funChecaCPF(QStringLiteral("529.982.247-25")));
    EXPECT_FALSE(funChecaCPF(QStringLiteral("11111111111")));

    EXPECT_TRUE(funChecaUF(QStringLiteral("sp")));
    EXPECT_TRUE(funChecaUF(QStringLiteral("EX")));
    EXPECT_FALSE(funChecaUF(QStringLiteral("BR")));
    EXPECT_FALSE(funChecaUF(QString()));

    EXPECT_TRUE(funChecaIE(QStringLiteral("ISENTO"), QStringLiteral("SP")));
    EXPECT_TRUE(funChecaIE(QStringLiteral("ISENTO"), QStringLiteral("AM")));
    EXPECT_TRUE(funChecaIE(QStringLiteral("110.042.490.114"), QStringLiteral("SP")));
    // Differs from the accepted registration above in its last digit alone.
    EXPECT_FALSE(funChecaIE(QStringLiteral("110.042.490.115"), QStringLiteral("SP")));
    EXPECT_FALSE(funChecaIE(QString(), QStringLiteral("SP")));

    EXPECT_TRUE(funChecaCEP(QStringLiteral("01310-100"), QStringLiteral("SP")));
    // The same postal code as above, so the state alone makes it fail.
    EXPECT_FALSE(funChecaCEP(QStringLiteral("01310-100"), QStringLiteral("RJ")));
    EXPECT_FALSE(funChecaCEP(QString(), QStringLiteral("SP")));
}

TEST(FisTXTChecks, GenreCodesAreExactlyTwoDigits)
{
    int accepted = 0;
    // Pads each number to two digits, 5 becoming "05", so that every code has the form the check
    // wants.
    for (int i = 0; i < 100; ++i)
        accepted += funChecaGENERO(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
    EXPECT_EQ(accepted, 100);
    // "a5" has the right length and fails on its first character; the others fail on length alone.
    for (const char *bad : {"5", "100", " 05", "05 ", "a5", ""})
        EXPECT_FALSE(funChecaGENERO(QString::fromLatin1(bad))) << bad;

    EXPECT_EQ(funStrZero(QStringLiteral("5"), 2), u"05");
    EXPECT_EQ(funStrZero(QStringLiteral("123"), 2), u"123");
    EXPECT_EQ(funStrZero(QString(), 3), u"000");
}

TEST(FisTXTChecks, ConsumptionClassByDocumentModel)
{
    // The cases sit at the edges of the lists: "08" ends the electricity classes but falls in the
    // water list's gap between "07" and "20", and "98" in the one between "97" and "99". "8" shows
    // that the class is not padded first.
    struct Case {
        const char *model, *klass;
        bool ok;
    } cases[] = {
        {"06", "08", true},  {"06", "01", true}, {"06", "20", false}, {"06", "00", false},
        {"28", "05", true},  {"29", "20", true}, {"29", "99", true},  {"29", "00", true},
        {"29", "08", false}, {"29", "98", false}, {"21", "01", false}, {"", "01", false},
        {"06", "8", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(funChecaCOD_CONS(QString::fromLatin1(c.model), QString::fromLatin1(c.klass)), c.ok)
            << c.model << "/" << c.klass;
    // Model "55" has no list, so no class may pass.
    for (int i = 0; i < 100; ++i)
        EXPECT_FALSE(funChecaCOD_CONS(QStringLiteral("55"), QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'))));
}

// The built-in table must hold exactly the codes of the list it was built from.
TEST(FisTXTChecks, MunicipalityTableMatchesTheIbgeList)
{
    QFile csv(vnftest::MunicipiosCsv());
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << vnftest::MunicipiosCsv().toStdString();
    csv.readLine(); // header
    // A set drops repeated codes, so its size can be compared with the table's below.
    std::set<int> codes;
    while (!csv.atEnd()) {
        const QByteArray line = csv.readLine().trimmed();
        if (!line.isEmpty())
            codes.insert(line.left(line.indexOf(',')).toInt());
    }
    // Guards the loop below, which would pass without checking anything if the CSV gave no codes.
    ASSERT_GT(codes.size(), 5500u);
    for (int code : codes)
        ASSERT_TRUE(funChecaMUN(code)) << code;
    // The one entry beyond the CSV is 9999999, checked below as the last.
    EXPECT_EQ(ListaMUN.size(), codes.size() + 1);
    // funChecaMUN's binary search relies on this order.
    EXPECT_TRUE(std::is_sorted(ListaMUN.begin(), ListaMUN.end()));
    EXPECT_EQ(ListaMUN.back(), 9999999);

    EXPECT_TRUE(funChecaMUN(5300108));
    EXPECT_TRUE(funChecaMUN(9999999));
    // Near misses of valid codes: 5300108 negated, with its last digit dropped, with a digit added
    // and with the last digit changed, then the number just under 9999999.
    for (int bad : {0, -5300108, 530010, 53001080, 5300109, 9999998})
        EXPECT_FALSE(funChecaMUN(bad)) << bad;
}
