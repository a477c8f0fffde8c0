// Block P of the EFD PIS/COFINS file: the block as the program leaves it,
// the order of its tree, its fields, its creators, and a file judged by the
// checker.
#include "sped/contrib/fis_epc_bloco_p_class.h"

#include "testing/qstring_printer.h"
#include "sped/contrib/fis_epc_test_support.h"

#include <gtest/gtest.h>

using namespace FisEPCBloco_P_Class;
using FisEPCBloco_0_Class::TBloco_0;
using namespace FisEPCTest;
using namespace Qt::StringLiterals;

namespace {

// Expands the block's counter list with the test macro into pairs of record code and count, in the
// order of that list. The expected tallies must keep the same order: P010, P100, P110, P199, P200,
// P210.
TTally Contadores(const TBloco_P &bloco) { return {FIS_EPC_BLOCO_P_COUNTERS(SPED_TEST_COUNTER)}; }

// Two calls give the whole block: P001 brings out its tree of child records with it, and P990
// closes with the number of lines. P990 has to come last, because its count takes in the lines
// before it and its own.
void Write(TBloco_P &b)
{
    b.WriteRegistroP001();
    b.WriteRegistroP990();
}

} // namespace

TEST(EPCBlocoP, AsTheProgramLeavesIt)
{
    TBloco_P b;
    SetUpBlock(b, EncodeDate(2021, 1, 1));
    // With imSemDados the children created below stay in memory but are neither written nor
    // counted, so P990 gives 2: P001 and itself.
    b.RegistroP001New()->IND_MOV = imSemDados;
    b.RegistroP010New();
    b.RegistroP100New();
    b.RegistroP200New();
    Write(b);
    EXPECT_EQ(b.Conteudo(), (QStringList{u"|P001|1|"_s, u"|P990|2|"_s}));
    for (const auto &[code, count] : Contadores(b))
        EXPECT_EQ(count, 0) << code.toStdString();

    // Clearing drops the records, the text and the line count together. If the count survived, the
    // second P990 would give 4 instead of 2. IND_MOV also returns to its initial value, so the
    // empty block now opens with "0".
    b.LimpaRegistros();
    EXPECT_EQ(b.RegistroP001()->IND_MOV, imComDados);
    Write(b);
    EXPECT_EQ(b.Conteudo(), (QStringList{u"|P001|0|"_s, u"|P990|2|"_s}));
}

