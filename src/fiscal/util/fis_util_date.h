// Date helpers of the fiscal utility unit: formatting with "/" and ":"
// whatever the locale, text to date-time, and the compact
// "yyyymmddhhnnss" form.
//
//   FisUtil::FormatDateTimeBr(dt)                        // "11/06/2021 14:30:05"
//   FisUtil::StringToDateTime("2021-06-11", "yyyy/mm/dd")
//   FisUtil::StoD("20210611143005")                      // 11 June 2021 14:30:05
#pragma once

#include "fiscal/core/date_time.h"

#include <QString>

namespace FisUtil {

// Empty mask: "DD/MM/YYYY hh:nn:ss".
QString FormatDateTimeBr(TDateTime value, const QString &mask = QString());
// The date part only; empty mask: "DD/MM/YYYY".
QString FormatDateBr(TDateTime value, const QString &mask = QString());
// "DD/MM/YYYY", or empty for the zero date (30/12/1899), which stands for no date.
QString FormatDateBrOrEmpty(TDateTime value);
// "0" or empty gives 0; "-" and "/" are date separators, ":" the time one;
// `dateMask` sets the order of day, month and year. Raises EConvertError.
TDateTime StringToDateTime(const QString &text, const QString &dateMask = QString());
// The default for an empty or unreadable text.
TDateTime StringToDateTimeDef(const QString &text, TDateTime defaultValue, const QString &dateMask = QString());
// "YYYYMMDDhhnnss" (trimmed; missing parts 0) to a date-time; 0 when invalid.
TDateTime StoD(const QString &text);
// "yyyymmddhhnnss".
QString DTtoS(TDateTime value);

} // namespace FisUtil
