#include "fiscal/util/fis_util_encoding.h"

#include "fiscal/core/format_settings_test_support.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

using namespace FisUtil;

TEST(FisUtilEncoding, HeaderExamples)
{
    EXPECT_EQ(TiraAcentos(QString::fromUtf8("Ação\tÚnica º")), "Acao Unica  ");
    EXPECT_EQ(UTF8ToNativeString("\xC3\xA7"), QString::fromUtf8("ç"));
    EXPECT_EQ(StripHTML("a <b>x</b>"), "a x");
}

TEST(FisUtilEncoding, TiraAcentosMapsLettersAndBlanksTheRest)
{
    struct Case {
        const char *text, *expected;
    } cases[] = {
        {"ÀÁÂÃÄÅÆ Ç ÈÉÊË ÌÍÎÏ Ð Ñ ÒÓÔÕÖ × Ø ÙÚÛÜ Ý Þ ß",
         "AAAAAAA C EEEE IIII D N OOOOO x 0 UUUU Y b B"},
        {"àáâãäåæ ç èéêë ìíîï ð ñ òóôõö ÷ ø ùúûü ý þ ÿ",
         "aaaaaaa c eeee iiii o n ooooo / 0 uuuu y b y"},
        {"nº 1ª ° § € “x” ¿", "n  1         x   "},
        {"a\bb\nc\rd\te\x7f" "f", "a\bb\nc\rd e f"},
        {"Œuvre ŠKODA", " uvre  KODA"},  // bytes 128-191 are blanked, letters too
        {"日本", "??"},                    // characters the code page lacks
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TiraAcentos(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
}

TEST(FisUtilEncoding, RemoveAcentoKeepsBaseLettersAndMarksTheRest)
{
    struct Case {
        const char *in, *out;
    } cases[] = {
        {"AÇÃO ÓTIMA", "ACAO OTIMA"},
        {"àáâãäå èéêë ìíîï òóôõö ùúûü ç ñ ý ÿ", "aaaaaa eeee iiii ooooo uuuu c n y y"},
        {"ÀÁÂÃÄÅ ÈÉÊË ÌÍÎÏ ÒÓÔÕÖØ ÙÚÛÜ Ç Ñ Ý", "AAAAAA EEEE IIII OOOOOO UUUU C N Y"},
        {"Łódź Šťastný Œuvre", "Lodz Stastny Ouvre"},
        {"R$ 10,00 - nº 5 ½ ß € “x”", "R$ 10,00 - n? 5 ? ? ? ?x?"},
        {"plain ASCII ~!@#", "plain ASCII ~!@#"},
        {"\xF0\x9F\x98\x80", "?"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fRemoveAcento(QString::fromUtf8(c.in)), QString::fromLatin1(c.out)) << c.in;
}

// Both mappings go through the one routine; a mapping of its own, too.
TEST(FisUtilEncoding, RemoveAcentosTakesTheMappingAsData)
{
    const TMapaAcentos mapa{0xE0, "ab", '#', true};
    EXPECT_EQ(RemoveAcentos(QString::fromUtf8("àáâ\tx\n"), mapa), "ab#\u0020x\n");
    EXPECT_EQ(RemoveAcentos(QString::fromUtf8("Ação\tÚ"), kMapaAcentosAnsi), "Acao U");
    EXPECT_EQ(RemoveAcentos(QString::fromUtf8("Ação\tÚ"), kMapaAcentosMelhorAjuste), "Acao\tU");
}

TEST(FisUtilEncoding, TiraAcentoByte)
{
    EXPECT_EQ(TiraAcento('\xE7'), 'c');
    EXPECT_EQ(TiraAcento('\xC0'), 'A');
    EXPECT_EQ(TiraAcento('\xFF'), 'y');
    EXPECT_EQ(TiraAcento('\xBA'), '\xBA'); // below 192: unchanged
    EXPECT_EQ(TiraAcento('a'), 'a');
    EXPECT_EQ(AnsiChr(0xE7), '\xE7');
}

TEST(FisUtilEncoding, Conversions)
{
    const QString text = QString::fromUtf8("Ação €");
    EXPECT_EQ(NativeStringToUTF8(text), QByteArray("A\xC3\xA7\xC3\xA3o \xE2\x82\xAC"));
    EXPECT_EQ(UTF8ToNativeString(NativeStringToUTF8(text)), text);
    // Invalid UTF-8 is read in the ANSI code page.
    EXPECT_EQ(UTF8ToNativeString("A\xE7\xE3o \x80"), text);
    EXPECT_EQ(UTF8ToNativeString(""), "");
    EXPECT_EQ(AnsiToNativeString("A\xE7\xE3o \x80"), text);
    EXPECT_EQ(DecodeToString("\xC3\xA7", true), QString::fromUtf8("ç"));
    EXPECT_EQ(DecodeToString("\xC3\xA7", false), QString::fromUtf8("Ã§"));
    EXPECT_EQ(FisStrToAnsi(QString::fromUtf8("ação ő 日")), QString::fromUtf8("ação o ?"));
}

// Byte text reads every byte in the ANSI code page and gives it back, the
// unused bytes (0x81, 0x8D, ...) included.
TEST(FisUtilEncoding, ByteTextRoundTrip)
{
    QByteArray all(256, Qt::Uninitialized);
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<char>(i);
    EXPECT_EQ(BytesOfByteText(ByteTextOf(all)), all);
    EXPECT_EQ(ByteTextOf("\xC3\x87"), QStringLiteral(u"\u00C3\u2021"));  // "Ç"
}

// Byte text gives its bytes; any other text (a character the code page
// lacks, bytes that are no UTF-8, a sequence cut at the end) is encoded.
TEST(FisUtilEncoding, Utf8Bytes)
{
    const QByteArray bytes("A\xC3\xA7\xC3\xA3o \xE2\x82\xAC \xC3\x87\xC3\x93 \xE2\x80\x94");  // "Ação € ÇÓ —"
    EXPECT_EQ(Utf8Bytes(ByteTextOf(bytes)), bytes);
    // Read one Latin-1 character a byte, 0x80-0x9F are no byte text: encoded.
    EXPECT_EQ(Utf8Bytes(QString::fromLatin1("\xC3\x87")), QByteArray("\xC3\x83\xC2\x87"));
    EXPECT_EQ(Utf8Bytes(QString::fromUtf8("Ação €")), QByteArray("A\xC3\xA7\xC3\xA3o \xE2\x82\xAC"));
    EXPECT_EQ(Utf8Bytes(QString::fromUtf8("Ação")), QByteArray("A\xC3\xA7\xC3\xA3o"));
    EXPECT_EQ(Utf8Bytes(QString::fromLatin1("\xC3")), QByteArray("\xC3\x83"));
    EXPECT_EQ(Utf8Bytes(QString::fromLatin1("a\xE2\x82")), QByteArray("a\xC3\xA2\xC2\x82"));
    EXPECT_EQ(Utf8Bytes(QStringLiteral("<a>x</a>")), QByteArray("<a>x</a>"));
    // One character above ASCII among four-character blocks, and in the tail.
    EXPECT_EQ(Utf8Bytes(QString::fromUtf8("<a>xç</a>")), QByteArray("<a>x\xC3\xA7</a>"));
    EXPECT_EQ(Utf8Bytes(QString::fromUtf8("<a>x</a>ç")), QByteArray("<a>x</a>\xC3\xA7"));
    EXPECT_EQ(Utf8Bytes(QString()), QByteArray());
}

// A character above ASCII is seen wherever it stands: in the eight- and
// four-character blocks and in the tail, in its low byte and in its high one.
TEST(FisUtilEncoding, EhAsciiSeesEveryPlace)
{
    const QString base = QStringLiteral("<a x=\"1\">texto simples</a>");
    for (qsizetype n = 0; n <= base.size(); ++n) {
        EXPECT_TRUE(EhAscii(QStringView(base).first(n))) << n;
        for (qsizetype i = 0; i < n; ++i)
            for (const char16_t c : {u'\u00E7', u'\u0100', u'\u20AC', u'\u0080'}) {
                QString texto = base.first(n);
                texto[i] = QChar(c);
                EXPECT_FALSE(EhAscii(texto)) << int(c) << " at " << i << " of " << n;
            }
    }
}

TEST(FisUtilEncoding, StripHTML)
{
    EXPECT_EQ(StripHTML("a < b <i>c"), "a < b c");
    EXPECT_EQ(StripHTML("<p>x</p><br/>y"), "xy");
    EXPECT_EQ(StripHTML("x <y"), "x <y");
    EXPECT_EQ(StripHTML("a > b"), "a > b");
    EXPECT_EQ(StripHTML("<<b>>"), "<>");
    EXPECT_EQ(StripHTML(QString::fromUtf8("<b>ação</b>")), QString::fromUtf8("ação"));
    EXPECT_EQ(StripHTML(""), "");
}
