// Number and date text must not depend on the process locale.
#include "fiscal/core/currency.h"
#include "fiscal/core/date_format.h"
#include "fiscal/txtfile/fis_txt_class.h"
#include "fiscal/util/fis_util_date.h"
#include "fiscal/util/fis_util_number.h"
#include "fiscal/core/format_settings_test_support.h"
#include "fiscal/core/number_format.h"
#include "testing/qstring_printer.h"

#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>

namespace {

// Every formatting and parsing path of the utilities, as text.
QStringList FormatTable()
{
    const TFormatSettings br;
    const TFormatSettings en = EnglishSettings();
    const TDateTime dt = EncodeDateTime(2021, 6, 11, 14, 30, 5, 7);
    QStringList out;
    // Each value adds nine entries, so t[0] to t[8] in ReferenceValues all come from 1234.5; a
    // value or call put in front shifts those indexes. The negative value and 0.0 reach the second
    // and third sections of the English mask.
    for (double v : {1234.5, -1234.565, 0.1 + 0.2, 1.005, 2.675, 1e20, 1.5e-7, 123456789.125, 0.0}) {
        out << FormatFloat(",0.00", v, br) << FormatFloat("#,##0.000;(#,##0.000);zero", v, en)
            << FormatFloat("0.00E+00", v, br) << FloatToStr(v, br) << FloatToStr(v, en)
            << FisUtil::FormatFloatBr(v) << FisUtil::FloatToString(v) << FisUtil::FloatToString(v, u'.', ",0.00")
            << FisUtil::FloatToString(FisUtil::SimpleRoundToEX(v, -2));
    }
    for (Currency c : {Currency::Max(), Currency::Min(), Currency::FromRaw(-12345)})
        out << FormatCurr(",0.00", c, br) << CurrToStr(c, en) << FisUtil::FloatToString(c);
    // Seventeen significant digits tell any two doubles apart, so a parse that differs in the last
    // bit changes the text. QString::number itself ignores the locale.
    for (const char *t : {"1,5", "-2,25e3", " 1234,5 "})
        out << QString::number(StrToFloat(t, br), 'g', 17);
    for (const char *t : {"1.234,56", "1,234.56", "1.234.567", "7"})
        out << QString::number(FisUtil::StringToFloat(t), 'g', 17);
    out << FormatDateTime("dddddd tt,zzz am/pm", dt, br) << FormatDateTime("c", dt, en)
        << FisUtil::FormatDateTimeBr(dt) << FisUtil::FormatDateBr(dt) << FisUtil::DTtoS(dt);
    for (const char *t : {"11/06/2021 14:30:05,250", "11/06/2021 2:30 PM", "14:30"})
        out << QString::number(StrToDateTime(t, br).Value, 'g', 17);
    out << QString::number(FisUtil::StringToDateTime("2021-06-11 14:30:05", "yyyy/mm/dd").Value, 'g', 17)
        << QString::number(FisUtil::StoD("20210611143005").Value, 'g', 17);
    // The fiscal text-file fields, as the SPED writers set them up.
    TFisTXTClass txt;
    txt.SetDelimitador(QStringLiteral("|"));
    txt.SetCurMascara(QStringLiteral("#0.00"));
    // The first call gives "|1234,57"; the second drops the decimal separator and pads 12.50 with
    // zeros to eight digits, "|00001250".
    out << txt.LFill(1234.565, 0) << txt.LFill(12.5, 8, 2, false, u'0', QStringLiteral("#"))
        << txt.DFill(-0.005, 2) << txt.VDFill(QVariant(QStringLiteral("1,5")), 3) << txt.LFill(dt);
    return out;
}

const QStringList &ReferenceTable()
{
    // Built once, on first use, which may be inside a test that has already switched the locale;
    // hence the switch to "C" and back around FormatTable.
    static const QStringList table = [] {
        // Copied into a string because a later setlocale call may overwrite the buffer it
        // returned.
        const std::string saved = std::setlocale(LC_ALL, nullptr);
        std::setlocale(LC_ALL, "C");
        QStringList t = FormatTable();
        std::setlocale(LC_ALL, saved.c_str());
        return t;
    }();
    return table;
}

class FormatUnderLocale : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        saved_ = std::setlocale(LC_ALL, nullptr);
        if (!std::setlocale(LC_ALL, GetParam()))
            GTEST_SKIP() << "locale " << GetParam() << " is not installed";
        // The C++ library may refuse a name that setlocale accepted; the test then runs with only
        // the C locale switched. savedGlobal_ still holds the global locale from construction, so
        // TearDown stays valid, also after a skip.
        try {
            savedGlobal_ = std::locale::global(std::locale(GetParam()));
        } catch (const std::runtime_error &) {
        }
    }
    void TearDown() override
    {
        // Setting a named global locale also sets the C locale, so setlocale has to come second to
        // have the last word.
        std::locale::global(savedGlobal_);
        std::setlocale(LC_ALL, saved_.c_str());
    }

private:
    std::string saved_;
    std::locale savedGlobal_;
};

} // namespace

TEST(FormatLocale, ReferenceValues)
{
    const QStringList &t = ReferenceTable();
    ASSERT_GE(t.size(), 9);
    EXPECT_EQ(t[0], "1.234,50");
    EXPECT_EQ(t[1], "1,234.500");
    EXPECT_EQ(t[2], "1,23E+03");
    EXPECT_EQ(t[3], "1234,5");
    EXPECT_EQ(t[4], "1234.5");
    EXPECT_EQ(t[5], "1.234,50");
    EXPECT_EQ(t[6], "1234.5");
    EXPECT_EQ(t[7], "1234.50");
    // "tt" keeps the 24-hour clock although an am/pm mark follows it.
    EXPECT_TRUE(t.contains(QString::fromUtf8("sexta-feira, 11 de junho de 2021 14:30:05,007 pm")));
    // The largest 64-bit integer, 9223372036854775807, read with four decimals and rounded to two.
    EXPECT_TRUE(t.contains("922.337.203.685.477,58"));
    EXPECT_TRUE(t.contains("|1234,57"));
    EXPECT_TRUE(t.contains("|00001250"));
}

TEST_P(FormatUnderLocale, GivesTheSameText)
{
    const QStringList reference = ReferenceTable();
    const QStringList here = FormatTable();
    // Fatal on purpose: the loop indexes both lists by the size of one.
    ASSERT_EQ(here.size(), reference.size());
    for (qsizetype i = 0; i < here.size(); ++i)
        EXPECT_EQ(here[i], reference[i]) << "entry " << i;
}

// The two named locales differ in their decimal separator, comma against point, which is what
// locale-dependent code would let through.
INSTANTIATE_TEST_SUITE_P(Locales, FormatUnderLocale,
                         ::testing::Values("C", "pt_BR.UTF-8", "en_US.UTF-8"));
