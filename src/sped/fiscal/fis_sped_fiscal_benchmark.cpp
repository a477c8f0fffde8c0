// The EFD ICMS/IPI generator on a large month: NF-e of eight items and one
// analytic record each (ten lines a document), written through block C in
// steps of 1,000 documents, plus blocks 0 and 9, in the layout 015 (January
// 2021) and 020 (January 2026), which should cost the same. Reports the
// time a line and the peak resident memory of the run (the process's peak
// is reset before each run where Linux allows it), which should not grow
// with the file. ctest's pass writes the smallest month only.
//
//   build/src/sped/fiscal/sped_fiscal_benchmark --benchmark_filter='docs:100000/'
#include "sped/fiscal/fis_sped_fiscal.h"
#include "testing/bench_iterations.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

using namespace FisSpedFiscal;
using namespace FisEFDBlocos;

// Resets the process's peak resident memory (VmHWM); false where the
// system does not let it.
bool ResetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

// The peak resident memory since the reset (VmHWM), else since the start.
double PeakMB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray &line : f.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0; // kB
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kB on Linux
}

void Entidade(TFisSPEDFiscal &sped, TFisCodVer versao)
{
    FisEFDBloco_0::TRegistro0000 *r = sped.Bloco_0()->Registro0000New();
    r->COD_VER = versao;
    r->NOME = QStringLiteral("PECA E CIA LTDA");
    r->CNPJ = QStringLiteral("06157250000116");
    r->UF = QStringLiteral("SP");
    r->IE = QStringLiteral("110042490114");
    r->COD_MUN = 3550308;
    r->IND_ATIV = atOutros;
}

// The values a caller brings from its database, made once.
struct TValores {
    QString modelo = QStringLiteral("55"), serie = QStringLiteral("1"), un = QStringLiteral("UN");
    QString cst = QStringLiteral("000"), cfop = QStringLiteral("1102");
    QString itens[8], numeros[8];
    Currency oitenta = Currency::FromDouble(80), dez = Currency::FromDouble(10);
    Currency dezoito = Currency::FromDouble(18), icmsItem = Currency::FromDouble(1.8);
    Currency icms = Currency::FromDouble(14.4);
    TValores()
    {
        for (int i = 0; i < 8; ++i) {
            itens[i] = QStringLiteral("%1").arg(i + 1, 6, 10, QChar(u'0'));
            numeros[i] = QString::number(i + 1);
        }
    }
};

void Documento(FisEFDBloco_C_Class::TBloco_C &c, const TValores &v, int ano, int numero)
{
    FisEFDBloco_C::TRegistroC100 *n = c.RegistroC100New();
    n->COD_MOD = v.modelo;
    n->SER = v.serie;
    n->NUM_DOC = QString::number(numero);
    n->CHV_NFE = QStringLiteral("35210106157250000116550010%1").arg(numero, 8, 10, QChar(u'0')) +
                 QStringLiteral("1000000001");
    n->DT_DOC = EncodeDate(ano, 1, 1 + numero % 28);
    n->DT_E_S = n->DT_DOC;
    n->VL_DOC = v.oitenta;
    n->VL_MERC = v.oitenta;
    n->IND_FRT = tfSemCobrancaFrete;
    for (int i = 0; i < 8; ++i) {
        FisEFDBloco_C::TRegistroC170 *item = c.RegistroC170New();
        item->NUM_ITEM = v.numeros[i];
        item->COD_ITEM = v.itens[i];
        item->QTD = 1;
        item->UNID = v.un;
        item->VL_ITEM = v.dez;
        item->CST_ICMS = v.cst;
        item->CFOP = v.cfop;
        item->VL_BC_ICMS = v.dez;
        item->ALIQ_ICMS = v.dezoito;
        item->VL_ICMS = v.icmsItem;
    }
    FisEFDBloco_C::TRegistroC190 *a = c.RegistroC190New();
    a->CST_ICMS = v.cst;
    a->CFOP = v.cfop;
    a->ALIQ_ICMS = v.dezoito;
    a->VL_OPR = v.oitenta;
    a->VL_BC_ICMS = v.oitenta;
    a->VL_ICMS = v.icms;
}

// Arguments: the documents, the layout (15 for 015 in January 2021, 20 for
// 020 in January 2026).
void BM_MonthInSteps(benchmark::State &state)
{
    const int documentos = int(state.range(0));
    const int leiaute = int(state.range(1));
    const int ano = 2006 + leiaute;
    const QString path = QDir::tempPath() + QStringLiteral("/sped_fiscal_benchmark.txt");
    qint64 bytes = 0;
    const TValores valores;
    const bool medido = ResetPeak();
    for (auto _ : state) {
        TFisSPEDFiscal sped;
        sped.SetArquivo(path);
        sped.SetDT_INI(EncodeDate(ano, 1, 1));
        sped.SetDT_FIN(EncodeDate(ano, 1, 31));
        Entidade(sped, TFisCodVer(vlVersao100 + leiaute - 1));
        sped.IniciaGeracao();
        FisEFDBloco_C_Class::TBloco_C &c = *sped.Bloco_C();
        c.RegistroC001New()->IND_MOV = imComDados;
        for (int n = 1; n <= documentos; ++n) {
            Documento(c, valores, ano, n);
            if (n % 1000 == 0)
                sped.WriteBloco_C(false);
        }
        sped.SaveFileTXT();
        bytes = QFile(path).size();
    }
    const double linhas = 10.0 * documentos;
    state.counters["lines"] = linhas;
    state.counters["ns_per_line"] =
        benchmark::Counter(linhas * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["file_MB"] = double(bytes) / 1e6;
    state.counters["peak_MB"] = PeakMB();
    state.counters["peak_of_run"] = medido ? 1 : 0; // 0: the process's peak since its start
    QFile::remove(path);
}
BENCHMARK(BM_MonthInSteps)
    ->ArgsProduct({vnftest::BenchShortest() ? std::vector<int64_t>{2000} : std::vector<int64_t>{2000, 10000, 100000}, {15, 20}})
    ->ArgNames({"docs", "layout"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
