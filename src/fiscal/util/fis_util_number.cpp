/*
 * Rounds numbers, formats and reads them with chosen separators, and compares version texts. The
 * Br functions use a fixed settings object with "," and ".", while the FloatToString and
 * StringToFloat functions work with the process-wide FormatSettings and convert separators around
 * it. TruncFix builds on the rounding function, and the version comparison turns each part into a
 * fixed-width text first.
 */
#include "fiscal/util/fis_util_number.h"

#include "fiscal/core/convert_error.h"
#include "fiscal/core/currency.h"
#include "fiscal/core/fis_consts.h"
#include "fiscal/util/fis_util_text.h"
#include "fiscal/core/number_format.h"
#include "fiscal/core/text_trim.h"

#include <cmath>
#include <stdexcept>

namespace FisUtil {

namespace {

// Number masks read only the two separators, which these settings fix: one
// copy serves every call (building one per call cost more than formatting).
const TFormatSettings &BrazilianSettings()
{
    static const TFormatSettings fs = [] {
        TFormatSettings s = CreateFormatSettings();
        s.DecimalSeparator = u',';
        s.ThousandSeparator = u'.';
        return s;
    }();
    return fs;
}

QString WithSeparator(QString text, QChar decimalSeparator)
{
    const QChar ds = FormatSettings.DecimalSeparator;
    const QChar ts = FormatSettings.ThousandSeparator;
    // Thousands separators go before the decimal one is replaced; in the other order, "1.234,50"
    // wanted with "." would lose its decimal point too. When both separators are the same
    // character, removing it would destroy the decimals, so it stays.
    if (ds != ts)
        text.remove(ts);
    if (ds != decimalSeparator)
        text.replace(ds, decimalSeparator);
    return text;
}

// Empty parts as nine zeros, digit parts zero-filled to nine, others trimmed.
QString VersionPart(const QString &part)
{
    if (part.isEmpty())
        return QString(9, u'0');
    // Zero-filling makes text order agree with number order: 10 and 9 become "000000010" and
    // "000000009".
    if (StrIsNumber(part))
        return PadLeft(part, 9, u'0');
    return Trim(part);
}

} // namespace

double SimpleRoundToEX(double value, int power)
{
    // On the binary value: scaled by 10^-power, a fraction of one half or more
    // goes away from zero (1.005 is just below 1.005, so it gives 1.00).
    if (!std::isfinite(value))
        return value;
    // The power is taken as positive because 100 is exact in a double and 0.01 is not.
    const double factor = std::pow(10.0, std::abs(power));
    const double scaled = power < 0 ? value * factor : value / factor;
    // Scaling a huge value can overflow to infinity; the value is then returned unrounded.
    if (!std::isfinite(scaled))
        return value;
    // For 2.675 at -2 the scaled value is 267.5: the whole part is 267, the rest reaches one half,
    // and 268 / 100 gives 2.68.
    double whole = std::trunc(scaled);
    if (std::fabs(scaled - whole) >= 0.5)
        whole += scaled < 0 ? -1.0 : 1.0;
    // Dividing by the exact power gives the double nearest the decimal result.
    return power < 0 ? whole / factor : whole * factor;
}

int64_t TruncFix(double value)
{
    // Rounding first absorbs binary noise: 0.29 * 100 is stored just below 29 and would otherwise
    // be cut to 28.
    const double t = std::trunc(SimpleRoundToEX(value, -9));
    // Written as a negated range so that NaN, which fails both comparisons, is refused too. The
    // upper bound is excluded because 2^63 itself does not fit in int64_t.
    if (!(t >= -9223372036854775808.0 && t < 9223372036854775808.0))
        throw std::overflow_error("TruncFix: value out of the integer range");
    return static_cast<int64_t>(t);
}

QString FloatMask(int decimals, bool thousands)
{
    if (decimals <= 0)
        return QStringLiteral("0");
    return (thousands ? QStringLiteral(",0.") : QStringLiteral("0.")) + QString(decimals, u'0');
}

QString FormatFloatBr(double value, const QString &mask)
{
    return FormatFloat(mask.isEmpty() ? FloatMask() : mask, value, BrazilianSettings());
}

QString FormatFloatBr(Currency value, const QString &mask)
{
    return FormatCurr(mask.isEmpty() ? FloatMask() : mask, value, BrazilianSettings());
}

QString FloatToString(double value, QChar decimalSeparator, const QString &mask)
{
    return WithSeparator(mask.isEmpty() ? FloatToStr(value) : FormatFloat(mask, value), decimalSeparator);
}

QString FloatToString(Currency value, QChar decimalSeparator, const QString &mask)
{
    return WithSeparator(mask.isEmpty() ? CurrToStr(value) : FormatCurr(mask, value), decimalSeparator);
}

double StringToFloat(const QString &text)
{
    QString number = Trim(text);
    const QChar ds = FormatSettings.DecimalSeparator;
    if (ds != u'.')
        number.replace(u'.', ds);
    if (ds != u',')
        number.replace(u',', ds);
    // Removes separators from the left until one remains, so the last one becomes the decimal:
    // "1.234,56" turns into "1,234,56" and then "1234,56".
    for (qsizetype n = number.count(ds); n > 1; --n)
        number.remove(number.indexOf(ds), 1);
    return StrToFloat(number);
}

double StringToFloatDef(const QString &text, double defaultValue)
{
    if (text.isEmpty())
        return defaultValue;
    try {
        return StringToFloat(text);
    } catch (const EConvertError &) {
        return defaultValue;
    }
}

double CompareVersions(const QString &versionA, const QString &versionB, QChar delimiter)
{
    if (Trim(versionA) == Trim(versionB))
        return 0.0;
    const QStringList a = versionA.split(delimiter);
    const QStringList b = versionB.split(delimiter);
    const qsizetype parts = std::max(a.size(), b.size());
    double result = 0.0;
    for (qsizetype i = 0; i < parts; ++i) {
        // A part that one version lacks counts as nine zeros, so "1.0" and "1" compare equal.
        const QString pa = VersionPart(i < a.size() ? a[i] : QString());
        const QString pb = VersionPart(i < b.size() ? b[i] : QString());
        if (pa == pb)
            continue;
        // Parts further left weigh ten times more, so the first difference decides the sign: "2.1"
        // against "1.2" gives 10 - 1 = 9.
        const double weight = std::pow(10.0, static_cast<double>(parts - 1 - i));
        result += QString::compare(pa, pb, Qt::CaseSensitive) > 0 ? weight : -weight;
    }
    return result;
}

} // namespace FisUtil
