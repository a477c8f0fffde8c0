// Prepare and write the PDF of an 80 mm receipt of 10 rows and of an A4
// document of 100 rows (kept in VNF_BENCH_OUT as "cupom.pdf" and "a4.pdf" when
// that is set); draw the first page as the preview does.
//   build/src/platform/report/report_benchmark
#include "platform/report/render/page_painter.h"
#include "platform/report/report.h"
#include "platform/report/report_test_support.h"
#include "testing/bench_documents.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QImage>
#include <QPainter>

namespace {

// The data sets are built once, before the timed loop, while each iteration starts from a new
// TReport, so parsing the template, preparing the pages and writing the PDF are all measured.
void PrepararEGravar(benchmark::State &state, const QByteArray &modelo, int linhas, const QString &guardado)
{
    ReportTest::App();
    const QString arquivo = ReportTest::Pasta(QStringLiteral("benchmark")) + QStringLiteral("/saida.pdf");
    auto itens = ReportTest::Itens(linhas);
    auto nota = ReportTest::Nota();
    for (auto _ : state) {
        Report::TReport r;
        r.LoadFromText(modelo);
        r.DataSets() = {itens.get(), nota.get()};
        r.PdfProperties.Title = QStringLiteral("Nota Fiscal Eletrônica");
        r.PrepareReport();
        r.ExportToPdf(arquivo);
    }
    // Read back after the loop, so keeping a copy adds nothing to the measured time; if the file
    // does not open, nothing is kept.
    QFile pdf(arquivo);
    if (pdf.open(QIODevice::ReadOnly))
        vnftest::KeepBenchDocument(guardado, pdf.readAll());
}

void BM_Cupom80mm10Linhas(benchmark::State &state)
{
    PrepararEGravar(state, ReportTest::ModeloCupom(), 10, QStringLiteral("cupom.pdf"));
}
void BM_A4100Linhas(benchmark::State &state)
{
    PrepararEGravar(state, ReportTest::ModeloA4(), 100, QStringLiteral("a4.pdf"));
}

void BM_PrimeiraPaginaDaVisualizacao(benchmark::State &state)
{
    ReportTest::App();
    auto itens = ReportTest::Itens(10);
    auto nota = ReportTest::Nota();
    Report::TReport r;
    r.LoadFromText(ReportTest::ModeloCupom());
    r.DataSets() = {itens.get(), nota.get()};
    for (auto _ : state) {
        // Called without an argument, it replaces the pages of the previous iteration, so first()
        // is the page just prepared. Preparing is timed along with drawing, loading is not.
        r.PrepareReport();
        const Report::TPreparedPage &p = r.PreparedPages().first();
        // Pixels per millimetre at 96 dpi, about 3.78: a page 80 mm wide becomes int(302.36) = 302
        // pixels.
        const double pxMm = 96 / 25.4;
        QImage imagem(int(p.Width * pxMm), int(p.Height() * pxMm), QImage::Format_RGB32);
        // Qt stores the resolution in dots per metre, here int(3779.5) = 3779, so that the
        // painter's device reports about 96 dpi.
        imagem.setDotsPerMeterX(int(pxMm * 1000));
        imagem.setDotsPerMeterY(int(pxMm * 1000));
        imagem.fill(Qt::white);
        QPainter painter(&imagem);
        Report::PintarPagina(painter, p);
    }
}

BENCHMARK(BM_Cupom80mm10Linhas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_A4100Linhas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrimeiraPaginaDaVisualizacao)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
