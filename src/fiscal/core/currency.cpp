/*
 * Does decimal arithmetic on a 64-bit count of ten-thousandths. The operators widen to 128 bits,
 * round at most once in DivRound and narrow through Checked, which throws instead of wrapping. The
 * conversions gather decimal digits into an integer; FromDouble throws for a value it cannot hold,
 * while the two decimal readers return an empty result.
 */
#include "fiscal/core/currency.h"

#include "fiscal/core/convert_error.h"
#include "fiscal/core/plain_decimal.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace {

using int128 = __int128;

Currency Checked(int128 raw)
{
    if (raw > INT64_MAX || raw < INT64_MIN)
        throw std::overflow_error("Currency overflow");
    return Currency::FromRaw(static_cast<int64_t>(raw));
}

// Quotient of num / den rounded half away from zero, or half to even.
int128 DivRound(int128 num, int128 den, TRounding mode = TRounding::HalfAwayFromZero)
{
    // With the sign moved to the numerator, the remainder can be compared with a positive divisor.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    int128 q = num / den;
    int128 r = num % den;
    if (r < 0)
        r = -r;
    // Doubling the remainder finds the half without fractions. In HalfEven, 25 / 10 stays at 2 and
    // 35 / 10 goes to 4. The test is q % 2 != 0 because an odd negative q leaves -1.
    const bool acima = 2 * r > den || (2 * r == den && (mode == TRounding::HalfAwayFromZero || q % 2 != 0));
    // The step follows the sign of num because q may be zero: -7 / 10 truncates to 0 and must
    // become -1.
    if (acima)
        q += num < 0 ? -1 : 1;
    return q;
}

} // namespace

