/*
 * Checks the number readers with tables of accepted and refused texts, comparing values, raw
 * Currency units and the exact refusal messages. Two of the tests repeat their checks under
 * several C and Qt locales to show that the outcome does not depend on them. Those locales are
 * process-wide state, so each of these tests saves them first and puts them back at its end. The
 * raw values are in ten-thousandths, so 2 is written 20000.
 */
#include "platform/ui/regional_settings.h"

#include "fiscal/core/convert_error.h"
#include "fiscal/core/number_format.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>
#include <string>

TEST(RegionalSettings, BrazilianWhateverTheLocaleInForce)
{
    const QLocale before;
    // Copied into a string because a later setlocale call may overwrite the text the returned
    // pointer refers to.
    const std::string cBefore = std::setlocale(LC_ALL, nullptr);
    for (const char *name : {"C.UTF-8", "en_US.UTF-8", "pt_BR.UTF-8"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(std::setlocale(LC_ALL, name)) << "locale not installed (scripts/install-deps.sh enables it)";
        // QLocale gets the part before the dot: "en_US.UTF-8" becomes "en_US".
        QLocale::setDefault(QLocale(QString::fromLatin1(name).section(u'.', 0, 0)));
        EXPECT_EQ(RegionalSettings().DecimalSeparator, u',');
        EXPECT_EQ(RegionalSettings().ThousandSeparator, u'.');
        EXPECT_EQ(RegionalSettings().ShortDateFormat, QStringLiteral("dd/mm/yyyy"));
        EXPECT_EQ(FormatFloat(QStringLiteral(",0.00"), 1234.5, RegionalSettings()), QStringLiteral("1.234,50"));
        EXPECT_EQ(ReadNumber(QStringLiteral("1.234,5"), QStringLiteral("Quantidade")), 1234.5);
    }
    std::setlocale(LC_ALL, cBefore.c_str());
    // Checks the start-up call on its own: Qt's default locale must now have the decimal comma.
    ApplyRegionalSettings();
    EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    QLocale::setDefault(before);
}

// Runs each text through both the converting reader and PlainNumberText, which must agree on what
// they refuse. The plain column shows that grouping dots and outer blanks go while the decimal
// comma and trailing zeros stay: " 12.345.678,90 " gives "12345678,90".
TEST(RegionalSettings, ReadsTheBrazilianFormAndNothingElse)
{
    const struct {
        const char *text;
        bool ok;
        double value;
        const char *plain;
    } cases[] = {
        {"2", true, 2, "2"},
        {"2,5", true, 2.5, "2,5"},
        {"0,80", true, 0.8, "0,80"},
        {"1.234,5", true, 1234.5, "1234,5"},
        {" 12.345.678,90 ", true, 12345678.9, "12345678,90"},
        {"-1.234", true, -1234, "-1234"},
        {"1234,5", true, 1234.5, "1234,5"},
        {"2.5", false, 0, ""},       // a dot that is no thousands separator
        {"1.23,4", false, 0, ""},
        {"1234.567,8", false, 0, ""}, // a first group of four
        {"1.234.", false, 0, ""},
        {".5", false, 0, ""},
        {"1,2,3", false, 0, ""},
        {"1,234.5", false, 0, ""},
        {"", false, 0, ""},
        {"  ", false, 0, ""},
        {"abc", false, 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        double v = -1;
        EXPECT_EQ(TryReadNumber(text, v), c.ok);
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value);
            EXPECT_EQ(PlainNumberText(text, QStringLiteral("Quantidade")), QString::fromLatin1(c.plain));
        } else {
            EXPECT_THROW(PlainNumberText(text, QStringLiteral("Quantidade")), EConvertError);
        }
    }
}

TEST(RegionalSettings, WholeNumbers)
{
    EXPECT_EQ(ReadInteger(QStringLiteral("18"), QStringLiteral("ICMS")), 18);
    EXPECT_EQ(ReadInteger(QStringLiteral("18,00"), QStringLiteral("ICMS")), 18);
    EXPECT_EQ(ReadInteger(QStringLiteral("-1.234"), QStringLiteral("ICMS")), -1234);
    // Each text fails for its own reason: "7,5" has a fraction, "abc" and "" are no numbers,
    // "3000000000" fits Currency but not a 32-bit int, and the dot in "1.8" groups one digit
    // instead of three.
    for (const char *text : {"7,5", "abc", "", "3000000000", "1.8"})
        EXPECT_THROW(ReadInteger(QString::fromLatin1(text), QStringLiteral("ICMS")), EConvertError) << text;
}

// Compares the whole message, so a change to its wording, quotes or accents must be made here too.
TEST(RegionalSettings, AnUnreadableNumberIsRefusedNamingTheField)
{
    try {
        ReadNumber(QStringLiteral("2.5"), QStringLiteral("Desconto"));
        // Reached only if nothing was thrown; without it a reader that accepted "2.5" would pass
        // the test.
        FAIL() << "no error";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("O valor \"2.5\" do campo Desconto não é um número válido."));
    }
}

