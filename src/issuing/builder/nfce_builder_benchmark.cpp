// fGerarNFCe of a freshly stored 50-item sale on an embedded database: the
// number reserved, the three reads, the product lookups, the items written
// back and the XML generated.
// Built with the tree, run by hand:
//
//   build/src/issuing/issuing_benchmark
#include "issuing/issuing_test_support.h"

#include "nfe/engine/notas_fiscais.h"

#include <QProcess>

#include <benchmark/benchmark.h>

using namespace IssuingTest;

namespace {

void GerarNFCe50Itens(benchmark::State &state)
{
    const QString pasta = vnftest::TempDir(QStringLiteral("benchmark"));
    TempSchemaDatabase db;
    if (state.range(0) == 0) {  // forced writes off: the engine's own cost, without the disk's flushes
        db.connection.Disconnect();  // gfix needs the file to itself
        const int rc = QProcess::execute(QStringLiteral("gfix"), {QStringLiteral("-write"), QStringLiteral("async"),
                                                                  db.path, QStringLiteral("-user"),
                                                                  QStringLiteral("SYSDBA")});
        db.connection.Connect();
        if (rc != 0) {
            state.SkipWithError("gfix could not turn forced writes off");
            return;
        }
    }
    CriarTabelas(db.connection, 41);
    Venda v;
    for (int i = 1; i <= 50; ++i)
        v.itens.push_back(Produto{QString::number(1000 + i), 2.5 + (i % 7) * 1.25});
    v.pagamentos = {{1, 100}, {3, 50}};
    v.desconto = 3.5;

    TdmConexao dm;
    dm.conexFDB.HostName = QStringLiteral("LOCALHOST");
    dm.conexFDB.Database = db.path;
    dm.adConexao.Folder = pasta;
    TReciboTeste recibo;
    TfrmConfFIS conf(dm, recibo, pasta + QStringLiteral("/vnFiscor.ini"), pasta);
    conf.emitUF = QStringLiteral("SP");
    conf.emitCNPJ = QStringLiteral("11222333000181");
    conf.emitCEP = QStringLiteral("01310-100");
    conf.emitCidade = QStringLiteral("SAO PAULO");
    conf.emitCRT = QStringLiteral("3");
    for (auto _ : state) {
        state.PauseTiming();
        const int codigo = NovaVenda(db.connection, v);  // each build a fresh sale, as at the counter
        dm.FisNFCE.NotasFiscais()->Clear();
        state.ResumeTiming();
        if (!TfrmConfFISTeste::Gerar(conf, codigo))
            state.SkipWithError("build failed");
    }
}
// Argument: forced writes on (1, the database as created) or off (0).
BENCHMARK(GerarNFCe50Itens)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
