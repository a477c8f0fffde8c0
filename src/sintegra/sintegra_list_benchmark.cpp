// The record lists whose first record of a code wins (74, 75, 88EAN): adding
// N products, each code twice (a product sold on two days), as the Sintegra
// window adds the 75 of every item sold. Reports the time of the whole run.
//
//   build/src/sintegra/sintegra_list_benchmark --benchmark_filter='/100000'
#include "sintegra/sintegra_records.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace Sintegra;

std::vector<QString> Codigos(int n)
{
    std::vector<QString> codigos;
    codigos.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        codigos.push_back(QStringLiteral("%1").arg(i * 7919 % n, 13, 10, QLatin1Char('0')));
    return codigos;
}

void AddProducts(benchmark::State &state)
{
    const std::vector<QString> codigos = Codigos(int(state.range(0)));
    for (auto _ : state) {
        TRegistros75 lista;
        for (int vez = 0; vez < 2; ++vez)
            for (const QString &codigo : codigos) {
                auto *r = new TRegistro75;
                r->Codigo = codigo;
                r->Descricao = QStringLiteral("PRODUTO");
                benchmark::DoNotOptimize(lista.Add(r));
            }
        benchmark::DoNotOptimize(lista.Count());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(codigos.size()) * 2);
}
BENCHMARK(AddProducts)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void AddEan(benchmark::State &state)
{
    const int n = int(state.range(0));
    for (auto _ : state) {
        TRegistros88Ean lista;
        for (int vez = 0; vez < 2; ++vez)
            for (int i = 0; i < n; ++i) {
                auto *r = new TRegistro88Ean;
                r->Codigo = 7890000000000 + int64_t(i) * 7919 % n;
                benchmark::DoNotOptimize(lista.Add(r));
            }
    }
    state.SetItemsProcessed(state.iterations() * int64_t(n) * 2);
}
BENCHMARK(AddEan)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
