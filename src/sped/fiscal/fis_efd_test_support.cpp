/*
 * Builds a small but whole EFD file around one block, so that a test can run the checker over it.
 * The test fills block 0, writes its own block and hands over that block's record counts and
 * number of lines. CheckedBlockFile then writes block 0, derives block 9 from the counts, joins
 * the three and returns the checker's findings. Raised stands apart and turns an exception into
 * text that a test can compare.
 */
#include "sped/fiscal/fis_efd_test_support.h"

#include "sped/testing/sped_checker.h"

#include <stdexcept>

namespace FisEFDTest {

using namespace FisEFDBloco_0_Class;
using namespace FisEFDBloco_9_Class;

// The period is copied from the block, so its dates must be set before this call.
void FillEntity(TBloco_0 &b0)
{
    TRegistro0000 *r = b0.Registro0000New();
    r->COD_VER = vlVersao114;
    r->COD_FIN = raOriginal;
    r->DT_INI = b0.DT_INI();
    r->DT_FIN = b0.DT_FIN();
    r->NOME = QStringLiteral("PEÇA E CIA LTDA");
    r->CNPJ = QStringLiteral("06157250000116");
    r->UF = QStringLiteral("SP");
    r->IE = QStringLiteral("110042490114");
    r->COD_MUN = 3550308;
    r->IND_PERFIL = pfPerfilA;
    r->IND_ATIV = atOutros;
    TRegistro0005 *c = b0.Registro0005New();
    c->FANTASIA = QStringLiteral("PEÇA");
    c->CEP = QStringLiteral("01310100");
    c->ENDERECO = QStringLiteral("AV PAULISTA");
    TRegistro0100 *a = b0.Registro0100New();
    a->NOME = QStringLiteral("CONTADOR");
    a->CPF = QStringLiteral("11144477735");
    a->CRC = QStringLiteral("SP123456");
    a->COD_MUN = 3550308;
}

void WriteBlock0(TBloco_0 &b0)
{
    b0.WriteRegistro0000();
    b0.WriteRegistro0001();
    b0.WriteRegistro0990();
}

// The counter list leaves out the opening and closing records, so C001 and C990 are added by hand,
// one each. Records with a count of zero get no row.
TTally TallyBlockC(const FisEFDBloco_C_Class::TBloco_C &c)
{
    TTally rows{{QStringLiteral("C001"), 1}};
#define TALLY_ROW(code)                         \
    if (c.Registro##code##Count > 0)           \
        rows.append({QStringLiteral(#code), c.Registro##code##Count});
    FIS_EFD_BLOCO_C_COUNTERS(TALLY_ROW)
#undef TALLY_ROW
    rows.append({QStringLiteral("C990"), 1});
    return rows;
}

void WriteBlock9(const TBloco_0 &b0, TBloco_9 &b9, const TTally &between, int lines)
{
    // Skipping zero counts here lets the macro below pass every counter of block 0 unfiltered.
    auto row = [&b9](const QString &code, int count) {
        if (count <= 0)
            return;
        TRegistro9900 *r = b9.Registro9900()->New();
        r->REG_BLC = code;
        r->QTD_REG_BLC = count;
    };
    row(QStringLiteral("0000"), 1);
    row(QStringLiteral("0001"), 1);
#define TALLY_ROW(code) row(QStringLiteral(#code), b0.Registro##code##Count);
    FIS_EFD_BLOCO_0_COUNTERS(TALLY_ROW)
#undef TALLY_ROW
    row(QStringLiteral("0990"), 1);
    // The middle block's rows go between those of blocks 0 and 9, keeping the order of the file.
    for (const auto &[code, count] : between)
        row(code, count);
    row(QStringLiteral("9001"), 1);
    b9.WriteRegistro9001();
    // The 9900 records count themselves: those present, plus this one, plus the two added next for
    // 9990 and 9999. With 10 present the value is 13.
    row(QStringLiteral("9900"), int(b9.Registro9900()->Count()) + 1 + 2);
    row(QStringLiteral("9990"), 1);
    row(QStringLiteral("9999"), 1);
    b9.WriteRegistro9900();
    b9.WriteRegistro9990();
    // The total adds up the three blocks, for example 10 + 5 + 15 = 30, and is taken after 9990 is
    // written and before 9999 is.
    b9.Registro9999()->QTD_LIN = b0.Registro0990()->QTD_LIN_0 + lines + b9.Registro9990()->QTD_LIN_9;
    b9.WriteRegistro9999();
}

QStringList CheckedBlockFile(TBloco_0 &b0, FisSped::TFisSPED &block, const TTally &rows, int lines,
                             const QString &stem)
{
    TBloco_9 b9;
    SetUpBlock(b9, b0.DT_INI());
    // Block 0 goes first because block 9 reads its counters and its line total.
    WriteBlock0(b0);
    WriteBlock9(b0, b9, rows, lines);
    const QString path = TestFile(stem);
    WriteFile(path, {&b0, &block, &b9});
    return SpedChecker::CheckFile(path, SpedChecker::TBytes::Check);
}

// Returns an empty string when the call raises nothing; an exception of a type not caught here
// passes on to the test.
QString Raised(const std::function<void()> &call)
{
    try {
        call();
    } catch (const std::out_of_range &) {
        return QStringLiteral("index");
    } catch (const FisEFDBlocos::EFisSPEDFiscalException &) {
        return QStringLiteral("the SPED Fiscal class");
    } catch (const std::runtime_error &e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

} // namespace FisEFDTest