Currency Currency::FromDouble(double value)
{
    // This bound lies a little above the real limit, so the check on raw below is still needed. It
    // also keeps shift at 4 or less.
    if (!std::isfinite(value) || std::fabs(value) >= 9.3e14)
        throw EConvertError(QStringLiteral("Value out of the currency range"));
    if (value == 0)
        return Currency();
    // Digits of the 15-significant-digit form: d.dddddddddddddde±XX
    char buf[40];
    // Fifteen significant digits drop the binary noise: 0.1 + 0.2 is written as
    // 3.00000000000000e-01. For 1.00005 the mantissa is 100005000000000 and shift is -10, giving
    // 10000.5 and then 10001.
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    const char *p = buf;
    bool negative = false;
    if (*p == '-') {
        negative = true;
        ++p;
    }
    int128 mantissa = 0; // 15 digits
    for (; p < res.ptr && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            mantissa = mantissa * 10 + (*p - '0');
    int exponent = 0;
    ++p; // 'e'
    // from_chars accepts a minus sign but not a plus.
    if (p < res.ptr && *p == '+')
        ++p;
    std::from_chars(p, res.ptr, exponent);
    // value = mantissa * 10^(exponent - 14); raw = value * 10^4
    int shift = exponent - 14 + 4;
    int128 raw;
    if (shift >= 0) {
        raw = mantissa;
        for (int i = 0; i < shift; ++i)
            raw *= 10;
    } else if (shift < -20) {
        // A 15-digit mantissa over 10^21 or more is far below a half. Stopping here also keeps the
        // power of ten within 128 bits.
        raw = 0;
    } else {
        int128 pow = 1;
        for (int i = 0; i < -shift; ++i)
            pow *= 10;
        raw = DivRound(mantissa, pow);
    }
    if (raw > INT64_MAX)
        throw EConvertError(QStringLiteral("Value out of the currency range"));
    return FromRaw(static_cast<int64_t>(negative ? -raw : raw));
}

std::optional<Currency> Currency::FromPlainDecimal(std::u16string_view text)
{
    const std::optional<TPlainDecimal> d = ParsePlainDecimal(text);
    if (!d)
        return std::nullopt;
    // The significant digits: no leading zeros, no trailing zeros of the fraction.
    std::u16string_view inteiros = d->Whole, fracao = d->Fraction;
    while (!inteiros.empty() && inteiros.front() == u'0')
        inteiros.remove_prefix(1);
    while (!fracao.empty() && fracao.back() == u'0')
        fracao.remove_suffix(1);
    std::u16string_view significativosDaFracao = fracao;
    // Zeros after the point are insignificant only without a whole part: 0.00005 has one digit,
    // 1.00005 has six. The fraction itself keeps them, as their places count below.
    while (inteiros.empty() && !significativosDaFracao.empty() && significativosDaFracao.front() == u'0')
        significativosDaFracao.remove_prefix(1);
    // Fourteen whole digits and four places stay below 10^18, so the 64-bit sums below cannot
    // overflow.
    if (inteiros.size() > 14 || inteiros.size() + significativosDaFracao.size() > 15)
        return std::nullopt;

    int64_t raw = 0;
    for (char16_t c : inteiros)
        raw = raw * 10 + (c - u'0');
    for (size_t k = 0; k < 4; ++k)
        raw = raw * 10 + (k < fracao.size() ? fracao[k] - u'0' : 0);
    // The fifth digit alone decides a half away from zero. The sign is applied afterwards, so
    // -1.00005 gives -10001.
    if (fracao.size() > 4 && fracao[4] >= u'5')
        ++raw;
    return FromRaw(d->Negative ? -raw : raw);
}

std::optional<Currency> Currency::FromDecimal(const TPlainDecimal &d, int decimals, TRounding mode)
{
    // Twice the value in units of 10^-(decimals + 1), plus one when a later
    // digit is not zero: divided by 20, its remainder tells below, at and
    // above the half apart.
    int128 num = 0;
    for (char16_t c : d.Whole) {
        // Checking at each digit stops a long number before 128 bits overflow, while leading zeros
        // may be of any length.
        num = num * 10 + (c - u'0');
        if (num > INT64_MAX)
            return std::nullopt;
    }
    const size_t mantidos = size_t(decimals) + 1;
    for (size_t k = 0; k < mantidos; ++k)
        num = num * 10 + (k < d.Fraction.size() ? d.Fraction[k] - u'0' : 0);
    const bool resto = d.Fraction.size() > mantidos &&
                       d.Fraction.find_first_not_of(u'0', mantidos) != std::u16string_view::npos;
    // To two decimals, 1.005 gives 1005, then 2010, whose remainder by 20 is 10, exactly a half.
    // 1.0049999 gives 1004, then 2009, with remainder 9, below it.
    num = num * 2 + (resto ? 1 : 0);
    int128 raw = DivRound(d.Negative ? -num : num, 20, mode);
    for (int i = decimals; i < 4; ++i)
        raw *= 10;
    if (raw > INT64_MAX || raw < INT64_MIN)
        return std::nullopt;
    return FromRaw(static_cast<int64_t>(raw));
}

Currency Currency::Rounded(int decimals, TRounding mode) const
{
    if (decimals >= 4)
        return *this;
    int64_t pow = 1;
    for (int i = decimals; i < 4; ++i)
        pow *= 10;
    // Rounding up near the limit can leave the range, so the result is checked after scaling back:
    // 12350 to two decimals is 123.5, then 124, then 12400.
    return Checked(DivRound(raw_, pow, mode) * pow);
}

Currency Currency::FromQuotient(int128 num, int128 den, int decimals, TRounding mode)
{
    if (den == 0)
        throw std::domain_error("Currency division by zero");
    int128 escala = 1;
    for (int i = 0; i < decimals; ++i)
        escala *= 10;
    // Scale / escala turns the rounded count back into ten-thousandths, which needs decimals
    // between 0 and 4.
    return Checked(DivRound(num * escala, den, mode) * (Scale / escala));
}

Currency Currency::Product(Currency a, Currency b, int decimals, TRounding mode)
{
    return FromQuotient(int128{a.raw_} * b.raw_, int128{Scale} * Scale, decimals, mode);
}

Currency Currency::Percent(Currency rate, TRounding mode) const
{
    // Two scales and the hundred are divided out together: 1540000 * 180000 / 10^10 is 27.72.
    return FromQuotient(int128{raw_} * rate.raw_, int128{Scale} * Scale * 100, 2, mode);
}

Currency Currency::operator+(Currency o) const { return Checked(int128{raw_} + o.raw_); }
Currency Currency::operator-(Currency o) const { return Checked(int128{raw_} - o.raw_); }
Currency Currency::operator-() const { return Checked(-int128{raw_}); }
Currency Currency::operator*(Currency o) const { return Checked(DivRound(int128{raw_} * o.raw_, Scale)); }
Currency Currency::operator*(int64_t n) const { return Checked(int128{raw_} * n); }

Currency Currency::operator/(Currency o) const
{
    if (o.raw_ == 0)
        throw std::domain_error("Currency division by zero");
    // The scales of two raw values cancel in a quotient, so one is multiplied in first: 10 / 3 is
    // 100000 * 10000 / 30000, or 33333.
    return Checked(DivRound(int128{raw_} * Scale, o.raw_));
}

Currency Currency::operator/(int64_t n) const
{
    if (n == 0)
        throw std::domain_error("Currency division by zero");
    return Checked(DivRound(raw_, n));
}
