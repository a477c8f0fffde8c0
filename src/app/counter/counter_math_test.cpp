/*
 * Checks the counter's computations with fixed texts and expected results. Most cases run under
 * both Brazilian and US settings: they are written once with a dot, and Regional turns them into
 * the separator being tested. The data covers line totals, the closing in each discount mode, bars
 * to kilograms and rounding at the half cent. Texts that are no numbers and bars that cannot be
 * converted must raise EConvertError.
 */
#include "app/counter/counter_math.h"

#include "fiscal/core/convert_error.h"
#include "platform/dataset/client_data_set.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

// The Brazilian and the US regional settings; each case runs with both and
// is written with "." and "," as the US settings write them.
struct Regional {
    const char *name;
    TFormatSettings fs;
    // Swaps only the decimal point, so case texts must not contain thousand separators.
    QString operator()(const char *us) const
    {
        QString t = QString::fromLatin1(us);
        if (fs.DecimalSeparator == u',')
            t.replace(u'.', u',');
        return t;
    }
};

std::vector<Regional> Regionais()
{
    // The default settings already are the Brazilian ones; only the US pair has to be set.
    TFormatSettings br;
    TFormatSettings us;
    us.DecimalSeparator = u'.';
    us.ThousandSeparator = u',';
    return {{"pt_BR", br}, {"en_US", us}};
}

} // namespace

TEST(CounterMath, LineTotalsAndSubtotal)
{
    for (const Regional &r : Regionais()) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(Counter::TotalLinha(r("2.5"), r("3.99"), r.fs), r("9.98"));
        EXPECT_EQ(Counter::TotalLinha("", r("3.99"), r.fs), "");
        // Each factor becomes 1.0001 first; their product 1.00020001 then rounds to 1.00.
        EXPECT_EQ(Counter::TotalLinha(r("1.00005"), r("1.00005"), r.fs), r("1.00"));

        TClientDataSet cds;
        // Only the two fields that SubTotalItens reads are needed.
        cds.FieldDefs().Add("QUANT", ftString, 10);
        cds.FieldDefs().Add("VALOR", ftString, 20);
        cds.CreateDataSet();
        for (int i = 0; i < 3; ++i) {
            cds.Append();
            cds.FieldByName("QUANT").SetAsString(r("2.5"));
            cds.FieldByName("VALOR").SetAsString(r("3.99"));
            cds.Post();
        }
        // Three lines rounded to 9.98 each. Rounding only the sum, 29.925, would give 29.93.
        EXPECT_EQ(Counter::Texto(Counter::SubTotalItens(cds, r.fs), 2, r.fs), r("29.94"));
    }
}

TEST(CounterMath, FinalComputationByDiscountMode)
{
    for (const Regional &r : Regionais()) {
        SCOPED_TRACE(r.name);
        // The rows share a subtotal of 30.00. The first two check which discount text follows the
        // other; the third leaves both alone and takes the total from the value. The last receives
        // less than the total, and the change must stay at zero.
        struct Case {
            const char *mode, *desc, *perc;
            int recebido;
            const char *descOut, *percOut, *total, *recebidoOut, *troco;
        } cases[] = {
            {"V", "10.00", "0.00", 0, "10.00", "33.33", "20.00", "0.00", "0.00"},
            {"P", "0.00", "10.00", 0, "3.00", "10.00", "27.00", "0.00", "0.00"},
            {"", "3.00", "10.00", 35, "3.00", "10.00", "27.00", "35.00", "8.00"},
            {"", "0.00", "0.00", 35, "0.00", "0.00", "30.00", "35.00", "5.00"},
            {"", "0.00", "0.00", 20, "0.00", "0.00", "30.00", "20.00", "0.00"},
        };
        for (const Case &c : cases) {
            const Counter::TCalculoFinal f =
                Counter::CalculoFinal(c.mode, r("30.00"), r(c.desc), r(c.perc), c.recebido, r.fs);
            EXPECT_EQ(f.descValor, r(c.descOut)) << c.mode;
            EXPECT_EQ(f.descPerc, r(c.percOut)) << c.mode;
            EXPECT_EQ(f.total, r(c.total)) << c.mode;
            EXPECT_EQ(f.recebido, r(c.recebidoOut)) << c.mode;
            EXPECT_EQ(f.troco, r(c.troco)) << c.mode;
        }
        // A percentage of a zero subtotal has no meaning; the result must be zero and not a
        // division error.
        EXPECT_EQ(Counter::CalculoFinal("V", r("0.00"), r("5.00"), "", 0, r.fs).descPerc, r("0.00"));
    }
}

