// Printing receipts from the shipped templates: fill, prepare and write the
// PDF of a 10-item NFC-e and of a 100-item NF-e (kept in VNF_BENCH_OUT as
// "<template>.pdf" when that is set); prepare an NFC-e and paint the preview
// window's first page. Run by hand: build/src/receipt/receipt_benchmark
#include "nfe/model/nfe.h"
#include "nfe/model/nfe_fixtures_test_support.h"
#include "platform/report/preview/preview_window.h"
#include "platform/report/report.h"
#include "platform/report/report_test_support.h"
#include "receipt/fis_nfe_danfe_fr.h"
#include "testing/bench_documents.h"
#include "testing/test_paths.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QPixmap>

namespace {

void Pdf(benchmark::State &state, void (*fixture)(TNFe &, int), const char *modelo)
{
    ReportTest::App();
    TNFe nfe;
    fixture(nfe, int(state.range(0)));
    TFisNFeDANFEFR danfe(nullptr);
    danfe.ExibeCampoDePagamento = eipQuadro;
    danfe.SetFastFile((vnftest::TemplatesDir() + "/") + QString::fromLatin1(modelo));
    danfe.SetPathPDF(ReportTest::Pasta(QStringLiteral("benchmark")));
    for (auto _ : state)
        danfe.ImprimirDANFEPDF(&nfe);
    QFile pdf(danfe.ArquivoPDF());
    if (pdf.open(QIODevice::ReadOnly))
        vnftest::KeepBenchDocument(QString::fromLatin1(modelo).replace(QStringLiteral(".fr3"), QStringLiteral(".pdf")),
                                   pdf.readAll());
}

void BM_PdfNFCe(benchmark::State &state) { Pdf(state, NFeFixtures::NFCeItens, "nfce-80mm.fr3"); }
void BM_PdfNFeRetrato(benchmark::State &state) { Pdf(state, NFeFixtures::NFeItens, "danfe-retrato.fr3"); }
void BM_PdfNFePaisagem(benchmark::State &state) { Pdf(state, NFeFixtures::NFeItens, "danfe-paisagem.fr3"); }

// From the print call to the preview's first page on screen (offscreen).
void BM_VisualizacaoPrimeiraPaginaNFCe(benchmark::State &state)
{
    ReportTest::App();
    TNFe nfe;
    NFeFixtures::NFCeItens(nfe, int(state.range(0)));
    TFisNFeDANFEFR danfe(nullptr);
    danfe.ExibeCampoDePagamento = eipQuadro;
    danfe.SetFastFile((vnftest::TemplatesDir() + "/nfce-80mm.fr3"));
    TFisNFeFRClass &fr = danfe.FisNFeFRClass();
    for (auto _ : state) {
        fr.PrepareReport(&nfe);
        Report::TReport &r = fr.frxReport();
        Report::TPreviewWindow janela(r.PreparedPages(), r.PreviewOptions, r.PrintOptions, r.PdfProperties);
        janela.resize(420, 760);
        benchmark::DoNotOptimize(janela.grab());
    }
}

BENCHMARK(BM_PdfNFCe)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VisualizacaoPrimeiraPaginaNFCe)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PdfNFeRetrato)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PdfNFePaisagem)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
