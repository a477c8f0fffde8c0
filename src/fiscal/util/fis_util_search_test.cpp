/*
 * Checks the search, extraction and splitting functions with short literal texts, including the
 * missing, empty and unclosed cases where they differ from one another.
 */
#include "fiscal/util/fis_util_search.h"

#include "fiscal/core/format_settings_test_support.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

using namespace FisUtil;

TEST(FisUtilSearch, HeaderExamples)
{
    EXPECT_EQ(RetornarConteudoEntre("x[abc]y", "[", "]"), "abc");
    EXPECT_EQ(SeparaDados("<ns:cStat>100</ns:cStat>", "cStat"), "100");
    EXPECT_EQ(Split(u';', "a;\"b;c\""), QStringList({"a", "b;c"}));
}

TEST(FisUtilSearch, Positions)
{
    EXPECT_EQ(CountStr("aaaa", "aa"), 3); // overlapping
    EXPECT_EQ(CountStr("abc", ""), 0);
    EXPECT_EQ(CountStr("abc", "x"), 0);
    EXPECT_EQ(PosExA("b", "abcb"), 2);
    EXPECT_EQ(PosExA("b", "abcb", 3), 4);
    // The offset lies past the 4 bytes of the text, and in the next check before its first; both
    // give 0 instead of being moved into range.
    EXPECT_EQ(PosExA("b", "abcb", 5), 0);
    EXPECT_EQ(PosExA("b", "abcb", 0), 0);
    EXPECT_EQ(PosExA("", "abcb"), 0);
    EXPECT_EQ(PosLast("/", "a/b/c"), 4);
    EXPECT_EQ(PosLast("x", "a/b/c"), 0);
    EXPECT_EQ(PosLast("", "abc"), 0);
}

TEST(FisUtilSearch, RetornarConteudoEntre)
{
    EXPECT_EQ(RetornarConteudoEntre("x[abc]y", "[", "]", true), "[abc]");
    EXPECT_EQ(RetornarConteudoEntre("x[abc", "[", "]"), "");
    EXPECT_EQ(RetornarConteudoEntre("x[abc", "[", "]", true), "");
    EXPECT_EQ(RetornarConteudoEntre("xabc]", "[", "]"), "");
    EXPECT_EQ(RetornarConteudoEntre("a]b[c]d[e]", "[", "]"), "c");
    // The end marker ">" also occurs inside the start marker "<a>". The search begins after the
    // start marker, so the match is the last ">".
    EXPECT_EQ(RetornarConteudoEntre("<a>1</a>", "<a>", ">", true), "<a>1</a>");
    // An empty marker counts as missing, not as a match at the start.
    EXPECT_EQ(RetornarConteudoEntre("abc", "", "c"), "");
}

TEST(FisUtilSearch, LerTagXML)
{
    EXPECT_EQ(LerTagXML("<a>1</a>", "A"), "1");
    EXPECT_EQ(LerTagXML("<a>1</a>", "A", false), "");
    // An unclosed tag yields the rest of the text here, while SeparaDados below yields an empty
    // text for the same kind of input.
    EXPECT_EQ(LerTagXML("<a>12", "a"), "12");
    EXPECT_EQ(LerTagXML("<a x=\"1\">1</a>", "a"), "");
    // Ignoring case applies to the closing tag as well, so "</A>" ends the first element.
    EXPECT_EQ(LerTagXML("<r><a>x</A><a>y</a></r>", "a"), "x");
    // The upper-cased copy leaves "ã" alone, and the content comes from the original text.
    EXPECT_EQ(LerTagXML(QString::fromUtf8("<nome>João</nome>"), "NOME"), QString::fromUtf8("João"));
}

TEST(FisUtilSearch, SeparaDados)
{
    const QString xml = QStringLiteral("<ret><cStat>100</cStat><xMotivo>Autorizado</xMotivo></ret>");
    EXPECT_EQ(SeparaDados(xml, "cStat"), "100");
    EXPECT_EQ(SeparaDados(xml, "CSTAT"), "100");
    EXPECT_EQ(SeparaDados(xml, "cStat", true), "<cStat>100</cStat>");
    EXPECT_EQ(SeparaDados("<a x=\"1\">v</a>", "a"), "v");
    EXPECT_EQ(SeparaDados(xml, "nProt"), "");
    EXPECT_EQ(SeparaDados("<cStat>100", "cStat"), "");
    EXPECT_EQ(SeparaDados("<ns:cStat>100</ns:cStat>", "cStat", true), "<ns:cStat>100</ns:cStat>");
    // With allowPrefix off, "<cStat" has to follow the "<" directly, so the prefixed element is
    // not found.
    EXPECT_EQ(SeparaDados("<ns:cStat>100</ns:cStat>", "cStat", false, false), "");
    // Upper case keeps positions even where full case mapping would not.
    EXPECT_EQ(SeparaDados(QString::fromUtf8("<x>ßß</x><y>ok</y>"), "y"), "ok");
    // nProt is absent, so the next name wins, although cStat stands earlier in the XML.
    EXPECT_EQ(SeparaDadosArray({"nProt", "xMotivo", "cStat"}, xml), "Autorizado");
    // The content of "a" is one blank, which trims to nothing, so the search goes on to "b".
    EXPECT_EQ(SeparaDadosArray({"a", "b"}, "<a> </a><b> 2 </b>"), "2");
    EXPECT_EQ(SeparaDadosArray({"z"}, xml), "");
}

TEST(FisUtilSearch, Delimiters)
{
    EXPECT_EQ(FindDelimiterInText("a|b;c"), u';');
    EXPECT_EQ(FindDelimiterInText("a|b,c"), u',');
    EXPECT_EQ(FindDelimiterInText("a|b"), u'|');
    EXPECT_EQ(FindDelimiterInText("abc"), u' ');
    EXPECT_EQ(FindDelimiterInText("a#b;c", "#;"), u'#');

    QStringList list{"keep"};
    // The pieces are "a b", an empty one, "c;d", "e"f" and the empty one after the last delimiter.
    // The count leaves out "keep", which was already in the list.
    EXPECT_EQ(AddDelimitedTextToList("a b;;\"c;d\";\"e\"\"f\";", u';', list), 5);
    EXPECT_EQ(list, QStringList({"keep", "a b", "", "c;d", "e\"f", ""}));
    QStringList empty;
    EXPECT_EQ(AddDelimitedTextToList("", u';', empty), 0);
    EXPECT_TRUE(empty.isEmpty());

    // The last two rows show that a single quote is plain text to Split, and that an unclosed
    // double quote takes everything up to the end.
    struct Case {
        const char *text;
        QStringList expected;
    } cases[] = {
        {"a", {"a"}},
        {";a", {"", "a"}},
        {"a;", {"a", ""}},
        {" a ; b ", {" a ", " b "}},
        {"'x';y", {"'x'", "y"}},
        {"\"unclosed;x", {"unclosed;x"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Split(u';', c.text), c.expected) << c.text;
    QStringList quoted;
    AddDelimitedTextToList("'a|b'|c", u'|', quoted, u'\'');
    EXPECT_EQ(quoted, QStringList({"a|b", "c"}));
}
