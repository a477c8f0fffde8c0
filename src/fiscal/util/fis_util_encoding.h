// Conversions between texts and byte strings (the ANSI code page is
// Windows-1252), accent removal and tag stripping. Accent removal is one
// routine over a mapping given as data; the two mappings in use are the
// code page's (TiraAcentos) and the best fit to ASCII (fRemoveAcento).
//
//   FisUtil::TiraAcentos(u"Ação\tÚnica º"_s)     // "Acao Unica  "
//   FisUtil::fRemoveAcento(u"Łódź nº"_s)         // "Lodz n?"
//   FisUtil::UTF8ToNativeString("\xC3\xA7")       // "ç"
//   FisUtil::Utf8Bytes(u"\u00C3\u00A7"_s)          // "\xC3\xA7" (already UTF-8 bytes)
//   FisUtil::ByteTextOf("\xC3\x87")              // u"\u00C3\u2021" (byte text of "Ç")
//   FisUtil::StripHTML("a <b>x</b>")              // "a x"
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <string_view>

namespace FisUtil {

// A mapping of accent removal: the plain form of each code point from
// `primeiro` on (one character a code point), what any other character
// outside ASCII becomes, and whether the ASCII control characters other
// than backspace, LF and CR become blanks.
struct TMapaAcentos {
    char32_t primeiro;
    std::string_view planos;
    char outro;
    bool controlesEmBranco;
};
// The code page's letters 192 to 255 to plain letters; any other character
// outside printable ASCII (but BS, LF, CR) a blank.
extern const TMapaAcentos kMapaAcentosAnsi;
// The best fit of U+00C0 to U+017F to ASCII ("?" where there is none); any
// other character outside ASCII "?"; ASCII kept.
extern const TMapaAcentos kMapaAcentosMelhorAjuste;

// Each code point of the text through the mapping.
QString RemoveAcentos(const QString &text, const TMapaAcentos &mapa);

// Through the ANSI code page and back: characters it lacks become a
// similar letter or "?".
QString FisStrToAnsi(const QString &text);
// Every character is below 128.
bool EhAscii(QStringView text);
// The UTF-8 bytes of the text.
QByteArray NativeStringToUTF8(const QString &text);
// Byte text: a text whose characters each stand for one byte, read in the
// ANSI code page (how XML's UTF-8 bytes pass between the engine's parts).
// Both are lossless for all 256 bytes.
QString ByteTextOf(const QByteArray &bytes);
QByteArray BytesOfByteText(const QString &byteText);
// The bytes of a text that may already be byte text: those bytes when every
// character has a byte in the ANSI code page and together they are valid
// UTF-8; otherwise the text encoded as UTF-8 (it is a plain text, not to be
// cut to one byte a character).
QByteArray Utf8Bytes(const QString &text);
// Decodes UTF-8; invalid UTF-8 is read in the ANSI code page instead.
QString UTF8ToNativeString(const QByteArray &utf8);
// Reads the bytes in the ANSI code page.
QString AnsiToNativeString(const QByteArray &ansi);
// UTF8ToNativeString when isUtf8, else AnsiToNativeString.
QString DecodeToString(const QByteArray &bytes, bool isUtf8);
// The byte of the given value.
char AnsiChr(uint8_t value);

// One ANSI byte through the accent table (192-255 to plain letters; the
// rest unchanged).
char TiraAcento(char c);
// Accents removed; then every character other than backspace, LF, CR and
// printable ASCII becomes a blank: the text through the code page, then
// through kMapaAcentosAnsi.
QString TiraAcentos(const QString &text);
// The text as US-ASCII with the best-fit mapping (kMapaAcentosMelhorAjuste):
// an accented Latin letter becomes its base letter, any other character
// outside ASCII "?".
QString fRemoveAcento(const QString &text);
// Every "<...>" tag removed (a tag starts at the last "<" before its ">").
QString StripHTML(const QString &html);

} // namespace FisUtil
