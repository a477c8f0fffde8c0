// Block I of the EFD PIS/COFINS file: the block as the program leaves it,
// the order of its tree, writing in steps, the creators, and a file judged
// by the checker.
#include "sped/contrib/fis_epc_bloco_i_class.h"

#include "testing/qstring_printer.h"
#include "sped/contrib/fis_epc_test_support.h"

#include <gtest/gtest.h>

using namespace FisEPCBloco_I_Class;
using FisEPCBloco_0_Class::TBloco_0;
using namespace FisEPCTest;
using namespace Qt::StringLiterals;

namespace {

// The macro gets just a record code, so it reaches the block through the parameter name bloco;
// renaming the parameter breaks it. The pairs come out in the order of FIS_EPC_BLOCO_I_COUNTERS,
// which an expected tally has to keep.
TTally Contadores(const TBloco_I &bloco) { return {FIS_EPC_BLOCO_I_COUNTERS(SPED_TEST_COUNTER)}; }

// One I010 with two I100, the first with one I199 and one I200 holding one
// I299 and two I300, the second I300 with one I399.
void FillTree(TBloco_I &b)
{
    // Each creator hangs its record under the last parent, so the order of these calls shapes the
    // tree.
    TRegistroI010 *e = b.RegistroI010New();
    e->CNPJ = u"06157250000116"_s;
    e->IND_ATIV = 1;
    TRegistroI100 *r = b.RegistroI100New();
    r->VL_REC = 1000;
    r->CST_PIS_COFINS = stpiscofinsOperTribuComAliqBasica;
    r->ALIQ_PIS = 0.65;
    b.RegistroI199New()->IND_PROC = opNenhum;
    TRegistroI200 *d = b.RegistroI200New();
    d->NUM_CAMPO = u"5"_s;
    d->COD_DET = u"101"_s;
    b.RegistroI299New()->NUM_PROC = u"7"_s;
    b.RegistroI300New()->COD_COMP = u"A"_s;
    b.RegistroI300New()->COD_COMP = u"B"_s;
    // Goes under the I300 "B", the last one at this point; one line earlier it would land under
    // "A".
    b.RegistroI399New()->IND_PROC = opOutros;
    // Starts the second I100, so an I199 or I200 made after it would no longer reach the first.
    // This situation prints as an empty field, whereas one left unset prints 01.
    b.RegistroI100New()->CST_PIS_COFINS = stpiscofinsNenhum;
}

} // namespace

TEST(EPCBlocoI, AsTheProgramLeavesIt)
{
    TBloco_I b;
    SetUpBlock(b, EncodeDate(2014, 1, 1));
    b.RegistroI001New()->IND_MOV = imSemDados;
    FillTree(b);
    // The tree is filled but the opener says no data, so none of it is written: the closer counts
    // the opener and itself, and the counters stay at 0.
    b.WriteRegistroI001();
    b.WriteRegistroI990();
    EXPECT_EQ(b.Conteudo(), (QStringList{u"|I001|1|"_s, u"|I990|2|"_s}));
    for (const auto &[code, count] : Contadores(b))
        EXPECT_EQ(count, 0) << code.toStdString();

    // With data and no establishment: the opener and the closer alone.
    b.LimpaRegistros();
    // LimpaRegistros has put the opener back to its state at creation, which is why it prints 0
    // now although imSemDados was set above.
    b.WriteRegistroI001();
    b.WriteRegistroI990();
    EXPECT_EQ(b.Conteudo(), (QStringList{u"|I001|0|"_s, u"|I990|2|"_s}));
}

TEST(EPCBlocoI, TheTreeInOrder)
{
    QStringList erros;
    TBloco_I b;
    SetUpBlock(b, EncodeDate(2014, 1, 1), &erros);
    FillTree(b);
    b.WriteRegistroI001();
    b.WriteRegistroI990();
    // Each record is followed by its whole subtree before its next sibling, so the second I100
    // comes after the I399. Nine records plus opener and closer make 11 lines.
    EXPECT_EQ(b.Conteudo(),
              (QStringList{u"|I001|0|"_s, u"|I010|06157250000116|01||"_s,
                           u"|I100|1000,00|01|0,00|0,00|0,00|0,65|0,00|0,00|0,00|0,00||"_s, u"|I199||0|"_s,
                           u"|I200|05|00101|0,00|||"_s, u"|I299|7|1|"_s, u"|I300|A|0,00|||"_s, u"|I300|B|0,00|||"_s,
                           u"|I399||9|"_s, u"|I100|0,00||0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00||"_s,
                           u"|I990|11|"_s}));
    EXPECT_EQ(b.RegistroI990()->QTD_LIN_I, 11);
    EXPECT_EQ(Contadores(b), (TTally{{u"I010"_s, 1}, {u"I100"_s, 2}, {u"I199"_s, 1}, {u"I200"_s, 1},
                                     {u"I299"_s, 1}, {u"I300"_s, 2}, {u"I399"_s, 1}}));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();

    b.LimpaRegistros();
    EXPECT_EQ(b.RegistroI990()->QTD_LIN_I, 0);
    for (const auto &[code, count] : Contadores(b))
        EXPECT_EQ(count, 0) << code.toStdString();
}

