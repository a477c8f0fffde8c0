#include "fiscal/core/cp1252.h"

#include <QChar>

#include <cstdint>
#include <cstring>

namespace {

// Unicode of the bytes 0x80-0x9F; 0 where the code page leaves a byte unused,
// which decodes to the C1 control of the same value.
constexpr char16_t HighTable[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char16_t Decode(unsigned char b)
{
    if (b >= 0x80 && b <= 0x9F && HighTable[b - 0x80] != 0)
        return HighTable[b - 0x80];
    return b;
}

// Where the first byte 0x80-0x9F is, eight bytes a step; -1 when none.
qsizetype PrimeiroAlto(const QByteArray &bytes)
{
    constexpr std::uint64_t uns = 0x0101010101010101u, altos = 0x8080808080808080u;
    const char *p = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, sizeof w);
        const std::uint64_t x = (w & (0xE0 * uns)) ^ altos; // a zero byte where 0x80-0x9F
        if (((x - uns) & ~x & altos) != 0)
            break;
    }
    for (; i < n; ++i)
        if ((static_cast<unsigned char>(p[i]) & 0xE0) == 0x80)
            return i;
    return -1;
}

// Best fit for a character outside the code page: its base letter when the
// canonical decomposition starts with one the code page has.
unsigned char BestFit(char32_t c)
{
    const QString original = QString::fromUcs4(&c, 1);
    const QString decomposed = original.normalized(QString::NormalizationForm_KD);
    if (!decomposed.isEmpty() && decomposed != original) {
        const unsigned char b = Cp1252Byte(decomposed.at(0).unicode());
        if (b != 0 && b >= 0x20)
            return b;
    }
    return '?';
}

} // namespace

unsigned char Cp1252Byte(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<unsigned char>(c);
    for (int i = 0; i < 32; ++i)
        if (HighTable[i] == c)
            return static_cast<unsigned char>(0x80 + i);
    if (c >= 0x80 && c <= 0x9F && HighTable[c - 0x80] == 0)
        return static_cast<unsigned char>(c);
    return 0;
}

QByteArray ToCp1252(const QString &text)
{
    // One byte a character at most: written in place, then cut to size.
    const qsizetype n = text.size();
    QByteArray out(n, Qt::Uninitialized);
    char *d = out.data();
    qsizetype j = 0;
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (c < 0x80) {
            d[j++] = static_cast<char>(c);
            continue;
        }
        unsigned char b = Cp1252Byte(c);
        if (b == 0)
            b = BestFit(c);
        d[j++] = static_cast<char>(b);
    }
    out.truncate(j);
    return out;
}

QString FromCp1252(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return QString(0, Qt::Uninitialized); // empty, not null
    // Latin-1 but for the bytes 0x80-0x9F, which are mended after.
    QString out = QString::fromLatin1(bytes);
    const qsizetype alto = PrimeiroAlto(bytes);
    if (alto < 0)
        return out;
    QChar *d = out.data();
    for (qsizetype i = alto; i < bytes.size(); ++i)
        d[i] = QChar(Decode(static_cast<unsigned char>(bytes[i])));
    return out;
}
