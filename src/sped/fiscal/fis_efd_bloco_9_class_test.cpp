// Block 9 of the EFD ICMS/IPI file, and whole files of blocks 0 and 9: the
// tally, the bytes on disk, the checker.
#include "sped/fiscal/fis_efd_bloco_9_class.h"

#include "testing/qstring_printer.h"
#include "sped/fiscal/fis_efd_test_support.h"
#include "sped/testing/sped_checker.h"

#include <gtest/gtest.h>

using namespace FisEFDBloco_0_Class;
using namespace FisEFDBloco_9_Class;
using namespace FisEFDTest;
using namespace Qt::StringLiterals;

namespace {

// Appends one tally row; the rows are later written in the order of these calls.
void Row(TBloco_9 &b, const QString &code, int count)
{
    TRegistro9900 *r = b.Registro9900()->New();
    r->REG_BLC = code;
    r->QTD_REG_BLC = count;
}

} // namespace

TEST(Bloco9, WithOnlyTheOpenersRow)
{
    TBloco_9 b;
    SetUpBlock(b, EncodeDate(2021, 1, 1));
    EXPECT_EQ(b.Registro9001()->IND_MOV, imComDados);
    Row(b, u"9001"_s, 1);
    b.WriteRegistro9001();
    // The row for 9900 has to count itself and rows not yet added. Count() is read before Row
    // appends, so it is 1 (the 9001 row); adding 1 for this row and 2 for the rows of 9990 and
    // 9999 gives 4.
    Row(b, u"9900"_s, b.Registro9900()->Count() + 1 + 2);
    Row(b, u"9990"_s, 1);
    Row(b, u"9999"_s, 1);
    b.WriteRegistro9900();
    b.WriteRegistro9990();
    b.WriteRegistro9999();
    // The 9999 line shows 0 because this test never sets QTD_LIN; the writer prints the file total
    // as it finds it.
    EXPECT_EQ(b.Conteudo(), (QStringList{u"|9001|0|"_s, u"|9900|9001|1|"_s, u"|9900|9900|4|"_s, u"|9900|9990|1|"_s,
                                         u"|9900|9999|1|"_s, u"|9990|7|"_s, u"|9999|0|"_s}));
    // One line for 9001, four for 9900, and the 2 added in advance for 9990 and 9999 make 7.
    EXPECT_EQ(b.Registro9990()->QTD_LIN_9, 7);
    // Only 9001 and 9900 move the count.
    b.WriteRegistro9990();
    EXPECT_EQ(b.Conteudo().last(), u"|9990|7|"_s);
    b.LimpaRegistros();
    // The getters are called again after LimpaRegistros because it has replaced the record
    // objects.
    EXPECT_EQ(b.Registro9900()->Count(), 0);
    EXPECT_EQ(b.Registro9990()->QTD_LIN_9, 0);
    EXPECT_EQ(b.Registro9999()->QTD_LIN, 0);
    EXPECT_TRUE(b.Conteudo().isEmpty());
}

TEST(Bloco9, AnEmptyCodeIsAnEmptyField)
{
    TBloco_9 b;
    SetUpBlock(b, EncodeDate(2021, 1, 1));
    Row(b, QString(), 0);
    b.WriteRegistro9900();
    EXPECT_EQ(b.Conteudo(), QStringList{u"|9900||0|"_s});
    // No 9001 was written, so the count is the single row plus 2, which is 3.
    EXPECT_EQ(b.Registro9990()->QTD_LIN_9, 3);
}

// A file of blocks 0 and 9 on disk: Windows-1252 bytes, CR LF, no BOM, and
// a structure the checker accepts, without data and with every type of block 0.
TEST(EFDFile, BytesAndStructureOnDisk)
{
    struct Case {
        const char *name;
        TDateTime inicio;
        bool comDados;
    };
    // The last case starts before 2021 so that it enters the branch below that makes the entity an
    // industry and adds a 0002 record.
    const Case cases[] = {{"without data", EncodeDate(2021, 1, 1), false},
                          {"with every type", EncodeDate(2021, 1, 1), true},
                          {"an industry in 2020", EncodeDate(2020, 3, 1), true}};
    for (const Case &c : cases) {
        TBloco_0 b0;
        TBloco_9 b9;
        SetUpBlock(b0, c.inicio);
        SetUpBlock(b9, c.inicio);
        FillEntity(b0);
        if (c.inicio < EncodeDate(2021, 1, 1)) {
            b0.Registro0000New()->IND_ATIV = atIndustrial;
            b0.Registro0002New()->CLAS_ESTAB_IND = u"05"_s;
        }
        if (c.comDados) {
            b0.Registro0001New()->IND_MOV = imComDados;
            b0.Registro0015New()->UF_ST = u"RJ"_s;
            b0.Registro0150New()->COD_PART = u"P1"_s;
            b0.Registro0175New()->DT_ALT = c.inicio;
            TRegistro0190 *u = b0.Registro0190New();
            u->UNID = u"UN"_s;
            u->DESCR = u"UNIDADE"_s;
            TRegistro0200 *i = b0.Registro0200New();
            i->COD_ITEM = u"1"_s;
            // The Ç lies outside ASCII, so the item's line shows whether the text was really
            // encoded as Windows-1252.
            i->DESCR_ITEM = u"PEÇA"_s;
            b0.Registro0205New();
            b0.Registro0206New();
            b0.Registro0210New();
            // Two 0220 records in a row make one type with more than one line, so its tally row
            // cannot be right by merely saying 1.
            b0.Registro0220New();
            b0.Registro0220New();
            b0.Registro0300New();
            TRegistro0305 *uso = b0.Registro0305New();
            uso->COD_CCUS = u"C"_s;
            uso->FUNC = u"F"_s;
            b0.Registro0400New();
            b0.Registro0450New();
            b0.Registro0460New();
            b0.Registro0500New();
            b0.Registro0600New();
        }
        // Block 0 is written first, since block 9 is then given b0 as well and its tally and file
        // total have to cover those lines too.
        WriteBlock0(b0);
        WriteBlock9(b0, b9);
        const QString path = TestFile(QStringLiteral("efd_blocos_0_9"));
        // The blocks go to disk in the order of this list, so b0 must come first for the file to
        // open with 0000 and end with 9999.
        const QByteArray bytes = WriteFile(path, {&b0, &b9});
        const QStringList faults = SpedChecker::CheckFile(path, SpedChecker::TBytes::Check);
        EXPECT_TRUE(faults.isEmpty()) << c.name << "\n" << faults.join(u'\n').toStdString();
        EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
        EXPECT_TRUE(bytes.startsWith("|0000|015|0|"));
        // The literal is split after \xC7 because a hex escape takes every hex digit that follows,
        // and the A would otherwise become part of it.
        EXPECT_TRUE(bytes.contains("|PE\xC7" "A E CIA LTDA|")) << c.name;
        // Each line ends in CR LF, the 9999 line included, so the number of line ends must equal
        // the total which that line declares.
        EXPECT_EQ(bytes.count("\r\n"), b9.Registro9999()->QTD_LIN);
        EXPECT_TRUE(bytes.endsWith(QByteArray("|9999|") + QByteArray::number(b9.Registro9999()->QTD_LIN) + "|\r\n"));
        if (c.comDados) {
            // "|0200|1|PEÇA|": the Ç is the one byte C7.
            EXPECT_TRUE(bytes.contains(QByteArray::fromHex("7c303230307c317c5045c7417c")));
        }
    }
}
