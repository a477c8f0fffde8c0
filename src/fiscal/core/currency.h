// Money, quantities and rates: a decimal with four places held as a 64-bit
// integer scaled by 10,000.
//
//   Currency price = Currency::FromDouble(12.5);      // 12.5000
//   Currency total = price * 3 - Currency(1);         // 36.5000
//   total.Raw() == 365000
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>

struct TPlainDecimal;

// How a value halfway between two steps is rounded.
enum class TRounding {
    HalfAwayFromZero, // 0.125 -> 0.13, -0.125 -> -0.13
    HalfEven,         // 0.125 -> 0.12, 0.135 -> 0.14
};

class Currency {
public:
    static constexpr int64_t Scale = 10000;

    constexpr Currency() = default;
    constexpr Currency(int units) : raw_(int64_t{units} * Scale) {}
    // Raises std::overflow_error beyond the range.
    constexpr Currency(int64_t units)
        : raw_(units > INT64_MAX / Scale || units < INT64_MIN / Scale
                   ? throw std::overflow_error("Currency overflow")
                   : units * Scale)
    {
    }

    static constexpr Currency FromRaw(int64_t raw)
    {
        Currency c;
        c.raw_ = raw;
        return c;
    }
    // Rounds half away from zero to four places, reading the value as its
    // 15-significant-digit decimal form (1.00005 gives 1.0001). Raises
    // EConvertError for NaN, infinities and values out of range.
    static Currency FromDouble(double value);
    // The amount of a plain decimal text (plain_decimal.h) of at most 15
    // significant digits and 14 whole ones, rounded half away from zero to four places: exactly what
    // FromDouble gives for the double nearest to it, without the double.
    // Empty for any other text.
    static std::optional<Currency> FromPlainDecimal(std::u16string_view text);
    // The exact value of the decimal's digits, however many, rounded once to
    // `decimals` (0 to 4) as `mode` says (1.0049999 to 2 gives 1.00, 1.005
    // gives 1.01); empty beyond the range. An empty whole or fraction counts
    // as zero.
    static std::optional<Currency> FromDecimal(const TPlainDecimal &d, int decimals = 4,
                                               TRounding mode = TRounding::HalfAwayFromZero);

    static constexpr Currency Max() { return FromRaw(INT64_MAX); }
    static constexpr Currency Min() { return FromRaw(INT64_MIN); }

    constexpr int64_t Raw() const { return raw_; }
    double ToDouble() const { return static_cast<double>(raw_) / Scale; }
    constexpr bool IsZero() const { return raw_ == 0; }
    // Rounded to the given number of decimals (0 to 4), halves as `mode` says.
    Currency Rounded(int decimals, TRounding mode = TRounding::HalfAwayFromZero) const;

    // rate percent of this amount, to the cent, computed exactly and
    // rounded once (18 % of 154.00 is 27.72).
    Currency Percent(Currency rate, TRounding mode = TRounding::HalfAwayFromZero) const;
    // a x b, computed exactly and rounded once to `decimals` (0 to 4).
    static Currency Product(Currency a, Currency b, int decimals, TRounding mode = TRounding::HalfAwayFromZero);
    // The exact quotient num / den of two whole numbers, rounded once to
    // `decimals` (0 to 4): where products of raw values are divided, as in
    // FromQuotient(int128{a.Raw()} * b.Raw(), int128{Scale} * Scale, 2).
    // Raises std::domain_error for den 0 and std::overflow_error out of range.
    static Currency FromQuotient(__int128 num, __int128 den, int decimals,
                                 TRounding mode = TRounding::HalfAwayFromZero);

    // Arithmetic raises std::overflow_error when the result leaves the range.
    Currency operator+(Currency o) const;
    Currency operator-(Currency o) const;
    Currency operator-() const;
    Currency operator*(Currency o) const; // rounded half away from zero
    Currency operator/(Currency o) const; // rounded half away from zero; raises std::domain_error on 0
    Currency operator*(int64_t n) const;
    Currency operator/(int64_t n) const;
    Currency &operator+=(Currency o) { return *this = *this + o; }
    Currency &operator-=(Currency o) { return *this = *this - o; }
    Currency &operator*=(Currency o) { return *this = *this * o; }
    Currency &operator/=(Currency o) { return *this = *this / o; }

    constexpr auto operator<=>(const Currency &) const = default;

private:
    int64_t raw_ = 0;
};
