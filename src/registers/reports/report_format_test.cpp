/*
 * Checks the reports' text functions against fixed examples, then runs number and date cases under
 * several process locales. Each parameter is a locale name that SetUp installs and TearDown takes
 * back, and the expected texts stay the same whichever is active.
 */
#include "registers/reports/report_format.h"

#include "fiscal/core/convert_error.h"
#include "platform/ui/regional_settings.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(ReportFormat, HeaderExample)
{
    EXPECT_EQ(Relatorios::Numero(1234.5, u"0.00"_s), u"1234,50"_s);
    EXPECT_EQ(Relatorios::ChaveEmGrupos(u"35240612345678000195650010000000421000000420"_s),
              u"3524.0612.3456.7800.0195.6500.1000.0000.4210.0000.0420"_s);
    EXPECT_TRUE(Relatorios::DataVazia(u"  /  /    "_s));
    EXPECT_FALSE(Relatorios::DataVazia(u"12/  /2024"_s));
}

class ReportFormatLocale : public testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        // The name is copied into a string because a later setlocale call may overwrite the buffer
        // it points to. When a locale is missing, the skip passes over the test body, yet TearDown
        // still runs.
        saved_ = std::setlocale(LC_ALL, nullptr);
        if (!std::setlocale(LC_ALL, GetParam()))
            GTEST_SKIP() << "locale " << GetParam() << " is not installed";
    }
    void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }

private:
    std::string saved_;
};

TEST_P(ReportFormatLocale, NumbersAndDatesAreTheSameUnderAnyLocale)
{
    // -0.001 rounds to zero and must lose its minus sign; the empty mask writes 1.5 as 1,5.
    const struct {
        double valor;
        const char16_t *mascara, *texto;
    } casos[] = {
        {3, u"0.0000", u"3,0000"},      {-3, u"0.0000", u"-3,0000"},   {1234567.891, u"0.00", u"1234567,89"},
        {7, u"00000", u"00007"},        {42, u"000000000", u"000000042"}, {1.5, u"", u"1,5"},
        {-0.001, u"0.00", u"0,00"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(Relatorios::Numero(c.valor, QString::fromUtf16(c.mascara)), QString::fromUtf16(c.texto)) << c.valor;
    EXPECT_EQ(ReadDate(u"29/02/2024"_s, u"PERIODO"_s), QDate(2024, 2, 29));
    // All three contain digits but name no real day: one lacks the month, one is 31 February, one
    // lacks the day.
    for (const char16_t *ruim : {u"12/  /2024", u"31/02/2024", u"  /01/2024"})
        EXPECT_THROW(ReadDate(QString::fromUtf16(ruim), u"PERIODO"_s), EConvertError) << QString::fromUtf16(ruim).toStdString();
    EXPECT_EQ(Relatorios::DataBr(QDate(2024, 3, 5)), u"05/03/2024"_s);
    EXPECT_EQ(Relatorios::HoraBr(QTime(9, 5, 7)), u"09:05:07"_s);
    EXPECT_EQ(Relatorios::DataBr(QDate()), QString());
    EXPECT_EQ(Relatorios::DataBr(QDate(1899, 12, 30)), QString());  // the zero date: no date
    EXPECT_EQ(Relatorios::DataBr(QDate(1899, 12, 31)), u"31/12/1899"_s);
}

INSTANTIATE_TEST_SUITE_P(Locales, ReportFormatLocale, testing::Values("C", "pt_BR.UTF-8"));

} // namespace
