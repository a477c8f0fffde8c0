// The conversion error raised when a text is not a valid number, integer or
// date, and the integer conversions that raise it.
//
//   try { int n = StrToInt(text); } catch (const EConvertError &e) { ... }
#pragma once

#include <QString>

#include <cstdint>
#include <stdexcept>

class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const QString &message);
    QString Message() const { return QString::fromUtf8(what()); }
};

// Decimal integer with an optional sign; "$" or "0x" introduce hexadecimal.
// Leading blanks are accepted, trailing ones are not. Raises EConvertError.
int StrToInt(const QString &s);
int64_t StrToInt64(const QString &s);
bool TryStrToInt(const QString &s, int &value);
bool TryStrToInt64(const QString &s, int64_t &value);
int StrToIntDef(const QString &s, int defaultValue);
int64_t StrToInt64Def(const QString &s, int64_t defaultValue);
