// The sales report of 10,000 NFC-e sales of five items each, from the
// embedded Firebird database to a PDF file, as "GERAR RELATORIO" makes it
// (kept as "vendas.pdf" in VNF_BENCH_OUT when that is set); beside it, the
// yardstick: reportlab (Debian's python3-reportlab, sales_report_peer.py)
// writing the text of the same pages, in the same font files embedded as
// TrueType subsets. Run both on one core:
//   taskset -c 3 build/src/registers/sales_report_benchmark
#include "platform/report/output/pdf_fonts.h"
#include "platform/report/render/page_geometry.h"
#include "registers/reports/frm_rel_vendas.h"
#include "registers/reports/reports_test_support.h"
#include "testing/bench_documents.h"
#include "testing/bench_iterations.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QProcess>

namespace {

// The database of the 10,000 sales (100 in ctest's pass), made once for both
// benchmarks.
TempSchemaDatabase &Vendas()
{
    static TempSchemaDatabase *db = [] {
        OffscreenApp();
        auto *d = new TempSchemaDatabase;
        TZQuery q(&d->connection);
        q.SQL.Add(QStringLiteral(
            "execute block as declare variable i integer = 1; declare variable j integer; begin "
            "while (i <= %1) do begin "
            "insert into NFCE_CAPA (CODIGO, DATA_NF, HORA_NF, DEST_COD, DEST_NOME, SUBTOTAL, DESC_VLR, TOTAL, "
            "VBASEICMS, VLR_ICMS, NUMERO_NF, MODELO_NF, SERIE_NF, CHAVE_NF, PROT_NF, DT_ENVIO, HORA_ENVIO, STATUS_NF) "
            "values (:i, current_date, '10:00:00', 7, 'CLIENTE DE TESTE', 50, 0, 50, 50, 9, :i, '65', '1', "
            "'35240612345678000195650010000000421000000420', '135240000000001', current_date, '10:01:00', "
            "'AUTORIZADA'); "
            "j = 1; while (j <= 5) do begin "
            "insert into NFCE_ITENS (COD_CAPA_NF, SEQ, COD_PROD, NOME_PROD, COD_BARRA, UN_PROD, QUANT_VEND, PR_VENDA, "
            "VLR_TOTAL) values (:i, :j, :j, 'PRODUTO DE TESTE ' || :j, '', 'UN', 2, 5, 10); j = j + 1; end "
            "i = i + 1; end end").arg(vnftest::BenchSize(10000, 100)));
        q.ExecSQL();
        return d;
    }();
    return *db;
}

// The report's pages, prepared as "GERAR RELATORIO" prepares them and
// written to `pdf`.
QList<Report::TPreparedPage> Relatorio(const QString &pdf)
{
    TempSchemaDatabase &db = Vendas();
    TZQuery consulta(&db.connection);
    MostrarRelatorio() = [&](Report::TReport &r, QWidget *) { r.ExportToPdf(pdf); };
    TfrmRelVendas frm(TPrincipalCadastro{&consulta, &consulta, false, QString()});
    frm.btGerarClick();
    return frm.rlVenda.PreparedPages();
}

void BM_RelatorioVendas10000x5(benchmark::State &state)
{
    const QString kept = vnftest::BenchDocumentPath(QStringLiteral("vendas.pdf"));
    const QString pdf = kept.isEmpty() ? Vendas().dir.filePath(QStringLiteral("vendas.pdf")) : kept;
    int paginas = 0;
    for (auto _ : state)
        paginas = int(Relatorio(pdf).size());
    state.counters["paginas"] = paginas;
}
BENCHMARK(BM_RelatorioVendas10000x5)->Unit(benchmark::kMillisecond)->Iterations(vnftest::BenchIterations(3));

// The text lines of the pages as sales_report_peer.py reads them, each line
// where the PDF writer puts it.
QByteArray LinhasDoTexto(const QList<Report::TPreparedPage> &paginas)
{
    constexpr double k = 72 / 25.4;
    Report::TFontesPdf fontes;
    QHash<QString, QByteArray> arquivos;
    QByteArray s;
    for (const Report::TPreparedPage &p : paginas) {
        s += "P\t" + QByteArray::number(p.Width * k) + '\t' + QByteArray::number(p.Height() * k) + '\n';
        for (const Report::TPreparedItem &item : p.Items) {
            if (item.Kind != Report::TObjectKind::Text || item.Lines.isEmpty())
                continue;
            Report::TFacePdf &face = fontes.Face(item.Font);
            const double tamanho = item.Font.Size / k;
            const QString chave = item.Font.Family + QString::number(item.Font.Bold) + QString::number(item.Font.Italic);
            if (!arquivos.contains(chave))
                arquivos.insert(chave, Report::ArquivoDaFonte(item.Font).first);
            double y = p.Margins.Top + item.Rect.top() + Report::TopoDasLinhas(item) + face.Ascendente() * tamanho;
            for (const QString &linha : item.Lines) {
                double largura = 0;
                for (QChar c : linha)
                    largura += face.Glifo(c.unicode()).Avanco * tamanho;
                const double x = p.Margins.Left + item.Rect.left() + Report::InicioDaLinha(item, largura);
                s += "T\t" + arquivos.value(chave) + '\t' + QByteArray::number(item.Font.Size) + '\t' +
                     QByteArray::number(x * k) + '\t' + QByteArray::number((p.Height() - y) * k) + '\t' +
                     linha.toUtf8() + '\n';
                y += item.LineHeight;
            }
        }
    }
    return s;
}

void BM_ReportlabMesmoTexto(benchmark::State &state)
{
    const QString pasta = Vendas().dir.path();
    const QString linhas = pasta + QStringLiteral("/linhas.txt");
    {
        QFile f(linhas);
        if (!f.open(QIODevice::WriteOnly) ||
            !f.write(LinhasDoTexto(Relatorio(pasta + QStringLiteral("/vendas-peer.pdf")))))
            state.SkipWithError("the text lines could not be written");
    }
    const QString kept = vnftest::BenchDocumentPath(QStringLiteral("vendas-reportlab.pdf"));
    const QString pdf = kept.isEmpty() ? pasta + QStringLiteral("/vendas-reportlab.pdf") : kept;
    double processador = 0;
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"), {QString::fromUtf8(VNF_SALES_REPORT_PEER), linhas, pdf});
        const QList<QByteArray> segundos = p.waitForFinished(600000) && p.exitCode() == 0
                                               ? p.readAllStandardOutput().simplified().split(' ')
                                               : QList<QByteArray>();
        if (segundos.size() != 2) {
            state.SkipWithError(("python3-reportlab failed: " + p.readAllStandardError()).constData());
            break;
        }
        state.SetIterationTime(segundos[0].toDouble());
        processador += segundos[1].toDouble();
    }
    // The peer's own processor time (the column "CPU" is this process's, waiting).
    state.counters["cpu_ms"] = benchmark::Counter(processador * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ReportlabMesmoTexto)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(vnftest::BenchIterations(3));

} // namespace

BENCHMARK_MAIN();
