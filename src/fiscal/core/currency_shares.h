// An amount of a note (discount, freight, insurance, other charges) shared
// over its items in proportion to their values, to the cent, in exact
// decimal: one share of an item, and the shares of all items at once.
//
//   CurrencyShare(Currency(30), Currency(10), Currency(10));        // 3.33
//   CurrencyShares(Currency(10), {Currency(10), Currency(10), Currency(10)});   // {3.33, 3.33, 3.34}
//   CurrencyShares(Currency::FromRaw(103800), {19 items of 1.09, one of 0.05});  // the last no more than 0.05
#pragma once

#include "fiscal/core/currency.h"

#include <span>
#include <vector>

// The share of `amount` that `part` of `whole` takes: part x amount / whole,
// rounded to the cent with a half going to the even cent. Zero when whole is zero.
Currency CurrencyShare(Currency whole, Currency part, Currency amount);

// Each weight's share of `amount` (rounded to the cent first): every share
// is CurrencyShare of the weights' sum, and the cents that rounding leaves
// over or short go to the last item, as far as it can bear them, and then
// one by one to the items before it, from the end. The shares add up to the
// amount exactly and none is negative; while the amount is no more than the
// weights' sum (a discount within the goods) no share exceeds its weight,
// so that no item's value less its share is negative. With weights adding
// up to zero the last item takes the whole amount. Weights are not negative;
// a negative amount gives the shares of its absolute value, negated.
std::vector<Currency> CurrencyShares(Currency amount, std::span<const Currency> weights);
