// fCalcimpostosNF over a 100-item note with every tax, share and a register
// read per item, as after each item registration.
#include "issuing/nfe_entry/nfe_tax_calc.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// The same list is reused in each iteration: the calculation overwrites only result fields, never
// the inputs set here, so each pass does equal work.
void CalcImpostos100Itens(benchmark::State &state)
{
    std::vector<NfeEntry::NfeTaxItem> itens(100);
    for (size_t n = 0; n < itens.size(); ++n) {
        NfeEntry::NfeTaxItem &i = itens[n];
        i.CODPROD = QString::number(n).rightJustified(13);
        // Neither "BR" nor "KG", so each item goes through the weight lookup.
        i.UN = u"UN"_s;
        i.QTDE_VEND = Currency(int(n % 7 + 1));
        // Prices run from 3,3333 to 102,3333, keeping four decimals so that line totals need
        // rounding.
        i.VUNIT = Currency::FromRaw(33333) + Currency(int(n));
        i.ICMS = Currency(18);
        i.mvaProd = Currency(40);
        i.CALC_ST = u"S"_s;
        i.ALIQ_ST = Currency(18);
        i.IPI = Currency::FromRaw(35000);
        i.CALC_IPI = u"S"_s;
    }
    NfeEntry::NfeValueTexts valores{u"1,00"_s, u"2,00"_s, u"10,00"_s, u"4,00"_s, u"10,01"_s, u"1,00"_s};
    // Answers with constants, so the timing covers the call but no real register access.
    const NfeEntry::NfeWeightLookup pesos = [](const QString &) { return NfeEntry::NfeProductWeights{Currency::FromDouble(0.5), Currency::FromDouble(0.6)}; };
    const TFormatSettings fs;
    for (auto _ : state)
        benchmark::DoNotOptimize(NfeEntry::fCalcimpostosNF(itens, valores, pesos, fs));
}

} // namespace

BENCHMARK(CalcImpostos100Itens)->Unit(benchmark::kMicrosecond);
