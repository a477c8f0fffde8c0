// The initial purchase import of 1,000 NF-e files of 20 items each, on a
// real embedded database of the program's schema, the trees included (20
// files in ctest's pass). Run by hand: build/src/app/imports_benchmark
#include "app/imports/imports_test_support.h"
#include "app/imports/nfe_file_reader.h"
#include "app/imports/purchase_xml_import.h"
#include "nfe/engine/fis_nfe.h"
#include "platform/dataset/client_data_set.h"
#include "testing/bench_iterations.h"

#include <benchmark/benchmark.h>

using namespace importtest;

namespace {

// Writes the whole folder of files first and times only Importa, so making the XML does not count.
void PurchaseImport(benchmark::State &state)
{
    // Qt needs its application object before the QTreeWidget below can be made.
    App();
    ImportDatabase db;
    const QString folder = db.dir.filePath("xml");
    QDir().mkpath(folder);
    const int files = vnftest::BenchSize(1000, 20);
    for (int f = 0; f < files; ++f) {
        TNFe nfe;
        NFeFixtures::Base(nfe, 55);
        nfe.Ide.nNF = f + 1;
        // Tax numbers repeat every 50 files, 11222333010000 to 11222333010049: file 50 has the
        // number of file 0, so a full run covers both registering a supplier and finding one.
        nfe.Emit.CNPJCPF = QStringLiteral("112223330%1").arg(f % 50 + 10000, 5, 10, QLatin1Char('0'));
        for (int i = 0; i < 20; ++i) {
            TDetCollectionItem &it = NFeFixtures::NovoItem(nfe, 1 + i, 2.5 + i);
            NFeFixtures::ImpostosNormal(it);
            // The two numbers together differ for every item of the run: i = 7 of file 0 gives
            // "Produto 7 da linha 7", i = 0 of file 1 "Produto 7 da linha 0".
            it.Prod.xProd = QStringLiteral("Produto %1 da linha %2").arg((f * 7 + i) % 5000).arg(i);
        }
        NFeFixtures::Fechar(nfe);
        WriteNFeFile(nfe, folder + QStringLiteral("/%1.xml").arg(f, 4, 10, QLatin1Char('0')));
    }
    TFisNFe fis(nullptr);
    ConfiguraFisImpXML(fis);
    TClientDataSet cab("cdsNF_Imp"), itens("cdsItensImpXML");
    TRecordingUI ui;
    TLeituraXML reader(fis, cab, itens, db.connection, db.ini, ui);
    TImportaXMLEntrada import(reader, cab, itens, db.connection, db.ini, ui);
    QTreeWidget tree;
    for (auto _ : state)
        import.Importa(folder, tree);
    state.counters["files"] = ui.position;
    state.counters["products"] = double(db.Counter("SEQ_PROD"));
}

} // namespace

// One iteration, because the first pass leaves its suppliers in the database and a second would no
// longer measure an initial import.
BENCHMARK(PurchaseImport)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
