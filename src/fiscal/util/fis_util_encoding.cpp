#include "fiscal/util/fis_util_encoding.h"

#include "fiscal/core/cp1252.h"
#include "fiscal/util/fis_util_text.h"

#include <QStringDecoder>

#include <cstdint>
#include <cstring>

namespace FisUtil {

namespace {

// Plain forms of the bytes 192 to 255 (U+00C0 to U+00FF).
constexpr char AccentTable[] = "AAAAAAACEEEEIIIIDNOOOOOx0UUUUYbB"
                               "aaaaaaaceeeeiiiionooooo/0uuuuyby";
static_assert(sizeof AccentTable == 65);

// Best-fit ASCII letters of U+00C0 to U+017F, sixteen code points a line;
// "?" where the character is no accented Latin letter.
constexpr char BestFitTable[] =
    "AAAAAAACEEEEIIII"  // U+00C0 À Á Â Ã Ä Å Æ Ç È É Ê Ë Ì Í Î Ï
    "DNOOOOO?OUUUUY??"  // U+00D0 Ð Ñ Ò Ó Ô Õ Ö × Ø Ù Ú Û Ü Ý Þ ß
    "aaaaaaaceeeeiiii"  // U+00E0
    "?nooooo?ouuuuy?y"  // U+00F0 ð ñ ò ó ô õ ö ÷ ø ù ú û ü ý þ ÿ
    "AaAaAaCcCcCcCcDd"  // U+0100 Ā ā Ă ă Ą ą Ć ć Ĉ ĉ Ċ ċ Č č Ď ď
    "DdEeEeEeEeEeGgGg"  // U+0110 Đ đ Ē ē Ĕ ĕ Ė ė Ę ę Ě ě Ĝ ĝ Ğ ğ
    "GgGgHhHhIiIiIiIi"  // U+0120 Ġ ġ Ģ ģ Ĥ ĥ Ħ ħ Ĩ ĩ Ī ī Ĭ ĭ Į į
    "Ii??JjKk?LlLlLlL"  // U+0130 İ ı Ĳ ĳ Ĵ ĵ Ķ ķ ĸ Ĺ ĺ Ļ ļ Ľ ľ Ŀ
    "lLlNnNnNn???OoOo"  // U+0140 ŀ Ł ł Ń ń Ņ ņ Ň ň ŉ Ŋ ŋ Ō ō Ŏ ŏ
    "OoOoRrRrRrSsSsSs"  // U+0150 Ő ő Œ œ Ŕ ŕ Ŗ ŗ Ř ř Ś ś Ŝ ŝ Ş ş
    "SsTtTtTtUuUuUuUu"  // U+0160 Š š Ţ ţ Ť ť Ŧ ŧ Ũ ũ Ū ū Ŭ ŭ Ů ů
    "UuUuWwYyYZzZzZz?"; // U+0170 Ű ű Ų ų Ŵ ŵ Ŷ ŷ Ÿ Ź ź Ż ż Ž ž ſ
static_assert(sizeof BestFitTable == 12 * 16 + 1);

} // namespace

bool EhAscii(QStringView text)
{
    // Looked at eight characters at a time, then four.
    const char16_t *c = text.utf16();
    const qsizetype n = text.size();
    uint64_t todos = 0;
    qsizetype i = 0;
    for (uint64_t quatro[2]; i + 8 <= n; i += 8) {
        std::memcpy(quatro, c + i, sizeof quatro);
        todos |= quatro[0] | quatro[1];
    }
    for (uint64_t quatro; i + 4 <= n; i += 4) {
        std::memcpy(&quatro, c + i, sizeof quatro);
        todos |= quatro;
    }
    for (; i < n; ++i)
        todos |= c[i];
    return (todos & 0xFF80FF80FF80FF80ull) == 0;
}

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

const TMapaAcentos kMapaAcentosAnsi{0xC0, std::string_view(AccentTable, sizeof AccentTable - 1), ' ', true};
const TMapaAcentos kMapaAcentosMelhorAjuste{0xC0, std::string_view(BestFitTable, sizeof BestFitTable - 1), '?',
                                            false};

QString RemoveAcentos(const QString &text, const TMapaAcentos &mapa)
{
    QString out;
    out.reserve(text.size());
    for (char32_t c : text.toUcs4()) {
        if (c < 0x80) {
            const bool controle = (c < 32 && c != 8 && c != 10 && c != 13) || c == 127;
            out += mapa.controlesEmBranco && controle ? QChar(u' ') : QChar(char16_t(c));
        } else if (c >= mapa.primeiro && c - mapa.primeiro < mapa.planos.size()) {
            out += QChar::fromLatin1(mapa.planos[c - mapa.primeiro]);
        } else {
            out += QChar::fromLatin1(mapa.outro);
        }
    }
    return out;
}

char TiraAcento(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return b >= 192 ? kMapaAcentosAnsi.planos[b - 192] : c;
}

QString TiraAcentos(const QString &text) { return RemoveAcentos(FisStrToAnsi(text), kMapaAcentosAnsi); }

QString fRemoveAcento(const QString &text) { return RemoveAcentos(text, kMapaAcentosMelhorAjuste); }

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
