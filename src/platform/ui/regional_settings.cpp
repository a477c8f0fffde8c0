#include "platform/ui/regional_settings.h"

#include "fiscal/core/convert_error.h"
#include "fiscal/core/date_format.h"
#include "fiscal/core/date_time.h"
#include "fiscal/core/number_format.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>

const TFormatSettings &RegionalSettings() { return FormatSettings; }

void ApplyRegionalSettings() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

namespace {

// The text trimmed and without its thousands separators, read as a number;
// false when a separator stands outside whole groups of three before the
// decimal separator, or the rest is no number.
bool Read(const QString &text, QString &plain, double &value)
{
    const TFormatSettings &fs = RegionalSettings();
    const QString t = text.trimmed();
    const qsizetype decimal = t.indexOf(fs.DecimalSeparator);
    const QString whole = decimal < 0 ? t : t.left(decimal);
    plain = t;
    if (whole.contains(fs.ThousandSeparator)) {
        const qsizetype sign = whole.startsWith(u'-') || whole.startsWith(u'+') ? 1 : 0;
        const QStringList groups = whole.mid(sign).split(fs.ThousandSeparator);
        for (qsizetype i = 0; i < groups.size(); ++i) {
            const QString &g = groups[i];
            const bool sized = i == 0 ? g.size() >= 1 && g.size() <= 3 : g.size() == 3;
            if (!sized || !std::all_of(g.begin(), g.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
                return false;
        }
        plain = whole.left(sign) + groups.join(QString()) + t.mid(whole.size());
    }
    return TryStrToFloat(plain, value, fs);
}

EConvertError NotANumber(const QString &text, const QString &field)
{
    return EConvertError(QStringLiteral("O valor \"%1\" do campo %2 não é um número válido.").arg(text, field));
}

// Read, or the program's refusal naming the field.
double ReadOrRefuse(const QString &text, const QString &field, QString &plain)
{
    double value = 0;
    if (!Read(text, plain, value))
        throw NotANumber(text, field);
    return value;
}

} // namespace

bool TryReadNumber(const QString &text, double &value)
{
    QString plain;
    return Read(text, plain, value);
}

double ReadNumber(const QString &text, const QString &field)
{
    QString plain;
    return ReadOrRefuse(text, field, plain);
}

int ReadInteger(const QString &text, const QString &field)
{
    const double value = ReadNumber(text, field);
    if (value != std::trunc(value) || std::fabs(value) > 2147483647.0)
        throw NotANumber(text, field);
    return int(value);
}

QString PlainNumberText(const QString &text, const QString &field)
{
    QString plain;
    ReadOrRefuse(text, field, plain);
    return plain;
}

std::optional<QDate> ReadDate(const QString &text, const QString &field)
{
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    TDateTime data;
    if (!TryStrToDate(text, data, RegionalSettings()))
        throw EConvertError(QStringLiteral("A data \"%1\" do campo %2 não é válida").arg(text, field));
    return ToQDateTime(data).date();
}
