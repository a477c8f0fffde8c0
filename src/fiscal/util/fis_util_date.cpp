/*
 * Converts date-times to and from text on top of the core formatter and parser. Settings are
 * adjusted on a local copy, so a call leaves the shared ones alone. The formatters funnel into
 * FormatDateTimeBr; parsing either follows a date mask or, in StoD, reads fixed digit positions.
 */
#include "fiscal/util/fis_util_date.h"

#include "fiscal/core/convert_error.h"
#include "fiscal/core/date_format.h"
#include "fiscal/core/fis_consts.h"
#include "fiscal/core/text_trim.h"

namespace FisUtil {

QString FormatDateTimeBr(TDateTime value, const QString &mask)
{
    TFormatSettings fs = CreateFormatSettings();
    fs.DateSeparator = u'/';
    fs.TimeSeparator = u':';
    return FormatDateTime(mask.isEmpty() ? QStringLiteral("DD/MM/YYYY hh:nn:ss") : mask, value, fs);
}

QString FormatDateBr(TDateTime value, const QString &mask)
{
    return FormatDateTimeBr(DateOf(value), mask.isEmpty() ? QStringLiteral("DD/MM/YYYY") : mask);
}

QString FormatDateBrOrEmpty(TDateTime value)
{
    return DateOf(value).IsZero() ? QString() : FormatDateBr(value);
}

TDateTime StringToDateTime(const QString &text, const QString &dateMask)
{
    if (text.isEmpty() || text == u"0")
        return TDateTime(0.0);
    TFormatSettings fs = CreateFormatSettings();
    if (!dateMask.isEmpty())
        fs.ShortDateFormat = dateMask;
    QString s = text;
    // Only the text is normalised, not the mask; "2021-06-11" therefore parses under "yyyy/mm/dd"
    // as well.
    s.replace(u'-', fs.DateSeparator);
    s.replace(u'/', fs.DateSeparator);
    s.replace(u':', fs.TimeSeparator);
    return StrToDateTime(Trim(s), fs);
}

TDateTime StringToDateTimeDef(const QString &text, TDateTime defaultValue, const QString &dateMask)
{
    // "0" is not caught here: it yields the zero date, not the default.
    if (text.isEmpty())
        return defaultValue;
    try {
        return StringToDateTime(text, dateMask);
    } catch (const EConvertError &) {
        return defaultValue;
    }
}

TDateTime StoD(const QString &text)
{
    const QString s = Trim(text);
    // Positions past the end read as 0, so "20210611" means midnight, while "2021" gets month 0,
    // which EncodeDateTime rejects.
    auto part = [&](int from, int length) { return StrToIntDef(s.mid(from, length), 0); };
    try {
        return EncodeDateTime(part(0, 4), part(4, 2), part(6, 2), part(8, 2), part(10, 2), part(12, 2), 0);
    } catch (const EConvertError &) {
        return TDateTime(0.0);
    }
}

QString DTtoS(TDateTime value) { return FormatDateTime(QStringLiteral("yyyymmddhhnnss"), value); }

} // namespace FisUtil