TEST(EPCBlocoP, OneEstablishmentWithOneAssessment)
{
    QStringList erros;
    TBloco_P b;
    SetUpBlock(b, EncodeDate(2021, 1, 1), &erros);
    // The CNPJ stays empty here. It is written as fourteen zeros and reports no error, unlike the
    // wrong numbers of the next test.
    b.RegistroP010New();
    TRegistroP100 *r = b.RegistroP100New();
    // Amounts and rates come out with two decimals and a comma, 1.5 as "1,50". An amount left
    // unset is written as "0,00", while an unset date or text leaves its field empty.
    r->ALIQ_CONT = Currency::FromDouble(1.5);
    r->VL_BC_CONT = Currency::FromDouble(1000);
    r->COD_ATIV_ECON = u"47112000"_s;
    Write(b);
    EXPECT_EQ(b.Conteudo(), (QStringList{u"|P001|0|"_s, u"|P010|00000000000000|"_s,
                                         u"|P100|||0,00|47112000|0,00|0,00|1000,00|1,50|0,00|||"_s, u"|P990|4|"_s}));
    // Four lines: P001, P010, P100 and P990.
    EXPECT_EQ(b.RegistroP990()->QTD_LIN_P, 4);
    EXPECT_EQ(b.RegistroP010Count, 1);
    EXPECT_EQ(b.RegistroP100Count, 1);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

TEST(EPCBlocoP, TreeInOrderAndTheCNPJCheck)
{
    QStringList erros;
    TBloco_P b;
    SetUpBlock(b, EncodeDate(2021, 1, 1), &erros);
    // The second check digit is wrong: the first twelve digits call for 16 at the end, not 17.
    b.RegistroP010New()->CNPJ = u"06157250000117"_s;
    TRegistroP100 *r = b.RegistroP100New();
    r->DT_INI = EncodeDate(2021, 1, 1);
    r->DT_FIM = EncodeDate(2021, 1, 31);
    b.RegistroP110New()->NUM_CAMPO = u"4"_s;
    b.RegistroP199New()->IND_PROC = u"1"_s;
    // Created after the P199, yet written before it: the children of a P100 come out grouped by
    // record type, and by creation only within a type.
    b.RegistroP110New()->NUM_CAMPO = u"5"_s;
    // Opens a second establishment, so a P100 created from here on would belong to it. The short
    // number is filled with zeros on the left to fourteen digits in the line, but the error
    // message quotes it as given.
    b.RegistroP010New()->CNPJ = u"123"_s;
    // P200 does not hang from the establishment opened just before; it is written after both P010
    // records and their children.
    TRegistroP200 *t = b.RegistroP200New();
    t->PER_REF = u"012021"_s;
    t->COD_REC = u"298506"_s;
    TRegistroP210 *a = b.RegistroP210New();
    a->IND_AJ = u"0"_s;
    // A tie at the third decimal goes up, to "12,35"; rounding to the even digit would give
    // "12,34".
    a->VL_AJ = Currency::FromDouble(12.345);
    a->DT_REF = EncodeDate(2021, 1, 15);
    Write(b);
    EXPECT_EQ(b.Conteudo(),
              (QStringList{u"|P001|0|"_s, u"|P010|06157250000117|"_s,
                           u"|P100|01012021|31012021|0,00||0,00|0,00|0,00|0,00|0,00|||"_s,
                           u"|P110|4||0,00||"_s, u"|P110|5||0,00||"_s, u"|P199||1|"_s, u"|P010|00000000000123|"_s,
                           u"|P200|012021|0,00|0,00|0,00|0,00|298506|"_s, u"|P210|0|12,35||||15012021|"_s,
                           u"|P990|10|"_s}));
    // A failed CNPJ check reports the error and still writes the record, so both P010 lines are in
    // the content above.
    EXPECT_EQ(erros, (QStringList{u"(P-010) ESTABELECIMENTO: O CNPJ \"06157250000117\" digitado é inválido!"_s,
                                  u"(P-010) ESTABELECIMENTO: O CNPJ \"123\" digitado é inválido!"_s}));
    // The counts add up to 8 records; with P001 and P990 they make the 10 of the closing line.
    EXPECT_EQ(Contadores(b), (TTally{{u"P010"_s, 2}, {u"P100"_s, 1}, {u"P110"_s, 2}, {u"P199"_s, 1},
                                     {u"P200"_s, 1}, {u"P210"_s, 1}}));
}

TEST(EPCBlocoP, CreatorsWithoutTheirParentRaiseTheListsIndexError)
{
    TBloco_P b;
    EXPECT_EQ(b.RegistroP001New(), b.RegistroP001());
    // Each creator attaches to the last record of its parent's list, so an empty parent list
    // raises instead of creating the parent on the way.
    EXPECT_EQ(Raised([&] { b.RegistroP100New(); }), u"index"_s);
    EXPECT_EQ(Raised([&] { b.RegistroP110New(); }), u"index"_s);
    EXPECT_EQ(Raised([&] { b.RegistroP210New(); }), u"index"_s);
    b.RegistroP010New();
    EXPECT_EQ(Raised([&] { b.RegistroP199New(); }), u"index"_s);
    // The failed P199 left no P100 behind under the new P010.
    EXPECT_EQ(b.RegistroP001()->RegistroP010.Last()->RegistroP100.Count(), 0);
}

TEST(EPCBlocoP, AFileWithBlockPPassesTheChecker)
{
    // Both openings get the same records. Without data the file must pass with those records left
    // out, so the expected tally depends on mov.
    for (const TFisIndMov mov : {imComDados, imSemDados}) {
        TBloco_0 b0;
        SetUpBlock(b0, EncodeDate(2021, 1, 1));
        FillEntity(b0);
        b0.Registro0145New()->COD_INC_TRIB = u"1"_s;
        TBloco_P p;
        SetUpBlock(p, EncodeDate(2021, 1, 1));
        // The block keeps a pointer to b0. As b0 is declared first, it is destroyed after p and
        // the pointer stays valid for the whole pass.
        p.Bloco_0 = &b0;
        p.RegistroP001New()->IND_MOV = mov;
        p.RegistroP010New()->CNPJ = u"06157250000116"_s;
        p.RegistroP100New();
        p.RegistroP110New();
        p.RegistroP199New();
        p.RegistroP200New();
        p.RegistroP210New();
        Write(p);
        const QStringList faults = CheckedFile(
            b0, {{&p, TallyBlock(u"P"_s, mov == imComDados, Contadores(p)), p.RegistroP990()->QTD_LIN_P}},
            u"epc_bloco_p"_s);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }
}
