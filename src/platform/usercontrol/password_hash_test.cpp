/*
 * Exercises the salted and the older password forms through the public functions: round trips, a
 * known PBKDF2 result and stored texts that must be refused.
 */
#include "platform/usercontrol/password_hash.h"

#include "testing/qstring_printer.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

namespace {

using namespace UserControl;

TEST(PasswordHash, HeaderExample)
{
    const QString s = HashPassword("SEGREDO", 1000);
    EXPECT_TRUE(s.startsWith("$pbkdf2-sha256$1000$"));
    EXPECT_TRUE(VerifyPassword("SEGREDO", s).ok);
    EXPECT_FALSE(VerifyPassword("SEGREDO", s).legacy);
    EXPECT_FALSE(VerifyPassword("SEGREDA", s).ok);
    EXPECT_NE(HashPassword("SEGREDO", 1000), s);   // a new salt each time
}

// The older form covers the first half of the UTF-16LE bytes: "123456" is
// hashed as the six bytes "1\0" "2\0" "3\0".
TEST(PasswordHash, TheOlderFormIsTheMd5OfHalfThePassword)
{
    // The explicit length keeps the embedded zero bytes, at the first of which a plain C string
    // would end.
    const QByteArray half("1\0" "2\0" "3\0", 6);
    EXPECT_EQ(LegacyMd5("123456"), QString::fromLatin1(QCryptographicHash::hash(half, QCryptographicHash::Md5).toHex()));
    EXPECT_EQ(LegacyMd5("123456"), LegacyMd5("123999"));
    const TPasswordCheck c = VerifyPassword("123999", LegacyMd5("123456"));
    EXPECT_TRUE(c.ok);
    EXPECT_TRUE(c.legacy);
    // The stored hexadecimal is lowered before the comparison, so upper case matches too.
    EXPECT_TRUE(VerifyPassword("123456", LegacyMd5("123456").toUpper()).ok);
}

// Builds the stored text by hand, so the check does not depend on HashPassword, which shares its
// derivation with VerifyPassword.
TEST(PasswordHash, ThePbkdf2FormIsTheStandardOne)
{
    // RFC 7914's PBKDF2-HMAC-SHA256 vector: P="passwd", S="salt", c=1, dkLen 64 (first 32 bytes here).
    const QString stored = "$pbkdf2-sha256$1$" + QString::fromLatin1(QByteArray("salt").toBase64()) + "$" +
                           QString::fromLatin1(QByteArray::fromHex("55ac046e56e3089fec1691c22544b605f94185216dde0465"
                                                                   "e68b9d57c20dacbc").toBase64());
    EXPECT_TRUE(VerifyPassword("passwd", stored).ok);
    EXPECT_FALSE(VerifyPassword("passwe", stored).ok);
}

// The texts fail at different steps: the empty one and "naohex" lack the prefix and take the MD5
// path, the bare prefix and the entry without a hash give fewer than three parts, "x" is no number
// and 0 is below one iteration.
TEST(PasswordHash, DamagedStoredFormsMatchNothing)
{
    for (const char *stored : {"", "$pbkdf2-sha256$", "$pbkdf2-sha256$x$AA==$AA==", "$pbkdf2-sha256$0$AA==$AA==",
                               "$pbkdf2-sha256$10$AA==", "naohex"}) {
        SCOPED_TRACE(stored);
        EXPECT_FALSE(VerifyPassword("", stored).ok);
        EXPECT_FALSE(VerifyPassword("123456", stored).ok);
    }
}

} // namespace
