// The money rules of a sale's line that the counter, the NF-e entry and the
// builders share: a line's value (quantity x price to the cent) and bars
// turned into kilograms, each figure rounded once from its exact value.
//
//   ValorDaLinha(Currency::FromRaw(15000), Currency::FromRaw(3500));   // 1.5 x 0.35: 0.53
//   ConverteBarrasEmQuilos(Currency(10), Currency(3), Currency::FromRaw(25000));
//                                                     // {linha 30.00, preco 4.0000, quantidade 7.5000}
#pragma once

#include "fiscal/core/currency.h"

#include <optional>

// quantidade x preco, computed exactly and rounded once to the cent, a half
// away from zero.
Currency ValorDaLinha(Currency quantidade, Currency preco);

// Bars into kilograms: the line's value ValorDaLinha(quantidade, preco), the
// price per kilogram preco / quilosPorBarra and the kilograms linha / that
// price, the last two to four decimals, halves away from zero.
struct TConversaoBarras {
    Currency linha, preco, quantidade;
};
// None when the product has no kilograms per bar (zero or less) or when the
// price per kilogram rounds to zero or less.
std::optional<TConversaoBarras> ConverteBarrasEmQuilos(Currency preco, Currency quantidade, Currency quilosPorBarra);
