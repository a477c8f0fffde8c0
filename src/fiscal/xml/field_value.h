// The value of one XML field: a text, an integer, a date-time, a currency
// amount, a floating-point number or a boolean. The XML writer takes it for
// every field and the XML reader answers with it.
//
//   FieldValue v = Currency::FromDouble(1.5);
//   v.AsFloat();      // 1.5
//   v.AsString();     // "1.5"
//   FieldValue(QStringLiteral("12")).AsInt64();   // 12
#pragma once

#include "fiscal/core/currency.h"
#include "fiscal/core/date_time.h"

#include <QString>

#include <cstdint>
#include <variant>

class FieldValue {
public:
    using Storage = std::variant<QString, int64_t, TDateTime, Currency, double, bool>;

    FieldValue() = default;
    FieldValue(const QString &s) : fValue(s) {}
    FieldValue(const char *s) : fValue(QString::fromUtf8(s)) {}
    FieldValue(const char16_t *s) : fValue(QString::fromUtf16(s)) {}
    FieldValue(QStringView s) : fValue(s.toString()) {}
    FieldValue(QLatin1String s) : fValue(QString(s)) {}
    FieldValue(int n) : fValue(int64_t{n}) {}
    FieldValue(unsigned n) : fValue(int64_t{n}) {}
    FieldValue(long n) : fValue(int64_t{n}) {}
    FieldValue(long long n) : fValue(int64_t{n}) {}
    FieldValue(unsigned long n) : fValue(static_cast<int64_t>(n)) {}
    FieldValue(unsigned long long n) : fValue(static_cast<int64_t>(n)) {}
    FieldValue(double d) : fValue(d) {}
    FieldValue(Currency c) : fValue(c) {}
    FieldValue(TDateTime d) : fValue(d) {}
    FieldValue(bool b) : fValue(b) {}

    const Storage &Value() const { return fValue; }
    bool IsString() const { return std::holds_alternative<QString>(fValue); }
    bool IsInteger() const { return std::holds_alternative<int64_t>(fValue); }
    bool IsDateTime() const { return std::holds_alternative<TDateTime>(fValue); }
    bool IsCurrency() const { return std::holds_alternative<Currency>(fValue); }
    bool IsFloat() const { return std::holds_alternative<double>(fValue); }
    bool IsBoolean() const { return std::holds_alternative<bool>(fValue); }

    // Numbers with "." as decimal separator and no grouping, booleans as
    // "True"/"False", date-times as "DD/MM/YYYY" plus " hh:nn:ss" when the
    // time is not midnight.
    QString AsString() const;
    // Integers; whole floating-point, currency or date values; texts of an
    // integer. False for anything else.
    bool TryAsInt64(int64_t &value) const;
    // Numbers and date-times; texts of a number with "." or "," as decimal
    // separator. False for anything else (and for NaN and infinities).
    bool TryAsFloat(double &value) const;
    // The Try forms, with 0 when they fail.
    int64_t AsInt64() const;
    int AsInteger() const { return static_cast<int>(AsInt64()); }
    double AsFloat() const;
    Currency AsCurrency() const;
    TDateTime AsDateTime() const;
    // A boolean, or a number other than 0, or the text "true" (any case).
    bool AsBoolean() const;

private:
    Storage fValue;
};
