/*
 * Makes and checks the salted password form and still accepts the older MD5 one. VerifyPassword
 * picks the path by prefix, then repeats the derivation with the iterations and salt read back
 * from the stored text, so a later change of the iteration count leaves existing entries readable.
 * A failure inside OpenSSL's key derivation or salt generation is thrown, not returned.
 */
#include "platform/usercontrol/password_hash.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace UserControl {

namespace {

const QString kPrefix = QStringLiteral("$pbkdf2-sha256$");
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;

QByteArray Pbkdf2(const QString &password, const QByteArray &salt, int iterations)
{
    const QByteArray utf8 = password.toUtf8();
    QByteArray out(kHashBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(utf8.constData(), int(utf8.size()), reinterpret_cast<const unsigned char *>(salt.constData()),
                          int(salt.size()), iterations, EVP_sha256(), kHashBytes,
                          reinterpret_cast<unsigned char *>(out.data())) != 1)
        throw std::runtime_error("PBKDF2 failed");
    return out;
}

} // namespace

QString HashPassword(const QString &password, int iterations)
{
    if (iterations < 1)
        iterations = 1;
    QByteArray salt(kSaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), kSaltBytes) != 1)
        throw std::runtime_error("no random bytes for the password salt");
    return kPrefix + QString::number(iterations) + u'$' + QString::fromLatin1(salt.toBase64()) + u'$' +
           QString::fromLatin1(Pbkdf2(password, salt, iterations).toBase64());
}

QString LegacyMd5(const QString &text)
{
    // text.size() counts UTF-16 units of two bytes, so half of the bytes are kept: "SEGREDO" gives
    // 14, of which 7 are hashed, "SEG" and the low byte of "R".
    const QByteArray utf16(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    const QByteArray covered = utf16.left(text.size());   // little-endian on every platform we build for
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(covered.constData(), size_t(covered.size()), digest, &len, EVP_md5(), nullptr);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest), int(len)).toHex());
}

bool IsLegacyForm(const QString &stored)
{
    return !stored.startsWith(kPrefix);
}

TPasswordCheck VerifyPassword(const QString &password, const QString &stored)
{
    TPasswordCheck r;
    if (IsLegacyForm(stored)) {
        r.legacy = true;
        // An empty stored text also lacks the prefix and lands here, hence the explicit refusal.
        // legacy is set whether or not the password matches, so read it together with ok.
        r.ok = !stored.isEmpty() && LegacyMd5(password) == stored.toLower();
        return r;
    }
    // Base64 has no '$', so a whole entry splits into exactly three parts.
    const QStringList parts = stored.mid(kPrefix.size()).split(u'$');
    if (parts.size() != 3)
        return r;
    bool numeric = false;
    const int iterations = parts[0].toInt(&numeric);
    if (!numeric || iterations < 1)
        return r;
    const QByteArray salt = QByteArray::fromBase64(parts[1].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray got = Pbkdf2(password, salt, iterations);
    // The sizes must agree first, because CRYPTO_memcmp reads got.size() bytes from both sides.
    r.ok = expected.size() == got.size() && CRYPTO_memcmp(expected.constData(), got.constData(), size_t(got.size())) == 0;
    return r;
}

} // namespace UserControl
