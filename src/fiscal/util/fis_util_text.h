// Text helpers of the fiscal utility unit: padding and cutting to a width,
// zero filling, ASCII character classes and the character filters used on
// every document field. Positions count from 1; "empty" means length 0.
//
//   FisUtil::PadLeft("42", 5, u'0')          // "00042"
//   FisUtil::IntToStrZero(12345, 3)          // "123" (leftmost digits kept)
//   FisUtil::OnlyNumber("12.345-6")          // "123456"
#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <string_view>

// The byte-string conversions, accent removal and the search routines of the
// same unit live in their own headers; included here for callers of the unit.
#include "fiscal/util/fis_util_encoding.h"
#include "fiscal/util/fis_util_search.h"

namespace FisUtil {

// Every message text passes through here; returns it unchanged.
QString FisStr(const QString &text);

// Fills on the left (right) with `fill` up to `width`; a longer text keeps
// its first `width` characters. A width of 0 or less gives an empty text.
QString PadLeft(const QString &text, int width, QChar fill = u' ');
QString PadRight(const QString &text, int width, QChar fill = u' ');

// Trims, then PadLeft with "0".
QString Poem_Zeros(const QString &text, int width);
// Same as IntToStrZero.
QString Poem_Zeros(int64_t number, int width);
// Decimal text of the number through Poem_Zeros: too many digits keep the
// leftmost ones (12345 at 3 gives "123"); a sign stays where it stands
// after the zeros (-5 at 4 gives "00-5").
QString IntToStrZero(int64_t number, int width);
// Fills with "0" on the left up to width (0 to 255); never cuts.
QString TBStrZero(const QString &text, int width);
// N blanks.
QString Space(int count);
// Drops leading "0" but keeps the last character ("000" gives "0").
QString RemoveZerosEsquerda(const QString &text);

// ASCII classes on UTF-16 units.
bool CharIsAlpha(QChar c);
bool CharIsNum(QChar c);
bool CharIsAlphaNum(QChar c);
bool CharIsBase64(QChar c);
// Not empty and digits only.
bool StrIsNumber(const QString &text);
// ASCII letters and digits only; true for an empty text.
bool StrIsAlphaNum(const QString &text);
// Length a positive multiple of 4, at most two trailing "=", the rest base64.
bool StrIsBase64(const QString &text);

bool EstaVazio(const QString &text);
bool NaoEstaVazio(const QString &text);
bool EstaZerado(double value);
bool EstaZerado(int value);
bool EstaZerado(int64_t value);
bool NaoEstaZerado(double value);
// The text equals one of the values (case-sensitive).
bool MatchText(const QString &text, const QStringList &values);

// The platform's UpperCase / LowerCase: only ASCII letters change, so every
// position stays that of the text.
QString AsciiUpperCase(const QString &text);
QString AsciiLowerCase(const QString &text);
// Two texts equal but for the case of a to z (accented letters keep their case).
bool AsciiSameText(const QString &a, const QString &b);

// Keep only "0".."9" / ASCII letters and digits, in order.
QString OnlyNumber(const QString &text);
QString OnlyAlphaNum(const QString &text);
// Removes blank, "(", ")", ",", "-", "." and "/".
QString TiraPontos(const QString &text);
// Removes every occurrence of subStr from text.
QString RemoveString(const QString &subStr, const QString &text);

// CR LF and lone CR become LF, then LF becomes newLineBreak; a blank text
// is returned unchanged.
QString ChangeLineBreak(const QString &text, const QString &newLineBreak = QStringLiteral(";"));
// Wraps bytes into LF-ended lines of at most `columns` (a tag opening "<"
// or "</" at the cut is kept whole), at most maxLines lines (0: no limit),
// padded with blanks to the width when pad is set.
QByteArray AjustaLinhas(const QByteArray &text, int columns, int maxLines = 0, bool pad = false);

} // namespace FisUtil
