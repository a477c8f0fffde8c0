/*
 * Checks the formatting and search helpers by fixed examples, then SubStrEmSubStr by exhaustion.
 * For the latter, a plain restatement of the rule is compared with the real function over every
 * short text and list of a three-character alphabet. Since "|" belongs to that alphabet, both
 * routes of the function, for texts with and without it, are exercised.
 */
#include "fiscal/util/pcn_auxiliar.h"

#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace pcnAuxiliar {

TEST(PcnAuxiliar, DateTimeAndZeroFill)
{
    EXPECT_EQ(Q(DateTimeTodh(EncodeDateTime(2021, 3, 5, 8, 7, 6, 0))), Q(u"2021-03-05T08:07:06"_s));
    // The 999 milliseconds are dropped, not rounded up into the next year.
    EXPECT_EQ(Q(DateTimeTodh(EncodeDateTime(2021, 12, 31, 23, 59, 59, 999))), Q(u"2021-12-31T23:59:59"_s));
    EXPECT_EQ(Q(IntToStrZero(7, 3)), Q(u"007"_s));
    EXPECT_EQ(Q(IntToStrZero(12345, 3)), Q(u"345"_s)); // rightmost digits kept
    EXPECT_EQ(Q(IntToStrZero(5, 0)), Q(u""_s));
    EXPECT_EQ(Q(IntToStrZero(5, -1)), Q(u""_s));
    EXPECT_EQ(Q(IIf(true, QString(u"a"_s), u"b"_s)), Q(u"a"_s));
    EXPECT_EQ(Q(IIf(false, 1, 2)), Q(2));
}

TEST(PcnAuxiliar, SearchHelpers)
{
    // "b" does not begin the text but follows its "|", which is enough.
    EXPECT_TRUE(SubStrEmSubStr(u"a|b"_s, u"|x|b|"_s));
    EXPECT_FALSE(SubStrEmSubStr(u"a|b"_s, u"|x|y"_s)); // the last item has no closing "|"
    EXPECT_TRUE(SubStrEmSubStr(u"infNFe versao=\"4.00\""_s, u"|?xml version|NFe xmlns|infNFe versao|"_s));
    EXPECT_FALSE(SubStrEmSubStr(u"ide"_s, u"|?xml version|NFe xmlns|infNFe versao|"_s));
    EXPECT_FALSE(SubStrEmSubStr(u"x"_s, u"||"_s)); // empty items are skipped
    EXPECT_FALSE(SubStrEmSubStr(u"x"_s, u""_s));

    EXPECT_EQ(Q(RetornarPosEx(u"b"_s, u"abcb"_s)), Q(2));
    EXPECT_EQ(Q(RetornarPosEx(u"b"_s, u"abcb"_s, 3)), Q(4));
    // The start 5 lies beyond the four characters, so the answer is 0 without a search.
    EXPECT_EQ(Q(RetornarPosEx(u"b"_s, u"abcb"_s, 5)), Q(0));
    EXPECT_EQ(Q(RetornarPosEx(u""_s, u"abcb"_s, 2)), Q(0));
    EXPECT_EQ(Q(RetornarPosEx(u"x"_s, u"abcb"_s, 2)), Q(0));

    EXPECT_TRUE(ValidarNumeros(u"0123"_s));
    EXPECT_FALSE(ValidarNumeros(u""_s));
    EXPECT_FALSE(ValidarNumeros(u"1 2"_s));
}

// Every text and list over a small alphabet against the rule itself: "|" +
// the text contains "|" + a complete non-empty item of the list.
TEST(PcnAuxiliar, SubStrEmSubStrMatchesItsRule)
{
    const auto regra = [](const QString &texto, const QString &lista) {
        const QStringList partes = lista.split(u'|');
        // The last part is what follows the final "|", so it has no closing one and is left out:
        // "|x|y" splits into "", "x" and "y", and only "x" is tried.
        for (qsizetype i = 0; i + 1 < partes.size(); ++i)
            if (!partes[i].isEmpty() && (u'|' + texto).contains(u'|' + partes[i]))
                return true;
        return false;
    };
    // Builds all strings of up to `tamanho` characters, the empty one included.
    const auto todos = [](int tamanho) {
        QStringList r{QString()};
        for (int n = 0; n < tamanho; ++n) {
            QStringList maiores;
            // The longer strings are gathered apart so that `r` does not grow while it is being
            // walked.
            for (const QString &s : r)
                for (QChar c : u"ab|"_s)
                    maiores << s + c;
            r << maiores;
            // Each pass also extends the shorter strings again, so "a" comes up once more in the
            // second pass.
            r.removeDuplicates();
        }
        return r;
    };
    // This gives 121 texts (1+3+9+27+81) and 364 lists, or 44,044 pairs.
    const QStringList textos = todos(4), listas = todos(5);
    for (const QString &t : textos)
        for (const QString &l : listas)
            ASSERT_EQ(SubStrEmSubStr(t, l), regra(t, l)) << Q(t) << " in " << Q(l);
}

} // namespace pcnAuxiliar
