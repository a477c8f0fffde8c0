// Scanning a legacy product table of 50,000 rows: every row with its values
// read, a group filter, and one quantity update by code. Run by hand.
#include "platform/dbf/dbf.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;
using namespace dbf;

namespace {

// Times three uses of one generated product table: decoding the fields of the rows, selecting by
// group, and updating a row found by its code. The benchmarks share the folder that Folder() fills
// on its first call, and each opens its own DbfTable before its timed loop, so neither the build
// nor the opening is measured. The update benchmark changes the shared table, but only the QUANT
// of one row.
constexpr int kRows = 50000;

// The static initializer runs once, so the first caller builds the table and later calls just
// return the path. The directory lasts until the program ends.
QString Folder()
{
    static QTemporaryDir dir;
    static const bool made = [] {
        QProcess::execute(u"/usr/bin/python3"_s,
                          {u"-c"_s,
                           u"import sys, dbf\n"
                           u"t = dbf.Table(sys.argv[1] + '/itens', 'CODIG C(13); BARRAC C(14); DESCR C(60); "
                           u"UNITA C(3); VENDA N(12,2); COEFI N(8,4); CLFISCAL C(10); CFOP C(4); CEST C(9); "
                           u"CST C(3); ICMG N(6,2); CSTS C(3); CSTPIS C(2); CSTCOFINS C(2); GRUPO C(3); "
                           u"DATAHORAAL C(20); QUANT N(12,4)', dbf_type='vfp', codepage='cp1252')\n"
                           u"t.open(dbf.READ_WRITE); t.close()\n"_s,
                           dir.path()});
        // The script leaves an empty table; the rows go in through Append. Row 7 gets twelve
        // blanks and "7" as its code, and group "7".
        DbfTable itens = DbfFolder(dir.path()).Table(u"itens"_s);
        for (int i = 0; i < kRows; ++i)
            itens.Append({DbfAssignment::Set(u"CODIG"_s, QString::number(i).rightJustified(13, u' ')),
                          DbfAssignment::Set(u"DESCR"_s, u"PRODUTO %1"_s.arg(i)),
                          DbfAssignment::Set(u"VENDA"_s, 12.5), DbfAssignment::Set(u"QUANT"_s, 100.0),
                          DbfAssignment::Set(u"GRUPO"_s, QString::number(i % 20)),
                          DbfAssignment::Set(u"DATAHORAAL"_s, u"01/02/2024 10:11:12"_s)});
        return true;
    }();
    (void)made;
    return dir.path();
}

void ScanAllValues(benchmark::State &state)
{
    DbfTable itens = DbfFolder(Folder()).Table(u"itens"_s);
    for (auto _ : state) {
        qsizetype chars = 0;
        // The table above has 17 fields, so indexes 0 to 16 are valid; Value raises DbfError for
        // an index past the last one.
        for (const DbfRecord &r : itens.Select())
            for (int f = 0; f < 17; ++f)
                chars += r.Value(f).toString().size();
        benchmark::DoNotOptimize(chars);
    }
}
BENCHMARK(ScanAllValues)->Unit(benchmark::kMillisecond);

void ScanGroupFilter(benchmark::State &state)
{
    DbfTable itens = DbfFolder(Folder()).Table(u"itens"_s);
    // Groups run from 0 to 19 in turn, so 50,000 / 20 = 2,500 rows match.
    for (auto _ : state)
        benchmark::DoNotOptimize(itens.Select({{u"grupo"_s, u"7"_s}}).size());
}
BENCHMARK(ScanGroupFilter)->Unit(benchmark::kMillisecond);

void UpdateQuantityByCode(benchmark::State &state)
{
    DbfTable itens = DbfFolder(Folder()).Table(u"itens"_s);
    // Row 25000, with eight leading blanks as it was stored, because leading blanks count in the
    // comparison.
    const QString code = QString::number(kRows / 2).rightJustified(13, u' ');
    // Each pass takes another 1.5 from the same row, so the record's bytes differ every time and
    // Update does not skip the write.
    for (auto _ : state)
        benchmark::DoNotOptimize(itens.Update({{u"codig"_s, code}}, {DbfAssignment::Add(u"quant"_s, -1.5)}));
}
BENCHMARK(UpdateQuantityByCode)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
