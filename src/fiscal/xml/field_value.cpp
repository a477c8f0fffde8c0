/*
 * Converts the one value held by the variant into the type a caller asks for. The text and Try
 * conversions dispatch with std::visit, so a new alternative in Storage does not compile until
 * each visitor handles it. The plain forms build on the Try forms and turn a failure into 0; the
 * currency, date and boolean forms first return their own type unchanged and otherwise mostly go
 * through AsFloat.
 */
#include "fiscal/xml/field_value.h"

#include "fiscal/core/convert_error.h"
#include "fiscal/util/fis_util_text.h"
#include "fiscal/util/fis_util_number.h"
#include "fiscal/core/text_trim.h"

#include <cmath>

namespace {

// Leaves value untouched on failure. The bounds of 9.2e18 lie just inside the int64_t range of
// about 9.223e18, so the cast is always defined; NaN and infinities are refused before it.
bool Inteiro(double d, int64_t &value)
{
    if (!std::isfinite(d) || d != std::trunc(d) || d < -9.2e18 || d > 9.2e18)
        return false;
    value = static_cast<int64_t>(d);
    return true;
}

// Milliseconds do not count: half a second after midnight still gives the date alone.
QString DataComoTexto(TDateTime dt)
{
    int y, m, d, h, n, s, z;
    DecodeDateTime(dt, y, m, d, h, n, s, z);
    QString r = FisUtil::IntToStrZero(d, 2) + u'/' + FisUtil::IntToStrZero(m, 2) + u'/' + FisUtil::IntToStrZero(y, 4);
    if (h != 0 || n != 0 || s != 0)
        r += u' ' + FisUtil::IntToStrZero(h, 2) + u':' + FisUtil::IntToStrZero(n, 2) + u':' +
             FisUtil::IntToStrZero(s, 2);
    return r;
}

} // namespace

QString FieldValue::AsString() const
{
    struct Visitor {
        QString operator()(const QString &s) const { return s; }
        QString operator()(int64_t n) const { return QString::number(n); }
        QString operator()(TDateTime d) const { return DataComoTexto(d); }
        QString operator()(Currency c) const { return FisUtil::FloatToString(c, u'.'); }
        QString operator()(double d) const { return FisUtil::FloatToString(d, u'.'); }
        QString operator()(bool b) const { return b ? QStringLiteral("True") : QStringLiteral("False"); }
    };
    return std::visit(Visitor{}, fValue);
}

bool FieldValue::TryAsInt64(int64_t &value) const
{
    struct Visitor {
        int64_t &v;
        bool operator()(const QString &s) const { return TryStrToInt64(Trim(s), v); }
        bool operator()(int64_t n) const { return v = n, true; }
        bool operator()(TDateTime d) const { return Inteiro(d.Value, v); }
        bool operator()(Currency c) const
        {
            // With four decimals, raw 70000 is 7 and passes, while raw 12345 leaves 2345 and
            // fails.
            if (c.Raw() % Currency::Scale != 0)
                return false;
            v = c.Raw() / Currency::Scale;
            return true;
        }
        bool operator()(double d) const { return Inteiro(d, v); }
        bool operator()(bool b) const { return v = b ? 1 : 0, true; }
    };
    return std::visit(Visitor{value}, fValue);
}

bool FieldValue::TryAsFloat(double &value) const
{
    struct Visitor {
        double &v;
        bool operator()(const QString &s) const
        {
            // NaN marks a text that is no number. It stays in v on failure, which is why AsFloat
            // returns 0.0 then and not v.
            v = FisUtil::StringToFloatDef(s, std::nan(""));
            return std::isfinite(v);
        }
        bool operator()(int64_t n) const { return v = static_cast<double>(n), true; }
        bool operator()(TDateTime d) const { return v = d.Value, true; }
        bool operator()(Currency c) const { return v = c.ToDouble(), true; }
        bool operator()(double d) const { return v = d, std::isfinite(d); }
        bool operator()(bool b) const { return v = b ? 1 : 0, true; }
    };
    return std::visit(Visitor{value}, fValue);
}

int64_t FieldValue::AsInt64() const
{
    int64_t v = 0;
    return TryAsInt64(v) ? v : 0;
}

double FieldValue::AsFloat() const
{
    double v = 0;
    return TryAsFloat(v) ? v : 0.0;
}

Currency FieldValue::AsCurrency() const
{
    // An amount is returned as it is, without a detour through double that could lose digits.
    if (const Currency *c = std::get_if<Currency>(&fValue))
        return *c;
    if (const int64_t *n = std::get_if<int64_t>(&fValue)) {
        // Whole units beyond the fixed-point range give 0, as other values do.
        constexpr int64_t limite = INT64_MAX / Currency::Scale;
        return *n >= -limite && *n <= limite ? Currency(*n) : Currency();
    }
    try {
        return Currency::FromDouble(AsFloat());
    } catch (const EConvertError &) {
        return Currency();
    }
}

TDateTime FieldValue::AsDateTime() const
{
    if (const TDateTime *d = std::get_if<TDateTime>(&fValue))
        return *d;
    return TDateTime(AsFloat());
}

bool FieldValue::AsBoolean() const
{
    if (const bool *b = std::get_if<bool>(&fValue))
        return *b;
    // Only the word counts for a text: "1" is false, although the integer 1 is true.
    if (const QString *s = std::get_if<QString>(&fValue))
        return Trim(*s).compare(u"true", Qt::CaseInsensitive) == 0;
    return AsFloat() != 0.0;
}
