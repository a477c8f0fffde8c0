/*
 * Every integer conversion here goes through one parser that works in 64 bits and takes the range
 * as arguments. The Try functions report failure by their result, the plain ones turn it into
 * EConvertError and the Def ones into the caller's default.
 */
#include "fiscal/core/convert_error.h"

#include "fiscal/core/hex_digit.h"

#include <limits>

// Stored as UTF-8, which is what Message() decodes.
EConvertError::EConvertError(const QString &message) : std::runtime_error(message.toStdString()) {}

namespace {

bool ParseInt64(const QString &s, int64_t min, int64_t max, int64_t &value)
{
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n && s[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (s[i] == u'-' || s[i] == u'+')) {
        negative = s[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < n && s[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < n && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // Nothing is left after the blanks, sign or prefix, as in "", "-" or "$".
    if (i >= n)
        return false;
    // Accumulate as a negative number so that the minimum fits.
    const int64_t limit = negative ? min : -max;
    int64_t acc = 0;
    for (; i < n; ++i) {
        const int d = FisUtil::HexDigitValue(s[i]);
        if (d < 0 || d >= base)
            return false;
        // Tests before multiplying, so acc cannot overflow. For a positive int the limit is
        // -2147483647: with acc at -214748364 a 7 still fits, while an 8 gives -214748363 on the
        // right and is refused.
        if (acc < (limit + d) / base)
            return false;
        acc = acc * base - d;
    }
    if (!negative) {
        if (acc < -max)
            return false;
        acc = -acc;
    }
    // Written only on success; a failed parse leaves the caller's value as it was.
    value = acc;
    return true;
}

[[noreturn]] void RaiseInvalidInteger(const QString &s)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(s));
}

} // namespace

bool TryStrToInt64(const QString &s, int64_t &value)
{
    return ParseInt64(s, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), value);
}

bool TryStrToInt(const QString &s, int &value)
{
    int64_t v = 0;
    if (!ParseInt64(s, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v))
        return false;
    value = static_cast<int>(v);
    return true;
}

int64_t StrToInt64(const QString &s)
{
    int64_t v = 0;
    if (!TryStrToInt64(s, v))
        RaiseInvalidInteger(s);
    return v;
}

int StrToInt(const QString &s)
{
    int v = 0;
    if (!TryStrToInt(s, v))
        RaiseInvalidInteger(s);
    return v;
}

int StrToIntDef(const QString &s, int defaultValue)
{
    int v = 0;
    return TryStrToInt(s, v) ? v : defaultValue;
}

int64_t StrToInt64Def(const QString &s, int64_t defaultValue)
{
    int64_t v = 0;
    return TryStrToInt64(s, v) ? v : defaultValue;
}
