/*
 * Computes a line's value to the cent and, for goods sold in bars, derives the price per kilogram
 * and the kilograms from it.
 */
#include "fiscal/core/line_value.h"

Currency ValorDaLinha(Currency quantidade, Currency preco) { return Currency::Product(quantidade, preco, 2); }

std::optional<TConversaoBarras> ConverteBarrasEmQuilos(Currency preco, Currency quantidade, Currency quilosPorBarra)
{
    if (!(quilosPorBarra > Currency()))
        return std::nullopt;
    TConversaoBarras c;
    c.linha = ValorDaLinha(quantidade, preco);
    c.preco = preco / quilosPorBarra;
    // This rounded price is the divisor below, so zero must stop here.
    if (!(c.preco > Currency()))
        return std::nullopt;
    c.quantidade = c.linha / c.preco;
    return c;
}
