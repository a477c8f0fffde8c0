// The value of one hexadecimal digit, shared by the integer conversions of
// this folder and the hexadecimal routines of the utility unit (FisUtil).
//
//   FisUtil::HexDigitValue(u'b')   // 11
//   FisUtil::HexDigitValue(u'g')   // -1
#pragma once

#include <QChar>

namespace FisUtil {

// The value of one hexadecimal digit ("0"-"9", "A"-"F", "a"-"f"); -1 for any
// other character.
inline int HexDigitValue(QChar ch)
{
    const char16_t c = ch.unicode();
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}

} // namespace FisUtil
