/*
 * Converts between bytes and hexadecimal text and makes control bytes readable. The three decoding
 * functions trim their text and share one pair decoder, differing only in how they report a bad
 * pair: by exception, by false, or by a default value. The encoder and the readable form work byte
 * by byte and accept any input, including none.
 */
#include "fiscal/util/fis_util_hex.h"

#include "fiscal/core/convert_error.h"
#include "fiscal/core/text_trim.h"

namespace FisUtil {

namespace {

// Decodes the pairs; on a bad pair returns false and leaves its index in badAt.
bool DecodePairs(const QString &text, QByteArray &out, qsizetype &badAt)
{
    // The division drops an odd last character, so "41424" gives two pairs and the "4" is never
    // looked at.
    const qsizetype pairs = text.size() / 2;
    out.clear();
    out.reserve(pairs);
    for (qsizetype p = 0; p < pairs; ++p) {
        const int hi = HexDigitValue(text[2 * p]);
        const int lo = HexDigitValue(text[2 * p + 1]);
        if (hi < 0 || lo < 0) {
            // An index into the characters, not the pairs, so that the caller can cut the bad pair
            // out of the text.
            badAt = 2 * p;
            // Drops the bytes decoded so far: a failure must not leave a partial result.
            out.clear();
            return false;
        }
        out.append(char(hi * 16 + lo));
    }
    return true;
}

} // namespace

QByteArray HexToAscii(const QString &hexStr)
{
    // Kept in a variable because badAt counts from the start of the trimmed text, and the error
    // message quotes from it.
    const QString text = Trim(hexStr);
    QByteArray out;
    qsizetype badAt = 0;
    if (!DecodePairs(text, out, badAt))
        throw EConvertError(QStringLiteral("'$%1' is not a valid integer value").arg(text.mid(badAt, 2)));
    return out;
}

bool TryHexToAscii(const QString &hexStr, QByteArray &output)
{
    qsizetype badAt = 0;
    return DecodePairs(Trim(hexStr), output, badAt);
}

QByteArray HexToAsciiDef(const QString &hexStr, const QByteArray &defaultValue)
{
    QByteArray out;
    return TryHexToAscii(hexStr, out) ? out : defaultValue;
}

QString AsciiToHex(const QByteArray &bytes)
{
    static constexpr char16_t digits[] = u"0123456789ABCDEF";
    QString out(bytes.size() * 2, Qt::Uninitialized);
    QChar *d = out.data();
    for (const char ch : bytes) {
        // A plain char may be signed; without the cast a byte such as 0xFF could give a negative
        // table index.
        const auto b = static_cast<unsigned char>(ch);
        *d++ = QChar(digits[b >> 4]);
        *d++ = QChar(digits[b & 0x0F]);
    }
    return out;
}

QString TranslateUnprintable(const QByteArray &bytes)
{
    struct Named {
        unsigned char code;
        const char16_t *text;
    };
    static constexpr Named names[] = {
        {0, u"[NUL]"}, {1, u"[SOH]"}, {2, u"[STX]"}, {3, u"[ETX]"}, {5, u"[ENQ]"}, {6, u"[ACK]"},
        {8, u"[BS]"},  {9, u"[TAB]"}, {10, u"[LF]"}, {12, u"[FF]"}, {13, u"[CR]"}, {17, u"[WAK]"},
        {21, u"[NAK]"}, {27, u"[ESC]"}, {28, u"[FS]"}, {29, u"[GS]"},
    };
    QString out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        // Printable ASCII passes unchanged, "[" included, so the text "[CR]" in the data looks the
        // same as a translated 13.
        if (b >= 32 && b <= 126) {
            out.append(QChar(char16_t(b)));
            continue;
        }
        const char16_t *name = nullptr;
        for (const Named &n : names)
            if (n.code == b) {
                name = n.text;
                break;
            }
        if (name)
            out.append(QStringView(name));
        else
            out.append(u'[').append(QString::number(b)).append(u']');
    }
    return out;
}

} // namespace FisUtil
