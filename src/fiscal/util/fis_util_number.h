// Number helpers of the fiscal utility unit: rounding, number masks and
// number text with fixed separators, whatever the locale.
//
//   FisUtil::FormatFloatBr(1234.5)                    // "1.234,50"
//   FisUtil::FloatToString(1234.5, u'.', ",0.00")     // "1234.50"
//   FisUtil::StringToFloat("1.234,56")                // 1234.56
#pragma once

#include <QChar>
#include <QString>

#include <cstdint>

class Currency;

namespace FisUtil {

// Rounds at 10^power (-2: hundredths), halves away from zero, on the binary
// value: 1.005 (stored just below it) gives 1.00, 0.125 gives 0.13.
double SimpleRoundToEX(double value, int power = -2);
// Integer part after rounding to 9 decimals (2.9999999999 gives 3).
int64_t TruncFix(double value);
// "0" for 0 decimals or fewer; else [","] "0." and one "0" per decimal.
QString FloatMask(int decimals = 2, bool thousands = true);
// Mask formatting with "," decimal and "." thousands; empty mask ",0.00".
QString FormatFloatBr(double value, const QString &mask = QString());
QString FormatFloatBr(Currency value, const QString &mask = QString());
// General format (empty mask) or mask with the process-wide settings, then
// without thousands separators and with `decimalSeparator`.
QString FloatToString(double value, QChar decimalSeparator = u'.', const QString &mask = QString());
QString FloatToString(Currency value, QChar decimalSeparator = u'.', const QString &mask = QString());
// Accepts "." or ",": the last one is the decimal separator. Raises
// EConvertError for a text that is no number (also an empty one).
double StringToFloat(const QString &text);
// The default for an empty or unreadable text.
double StringToFloatDef(const QString &text, double defaultValue);
// Positive when versionA is higher, negative when lower, 0 when equal.
double CompareVersions(const QString &versionA, const QString &versionB, QChar delimiter = u'.');

} // namespace FisUtil
