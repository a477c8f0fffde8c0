// Block 9 of the EFD PIS/COFINS file: the totals of its lines, the rows in
// the order added, and a file of blocks 0 and 9 judged by the checker.
#include "sped/contrib/fis_epc_bloco_9_class.h"

#include "testing/qstring_printer.h"
#include "sped/contrib/fis_epc_test_support.h"
#include "sped/testing/sped_checker.h"

#include <gtest/gtest.h>

using namespace FisEPCBloco_0_Class;
using namespace FisEPCBloco_9_Class;
using namespace FisEPCTest;
using namespace Qt::StringLiterals;

TEST(EPCBloco9, FortyRowsGiveFortyThreeLines)
{
    TBloco_9 b;
    SetUpBlock(b, EncodeDate(2021, 1, 1));
    EXPECT_EQ(b.Registro9001()->IND_MOV, imComDados);
    // The rows in the order a generator adds them, not sorted.
    const QStringList codes{u"0000"_s, u"0001"_s, u"0990"_s, u"P001"_s, u"P990"_s, u"1001"_s, u"1990"_s, u"A001"_s};
    for (int i = 0; i < 40; ++i) {
        TRegistro9900 *r = b.Registro9900()->New();
        r->REG_BLC = i < codes.size() ? codes[i] : u"C%1"_s.arg(100 + i);
        r->QTD_REG_BLC = i + 1;
    }
    b.WriteRegistro9001();
    b.WriteRegistro9900();
    b.WriteRegistro9990();
    b.Registro9999()->QTD_LIN = 60;
    b.WriteRegistro9999();
    const QStringList &lines = b.Conteudo();
    ASSERT_EQ(lines.size(), 43);
    EXPECT_EQ(lines.first(), u"|9001|0|"_s);
    EXPECT_EQ(lines[1], u"|9900|0000|1|"_s);
    EXPECT_EQ(lines[4], u"|9900|P001|4|"_s);
    EXPECT_EQ(lines[6], u"|9900|1001|6|"_s);
    EXPECT_EQ(lines[8], u"|9900|A001|8|"_s);
    EXPECT_EQ(lines[41], u"|9990|43|"_s);
    EXPECT_EQ(lines[42], u"|9999|60|"_s);
    b.LimpaRegistros();
    EXPECT_EQ(b.Registro9900()->Count(), 0);
    EXPECT_EQ(b.Registro9990()->QTD_LIN_9, 0);
    EXPECT_EQ(b.Registro9999()->QTD_LIN, 0);
    EXPECT_TRUE(b.Conteudo().isEmpty());
}

// Only block 0 besides block 9: 9001 with 0, a row for each opener and
// closer written, and the totals the checker accepts.
TEST(EPCBloco9, AFileOfBlockZeroAlone)
{
    TBloco_0 b0;
    SetUpBlock(b0, EncodeDate(2021, 1, 1));
    FillEntity(b0);
    QByteArray bytes;
    const QStringList faults = CheckedFile(b0, {}, u"epc_bloco_9"_s, &bytes);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    EXPECT_TRUE(bytes.contains("\r\n|9001|0|\r\n|9900|0000|1|\r\n|9900|0001|1|\r\n|9900|0100|1|\r\n"
                               "|9900|0110|1|\r\n|9900|0140|1|\r\n|9900|0990|1|\r\n|9900|9001|1|\r\n"
                               "|9900|9900|10|\r\n|9900|9990|1|\r\n|9900|9999|1|\r\n|9990|13|\r\n|9999|19|\r\n"));
    EXPECT_TRUE(bytes.endsWith("|9999|19|\r\n"));
}
