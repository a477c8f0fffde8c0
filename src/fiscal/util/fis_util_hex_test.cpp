/*
 * Checks hexadecimal decoding, encoding and the readable form of control bytes. Tables of cases
 * run through the raising and the non-raising decoders alike, so that they are held to the same
 * results. A round trip over the 256 byte values then ties the encoder to the decoder.
 */
#include "fiscal/core/convert_error.h"
#include "fiscal/util/fis_util_hex.h"

#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

using namespace FisUtil;

namespace {
// Builds byte strings from numbers, so that zero bytes and values above 127 can be given without a
// length or a cast.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}
} // namespace

TEST(FisUtilHex, HeaderExamples)
{
    EXPECT_EQ(HexToAscii(QStringLiteral("414243")), QByteArray("ABC"));
    EXPECT_EQ(AsciiToHex(Bytes({0, 15, 255})), QStringLiteral("000FFF"));
    EXPECT_EQ(TranslateUnprintable(Bytes({2, 'A', 13, 10, 3})), QStringLiteral("[STX]A[CR][LF][ETX]"));
}

TEST(FisUtilHex, HexToAsciiReadsPairsOfTheTrimmedText)
{
    const struct {
        const char *hex;
        QByteArray bytes;
    } cases[] = {
        {"414243", "ABC"},
        {"41424", "AB"},        // a last single character is ignored
        {" \t4142\r\n", "AB"},  // trimmed first
        {"6a6B", "jk"},         // either letter case
        {"4", ""},
        {"", ""},
        {"00FF7f", Bytes({0, 255, 127})},
    };
    // Both decoders must accept the same texts. "4" and the empty text are valid and give no
    // bytes, so an empty result alone does not mean failure.
    for (const auto &c : cases) {
        EXPECT_EQ(HexToAscii(QString::fromLatin1(c.hex)), c.bytes) << c.hex;
        QByteArray out;
        EXPECT_TRUE(TryHexToAscii(QString::fromLatin1(c.hex), out)) << c.hex;
        EXPECT_EQ(out, c.bytes) << c.hex;
    }
}

TEST(FisUtilHex, BadPairRaisesAndTheLenientFormsDoNot)
{
    // Each text has a bad pair at an even position: " 4" in "41 42", "4G", "x1", "-1" in "41-1"
    // and "0x" in "0x41". Inner blanks, signs and prefixes are thus refused.
    for (const char *bad : {"41 42", "4G", "x1", "41-1", "0x41"}) {
        const QString text = QString::fromLatin1(bad);
        EXPECT_THROW(HexToAscii(text), EConvertError) << bad;
        // Starts filled, to show that a failure empties the output even when the first pair was
        // good.
        QByteArray out("stale");
        EXPECT_FALSE(TryHexToAscii(text, out)) << bad;
        EXPECT_TRUE(out.isEmpty()) << bad;
        EXPECT_EQ(HexToAsciiDef(text, "def"), QByteArray("def")) << bad;
    }
    EXPECT_EQ(HexToAsciiDef(QStringLiteral("4142"), "def"), QByteArray("AB"));
    try {
        HexToAscii(QStringLiteral("41 42"));
    } catch (const EConvertError &e) {
        // Pairs are cut at fixed positions, so the one after "41" is the blank and the 4, and the
        // message quotes it as it stands.
        EXPECT_EQ(e.Message(), QStringLiteral("'$ 4' is not a valid integer value"));
    }
    // A character beyond Latin-1 is no hexadecimal digit either.
    EXPECT_THROW(HexToAscii(QStringLiteral("4\u0661")), EConvertError);
}

TEST(FisUtilHex, AsciiToHexRoundTripsEveryByte)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString hex = AsciiToHex(all);
    // Two digits for each of 256 bytes.
    ASSERT_EQ(hex.size(), 512);
    EXPECT_EQ(hex.left(8), QStringLiteral("00010203"));
    EXPECT_EQ(hex.right(4), QStringLiteral("FEFF"));
    EXPECT_EQ(HexToAscii(hex), all);
    EXPECT_EQ(AsciiToHex(QByteArray()), QString());
}

TEST(FisUtilHex, TranslateUnprintableNamesControlsAndNumbersTheRest)
{
    // Covers the named codes, unnamed controls such as 4, 7 and 11, and both edges of the
    // printable range: 31 and 127 are numbered, 32 and 126 stand for themselves. The values from
    // 128 up would turn negative if read as signed.
    const struct {
        int byte;
        const char *text;
    } cases[] = {
        {0, "[NUL]"}, {1, "[SOH]"}, {2, "[STX]"}, {3, "[ETX]"}, {4, "[4]"},    {5, "[ENQ]"},
        {6, "[ACK]"}, {7, "[7]"},   {8, "[BS]"},  {9, "[TAB]"}, {10, "[LF]"},  {11, "[11]"},
        {12, "[FF]"}, {13, "[CR]"}, {17, "[WAK]"}, {21, "[NAK]"}, {27, "[ESC]"}, {28, "[FS]"},
        {29, "[GS]"}, {30, "[30]"}, {31, "[31]"}, {32, " "},   {65, "A"},     {126, "~"},
        {127, "[127]"}, {128, "[128]"}, {200, "[200]"}, {255, "[255]"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TranslateUnprintable(Bytes({c.byte})), QString::fromLatin1(c.text)) << c.byte;
    EXPECT_EQ(TranslateUnprintable(QByteArray()), QString());
}
