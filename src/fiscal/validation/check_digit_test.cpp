/*
 * Checks the calculator's sum, remainder and digit against values worked out by hand. A table
 * varies weights and formulas with a new calculator for each row, while the later tests reuse one
 * object to show what a reset and a second run leave behind.
 */
#include "fiscal/validation/check_digit.h"

#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

#include <utility>

using namespace FisValidador;

TEST(CalcDigito, HeaderExample)
{
    TFisCalcDigito calc;
    calc.Documento = QStringLiteral("529982247");
    // Only the upper weight is set; the rest are defaults. Nine digits reach weight 10, so nothing
    // wraps: the sum is 295, 295 mod 11 is 9, and the digit is 2.
    calc.MultiplicadorFinal = 11;
    calc.Calcular();
    EXPECT_EQ(calc.DigitoFinal(), 2);
    EXPECT_EQ(Modulo11(QStringLiteral("1234"), 2, 9), QStringLiteral("3"));
}

TEST(CalcDigito, WeightsFormulasAndResults)
{
    // Each row gives the settings first and then the three expected results, so a failure shows
    // whether the sum, the remainder or the final digit went wrong.
    struct Case {
        const char *doc;
        int ini, fin, atual;
        TFisCalcDigFormula formula;
        int soma, modulo, digito;
    } cases[] = {
        // 4*2 + 3*3 + 2*4 + 1*5 = 30
        {"1234", 2, 9, 0, frModulo11, 30, 8, 3},
        // the ninth digit from the right is weighed 2 again
        {"100000000", 2, 9, 0, frModulo11, 2, 2, 9},
        // starting weight inside the range is used, outside it is ignored
        {"11", 2, 9, 5, frModulo11, 11, 0, 0},
        {"11", 2, 9, 12, frModulo11, 5, 5, 6},
        // descending range 4, 3, 4, 3
        {"1111", 4, 3, 0, frModulo11, 14, 3, 8},
        // a non-digit counts 0: 4*2 + 3*3 + 0*4 + 1*5
        {"1A34", 2, 9, 0, frModulo11, 22, 0, 0},
        // remainder 1 also gives 0
        {"6", 2, 9, 0, frModulo11, 12, 1, 0},
        // 7*2 = 14 adds 1 + 4
        {"7", 2, 9, 0, frModulo10, 5, 5, 5},
        {"0", 2, 9, 0, frModulo10, 0, 0, 0},
        {"1234", 2, 9, 0, frModulo10PIS, 30, 8, 3},
        {"6", 2, 9, 0, frModulo10PIS, 12, 1, 0},
        {"0", 2, 9, 0, frModulo10PIS, 0, 0, 0},
    };
    for (const Case &c : cases) {
        TFisCalcDigito calc;
        calc.Documento = QString::fromLatin1(c.doc);
        calc.MultiplicadorInicial = c.ini;
        calc.MultiplicadorFinal = c.fin;
        calc.MultiplicadorAtual = c.atual;
        calc.FormulaDigito = c.formula;
        calc.Calcular();
        SCOPED_TRACE(c.doc);
        EXPECT_EQ(calc.SomaDigitos(), c.soma);
        EXPECT_EQ(calc.ModuloFinal(), c.modulo);
        EXPECT_EQ(calc.DigitoFinal(), c.digito);
        // The starting weight must survive the run; otherwise a second Calcular on the same object
        // would begin at another weight.
        EXPECT_EQ(calc.MultiplicadorAtual, c.atual);
    }
}

TEST(CalcDigito, CalculoPadraoResetsAndResultsStartAfresh)
{
    TFisCalcDigito calc;
    calc.MultiplicadorInicial = 1;
    calc.MultiplicadorFinal = 18;
    calc.MultiplicadorAtual = 4;
    calc.FormulaDigito = frModulo10;
    calc.Documento = QStringLiteral("99");
    // Leaves results other than zero behind: 9*4 = 36 and 9*5 = 45 add 9 each, for a sum of 18 and
    // digit 2. The zeros expected below therefore prove that the second run cleared them.
    calc.Calcular();
    calc.CalculoPadrao();
    EXPECT_EQ(calc.MultiplicadorInicial, 2);
    EXPECT_EQ(calc.MultiplicadorFinal, 9);
    EXPECT_EQ(calc.MultiplicadorAtual, 0);
    EXPECT_EQ(calc.FormulaDigito, frModulo11);
    // With no characters the loop never runs, and remainder 0 gives digit 0 rather than 11.
    calc.Documento = QString();
    calc.Calcular();
    EXPECT_EQ(calc.SomaDigitos(), 0);
    EXPECT_EQ(calc.DigitoFinal(), 0);
}

// Remainder 10 is the other end of the scale and gives 1. In the last case 172 mod 11 is 7, hence
// 4.
TEST(CalcDigito, Modulo11GivesZeroForRemainderZeroAndOne)
{
    EXPECT_EQ(Modulo11(QStringLiteral("0"), 2, 9), QStringLiteral("0"));   // remainder 0
    EXPECT_EQ(Modulo11(QStringLiteral("6"), 2, 9), QStringLiteral("0"));   // remainder 1
    EXPECT_EQ(Modulo11(QStringLiteral("5"), 2, 9), QStringLiteral("1"));   // remainder 10
    // weights 1 to 18 wrap after 18 positions: 19 ones sum to 171 + 1
    EXPECT_EQ(Modulo11(QString(19, u'1'), 1, 18), QStringLiteral("4"));
}

TEST(CalcDigito, AlphanumericWeighsLettersByTheirAsciiCodeLess48)
{
    // Lower case, accented letters, signs and the space all lie outside the two accepted ranges
    // and give -1.
    const std::pair<char16_t, int> valores[] = {{u'0', 0}, {u'9', 9}, {u'A', 17}, {u'B', 18}, {u'Z', 42},
                                                {u'a', -1}, {u'*', -1}, {u'Á', -1}, {u' ', -1}};
    for (const auto &[c, v] : valores)
        EXPECT_EQ(ValorAlfanumerico(QChar(c)), v) << char(c);

    TFisCalcDigito calc;
    calc.Documento = QStringLiteral("1A34");
    calc.Alfanumerico = true;
    calc.Calcular();
    // 4*2 + 3*3 + 17*4 + 1*5 = 90; 90 mod 11 = 2
    EXPECT_EQ(calc.SomaDigitos(), 90);
    // The same text with the letter at 0 sums to 22 and would give digit 0 instead of 9.
    EXPECT_EQ(calc.DigitoFinal(), 9);
    // the standard weights leave letters at 0 again
    calc.CalculoPadrao();
    // CalculoPadrao leaves Documento in place, so "1A34" is weighed again: 8 + 9 + 0 + 5.
    calc.Calcular();
    EXPECT_EQ(calc.SomaDigitos(), 22);
}
