// An NF-e item's ICMS as the document carries it, shared by the builder and
// the entry window so that the window shows the figures that are sent: the
// base is the item's total less its share of the note's discount.
//
//   BasesIcmsNFe(230.02, {90, 140.02}, 5);   // {88.04, 136.98}
//   ValorIcmsItem(88.04, 18);                // 15.85
#pragma once

#include <vector>

// Each item's ICMS base: its total less its share of the discount, shared
// as RateioNota shares it over the products total tProdu.
std::vector<double> BasesIcmsNFe(double tProdu, const std::vector<double> &totais, double desconto);

// The ICMS of a base at a rate in percent, to the cent, halfway to the even cent.
double ValorIcmsItem(double base, double aliq);
