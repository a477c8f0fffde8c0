// Time to read one document with TNFeR: the 10-item NFC-e and the 100-item
// NF-e of the writer benchmark, written once and read again and again, each
// time into a new model as the engine does. With VNF_BENCH_OUT set, the
// last model read is written again and kept there ("nfe_lida_10.xml", ...).
//
//   cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-release --target nfe_reader_benchmark
//   build-release/src/nfe/model/nfe_reader_benchmark
#include "nfe/model/nfe.h"
#include "nfe/model/nfe_fixtures_test_support.h"
#include "nfe/model/nfe_reader.h"
#include "nfe/model/nfe_writer.h"
#include "testing/bench_documents.h"

#include <benchmark/benchmark.h>

namespace {

void Ler(benchmark::State &state, void (*fixture)(TNFe &, int), int itens)
{
    TNFe origem;
    fixture(origem, itens);
    TNFeW w(origem);
    w.GerarXml();
    const QString xml = w.Gerador.ArquivoFormatoXML;

    int lidos = 0;
    for (auto _ : state) {
        TNFe nfe;
        TNFeR r(nfe);
        r.Leitor.Arquivo = xml;
        r.LerXml();
        lidos = nfe.Det.Count();
        benchmark::DoNotOptimize(lidos);
    }
    if (!vnftest::BenchDocumentPath(QString()).isEmpty()) {
        TNFe lida;
        TNFeR r(lida);
        r.Leitor.Arquivo = xml;
        r.LerXml();
        TNFeW releitura(lida);
        releitura.GerarXml();
        vnftest::KeepBenchDocument(QStringLiteral("nfe_lida_%1.xml").arg(itens),
                                   releitura.Gerador.ArquivoFormatoXML.toUtf8());
    }
    if (lidos != itens)
        state.SkipWithError("the items read are not the items written");
    state.counters["bytes"] = double(xml.size());
}

void BM_NFCe10Itens(benchmark::State &state) { Ler(state, NFeFixtures::NFCeItens, 10); }
void BM_NFe100Itens(benchmark::State &state) { Ler(state, NFeFixtures::NFeItens, 100); }

} // namespace

BENCHMARK(BM_NFCe10Itens)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NFe100Itens)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
