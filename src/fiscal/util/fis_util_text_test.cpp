/*
 * Checks the text helpers against literal results, with most weight on the edges: widths too small
 * or negative, empty input, characters outside ASCII, and line wrapping at tags and line feeds.
 */
#include "fiscal/util/fis_util_text.h"

#include "fiscal/core/format_settings_test_support.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

using namespace FisUtil;

TEST(FisUtilText, HeaderExamples)
{
    EXPECT_EQ(PadLeft("42", 5, u'0'), "00042");
    EXPECT_EQ(IntToStrZero(12345, 3), "123");
    EXPECT_EQ(OnlyNumber("12.345-6"), "123456");
}

TEST(FisUtilText, PaddingKeepsTheLeftPart)
{
    EXPECT_EQ(PadLeft("12345", 3, u'0'), "123");
    EXPECT_EQ(PadLeft("7", 3), "  7");
    EXPECT_EQ(PadLeft("abc", 0), "");
    // A negative width behaves like 0 and does not reach the QString constructor as a count.
    EXPECT_EQ(PadLeft("abc", -1), "");
    EXPECT_EQ(PadRight("ABCDEF", 4), "ABCD");
    EXPECT_EQ(PadRight("AB", 4, u'*'), "AB**");
    EXPECT_EQ(PadRight("", 2), "  ");
    EXPECT_EQ(Space(3), "   ");
    EXPECT_EQ(Space(0), "");
}

// FisUtil keeps the leftmost digits; the sign stays after the zeros.
TEST(FisUtilText, ZeroFilling)
{
    EXPECT_EQ(IntToStrZero(7, 3), "007");
    EXPECT_EQ(IntToStrZero(12345, 3), "123");
    // The sign is part of the text being padded, so the zeros go in front of it.
    EXPECT_EQ(IntToStrZero(-5, 4), "00-5");
    EXPECT_EQ(IntToStrZero(0, 2), "00");
    EXPECT_EQ(IntToStrZero(INT64_MAX, 19), "9223372036854775807");
    // The number takes 20 characters with its sign, so a width of 21 adds a single zero.
    EXPECT_EQ(IntToStrZero(INT64_MIN, 21), "0-9223372036854775808");
    // The explicit type picks the number overload; the next line goes through the text overload,
    // which trims first.
    EXPECT_EQ(Poem_Zeros(int64_t{42}, 4), "0042");
    EXPECT_EQ(Poem_Zeros(" 42 ", 4), "0042");
    EXPECT_EQ(Poem_Zeros("12345", 3), "123");
    EXPECT_EQ(TBStrZero("12345", 3), "12345");
    EXPECT_EQ(TBStrZero("12", 5), "00012");
    EXPECT_EQ(RemoveZerosEsquerda("000"), "0");
    EXPECT_EQ(RemoveZerosEsquerda("0012"), "12");
    // Stripping stops at the first character other than "0", so the zero at the end stays.
    EXPECT_EQ(RemoveZerosEsquerda("00A0"), "A0");
    EXPECT_EQ(RemoveZerosEsquerda(""), "");
}

TEST(FisUtilText, CharacterClassesAreAsciiOnly)
{
    EXPECT_TRUE(CharIsAlpha(u'a') && CharIsAlpha(u'Z'));
    // "[" comes right after "Z" in ASCII, just as "/" and ":" below enclose the digits; these
    // catch a range that is off by one.
    EXPECT_FALSE(CharIsAlpha(u'ç') || CharIsAlpha(u'1') || CharIsAlpha(u'['));
    EXPECT_TRUE(CharIsNum(u'0') && CharIsNum(u'9'));
    EXPECT_FALSE(CharIsNum(u'/') || CharIsNum(u':') || CharIsNum(QChar(0x0661))); // Arabic-Indic one
    EXPECT_TRUE(CharIsAlphaNum(u'x') && CharIsAlphaNum(u'5'));
    EXPECT_TRUE(CharIsBase64(u'+') && CharIsBase64(u'/'));
    EXPECT_FALSE(CharIsBase64(u'='));

    EXPECT_TRUE(StrIsNumber("0123"));
    EXPECT_FALSE(StrIsNumber(""));
    EXPECT_FALSE(StrIsNumber("12 "));
    EXPECT_FALSE(StrIsNumber("-1"));
    // An empty text passes here but fails StrIsNumber above, so callers that need content must
    // check for it themselves.
    EXPECT_TRUE(StrIsAlphaNum(""));
    EXPECT_TRUE(StrIsAlphaNum("Ab12"));
    EXPECT_FALSE(StrIsAlphaNum("Ação"));
    EXPECT_FALSE(StrIsAlphaNum("a b"));
}

TEST(FisUtilText, Base64Shape)
{
    for (const char *ok : {"QUJD", "QUI=", "QQ==", "ab+/cd09"})
        EXPECT_TRUE(StrIsBase64(ok)) << ok;
    // These fail for an empty text, a length that is not a multiple of 4, more than two "=", a "="
    // before the end, a line feed that makes the length 5, and a blank inside.
    for (const char *bad : {"", "QUJ", "Q===", "====", "QU=D", "QUJD\n", "QU D"})
        EXPECT_FALSE(StrIsBase64(bad)) << bad;
}

