// The window's recomputation of a 100-item note of unit "UN" on the
// embedded database: fCalcimpostosNF over the item list, each product's
// weights read from the register.
#include "issuing/nfe_entry/nfe_items.h"

#include "data/schema/schema_test_support.h"
#include "platform/dataset/client_data_set.h"
#include "platform/db/db_test_support.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

void RecalculaNota100ItensUN(benchmark::State &state)
{
    TempSchemaDatabase db;
    TClientDataSet cdsItens;
    CriaItensNFe(cdsItens);
    for (int n = 1; n <= 100; ++n) {
        const QString codigo = QString::number(n).rightJustified(13);
        ExecSql(db.connection, QStringLiteral("insert into ITENS (CODIG, UNITA, pliqui, pbruto) values ('%1', 'UN', "
                                              "0.5, 0.6)")
                                   .arg(codigo));
        cdsItens.Append();
        cdsItens.FieldByName("SEQ").SetAsInteger(n);
        cdsItens.FieldByName("CODPROD").SetAsString(codigo);
        cdsItens.FieldByName("UN").SetAsString(u"UN"_s);
        cdsItens.FieldByName("QTDE_VEND").SetAsCurrency(Currency(n % 7 + 1));
        cdsItens.FieldByName("VUNIT").SetAsCurrency(Currency::FromRaw(33333) + Currency(n));
        cdsItens.FieldByName("ICMS").SetAsCurrency(Currency(18));
        cdsItens.FieldByName("CST").SetAsString(u"010"_s);   // ICMS and ST
        cdsItens.FieldByName("IPI").SetAsCurrency(Currency::FromRaw(35000));
        cdsItens.FieldByName("CALC_IPI").SetAsString(u"S"_s);
        cdsItens.Post();
    }
    const NfeEntry::NfeValueTexts valores{u"1,00"_s, u"2,00"_s, u"10,00"_s, u"4,00"_s, u"10,01"_s, u"1,00"_s};
    const NfeEntry::NfeWeightLookup fixos = [](const QString &) { return NfeEntry::NfeProductWeights{Currency::FromDouble(0.5), Currency::FromDouble(0.6)}; };
    const TFormatSettings fs;
    // Arg 1: the weights read from the register, as the window does; 0:
    // fixed, the item list's own cost alone.
    for (auto _ : state) {
        const NfeEntry::NfeWeightLookup pesos =
            state.range(0) ? PesosDoCadastro(db.connection, CodigosDosItens(cdsItens)) : fixos;
        benchmark::DoNotOptimize(RecalculaItensNFe(cdsItens, valores, pesos, fs, QStringLiteral("3")));
    }
}

} // namespace

BENCHMARK(RecalculaNota100ItensUN)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
