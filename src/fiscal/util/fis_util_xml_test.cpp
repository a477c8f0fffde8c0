/*
 * Pins down how a UTF-8 declaration is recognised, added and removed, and how entities are coded
 * in both directions. The conversion checks compare both the widened characters and the bytes
 * behind them, then go back to the starting text. The remaining cases fix the edges: text cut by
 * the 50-character window, unclosed declarations, empty input and unknown entities.
 */
#include "fiscal/util/fis_util_xml.h"

#include "fiscal/core/cp1252.h"
#include "fiscal/core/format_settings_test_support.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

using namespace FisUtil;

TEST(FisUtilXml, HeaderExamples)
{
    EXPECT_TRUE(XmlEhUTF8("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>"));
    EXPECT_EQ(ObtemDeclaracaoXML("<?xml version=\"1.0\"?><a/>"), "<?xml version=\"1.0\"?>");
    EXPECT_EQ(ParseText("a<b", false), "a&lt;b");
}

TEST(FisUtilXml, XmlEhUTF8LooksAtTheFirst50Characters)
{
    EXPECT_TRUE(XmlEhUTF8("<?xml version='1.0' ENCODING='utf-8'?>"));
    // The "utf-8" in the content starts at position 46, so the 50-character window cuts it after
    // "utf-" and it is not found.
    EXPECT_FALSE(XmlEhUTF8("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>utf-8</a>"));
    // Here "utf-8" is found at 3 and "encoding" at 32; the first occurrence decides, although a
    // real declaration follows.
    EXPECT_FALSE(XmlEhUTF8("<a>utf-8</a><?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    // After 40 spaces only the first 10 characters of the declaration are inside the window, so
    // "encoding" is not seen.
    EXPECT_FALSE(XmlEhUTF8(QString(40, u' ') + "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_FALSE(XmlEhUTF8("<a/>"));
    EXPECT_FALSE(XmlEhUTF8(""));
}

TEST(FisUtilXml, ConvertsToUtf8AndBack)
{
    const QString xml = QString::fromUtf8("<a>Ação</a>");
    const QString utf8 = ConverteXMLtoUTF8(xml);
    // The odd letters are intended: each UTF-8 byte of "çã" is shown as its own character.
    EXPECT_EQ(utf8, QString::fromUtf8("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>AÃ§Ã£o</a>"));
    // Skips the 38 characters of the declaration and checks the actual bytes of the body.
    EXPECT_EQ(ToCp1252(utf8).mid(38), QByteArray("<a>A\xC3\xA7\xC3\xA3o</a>"));
    EXPECT_EQ(ConverteXMLtoUTF8(utf8), utf8); // already converted
    EXPECT_EQ(ConverteXMLtoNativeString(utf8), xml);
    EXPECT_EQ(ConverteXMLtoNativeString(xml), xml);
    // A declaration of another encoding is replaced, not left as a second one.
    EXPECT_EQ(ConverteXMLtoUTF8("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>");
}

TEST(FisUtilXml, Declaration)
{
    EXPECT_EQ(ObtemDeclaracaoXML("<a/>"), "");
    EXPECT_EQ(ObtemDeclaracaoXML("<?xml version=\"1.0\""), "");
    // A "?>" ahead of the first "<?" does not count as its end.
    EXPECT_EQ(ObtemDeclaracaoXML("?><?x?>"), "<?x?>");
    EXPECT_EQ(RemoverDeclaracaoXML("<?xml version=\"1.0\"?><a/><?pi?>"), "<a/><?pi?>");
    EXPECT_EQ(RemoverDeclaracaoXML("<a/>"), "<a/>");
}

TEST(FisUtilXml, ParseTextEncodes)
{
    EXPECT_EQ(ParseText("a<b & 'c'", false), "a&lt;b &amp; &#39;c&#39;");
    // Encoding does not recognise entities already present: the "&" of "&lt;" is encoded like any
    // other.
    EXPECT_EQ(ParseText("\"x\" > &lt;", false), "&quot;x&quot; &gt; &amp;lt;");
    EXPECT_EQ(ParseText("A\xE7\xE3o", false), QString::fromUtf8("Ação")); // bytes read as ANSI
    EXPECT_EQ(ParseText("", false), "");
}

TEST(FisUtilXml, ParseTextDecodes)
{
    EXPECT_EQ(ParseText("&amp;lt;"), "<"); // decoded twice, as the order makes it
    EXPECT_EQ(ParseText("&lt;a&gt; &quot;b&quot; &#39;c&apos;"), "<a> \"b\" 'c'");
    EXPECT_EQ(ParseText("&aacute;&Aacute;&acirc;&Acirc;&atilde;&Atilde;&agrave;&Agrave;"),
              QString::fromUtf8("áÁâÂãÃàÀ"));
    EXPECT_EQ(ParseText("&eacute;&Eacute;&ecirc;&Ecirc;&iacute;&Iacute;&oacute;&Oacute;"),
              QString::fromUtf8("éÉêÊíÍóÓ"));
    EXPECT_EQ(ParseText("&otilde;&Otilde;&ocirc;&Ocirc;&uacute;&Uacute;&uuml;&Uuml;&ccedil;&Ccedil;"),
              QString::fromUtf8("õÕôÔúÚüÜçÇ"));
    EXPECT_EQ(ParseText("A\xC3\xA7\xC3\xA3o &amp; x"), QString::fromUtf8("Ação & x"));
    EXPECT_EQ(ParseText("A\xE7\xE3o", true, false), QString::fromUtf8("Ação"));
    // Names outside the table, and "&amp" without its semicolon, pass through unchanged.
    EXPECT_EQ(ParseText("&unknown; &amp"), "&unknown; &amp");
}
