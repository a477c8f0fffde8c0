// The platform's number formatting and parsing, locale-free: number masks
// ("0" digit, "#" optional digit, "," thousands grouping, "." decimal point,
// "E+"/"E-" exponent, quoted literals, up to three ";" sections for
// positive, negative and zero), the general format and text to float.
// Separators come from the format settings record given (or the
// process-wide `FormatSettings`).
//
//   TFormatSettings fs;                              // "," decimal, "." thousands
//   FormatFloat(",0.00", 1234.5, fs)                 // "1.234,50"
//   FormatCurr("0.0000", Currency::Max(), fs)        // "922337203685477,5807"
//   StrToFloat("1,5", fs)                            // 1.5
#pragma once

#include "fiscal/core/fis_consts.h"

#include <QString>

class Currency;

// Values are taken as their 15-significant-digit decimal form, then rounded
// half away from zero at the mask's last decimal (1.005 with "0.00" gives
// "1.01"). An empty mask gives the general format.
QString FormatFloat(const QString &format, double value, const TFormatSettings &fs);
QString FormatFloat(const QString &format, double value);
// Exactly `decimals` decimals, no grouping, rounded half away from zero on
// the exact decimal expansion of the binary value: 9.975 (stored as
// 9.97500000000000042...) gives "9,98", 1.005 (1.00499999...) gives "1,00".
QString FormatFixed(double value, int decimals, const TFormatSettings &fs);
// Same masks on the exact digits of the fixed-point value.
QString FormatCurr(const QString &format, Currency value, const TFormatSettings &fs);
QString FormatCurr(const QString &format, Currency value);

// General format: shortest form within 15 significant digits, no grouping,
// exponent form ("1E-5", "1.5E20") below 0.0001 or past 15 integer digits.
QString FloatToStr(double value, const TFormatSettings &fs);
QString FloatToStr(double value);
// All the digits of the fixed-point value, trailing decimal zeros dropped.
QString CurrToStr(Currency value, const TFormatSettings &fs);
QString CurrToStr(Currency value);

// The value rounded at 10^power (-2: hundredths), half away from zero, on
// its 15-significant-digit decimal form (1.005 at -2 gives 1.01).
double RoundDecimal(double value, int power);

// Optional blanks, sign, digits with the record's decimal separator and an
// optional exponent; no thousands separators. StrToFloat raises
// EConvertError "'<text>' is not a valid floating point value".
bool TryStrToFloat(const QString &text, double &value, const TFormatSettings &fs);
bool TryStrToFloat(const QString &text, double &value);
double StrToFloat(const QString &text, const TFormatSettings &fs);
double StrToFloat(const QString &text);
// The same form without an exponent, read digit by digit and rounded once
// to four places ("-1234,56785" gives -1234.5679); raises EConvertError
// "'<text>' is not a valid currency value".
Currency StrToCurr(const QString &text, const TFormatSettings &fs);
Currency StrToCurr(const QString &text);
