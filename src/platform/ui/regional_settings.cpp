#include "platform/ui/regional_settings.h"

#include "fiscal/core/convert_error.h"
#include "fiscal/core/number_format.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>

const TFormatSettings &RegionalSettings() { return FormatSettings; }

void ApplyRegionalSettings() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

namespace {

// The text without its thousands separators when they stand in whole groups
// of three before the decimal separator; empty when a separator is misplaced.
bool DropGrouping(const QString &text, const TFormatSettings &fs, QString &plain)
{
    const QString t = text.trimmed();
    const qsizetype decimal = t.indexOf(fs.DecimalSeparator);
    const QString whole = decimal < 0 ? t : t.left(decimal);
    const QString rest = decimal < 0 ? QString() : t.mid(decimal);
    if (!whole.contains(fs.ThousandSeparator)) {
        plain = t;
        return true;
    }
    const qsizetype digits = whole.startsWith(u'-') || whole.startsWith(u'+') ? 1 : 0;
    const QStringList groups = whole.mid(digits).split(fs.ThousandSeparator);
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const QString &g = groups[i];
        const bool sized = i == 0 ? g.size() >= 1 && g.size() <= 3 : g.size() == 3;
        if (!sized || !std::all_of(g.begin(), g.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return false;
    }
    plain = whole.left(digits) + groups.join(QString()) + rest;
    return true;
}

EConvertError NotANumber(const QString &text, const QString &field)
{
    return EConvertError(QStringLiteral("O valor \"%1\" do campo %2 não é um número válido.").arg(text, field));
}

} // namespace

bool TryReadNumber(const QString &text, double &value)
{
    QString plain;
    return DropGrouping(text, RegionalSettings(), plain) && !plain.isEmpty() &&
           TryStrToFloat(plain, value, RegionalSettings());
}

double ReadNumber(const QString &text, const QString &field)
{
    double value = 0;
    if (!TryReadNumber(text, value))
        throw NotANumber(text, field);
    return value;
}

QString PlainNumberText(const QString &text, const QString &field)
{
    QString plain;
    double value = 0;
    if (!DropGrouping(text, RegionalSettings(), plain) || !TryStrToFloat(plain, value, RegionalSettings()))
        throw NotANumber(text, field);
    return plain;
}