// An amount kept as text: nothing typed is 0, anything else is read as
// ReadCurrency reads it and refused naming the field.
TEST(RegionalSettings, AnEmptyTextIsZero)
{
    // The decimals column matters for "1,005": rounded to 2 places it is 1,01, raw 10100. The
    // blank cases, a tab among them, give 0 at either precision.
    const struct {
        const char *text;
        int decimals;
        int64_t raw;
    } cases[] = {
        {"", 4, 0}, {"   ", 4, 0}, {"\t", 2, 0}, {"0,80", 4, 8000}, {" 1.234,5 ", 4, 12345000}, {"1,005", 2, 10100},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReadCurrencyOrZero(QString::fromUtf8(c.text), QStringLiteral("pICMS"), c.decimals).Raw(), c.raw)
            << c.text;
    // Swaps the two separators to show that the reader follows the settings passed in and not the
    // program's own: "1,234.5" now reads as 1234.5, raw 12345000.
    TFormatSettings ponto;
    ponto.DecimalSeparator = u'.';
    ponto.ThousandSeparator = u',';
    EXPECT_EQ(ReadCurrencyOrZero(QStringLiteral("1,234.5"), QString(), 4, ponto).Raw(), 12345000);
    try {
        // The leading blank does not make the text count as empty, and the expected message shows
        // it is quoted untrimmed.
        ReadCurrencyOrZero(QStringLiteral(" 2.5"), QStringLiteral("pICMS"));
        FAIL() << "no error";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("O valor \" 2.5\" do campo pICMS não é um número válido."));
    }
}

// The one reader of typed numbers: the Brazilian form under any locale,
// exact digits rounded once, refusals naming the field.
TEST(RegionalSettings, ReadCurrencyReadsTheTypedFormExactly)
{
    // Marks a refusal in the raw column; no accepted case in the table has this value.
    constexpr int64_t kRecusado = INT64_MIN;
    // Several cases pin the single rounding. "1,0049999" to 2 places must give 1,00 (10000):
    // rounding first to four places would make it 1,0050 and then 1,01. "-1,005" gives -10100
    // because halves go away from zero, and "2,5" to 0 places gives 3. "922.337.203.685.477,5807"
    // is exactly INT64_MAX in raw units, a value a double could not hold, and
    // "922.337.203.685.478" lies just beyond the range.
    const struct {
        const char *text;
        int decimals;
        int64_t raw; // kRecusado: refused
    } cases[] = {
        {"2", 4, 20000},
        {"0,80", 4, 8000},
        {",5", 4, 5000},
        {"5,", 4, 50000},
        {"1.234,5", 4, 12345000},
        {" 12.345.678,90 ", 2, 123456789000LL},
        {"-1.234,56", 4, -12345600},
        {"+7,25", 4, 72500},
        {"1,005", 2, 10100},
        {"-1,005", 2, -10100},
        {"1,0049999", 2, 10000},
        {"1,00005", 4, 10001},
        {"0,123456789012345678", 4, 1235},
        {"2,5", 0, 30000},
        {"922.337.203.685.477,5807", 4, INT64_MAX},
        {"2.5", 4, kRecusado},
        {"1.23,4", 4, kRecusado},
        {"1234.567,8", 4, kRecusado},
        {"1,234.5", 4, kRecusado},
        {"1,2,3", 4, kRecusado},
        {".5", 4, kRecusado},
        {"1e3", 4, kRecusado},
        {"1 000", 4, kRecusado},
        {"--1", 4, kRecusado},
        {"-", 4, kRecusado},
        {",", 4, kRecusado},
        {"", 4, kRecusado},
        {"  ", 4, kRecusado},
        {"abc", 4, kRecusado},
        {"922.337.203.685.478", 4, kRecusado},
    };
    const QLocale before;
    const std::string cBefore = std::setlocale(LC_ALL, nullptr);
    for (const char *name : {"C.UTF-8", "en_US.UTF-8", "pt_BR.UTF-8"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(std::setlocale(LC_ALL, name));
        QLocale::setDefault(QLocale(QString::fromLatin1(name).section(u'.', 0, 0)));
        for (const auto &c : cases) {
            SCOPED_TRACE(c.text);
            const QString text = QString::fromLatin1(c.text);
            // A refusal is expected as an empty optional, so a text wrongly read as 0 would still
            // fail here.
            EXPECT_EQ(TryReadCurrency(text, c.decimals),
                      c.raw == kRecusado ? std::nullopt : std::optional(Currency::FromRaw(c.raw)));
            if (c.raw == kRecusado) {
                try {
                    ReadCurrency(text, QStringLiteral("V. UNIT."), c.decimals);
                    // Unlike FAIL, this records the failure without leaving the test, so the
                    // remaining cases still run.
                    ADD_FAILURE() << "read";
                } catch (const EConvertError &e) {
                    EXPECT_EQ(e.Message(),
                              QStringLiteral("O valor \"%1\" do campo V. UNIT. não é um número válido.").arg(text));
                }
                // A refused text has no value to compare, and the ReadCurrency call below would
                // throw out of the test.
                continue;
            }
            EXPECT_EQ(ReadCurrency(text, QStringLiteral("V. UNIT."), c.decimals), Currency::FromRaw(c.raw));
        }
    }
    std::setlocale(LC_ALL, cBefore.c_str());
    QLocale::setDefault(before);
    // With an empty field name the message drops its "do campo" part.
    try {
        ReadCurrency(QStringLiteral("abc"), QString());
        ADD_FAILURE() << "read";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("O valor \"abc\" não é um número válido."));
    }
}
