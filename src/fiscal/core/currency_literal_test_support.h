// Test support: amounts written as decimal literals and taken digit by
// digit, never through a double, so that a table of cases states exactly
// what it expects.
//
//   using namespace CurrencyLiterals;
//   EXPECT_EQ(Currency::FromRaw(10050), 1.005_c);   // 1.0050
//   EXPECT_EQ(3_c, Currency(3));
#pragma once

#include "fiscal/core/currency.h"
#include "fiscal/core/plain_decimal.h"

#include <stdexcept>
#include <string>

namespace CurrencyLiterals {

// The literal's own digits, at most four decimals; a literal that is no
// plain decimal (an exponent, a fifth decimal) throws.
inline Currency operator""_c(const char *digitos)
{
    const std::string texto(digitos);
    const std::u16string largo(texto.begin(), texto.end());
    const std::optional<TPlainDecimal> d = ParsePlainDecimal(largo);
    if (!d || d->Fraction.size() > 4)
        throw std::invalid_argument("not an amount of four decimals: " + texto);
    return *Currency::FromDecimal(*d);
}

} // namespace CurrencyLiterals
