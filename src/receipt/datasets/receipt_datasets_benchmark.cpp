// Filling the eighteen receipt data sets from a 100-item NF-e and a
// 100-item NFC-e. Run by hand: build/src/receipt/receipt_benchmark
#include "nfe/model/nfe.h"
#include "nfe/model/nfe_fixtures_test_support.h"
#include "receipt/fis_nfe_danfe_fr.h"

#include <benchmark/benchmark.h>

namespace {

// Times repeated loads of one document into the same data sets. The model's fixture builds the
// document once, outside the timed loop, with the item count given by Arg.
void Preencher(benchmark::State &state, void (*fixture)(TNFe &, int))
{
    TNFe nfe;
    fixture(nfe, int(state.range(0)));
    TFisNFeDANFEFR danfe(nullptr);
    danfe.ExibeCampoDePagamento = eipQuadro;
    danfe.ExibeTotalTributosItem = true;
    TFisNFeFRClass &fr = danfe.FisNFeFRClass();
    fr.SetNFe(&nfe);
    // Each pass refills sets that already hold the previous pass's rows, so clearing them is part
    // of the measured time.
    for (auto _ : state) {
        fr.CarregaDadosNFe();
        // Using the row count keeps the compiler from discarding the result.
        benchmark::DoNotOptimize(fr.DataSet(drDadosProdutos).RecordCount());
    }
}

void BM_CarregaDadosNFe(benchmark::State &state)
{
    Preencher(state, NFeFixtures::NFeItens);
}

void BM_CarregaDadosNFCe(benchmark::State &state)
{
    Preencher(state, NFeFixtures::NFCeItens);
}

BENCHMARK(BM_CarregaDadosNFe)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CarregaDadosNFCe)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
