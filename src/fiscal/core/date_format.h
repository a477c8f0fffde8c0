// The platform's date-time formatting and parsing, locale-free. Masks are
// case-insensitive: d dd ddd dddd ddddd dddddd, m mm mmm mmmm (minutes right
// after an hour), yy yyyy, h hh, n nn, s ss, z zzz, t tt, c, am/pm a/p ampm,
// "/" and ":" as the record's separators, quoted literals. Names come from
// the record (Portuguese by default).
//
//   TFormatSettings fs;
//   FormatDateTime("dd/mm/yyyy hh:nn", EncodeDateTime(2021, 6, 11, 14, 30, 0, 0), fs)
//                                               // "11/06/2021 14:30"
//   StrToDateTime("11/06/2021 14:30:05", fs)    // the order follows ShortDateFormat
#pragma once

#include "fiscal/core/date_time.h"
#include "fiscal/core/fis_consts.h"

#include <QString>

// An empty mask is "c" (short date, then the long time when not midnight).
QString FormatDateTime(const QString &format, TDateTime value, const TFormatSettings &fs);
QString FormatDateTime(const QString &format, TDateTime value);

// Day, month and year in the order of ShortDateFormat, with its date
// separator (the year may be left out: the current one; two-digit years
// follow TwoDigitYearCenturyWindow), then an optional time: hours, minutes,
// seconds and milliseconds after the decimal separator, AM/PM before or
// after. The Str* forms raise EConvertError "'<text>' is not a valid date and
// time" ("... date", "... time").
bool TryStrToDateTime(const QString &text, TDateTime &value, const TFormatSettings &fs);
bool TryStrToDate(const QString &text, TDateTime &value, const TFormatSettings &fs);
bool TryStrToTime(const QString &text, TDateTime &value, const TFormatSettings &fs);
TDateTime StrToDateTime(const QString &text, const TFormatSettings &fs);
TDateTime StrToDate(const QString &text, const TFormatSettings &fs);
TDateTime StrToTime(const QString &text, const TFormatSettings &fs);
