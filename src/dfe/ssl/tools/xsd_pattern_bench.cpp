// Timings of a compiled schema pattern against libxml2's matcher on the same
// values: a 60-character text of the common text type, a decimal and a date
// with time zone. Run by hand: xsd_pattern_bench [--benchmark_filter=...]
#include "dfe/xsd/xsd_pattern.h"

#include <libxml/xmlregexp.h>

#include <benchmark/benchmark.h>

#include <string>

namespace {

struct TAmostra {
    const char* padrao;
    const char* valor;
};

// The text, decimal and date-time patterns of the NF-e layout.
const TAmostra kAmostras[] = {
    {"[!-\xC3\xBF]{1}[ -\xC3\xBF]{0,}[!-\xC3\xBF]{1}|[!-\xC3\xBF]{1}",
     "Venda de mercadoria adquirida de terceiros, cupom 123456 - ok"},
    {"0|0\\.[0-9]{2}|[1-9]{1}[0-9]{0,12}(\\.[0-9]{2})?", "1234567.89"},
    {"(((20(([02468][048])|([13579][26]))-02-29))|(20[0-9][0-9])-((((0[1-9])|(1[0-2]))-((0[1-9])|(1\\d)|"
     "(2[0-8])))|((((0[13578])|(1[02]))-31)|(((0[1,3-9])|(1[0-2]))-(29|30)))))T(20|21|22|23|[0-1]\\d):[0-5]\\d:"
     "[0-5]\\d([\\-,\\+](0[0-9]|10|11|12):00)?",
     "2026-12-16T11:40:25-03:00"},
};

void BM_TPadrao(benchmark::State& state)
{
    const TAmostra& a = kAmostras[state.range(0)];
    const auto p = DFeXsd::TPadrao::Compilar(a.padrao);
    const std::string valor = a.valor;
    for (auto _ : state)
        benchmark::DoNotOptimize(p->Aceita(valor));
    state.SetLabel(std::to_string(valor.size()) + " bytes");
}
BENCHMARK(BM_TPadrao)->DenseRange(0, 2);

void BM_Libxml2(benchmark::State& state)
{
    const TAmostra& a = kAmostras[state.range(0)];
    xmlRegexpPtr r = xmlRegexpCompile(reinterpret_cast<const xmlChar*>(a.padrao));
    const auto valor = reinterpret_cast<const xmlChar*>(a.valor);
    for (auto _ : state)
        benchmark::DoNotOptimize(xmlRegexpExec(r, valor));
    xmlRegFreeRegexp(r);
}
BENCHMARK(BM_Libxml2)->DenseRange(0, 2);

void BM_Compilar(benchmark::State& state)
{
    const TAmostra& a = kAmostras[state.range(0)];
    for (auto _ : state)
        benchmark::DoNotOptimize(DFeXsd::TPadrao::Compilar(a.padrao));
}
BENCHMARK(BM_Compilar)->DenseRange(0, 2);

} // namespace

BENCHMARK_MAIN();