TEST(EPCBlocoI, TwoCallsWithANewEstablishmentBetweenWriteEachOnce)
{
    QStringList erros;
    TBloco_I b;
    SetUpBlock(b, EncodeDate(2014, 1, 1), &erros);
    b.RegistroI010New()->CNPJ = u"06157250000116"_s;
    b.RegistroI100New();
    b.WriteRegistroI001();
    EXPECT_EQ(b.Conteudo().size(), 3);
    // The written I100s are dropped while their I010 stays, so a later step can still add to it.
    EXPECT_EQ(b.RegistroI001()->RegistroI010.Last()->RegistroI100.Count(), 0);

    // Clearing the text leaves the block's own state alone: the opener is not repeated, and the
    // closer ends at 3 + 2 + 1 + 1 = 7.
    b.Conteudo().clear();
    b.WriteRegistroI001(); // nothing new
    EXPECT_TRUE(b.Conteudo().isEmpty());

    b.RegistroI010New()->CNPJ = u"12"_s;
    b.RegistroI100New();
    b.WriteRegistroI001();
    // Added under an I010 that is already written, so the next step writes this I100 alone,
    // without its parent.
    b.RegistroI100New()->INFO_COMPL = u"mais"_s;
    b.WriteRegistroI001();
    b.WriteRegistroI990();
    EXPECT_EQ(b.Conteudo(), (QStringList{u"|I010|00000000000012|00||"_s,
                                         u"|I100|0,00|01|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00||"_s,
                                         u"|I100|0,00|01|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|mais|"_s,
                                         u"|I990|7|"_s}));
    EXPECT_EQ(b.RegistroI010Count, 2);
    EXPECT_EQ(b.RegistroI100Count, 3);
    EXPECT_EQ(erros, (QStringList{u"(I-010) ESTABELECIMENTO: O CNPJ \"12\" digitado é inválido!"_s}));
}

TEST(EPCBlocoI, CreatorsWithoutTheirParentRaiseTheListsIndexError)
{
    TBloco_I b;
    EXPECT_EQ(b.RegistroI001New(), b.RegistroI001());
    // Each step below adds one level and tries creators that need the next one. Nothing is
    // written, so the block needs no set-up.
    EXPECT_EQ(Raised([&] { b.RegistroI100New(); }), u"index"_s);
    b.RegistroI010New();
    EXPECT_EQ(Raised([&] { b.RegistroI200New(); }), u"index"_s);
    EXPECT_EQ(Raised([&] { b.RegistroI199New(); }), u"index"_s);
    b.RegistroI100New();
    EXPECT_EQ(Raised([&] { b.RegistroI300New(); }), u"index"_s);
    EXPECT_EQ(Raised([&] { b.RegistroI299New(); }), u"index"_s);
    b.RegistroI200New();
    EXPECT_EQ(Raised([&] { b.RegistroI399New(); }), u"index"_s);
    EXPECT_EQ(b.RegistroI001()->RegistroI010.Last()->RegistroI100.Last()->RegistroI200.Last()->RegistroI300.Count(), 0);
}

TEST(EPCBlocoI, AFileWithBlockIPassesTheChecker)
{
    for (const TFisIndMov mov : {imComDados, imSemDados}) {
        TBloco_0 b0;
        SetUpBlock(b0, EncodeDate(2014, 1, 1));
        FillEntity(b0);
        TBloco_I i;
        SetUpBlock(i, EncodeDate(2014, 1, 1));
        i.Bloco_0 = &b0;
        i.RegistroI001New()->IND_MOV = mov;
        // The tree is filled in both rounds; with imSemDados it must leave no trace in the file,
        // and TallyBlock is told so by its flag.
        FillTree(i);
        i.WriteRegistroI001();
        i.WriteRegistroI990();
        const QStringList faults = CheckedFile(
            b0, {{&i, TallyBlock(u"I"_s, mov == imComDados, Contadores(i)), i.RegistroI990()->QTD_LIN_I}},
            u"epc_bloco_i"_s);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }
}
