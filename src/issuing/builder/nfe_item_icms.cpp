#include "issuing/builder/nfe_item_icms.h"

#include "issuing/builder/nfe_document.h"
#include "issuing/builder/rounding.h"

std::vector<double> BasesIcmsNFe(double tProdu, const std::vector<double> &totais, double desconto)
{
    std::vector<double> bases = RateioNota(tProdu, totais, desconto);
    for (size_t i = 0; i < bases.size(); ++i)
        bases[i] = totais[i] - bases[i];
    return bases;
}

double ValorIcmsItem(double base, double aliq) { return ArredondaCentavoPar(base * aliq / 100); }
