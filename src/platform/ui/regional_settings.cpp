/*
 * Turns text typed in windows into exact amounts, whole numbers and dates. A typed number passes
 * two stages: Plain checks its form and drops the grouping, then Value hands the digits to
 * Currency without going through double. The Try functions report a refusal by their return value,
 * while the Read functions throw an EConvertError quoting the text as typed. The number readers
 * share Plain, so a change to the accepted form there reaches them all.
 */
#include "platform/ui/regional_settings.h"

#include "fiscal/core/convert_error.h"
#include "fiscal/core/date_format.h"
#include "fiscal/core/date_time.h"
#include "fiscal/core/number_format.h"
#include "fiscal/core/plain_decimal.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <optional>

const TFormatSettings &RegionalSettings() { return FormatSettings; }

void ApplyRegionalSettings() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

namespace {

// Takes ASCII digits only, unlike QChar::isDigit. An empty view passes, which lets "5," and ",5"
// through; Plain refuses the case where both parts are empty.
bool Digitos(QStringView t) { return std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }); }

// The text trimmed and without its thousands separators ("1234,5"); empty
// when a separator stands outside whole groups of three before the decimal
// separator, or the rest is no sign, digits and decimal separator.
std::optional<QString> Plain(const QString &text, const TFormatSettings &fs)
{
    const QString t = text.trimmed();
    const qsizetype decimal = t.indexOf(fs.DecimalSeparator);
    const qsizetype sign = t.startsWith(u'-') || t.startsWith(u'+') ? 1 : 0;
    const QString whole = decimal < 0 ? t.mid(sign) : t.mid(sign, decimal - sign);
    const QString fraction = decimal < 0 ? QString() : t.mid(decimal + 1);
    QString digits = whole;
    if (whole.contains(fs.ThousandSeparator)) {
        const QStringList groups = whole.split(fs.ThousandSeparator);
        for (qsizetype i = 0; i < groups.size(); ++i) {
            const qsizetype n = groups[i].size();
            // The first group holds one to three digits, the others exactly three. "1.234" splits
            // into "1" and "234" and passes; "2.5" fails on the one-digit "5", and ".5" on its
            // empty first group.
            if (i == 0 ? n < 1 || n > 3 : n != 3)
                return std::nullopt;
        }
        digits = groups.join(QString());
    }
    // A second decimal separator ends up in fraction and fails the digit test, as in "1,2,3". A
    // lone sign or separator fails because no digit is left.
    if (!Digitos(digits) || !Digitos(fraction) || digits.size() + fraction.size() == 0)
        return std::nullopt;
    // Puts the sign and everything from the decimal separator on back around the joined digits:
    // "-1.234,5" gives "-" + "1234" + ",5".
    return t.left(sign) + digits + t.mid(sign + whole.size());
}

// The plain text's value rounded to `decimals`; empty beyond the range.
std::optional<Currency> Value(const QString &plain, int decimals, const TFormatSettings &fs)
{
    const QStringView t(plain);
    const qsizetype sign = t.startsWith(u'-') || t.startsWith(u'+') ? 1 : 0;
    const qsizetype decimal = t.indexOf(fs.DecimalSeparator);
    const QStringView whole = decimal < 0 ? t.mid(sign) : t.mid(sign, decimal - sign);
    const QStringView fraction = decimal < 0 ? QStringView() : t.mid(decimal + 1);
    const auto view = [](QStringView v) {
        // The views borrow plain's characters, so they must not outlive this call.
        return std::u16string_view(reinterpret_cast<const char16_t *>(v.utf16()), size_t(v.size()));
    };
    return Currency::FromDecimal(TPlainDecimal{t.startsWith(u'-'), view(whole), view(fraction)}, decimals);
}

EConvertError NotANumber(const QString &text, const QString &field)
{
    // The two-argument arg() below fills both places in one pass, so a "%2" typed by the user is
    // not taken for the field's place.
    if (field.isEmpty())
        return EConvertError(QStringLiteral("O valor \"%1\" não é um número válido.").arg(text));
    return EConvertError(QStringLiteral("O valor \"%1\" do campo %2 não é um número válido.").arg(text, field));
}

// Plain, or the program's refusal naming the field.
QString PlainOrRefuse(const QString &text, const QString &field, const TFormatSettings &fs)
{
    const std::optional<QString> plain = Plain(text, fs);
    if (!plain)
        throw NotANumber(text, field);
    return *plain;
}

} // namespace

std::optional<Currency> TryReadCurrency(const QString &text, int decimals, const TFormatSettings &fs)
{
    const std::optional<QString> plain = Plain(text, fs);
    return plain ? Value(*plain, decimals, fs) : std::nullopt;
}

Currency ReadCurrency(const QString &text, const QString &field, int decimals, const TFormatSettings &fs)
{
    const std::optional<Currency> value = TryReadCurrency(text, decimals, fs);
    if (!value)
        throw NotANumber(text, field);
    return *value;
}

Currency ReadCurrencyOrZero(const QString &text, const QString &field, int decimals, const TFormatSettings &fs)
{
    // Blank text has to be caught first, since ReadCurrency refuses it.
    return text.trimmed().isEmpty() ? Currency() : ReadCurrency(text, field, decimals, fs);
}

// Leaves value untouched when the text is refused.
bool TryReadNumber(const QString &text, double &value)
{
    const std::optional<Currency> v = TryReadCurrency(text);
    if (v)
        value = v->ToDouble();
    return v.has_value();
}

double ReadNumber(const QString &text, const QString &field) { return ReadCurrency(text, field).ToDouble(); }

int ReadInteger(const QString &text, const QString &field)
{
    const Currency value = ReadCurrency(text, field);
    // The text has already been rounded to four places, so "18,00" equals its rounded self and
    // passes while "7,5" does not. The bounds are checked before the cast to int could cut the
    // value.
    if (value.Rounded(0) != value || value > Currency(INT32_MAX) || value < Currency(INT32_MIN))
        throw NotANumber(text, field);
    // Raw counts units of 1/Scale; with fractions refused above, the division is exact.
    return int(value.Raw() / Currency::Scale);
}

QString PlainNumberText(const QString &text, const QString &field)
{
    // Works on the text alone and builds no Currency, so the fraction keeps all its digits.
    return PlainOrRefuse(text, field, RegionalSettings());
}

std::optional<QDate> ReadDate(const QString &text, const QString &field)
{
    // An untouched mask has separators and blanks but no digit, and counts as no date. A single
    // digit is enough to send the text to the parser, where a half-filled date raises.
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    TDateTime data;
    if (!TryStrToDate(text, data, RegionalSettings()))
        throw EConvertError(QStringLiteral("A data \"%1\" do campo %2 não é válida").arg(text, field));
    return ToQDateTime(data).date();
}
