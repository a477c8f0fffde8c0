// Time to write one document with TNFeW: a 10-item NFC-e and a 100-item
// NF-e, the model built once and generated again and again as the engine
// does (generate, sign, generate).
//
//   cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-release --target nfe_writer_benchmark
//   build-release/src/nfe/model/nfe_writer_benchmark
#include "nfe/model/nfe.h"
#include "nfe/model/nfe_fixtures_test_support.h"
#include "nfe/model/nfe_writer.h"

#include <benchmark/benchmark.h>

namespace {

void Gerar(benchmark::State &state, void (*fixture)(TNFe &, int), int itens)
{
    TNFe nfe;
    fixture(nfe, itens);
    TNFeW w(nfe);
    for (auto _ : state) {
        w.GerarXml();
        benchmark::DoNotOptimize(w.Gerador.ArquivoFormatoXML.constData());
    }
    state.counters["bytes"] = double(w.Gerador.ArquivoFormatoXML.size());
    state.counters["alerts"] = double(w.Gerador.ListaDeAlertas.size());
}

void BM_NFCe10Itens(benchmark::State &state) { Gerar(state, NFeFixtures::NFCeItens, 10); }
void BM_NFe100Itens(benchmark::State &state) { Gerar(state, NFeFixtures::NFeItens, 100); }

} // namespace

BENCHMARK(BM_NFCe10Itens)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NFe100Itens)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
