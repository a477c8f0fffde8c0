// Conversions between texts and byte strings (the ANSI code page is
// Windows-1252), accent removal and tag stripping.
//
//   FisUtil::TiraAcentos(u"Ação\tÚnica º"_s)     // "Acao Unica  "
//   FisUtil::UTF8ToNativeString("\xC3\xA7")       // "ç"
//   FisUtil::Utf8Bytes(u"\u00C3\u00A7"_s)          // "\xC3\xA7" (already UTF-8 bytes)
//   FisUtil::ByteTextOf("\xC3\x87")              // u"\u00C3\u2021" (byte text of "Ç")
//   FisUtil::StripHTML("a <b>x</b>")              // "a x"
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace FisUtil {

// Through the ANSI code page and back: characters it lacks become a
// similar letter or "?".
QString FisStrToAnsi(const QString &text);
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
// printable ASCII becomes a blank.
QString TiraAcentos(const QString &text);
// Every "<...>" tag removed (a tag starts at the last "<" before its ">").
QString StripHTML(const QString &html);

} // namespace FisUtil
