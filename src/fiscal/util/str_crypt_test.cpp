/*
 * Pins the scramble's exact bytes on short literals, then its round trip on random texts, then the
 * zero byte as the case that does not come back.
 */
#include "fiscal/util/str_crypt.h"
#include "testing/qstring_printer.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using FisUtil::StrCrypt;

TEST(StrCrypt, XorsWithTheKeyRepeatedAndKeepsBytesEqualToTheirKeyByte)
{
    // 'A' meets key 'A' and stays; 'B' ^ 'Z' = 0x18; the key wraps: 'C' ^ 'A' = 0x02.
    EXPECT_EQ(StrCrypt("ABC", "AZ"), QByteArray("A\x18\x02"));
    EXPECT_EQ(StrCrypt("segredo", "segredo"), QByteArray("segredo"));
    EXPECT_EQ(StrCrypt("", "chave"), QByteArray());
    EXPECT_EQ(StrCrypt("texto", ""), QByteArray("texto"));
}

TEST(StrCrypt, AppliedTwiceWithTheSameKeyGivesTheTextBack)
{
    // The fixed seed makes a failing round repeatable.
    QRandomGenerator rng(20240611);
    for (int round = 0; round < 200; ++round) {
        QByteArray text, key;
        const int textLen = int(rng.bounded(1, 64)), keyLen = int(rng.bounded(1, 12));
        for (int i = 0; i < textLen; ++i)
            text.append(char(rng.bounded(1, 256)));   // no zero bytes
        for (int i = 0; i < keyLen; ++i)
            key.append(char(rng.bounded(0, 256)));    // zero bytes allowed in the key
        const QByteArray once = StrCrypt(text, key);
        EXPECT_EQ(StrCrypt(once, key), text) << round;
        // With no zero in the key, a zero could arise only from equal bytes, and those are kept
        // non-zero.
        if (!key.contains('\0')) {
            EXPECT_FALSE(once.contains('\0')) << round;
        }
    }
}

TEST(StrCrypt, ZeroByteBecomesItsKeyByteAndStaysSo)
{
    const QByteArray text("a\0b", 3);
    EXPECT_EQ(StrCrypt(text, "kkk"), QByteArray("\x0a" "k" "\x09"));
    // The second pass meets 'k' against key 'k' and keeps it, so the zero comes back as 'k'.
    EXPECT_EQ(StrCrypt(StrCrypt(text, "kkk"), "kkk"), QByteArray("akb"));
}
