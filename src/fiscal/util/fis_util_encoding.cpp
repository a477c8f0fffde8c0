#include "fiscal/util/fis_util_encoding.h"

#include "fiscal/core/cp1252.h"
#include "fiscal/util/fis_util_text.h"

#include <QStringDecoder>

#include <cstdint>
#include <cstring>

namespace FisUtil {

namespace {

// Plain forms of the bytes 192 to 255.
constexpr char AccentTable[] = "AAAAAAACEEEEIIIIDNOOOOOx0UUUUYbB"
                               "aaaaaaaceeeeiiiionooooo/0uuuuyby";
static_assert(sizeof AccentTable == 65);

// Whether every character is below 128, looked at four at a time.
bool EhAscii(QStringView text)
{
    const char16_t *c = text.utf16();
    const qsizetype n = text.size();
    uint64_t todos = 0;
    qsizetype i = 0;
    for (uint64_t quatro; i + 4 <= n; i += 4) {
        std::memcpy(&quatro, c + i, sizeof quatro);
        todos |= quatro;
    }
    for (; i < n; ++i)
        todos |= c[i];
    return (todos & 0xFF80FF80FF80FF80ull) == 0;
}

} // namespace

QString FisStrToAnsi(const QString &text) { return FromCp1252(ToCp1252(text)); }

QByteArray NativeStringToUTF8(const QString &text) { return text.toUtf8(); }

QString ByteTextOf(const QByteArray &bytes) { return FromCp1252(bytes); }

QByteArray BytesOfByteText(const QString &byteText) { return ToCp1252(byteText); }

QByteArray Utf8Bytes(const QString &text)
{
    // ASCII is its own UTF-8.
    if (EhAscii(text))
        return text.toLatin1();

    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const unsigned char b = c < 0x80 ? static_cast<unsigned char>(c) : Cp1252Byte(c);
        if (b == 0 && c != 0)
            return text.toUtf8();
        bytes[i] = static_cast<char>(b);
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(bytes); // decode() is lazy: the result must be taken
    return decoder.hasError() ? text.toUtf8() : bytes;
}

QString UTF8ToNativeString(const QByteArray &utf8)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(utf8);
    if (decoder.hasError())
        return FromCp1252(utf8);
    return text;
}

QString AnsiToNativeString(const QByteArray &ansi) { return FromCp1252(ansi); }

QString DecodeToString(const QByteArray &bytes, bool isUtf8)
{
    return isUtf8 ? UTF8ToNativeString(bytes) : AnsiToNativeString(bytes);
}

char AnsiChr(uint8_t value) { return static_cast<char>(value); }

char TiraAcento(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return b >= 192 ? AccentTable[b - 192] : c;
}

QString TiraAcentos(const QString &text)
{
    QByteArray bytes = ToCp1252(FisStrToAnsi(text));
    for (char &c : bytes) {
        c = TiraAcento(c);
        const auto b = static_cast<unsigned char>(c);
        if (!(b == 8 || b == 10 || b == 13 || (b >= 32 && b <= 126)))
            c = ' ';
    }
    return FisStr(FromCp1252(bytes));
}

QString StripHTML(const QString &html)
{
    QByteArray bytes = ToCp1252(html);
    qsizetype pos = 0;
    for (;;) {
        const qsizetype open = bytes.indexOf('<', pos);
        if (open < 0)
            break;
        const qsizetype close = bytes.indexOf('>', open + 1);
        if (close < 0)
            break;
        const qsizetype start = bytes.lastIndexOf('<', close);
        bytes.remove(start, close - start + 1);
        pos = start;
    }
    return FromCp1252(bytes);
}

} // namespace FisUtil
