// The product import of 50,000 legacy rows (1,000 in ctest's pass) into a real embedded Firebird
// database, and the scan of those rows alone. Run by hand:
//   build/src/app/master_import_benchmark
#include "app/sync/master_import.h"

#include "app/sync/sync_progress.h"
#include "app/sync/sync_test_support.h"
#include "platform/dbf/dbf.h"
#include "testing/bench_documents.h"
#include "testing/bench_iterations.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;
using namespace sync_test;

namespace {

// A missing, non-numeric, zero or negative VNF_BENCH_ROWS reads as not above 0 and falls back to
// BenchSize; VNF_BENCH_ROWS=200 gives 200 rows.
const int kRows = qEnvironmentVariableIntValue("VNF_BENCH_ROWS") > 0 ? qEnvironmentVariableIntValue("VNF_BENCH_ROWS")
                                                                    : vnftest::BenchSize(50000, 1000);

// Builds the legacy folder on the first call and hands out the same path afterwards, so both
// benchmarks read the same rows. Callers take the path before their timed loop, which keeps the
// building out of the figures.
QString Legacy()
{
    static dbf_test::TempFolder dir;
    static const bool made = [] {
        MakeLegacy(dir.path(), kItensDbf, u"[]"_s);
        dbf::DbfTable itens = dbf::DbfFolder(dir.path()).Table(u"itens"_s);
        // Row 42 gets the code "42" padded on the left to 13 characters and the barcode
        // 7890000000042. The group is 001 in all rows, so the group filters of the scan and of the
        // import let the whole table through.
        for (int i = 0; i < kRows; ++i)
            itens.Append({dbf::DbfAssignment::Set(u"CODIG"_s, QString::number(i).rightJustified(13, u' ')),
                          dbf::DbfAssignment::Set(u"BARRAC"_s, QString::number(7890000000000LL + i)),
                          dbf::DbfAssignment::Set(u"DESCR"_s, u"produto de teste %1"_s.arg(i)),
                          dbf::DbfAssignment::Set(u"UNITA"_s, u"un"_s), dbf::DbfAssignment::Set(u"VENDA"_s, 12.5),
                          dbf::DbfAssignment::Set(u"COEFI"_s, 1.5), dbf::DbfAssignment::Set(u"CLFISCAL"_s, u"22021000"_s),
                          dbf::DbfAssignment::Set(u"CFOP"_s, u"5102"_s), dbf::DbfAssignment::Set(u"CST"_s, u"060"_s),
                          dbf::DbfAssignment::Set(u"ICMG"_s, 18.0), dbf::DbfAssignment::Set(u"GRUPO"_s, u"001"_s),
                          dbf::DbfAssignment::Set(u"DATAHORAAL"_s, u"01/02/2024 10:11:12"_s),
                          dbf::DbfAssignment::Set(u"QUANT"_s, 100.0)});
        return true;
    }();
    (void)made;
    return dir.path();
}

void ScanLegacyRows(benchmark::State &state)
{
    dbf::DbfFolder folder(Legacy());
    for (auto _ : state) {
        // Opened again in each pass, so the time includes opening the table as well as walking it.
        const dbf::DbfTable itens = folder.Table(u"itens.dbf"_s);
        QList<int> fields;
        // Field positions are looked up once per pass, not once per row and field.
        for (const TCampoCadastro &c : kCadastroProdutos.campos)
            fields << itens.Header().FieldIndex(QString::fromUtf16(c.nome));
        qsizetype chars = 0;
        for (const dbf::DbfRecord &r : itens.Select({{u"grupo"_s, u"001"_s}}))
            for (int f : fields)
                chars += r.Value(f).toString().size();
        // Uses the sum, so the compiler cannot drop the reads that produced it.
        benchmark::DoNotOptimize(chars);
    }
}
BENCHMARK(ScanLegacyRows)->Unit(benchmark::kMillisecond);

// Inserting every row into an empty ITENS (arg 0), or writing over every
// existing row (arg 1), in the all-rows mode. With VNF_BENCH_OUT, the
// database written is kept there ("itens_0.fdb", "itens_1.fdb").
void ImportProducts(benchmark::State &state)
{
    const QString legacy = Legacy();
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<SyncDatabase>();
        TSemProgresso progress;
        // The stored stamp is not empty on purpose: an empty one makes the run restamp the legacy
        // rows, and this folder is shared with the other runs.
        const TImportacaoCadastro imp{kCadastroProdutos, TModoImportacao::Todos, u"01/01/2024 00:00:00"_s, u"001"_s, Now()};
        // For arg 1 an untimed import fills ITENS first, so the timed one finds each code already
        // there.
        if (state.range(0) == 1)
            imp.Executa(db->connection, Ad(legacy), progress);
        state.ResumeTiming();
        const int written = imp.Executa(db->connection, Ad(legacy), progress);
        state.PauseTiming();
        if (written != kRows)
            state.SkipWithError("not every row written");
        const QString kept = vnftest::BenchDocumentPath(u"itens_%1.fdb"_s.arg(state.range(0)));
        if (!kept.isEmpty()) {
            db->connection.Disconnect();
            // QFile::copy does not overwrite, so a file kept by an earlier run has to go first.
            QFile::remove(kept);
            QFile::copy(db->path, kept);
        }
        // Dropped while the timer is paused, so closing the database is not measured.
        db.reset();
        state.ResumeTiming();
    }
}
// One iteration each, as a single one already makes a database and, for arg 1, runs the import
// twice.
BENCHMARK(ImportProducts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
