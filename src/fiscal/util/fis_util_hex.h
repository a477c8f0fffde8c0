// Hexadecimal and byte-string routines of the fiscal utility unit, and the
// readable form of control characters used by the transport logs.
//
//   FisUtil::HexToAscii("414243")                    // "ABC"
//   FisUtil::AsciiToHex(QByteArray("\x00\x0F\xFF", 3)) // "000FFF"
//   FisUtil::TranslateUnprintable("\x02" "A\r\n")    // "[STX]A[CR][LF]"
#pragma once

#include "fiscal/core/hex_digit.h"

#include <QByteArray>
#include <QChar>
#include <QString>

namespace FisUtil {

// Trims the text, then reads it two characters at a time as hexadecimal
// bytes; a last single character is ignored. Raises EConvertError on a pair
// that is not hexadecimal.
QByteArray HexToAscii(const QString &hexStr);
// HexToAscii into `output`; false (output empty) when the text is invalid.
bool TryHexToAscii(const QString &hexStr, QByteArray &output);
// HexToAscii, or `defaultValue` when the text is invalid.
QByteArray HexToAsciiDef(const QString &hexStr, const QByteArray &defaultValue);
// Each byte as two upper-case hexadecimal digits.
QString AsciiToHex(const QByteArray &bytes);

// Each byte in a readable form: named control characters ("[NUL]", "[STX]",
// "[CR]", ...), 32 to 126 as themselves, any other byte as "[" + decimal + "]".
QString TranslateUnprintable(const QByteArray &bytes);

} // namespace FisUtil
