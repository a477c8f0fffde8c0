// Block B of the EFD ICMS/IPI file: written only for the Federal District.
#include "sped/fiscal/fis_efd_bloco_b_class.h"

#include "testing/qstring_printer.h"
#include "sped/fiscal/fis_efd_test_support.h"
#include "sped/testing/sped_checker.h"

#include <gtest/gtest.h>

using namespace FisEFDBloco_B_Class;
using namespace FisEFDTest;
using namespace Qt::StringLiterals;

namespace {

// Fixture that pairs block B with the block 0 it reads through the pointer given to SetBloco_0. b0
// is declared first, so it is destroyed after b.
struct BlocoB : ::testing::Test {
    TBloco_0 b0;
    TBloco_B b;

    void SetUp() override { Entity(u"DF"_s); }
    void Entity(const QString &uf)
    {
        // SetUp has already run Entity once when a test calls it with another UF, so block 0 is
        // emptied before it is filled again.
        b0.LimpaRegistros();
        SetUpBlock(b0, EncodeDate(2021, 1, 1));
        SetUpBlock(b, EncodeDate(2021, 1, 1));
        FillEntity(b0);
        // The UF is set after FillEntity so that the test's value is the one that stands.
        b0.Registro0000New()->UF = uf;
        b.SetBloco_0(&b0);
    }
    QStringList Write()
    {
        b.WriteRegistroB001();
        // B990 goes last because its count covers the lines before it and itself: the bare frame
        // gives 2.
        b.WriteRegistroB990();
        return b.Conteudo();
    }
    // Blocks 0, B and 9 as one file, the tally of B as the generator adds
    // it: B001 always, the child types when B001 has data after writing.
    QStringList CheckedFile()
    {
        TTally rows{{u"B001"_s, 1}};
        // Needs Write to have run first: outside the DF, writing turns IND_MOV to imSemDados, and
        // the child types then stay out of the tally.
        if (b.RegistroB001()->IND_MOV == imComDados) {
// One code serves twice: B020 is pasted into the counter name b.RegistroB020Count and also becomes
// the row name as text.
#define TALLY_ROW(code)             \
    if (b.Registro##code##Count > 0) \
        rows.append({QStringLiteral(#code), b.Registro##code##Count});
            FIS_EFD_BLOCO_B_COUNTERS(TALLY_ROW)
#undef TALLY_ROW
        }
        rows.append({u"B990"_s, 1});
        FisEFDBloco_9_Class::TBloco_9 b9;
        SetUpBlock(b9, b0.DT_INI());
        WriteBlock0(b0);
        WriteBlock9(b0, b9, rows, b.RegistroB990()->QTD_LIN_B);
        const QString path = TestFile(QStringLiteral("efd_bloco_b"));
        WriteFile(path, {&b0, &b, &b9});
        return SpedChecker::CheckFile(path, SpedChecker::TBytes::Check);
    }
};

} // namespace

TEST_F(BlocoB, WithoutDataIsItsFrame)
{
    EXPECT_EQ(Write(), (QStringList{u"|B001|1|"_s, u"|B990|2|"_s}));
    EXPECT_EQ(b.RegistroB020Count + b.RegistroB025Count, 0);
    const QStringList faults = CheckedFile();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

TEST_F(BlocoB, ADocumentOfTheFederalDistrict)
{
    b.RegistroB001New()->IND_MOV = imComDados;
    TRegistroB020 *d = b.RegistroB020New();
    d->IND_OPER = tpSaidaPrestacao;
    d->COD_SIT = sdCancelado;
    // The amount survives the cancelled status: the line below shows 02 in COD_SIT and still
    // 100,00 here.
    d->VL_CONT = Currency::FromDouble(100);
    // Each call adds a new record, so COD_SERV and ALIQ_ISS land on two separate B025 lines. B990
    // then counts 1 + 1 + 2 + 1 = 5.
    b.RegistroB025New()->COD_SERV = u"0101"_s;
    b.RegistroB025New()->ALIQ_ISS = Currency::FromDouble(5);
    const QStringList lines = Write();
    EXPECT_EQ(lines, (QStringList{u"|B001|0|"_s, u"|B020|1|0|||02||||||100,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00||"_s,
                                  u"|B025|0,00|0,00|0,00|0,00|0,00|0101|"_s, u"|B025|0,00|0,00|5,00|0,00|0,00||"_s,
                                  u"|B990|5|"_s}));
    EXPECT_EQ(b.RegistroB020Count, 1);
    EXPECT_EQ(b.RegistroB025Count, 2);
    // Writing has emptied the list, so the number of records written has to be read from
    // RegistroB020Count.
    EXPECT_EQ(b.RegistroB001()->RegistroB020.Count(), 0);
    const QStringList faults = CheckedFile();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

TEST_F(BlocoB, OutsideTheFederalDistrictNothingFollowsTheOpener)
{
    // The lower-case df is treated like another state: the match on the UF is case-sensitive.
    for (const QString &uf : {u"SP"_s, u"df"_s}) {
        b.LimpaRegistros();
        Entity(uf);
        b.RegistroB001New()->IND_MOV = imComDados;
        b.RegistroB020New();
        EXPECT_EQ(Write(), (QStringList{u"|B001|0|"_s, u"|B990|2|"_s})) << uf.toStdString();
        // The line already written keeps its 0; the field changes to imSemDados, which makes
        // CheckedFile skip the child types.
        EXPECT_EQ(b.RegistroB001()->IND_MOV, imSemDados);
        EXPECT_EQ(b.RegistroB020Count, 0);
        const QStringList faults = CheckedFile();
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }
}

TEST_F(BlocoB, FieldCases)
{
    b.RegistroB001New()->IND_MOV = imComDados;
    b.RegistroB030New()->NUM_DOC_INI = u"1"_s;
    for (int i = 0; i < 3; ++i)
        b.RegistroB035New();
    TRegistroB350 *l = b.RegistroB350New();
    // Comes out filled with zeros on the left to eight digits: 123 gives 00000123.
    l->CTA_COSIF = u"123"_s;
    l->COD_SERV = u"1234"_s;
    TRegistroB460 *d = b.RegistroB460New();
    // On the line these three enumerators read 9, 9 and 2, in the order IND_DED, IND_PROC,
    // IND_OBR.
    d->IND_DED = tidOutros;
    d->IND_PROC = tipOutros;
    d->IND_OBR = tioISSUniprofissionais;
    b.RegistroB440New()->IND_OPER = tpSaidaPrestacao;
    b.RegistroB500New();
    b.RegistroB510New()->NOME = u"PROFISSIONAL"_s;
    const QStringList lines = Write();
    EXPECT_EQ(lines.filter(u"|B030|"_s), QStringList{u"|B030|||1|||0,00||||||"_s}); // VL_CONT empty, QTD_CANC 0,00
    EXPECT_EQ(lines.filter(u"|B350|"_s), QStringList{u"|B350|||00000123|0,00|1234|0,00|0,00|0,00|0,00||"_s});
    EXPECT_EQ(lines.filter(u"|B460|"_s), QStringList{u"|B460|9|0,00||9|||2|"_s});
    EXPECT_EQ(lines.filter(u"|B440|"_s), QStringList{u"|B440|1||0,00|0,00|0,00|"_s});
    EXPECT_EQ(lines.filter(u"|B510|"_s), QStringList{u"|B510|||||PROFISSIONAL|"_s});
    EXPECT_EQ(b.RegistroB030Count, 1);
    EXPECT_EQ(b.RegistroB035Count, 3);
    // The B030 list is emptied by writing while the B350 list is not, so Count() after Write does
    // not tell the same thing for both.
    EXPECT_EQ(b.RegistroB001()->RegistroB030.Count(), 0);
    EXPECT_EQ(b.RegistroB001()->RegistroB350.Count(), 1); // kept
    const QStringList faults = CheckedFile();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

TEST_F(BlocoB, ChildrenWithoutTheirParent)
{
    // With no parent to attach to, the child constructors throw instead of creating the parent
    // themselves.
    EXPECT_THROW(b.RegistroB025New(), std::out_of_range);
    EXPECT_THROW(b.RegistroB035New(), std::out_of_range);
    EXPECT_THROW(b.RegistroB510New(), std::out_of_range);
    // A repeated call returns the same opener, so calling it again does not start a second block.
    EXPECT_EQ(b.RegistroB001New(), b.RegistroB001New());
}