TEST(CounterMath, BarsToKilograms)
{
    for (const Regional &r : Regionais()) {
        SCOPED_TRACE(r.name);
        // Raw units are ten-thousandths, so 45000 is 4.5 kg per bar. Two bars weigh 9 kg, and
        // 50.00 / 4.5 gives 11.1111 per kilogram.
        const TConversaoBarras c = Counter::ConverteBarras(r("50.00"), r("2"), Currency::FromRaw(45000), r.fs);
        const QString preco = Counter::Texto(c.preco, 4, r.fs), quant = Counter::Texto(c.quantidade, 4, r.fs);
        EXPECT_EQ(preco, r("11.1111"));
        EXPECT_EQ(quant, r("9.0000"));
        EXPECT_EQ(Counter::Arredonda(quant, 3, r.fs), r("9.000"));
        // The sale keeps its value: 9 x 11.1111 is 99.9999, which rounds back to the 100.00 of two
        // bars. This holds only with the price at four decimals.
        EXPECT_EQ(Counter::TotalLinha(r("9.000"), preco, r.fs), r("100.00"));
    }
}

TEST(CounterMath, TextsThatAreNoNumbersAreRefused)
{
    for (const Regional &r : Regionais()) {
        SCOPED_TRACE(r.name);
        EXPECT_THROW(Counter::Numero("abc", r.fs), EConvertError);
        // Uses the separator of the other region on purpose: the text must be refused, not read as
        // 25.
        EXPECT_THROW(Counter::Arredonda(r.fs.DecimalSeparator == u',' ? "2.5" : "2,5", 2, r.fs), EConvertError);
        EXPECT_EQ(Counter::Arredonda("", 2, r.fs), "");
    }
    EXPECT_TRUE(Counter::AliquotaValida(18));
    EXPECT_FALSE(Counter::AliquotaValida(19));
}

// Guards the cents that binary arithmetic lost: an exact half cent goes away
// from zero as the text and the product read, not as their nearest double
// (1.5 x 0.35 is 0.52499999... in binary; 1,005 is 1.00499999...).
TEST(CounterMath, HalfCentsRoundAwayFromZeroAsWritten)
{
    for (const Regional &r : Regionais()) {
        SCOPED_TRACE(r.name);
        const struct {
            const char *quant, *valor, *total;
        } linhas[] = {
            {"1.5", "0.35", "0.53"}, {"2.5", "0.41", "1.03"}, {"0.5", "1.15", "0.58"},
            {"2", "1.0025", "2.01"}, {"3", "0.335", "1.01"}, {"1.00005", "1.00005", "1.00"},
        };
        // The products fall on or near a half cent: 3 x 0.335 is exactly 1.005 and must give 1.01.
        for (const auto &l : linhas)
            EXPECT_EQ(Counter::TotalLinha(r(l.quant), r(l.valor), r.fs), r(l.total)) << l.quant << " x " << l.valor;

        // Some texts catch rounding done twice. 1.0049999 taken to four decimals first would be
        // 1.0050 and then 1.01, and 0.49995 would turn into 0.5000 and then 1. The negative case
        // shows that halves move away from zero, not upwards.
        const struct {
            const char *texto;
            int decimais;
            const char *arredondado;
        } textos[] = {
            {"1.005", 2, "1.01"},   {"2.675", 2, "2.68"},   {"-1.005", 2, "-1.01"}, {"1.0049999", 2, "1.00"},
            {"0.00495", 2, "0.00"}, {"9.00001", 3, "9.000"}, {"1.23456", 4, "1.2346"}, {"2.5", 0, "3"},
            {"0.49995", 0, "0"},
        };
        for (const auto &t : textos)
            EXPECT_EQ(Counter::Arredonda(r(t.texto), t.decimais, r.fs), r(t.arredondado)) << t.texto;

        // Half the discount of 1,15 is 0,575: value and total both 0,58.
        const Counter::TCalculoFinal p = Counter::CalculoFinal("P", r("1.15"), r("0.00"), r("50.00"), 2, r.fs);
        EXPECT_EQ(p.descValor, r("0.58"));
        EXPECT_EQ(p.total, r("0.58"));
        EXPECT_EQ(p.troco, r("1.43"));   // 2 - 0.575, rounded once
        // 1/8 of a subtotal is 12,5 %.
        EXPECT_EQ(Counter::CalculoFinal("V", r("8.00"), r("1.00"), "", 0, r.fs).descPerc, r("12.50"));
    }
}

// A product without kilograms per bar cannot be converted.
TEST(CounterMath, BarsOfAProductWithoutItsWeightAreRefused)
{
    // The refusal does not depend on separators, so the default settings are enough and the texts
    // are written with a comma.
    const TFormatSettings fs;
    EXPECT_THROW(Counter::ConverteBarras("50,00", "2", Currency(), fs), EConvertError);
    // Here the weight is present, and it is the zero price that makes the conversion impossible.
    EXPECT_THROW(Counter::ConverteBarras("0,00", "2", Currency::FromRaw(45000), fs), EConvertError);
}
