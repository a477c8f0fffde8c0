// The sales report of 10,000 NFC-e sales of five items each, from the
// embedded Firebird database to a PDF file, as "GERAR RELATORIO" makes it
// (kept as "vendas.pdf" in VNF_BENCH_OUT when that is set).
//   build/src/registers/sales_report_benchmark
#include "registers/reports/frm_rel_vendas.h"
#include "registers/reports/reports_test_support.h"
#include "testing/bench_documents.h"

#include <benchmark/benchmark.h>

namespace {

void BM_RelatorioVendas10000x5(benchmark::State &state)
{
    OffscreenApp();
    TempSchemaDatabase db;
    auto exec = [&](const QString &sql) {
        TZQuery q(&db.connection);
        q.SQL.Add(sql);
        q.ExecSQL();
    };
    exec(QStringLiteral(
        "execute block as declare variable i integer = 1; declare variable j integer; begin "
        "while (i <= 10000) do begin "
        "insert into NFCE_CAPA (CODIGO, DATA_NF, HORA_NF, DEST_COD, DEST_NOME, SUBTOTAL, DESC_VLR, TOTAL, VBASEICMS, "
        "VLR_ICMS, NUMERO_NF, MODELO_NF, SERIE_NF, CHAVE_NF, PROT_NF, DT_ENVIO, HORA_ENVIO, STATUS_NF) values (:i, "
        "current_date, '10:00:00', 7, 'CLIENTE DE TESTE', 50, 0, 50, 50, 9, :i, '65', '1', "
        "'35240612345678000195650010000000421000000420', '135240000000001', current_date, '10:01:00', 'AUTORIZADA'); "
        "j = 1; while (j <= 5) do begin "
        "insert into NFCE_ITENS (COD_CAPA_NF, SEQ, COD_PROD, NOME_PROD, COD_BARRA, UN_PROD, QUANT_VEND, PR_VENDA, "
        "VLR_TOTAL) values (:i, :j, :j, 'PRODUTO DE TESTE ' || :j, '', 'UN', 2, 5, 10); j = j + 1; end "
        "i = i + 1; end end"));
    TZQuery consulta(&db.connection);
    const QString kept = vnftest::BenchDocumentPath(QStringLiteral("vendas.pdf"));
    const QString pdf = kept.isEmpty() ? db.dir.filePath(QStringLiteral("vendas.pdf")) : kept;
    MostrarRelatorio() = [&](Report::TReport &r, QWidget *) { r.ExportToPdf(pdf); };
    int paginas = 0;
    for (auto _ : state) {
        TfrmRelVendas frm(TPrincipalCadastro{&consulta, &consulta, false, QString()});
        frm.btGerarClick();
        paginas = int(frm.rlVenda.PreparedPages().size());
    }
    state.counters["paginas"] = paginas;
}
BENCHMARK(BM_RelatorioVendas10000x5)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
