// The EFD ICMS/IPI generator on a large month: NF-e of eight items and one
// analytic record each (ten lines a document), written through block C in
// steps of 1,000 documents, plus blocks 0 and 9. Reports the time a line and
// the process's peak resident memory, which should not grow with the file.
//
//   build/src/sped/fiscal/sped_fiscal_benchmark --benchmark_filter='/100000'
#include "sped/fiscal/fis_sped_fiscal.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

using namespace FisSpedFiscal;
using namespace FisEFDBlocos;

double PeakMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kB on Linux
}

void Entidade(TFisSPEDFiscal &sped)
{
    FisEFDBloco_0::TRegistro0000 *r = sped.Bloco_0()->Registro0000New();
    r->COD_VER = vlVersao114;
    r->NOME = QStringLiteral("PECA E CIA LTDA");
    r->CNPJ = QStringLiteral("06157250000116");
    r->UF = QStringLiteral("SP");
    r->IE = QStringLiteral("110042490114");
    r->COD_MUN = 3550308;
    r->IND_ATIV = atOutros;
}

void Documento(FisEFDBloco_C_Class::TBloco_C &c, int numero)
{
    FisEFDBloco_C::TRegistroC100 *n = c.RegistroC100New();
    n->COD_MOD = QStringLiteral("55");
    n->SER = QStringLiteral("1");
    n->NUM_DOC = QString::number(numero);
    n->CHV_NFE = QStringLiteral("35210106157250000116550010%1").arg(numero, 8, 10, QChar(u'0')) +
                 QStringLiteral("1000000001");
    n->DT_DOC = EncodeDate(2021, 1, 1 + numero % 28);
    n->DT_E_S = n->DT_DOC;
    n->VL_DOC = Currency::FromDouble(80);
    n->VL_MERC = Currency::FromDouble(80);
    n->IND_FRT = tfSemCobrancaFrete;
    for (int i = 1; i <= 8; ++i) {
        FisEFDBloco_C::TRegistroC170 *item = c.RegistroC170New();
        item->NUM_ITEM = QString::number(i);
        item->COD_ITEM = QStringLiteral("%1").arg(i, 6, 10, QChar(u'0'));
        item->QTD = 1;
        item->UNID = QStringLiteral("UN");
        item->VL_ITEM = Currency::FromDouble(10);
        item->CST_ICMS = QStringLiteral("000");
        item->CFOP = QStringLiteral("1102");
        item->VL_BC_ICMS = Currency::FromDouble(10);
        item->ALIQ_ICMS = Currency::FromDouble(18);
        item->VL_ICMS = Currency::FromDouble(1.8);
    }
    FisEFDBloco_C::TRegistroC190 *a = c.RegistroC190New();
    a->CST_ICMS = QStringLiteral("000");
    a->CFOP = QStringLiteral("1102");
    a->ALIQ_ICMS = Currency::FromDouble(18);
    a->VL_OPR = Currency::FromDouble(80);
    a->VL_BC_ICMS = Currency::FromDouble(80);
    a->VL_ICMS = Currency::FromDouble(14.4);
}

void BM_MonthInSteps(benchmark::State &state)
{
    const int documentos = int(state.range(0));
    const QString path = QDir::tempPath() + QStringLiteral("/sped_fiscal_benchmark.txt");
    qint64 bytes = 0;
    for (auto _ : state) {
        TFisSPEDFiscal sped;
        sped.SetArquivo(path);
        sped.SetDT_INI(EncodeDate(2021, 1, 1));
        sped.SetDT_FIN(EncodeDate(2021, 1, 31));
        Entidade(sped);
        sped.IniciaGeracao();
        FisEFDBloco_C_Class::TBloco_C &c = *sped.Bloco_C();
        c.RegistroC001New()->IND_MOV = imComDados;
        for (int n = 1; n <= documentos; ++n) {
            Documento(c, n);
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
    QFile::remove(path);
}
BENCHMARK(BM_MonthInSteps)->Arg(2000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