TEST(FisUtilText, EmptinessAndMatching)
{
    EXPECT_TRUE(EstaVazio(""));
    // Blanks count as content, since nothing is trimmed.
    EXPECT_FALSE(EstaVazio("  "));
    EXPECT_TRUE(NaoEstaVazio(" "));
    EXPECT_TRUE(EstaZerado(0.0));
    EXPECT_TRUE(EstaZerado(-0.0));
    EXPECT_FALSE(EstaZerado(1e-300));
    EXPECT_TRUE(NaoEstaZerado(1e-300));
    // A plain 0 selects the int overload, and the next line the 64-bit one.
    EXPECT_TRUE(EstaZerado(0));
    EXPECT_FALSE(EstaZerado(int64_t{5}));
    EXPECT_TRUE(MatchText("b", {"a", "b"}));
    EXPECT_FALSE(MatchText("B", {"a", "b"}));
    EXPECT_FALSE(MatchText("", {}));
}

TEST(FisUtilText, Filters)
{
    // The superscript digits are dropped because only "0" to "9" count as numbers.
    EXPECT_EQ(OnlyNumber("(11) 9.8765-4321 ¹²"), "11987654321");
    EXPECT_EQ(OnlyNumber(""), "");
    EXPECT_EQ(OnlyAlphaNum("IE: 12.3-Ç/x"), "IE123x");
    // The tab stays: of the white space, only the blank is in the list of removed characters.
    EXPECT_EQ(TiraPontos("12.345.678/0001-90 (a,b)\t"), "12345678000190ab\t");
    EXPECT_EQ(RemoveString("ab", "xabyabab"), "xy");
    EXPECT_EQ(RemoveString("", "abc"), "abc");
}

TEST(FisUtilText, ChangeLineBreak)
{
    EXPECT_EQ(ChangeLineBreak("a\r\nb\rc"), "a;b;c");
    // With "\n" as the target the last replacement is skipped, and the break at the end of the
    // text is kept.
    EXPECT_EQ(ChangeLineBreak("a\r\nb\rc\n", "\n"), "a\nb\nc\n");
    EXPECT_EQ(ChangeLineBreak("a\nb", "<br>"), "a<br>b");
    EXPECT_EQ(ChangeLineBreak("  "), "  ");
    // A text made only of line breaks counts as blank, so not even its CR LF is converted.
    EXPECT_EQ(ChangeLineBreak("\r\n"), "\r\n");
    EXPECT_EQ(ChangeLineBreak(""), "");
}

TEST(FisUtilText, AjustaLinhas)
{
    // Each row gives the input, the width, the line limit and padding, then the exact output, in
    // which each line ends in a line feed.
    struct Case {
        const char *text;
        int columns, maxLines;
        bool pad;
        const char *expected;
    } cases[] = {
        {"abcdefgh", 3, 0, false, "abc\ndef\ngh\n"},
        {"abcdefgh", 3, 2, false, "abc\ndef\n"},
        {"ab\r\ncd", 5, 0, false, "ab\ncd\n"},
        {"ab\ncd", 4, 0, true, "ab  \ncd  \n"},
        {"abcdef\n", 3, 0, false, "abc\ndef\n"},
        {"\n\nx", 3, 0, false, "\n\nx\n"},
        {"", 3, 0, false, "\n"},
        {"", 3, 0, true, "   \n"},
        {"ab<b>cd", 3, 0, false, "ab<b>\ncd\n"},   // a tag opening is not split
        {"a</b>cd", 3, 0, false, "a</b>\ncd\n"},
        {"ab<b>cd", 3, 0, true, "ab<\ncd \n"},     // padded lines are cut to the width
        {"abc", 0, 0, false, "a\nb\nc\n"},         // no endless loop without columns
    };
    for (const Case &c : cases)
        EXPECT_EQ(AjustaLinhas(c.text, c.columns, c.maxLines, c.pad), QByteArray(c.expected))
            << c.text << " / " << c.columns;
}

TEST(FisUtilText, OnlyLettersAToZChangeCase)
{
    EXPECT_EQ(AsciiUpperCase("são paulo"), "SãO PAULO");
    EXPECT_TRUE(AsciiSameText("Servico em OPERACAO", "SERVICO EM operacao"));
    // Both texts have "ç" and "ã" in lower case, so only ASCII letters differ and they match. In
    // the next check the accented letters differ in case, and the comparison fails.
    EXPECT_TRUE(AsciiSameText("SERVIçO EM OPERAçãO", "Serviço em Operação"));
    EXPECT_FALSE(AsciiSameText("SERVIÇO EM OPERAÇÃO", "Serviço em Operação"));
    EXPECT_FALSE(AsciiSameText("", "Serviço em Operação"));
}
