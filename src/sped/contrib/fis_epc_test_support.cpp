/*
 * Builds a small but complete EFD file for tests and has the checker judge it. Block 0 is filled
 * and written first, since block 9 takes its tally rows and the file's line total from the
 * counters block 0 holds by then. CheckedFile runs that sequence and joins the blocks in file
 * order. The blocks between come already written, each with its own rows and line count.
 */
#include "sped/contrib/fis_epc_test_support.h"

#include "sped/contrib/fis_epc_bloco_c_class.h"
#include "sped/testing/sped_checker.h"

namespace FisEPCTest {

using namespace FisEPCBloco_0_Class;
using namespace FisEPCBloco_9_Class;

void FillEntity(TBloco_0 &b0)
{
    TRegistro0000 *r = b0.Registro0000New();
    r->COD_VER = vlVersao320;
    r->DT_INI = b0.DT_INI();
    r->DT_FIN = b0.DT_FIN();
    r->NOME = QStringLiteral("PEÇA E CIA LTDA");
    r->CNPJ = QStringLiteral("06157250000116");
    r->UF = QStringLiteral("SP");
    r->COD_MUN = 3550308;
    r->IND_NAT_PJ = indNatPJSocEmpresariaGeral;
    r->IND_ATIV = indAtivComercio;
    TRegistro0100 *a = b0.Registro0100New();
    a->NOME = QStringLiteral("CONTADOR");
    a->CPF = QStringLiteral("11144477735");
    a->CRC = QStringLiteral("SP123456");
    a->CEP = QStringLiteral("01310100");
    a->COD_MUN = 3550308;
    TRegistro0140 *e = b0.Registro0140New();
    e->COD_EST = QStringLiteral("1");
    // The establishment repeats the taxpayer's data, so the 0000 has to be filled before this
    // point.
    e->NOME = r->NOME;
    e->CNPJ = r->CNPJ;
    e->UF = r->UF;
    e->COD_MUN = r->COD_MUN;
}

void WriteBlock0(TBloco_0 &b0)
{
    b0.WriteRegistro0000();
    b0.WriteRegistro0001();
    b0.WriteRegistro0990();
}

TTally Contadores(const FisEPCBloco_C_Class::TBloco_C &bloco) { return {FIS_EPC_BLOCO_C_COUNTERS(SPED_TEST_COUNTER)}; }

TTally TallyBlock0(const TBloco_0 &b0)
{
    TTally rows{{QStringLiteral("0000"), 1}, {QStringLiteral("0001"), 1}};
    // An opener without data leaves only the rows of 0000, 0001 and 0990, whatever the counters
    // hold.
    if (b0.Registro0001()->IND_MOV == imComDados) {
#define TALLY_ROW(code)                  \
        if (b0.Registro##code##Count > 0) \
            rows.append({QStringLiteral(#code), b0.Registro##code##Count});
        FIS_EPC_BLOCO_0_COUNTERS(TALLY_ROW)
#undef TALLY_ROW
    }
    rows.append({QStringLiteral("0990"), 1});
    return rows;
}

void WriteBlock9(const TBloco_0 &b0, TBloco_9 &b9, const QList<TBlockBetween> &between)
{
    auto row = [&b9](const QString &code, int count) {
        TRegistro9900 *r = b9.Registro9900()->New();
        r->REG_BLC = code;
        r->QTD_REG_BLC = count;
    };
    int lines = b0.Registro0990()->QTD_LIN_0;
    for (const auto &[code, count] : TallyBlock0(b0))
        row(code, count);
    for (const TBlockBetween &b : between) {
        for (const auto &[code, count] : b.Rows)
            row(code, count);
        lines += b.Lines;
    }
    row(QStringLiteral("9001"), 1);
    b9.WriteRegistro9001();
    // The 9900 row counts itself (+1) and the 9990 and 9999 rows added next (+2). With 0000, 0001,
    // 0990 and 9001 already listed, the count is 4 and the row says 7. The list must therefore be
    // filled in this order.
    row(QStringLiteral("9900"), int(b9.Registro9900()->Count()) + 1 + 2);
    row(QStringLiteral("9990"), 1);
    row(QStringLiteral("9999"), 1);
    b9.WriteRegistro9900();
    b9.WriteRegistro9990();
    // The file total is block 9's count on top of the lines of the blocks before it, so it is set
    // between the writing of 9990 and of 9999.
    b9.Registro9999()->QTD_LIN = lines + b9.Registro9990()->QTD_LIN_9;
    b9.WriteRegistro9999();
}

QStringList CheckedFile(TBloco_0 &b0, const QList<TBlockBetween> &between, const QString &stem, QByteArray *bytes)
{
    TBloco_9 b9;
    SetUpBlock(b9, b0.DT_INI());
    WriteBlock0(b0);
    WriteBlock9(b0, b9, between);
    const QString path = TestFile(stem);
    // Only pointers are kept here, so the blocks between must outlive this call.
    QList<FisSped::TFisSPED *> blocks{&b0};
    for (const TBlockBetween &b : between)
        blocks << b.Block;
    blocks << &b9;
    const QByteArray written = WriteFile(path, blocks);
    if (bytes)
        *bytes = written;
    return SpedChecker::CheckFile(path, SpedChecker::TBytes::Check);
}

} // namespace FisEPCTest
