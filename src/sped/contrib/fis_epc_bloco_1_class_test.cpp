// Block 1 of the EFD PIS/COFINS file: the block as the program leaves it,
// the credit split written when due, the fields of the records (the COFINS
// twins beside their PIS rows), the order of the tree, the creators, and a
// file judged by the checker.
#include "sped/contrib/fis_epc_bloco_1_class.h"

#include "testing/qstring_printer.h"
#include "sped/contrib/fis_epc_test_support.h"

#include <gtest/gtest.h>

#include <functional>

using namespace FisEPCBloco_1_Class;
using FisEPCBloco_0_Class::TBloco_0;
using namespace FisEPCTest;
using namespace Qt::StringLiterals;

namespace {

// Pairs each record code with the block's counter, from the same macro that declares the counters,
// so a new record type joins the tally by itself.
TTally Contadores(const TBloco_1 &bloco) { return {FIS_EPC_BLOCO_1_COUNTERS(SPED_TEST_COUNTER)}; }

struct Bloco1 {
    Bloco1() { SetUpBlock(b, EncodeDate(2021, 1, 1)); }
    // The opener goes first because it brings the tree with it, and the closer last because its
    // line states how many lines were written.
    void Write()
    {
        b.WriteRegistro1001();
        b.WriteRegistro1990();
    }
    TBloco_1 b;
};

} // namespace

TEST(EPCBloco1, AsTheProgramLeavesIt)
{
    Bloco1 t;
    // Registro1001New hands back the opener the block already has, which is why the next line
    // changes the same record.
    EXPECT_EQ(t.b.Registro1001New()->IND_MOV, imComDados);
    t.b.Registro1001New()->IND_MOV = imSemDados;
    t.b.Registro1010New();
    t.b.Registro1900New();
    t.Write();
    EXPECT_EQ(t.b.Conteudo(), (QStringList{u"|1001|1|"_s, u"|1990|2|"_s}));
    // The counters follow written lines, not created records: the 1010 and the 1900 exist, yet
    // both counters stay at zero.
    for (const auto &[code, count] : Contadores(t.b))
        EXPECT_EQ(count, 0) << code.toStdString();

    // Clearing drops the records, the lines and the imSemDados set above, so the second writing
    // starts from imComDados and gives 0. With no records left, that still makes two lines.
    t.b.LimpaRegistros();
    t.Write();
    EXPECT_EQ(t.b.Conteudo(), (QStringList{u"|1001|0|"_s, u"|1990|2|"_s}));
}

// 1102 and 1502 follow their parent only for the situations that split the credit.
TEST(EPCBloco1, CreditSplitOnlyWhenDue)
{
    struct Case {
        int cst;
        bool due;
    };
    // Both ends of the two ranges, 53 to 56 and 63 to 66, the numbers just outside them, and 0,
    // the value of a CST left unset.
    const Case cases[] = {{53, true}, {56, true}, {63, true}, {66, true}, {52, false},
                          {57, false}, {62, false}, {67, false}, {0, false}};
    for (const Case &c : cases) {
        Bloco1 t;
        t.b.Registro1100New();
        t.b.Registro1101New()->CST_PIS = c.cst;
        // The 1102 is filled in all the cases, so its absence from the file can come from the CST
        // alone.
        t.b.Registro1102New()->VL_CRED_PIS_TRIB_MI = 10.0;
        t.b.Registro1500New();
        t.b.Registro1501New()->CST_COFINS = c.cst;
        t.b.Registro1502New()->VL_CRED_COFINS_EXP = 2.5;
        t.Write();
        EXPECT_EQ(t.b.Conteudo().contains(u"|1102|10,00|||"_s), c.due) << c.cst;
        EXPECT_EQ(t.b.Conteudo().contains(u"|1502|||2,50|"_s), c.due) << c.cst;
        EXPECT_EQ(t.b.Registro1102Count, c.due ? 1 : 0) << c.cst;
        EXPECT_EQ(t.b.Registro1502Count, c.due ? 1 : 0) << c.cst;
        EXPECT_EQ(t.b.Registro1101Count, 1);
        // With a split there are eight lines: 1001, 1100, 1101, 1102, 1500, 1501, 1502 and 1990;
        // without one there are six. The closer must agree in both.
        EXPECT_EQ(t.b.Registro1990()->QTD_LIN_1, t.b.Conteudo().size());
    }
}

TEST(EPCBloco1, FieldsOfTheRecords)
{
    // Each case fills a block of its own and names one complete line. The fill function has to
    // create the parents too, since a child's creator needs a last parent to attach to.
    struct Case {
        const char *name;
        std::function<void(TBloco_1 &)> fill;
        QString line;
    };
    const Case cases[] = {
        {"1011 empty: the four situations as 00, the amounts empty",
         [](TBloco_1 &b) {
             b.Registro1010New();
             b.Registro1011New();
         },
         u"|1011||||||0,00|00||||00||||00||||00|||||||"_s},
        {"1011 with its amounts",
         [](TBloco_1 &b) {
             b.Registro1010New();
             TRegistro1011 *r = b.Registro1011New();
             r->CST_PIS = 1;
             r->VL_BC_PIS = 100.0;
             r->ALIQ_PIS = 1.65;
             r->VL_PIS = 1.65;
             // The last of the four groups is filled and the two before it are left alone, so a
             // group out of place would show: they appear as 00 with empty amounts between the PIS
             // group and the 09.
             r->CST_COFINS_SUSP = 9;
             r->VL_COFINS_SUSP = 7.6;
         },
         u"|1011||||||0,00|01|100,0000|1,6500|1,65|00||||00||||09|||7,60||||"_s},
        {"1010 nature of the action in two digits",
         [](TBloco_1 &b) {
             TRegistro1010 *r = b.Registro1010New();
             r->NUM_PROC = u"123"_s;
             r->IND_NAT_ACAO = 2;
             r->DT_SENT_JUD = EncodeDate(2020, 12, 1);
         },
         u"|1010|123|||02||01122020|"_s},
        {"1050 CNPJ of three characters behind eleven zeros",
         [](TBloco_1 &b) {
             TRegistro1050 *r = b.Registro1050New();
             r->CNPJ = u"123"_s;
             // Two enums written through their text functions, as 42 and 03, stand on either side
             // of the CNPJ and the twelve amounts, which stay at 0,00.
             r->IND_AJ_BC = tcaOutrVlrsSemDecJudicial;
             r->IND_APROP = iaaRefUnicaCofins;
         },
         u"|1050||42|00000000000123|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|03|||"_s},
        {"1050 CNPJ of fourteen digits as it is (one more is refused)",
         [](TBloco_1 &b) { b.Registro1050New()->CNPJ = u"06157250000116"_s; },
         u"|1050||01|06157250000116|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|01|||"_s},
        {"1220 periods and codes padded",
         [](TBloco_1 &b) {
             b.Registro1200New();
             TRegistro1220 *r = b.Registro1220New();
             r->PER_APU_CRED = 12021;
             r->ORIG_CRED = 1;
             r->COD_CRED = 101;
         },
         u"|1220|012021|01|101|0,00|"_s},
        {"1620 the same as its twin",
         [](TBloco_1 &b) {
             b.Registro1600New();
             TRegistro1620 *r = b.Registro1620New();
             r->PER_APU_CRED = 12021;
             r->ORIG_CRED = 1;
             r->COD_CRED = 101;
         },
         u"|1620|012021|01|101|0,00|"_s},
        {"1210 ALIQ_PIS under the mask",
         [](TBloco_1 &b) {
             b.Registro1200New();
             TRegistro1210 *r = b.Registro1210New();
             r->CST_PIS = stpisOperCredExcRecTribMercInt;
             r->VL_BC_PIS = Currency::FromDouble(100);
             r->ALIQ_PIS = Currency::FromDouble(7.6);
         },
         u"|1210||50|||0,00|100,00|7,60|0,00|||"_s},
        {"1610 base and rate with three and four decimals",
         [](TBloco_1 &b) {
             b.Registro1600New();
             TRegistro1610 *r = b.Registro1610New();
             r->CST_COFINS = stcofinsOperCredExcRecTribMercInt;
             r->VL_BC_COFINS = Currency::FromDouble(100);
             // The amounts are those of the 1210 case, so apart from the code the two expected
             // lines differ in the decimals alone: 100,000 and 7,6000 against 100,00 and 7,60.
             r->ALIQ_COFINS = Currency::FromDouble(7.6);
         },
         u"|1610||50|||0,00|100,000|7,6000|0,00|||"_s},
        {"1200 PIS credit discounted",
         [](TBloco_1 &b) {
             TRegistro1200 *r = b.Registro1200New();
             // December 2020 has six digits already, so nothing is padded; the 1600 case below
             // leaves its period unset and gets 000000.
             r->PER_APUR_ANT = 122020;
             r->VL_CRED_PIS_DESC = Currency::FromDouble(3);
         },
         u"|1200|122020||0,00|3,00|0,00|0,00|0,00|0,00|0,00||"_s},
        {"1600 COFINS credit discounted",
         [](TBloco_1 &b) { b.Registro1600New()->VL_CRED_COFINS_DESC = Currency::FromDouble(3); },
         u"|1600|000000||0,00|3,00|0,00|0,00|0,00|0,00|0,00||"_s},
        {"1101 base with three decimals, rate with four",
         [](TBloco_1 &b) {
             b.Registro1100New();
             TRegistro1101 *r = b.Registro1101New();
             r->NUM_DOC = 15;
             r->CFOP = 1102;
             r->CST_PIS = 50;
             r->VL_BC_PIS = Currency::FromDouble(100);
             r->ALIQ_PIS = Currency::FromDouble(1.65);
             r->VL_PIS = Currency::FromDouble(1.65);
             r->PER_ESCRIT = 12021;
         },
         u"|1101||||||15|||0,00|1102||0|50|100,000|1,6500|1,65||||012021||"_s},
        {"1501 its twin",
         [](TBloco_1 &b) {
             b.Registro1500New();
             TRegistro1501 *r = b.Registro1501New();
             r->CST_COFINS = 50;
             r->ALIQ_COFINS = Currency::FromDouble(7.6);
         },
         u"|1501||||||0|||0,00|0000||0|50|0,000|7,6000|0,00||||000000||"_s},
        {"1100 and its twin 1500",
         [](TBloco_1 &b) { b.Registro1500New()->PER_APU_CRED = 12021; },
         u"|1500|012021|00||000|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"_s},
        {"1300 and its twin 1700",
         [](TBloco_1 &b) {
             TRegistro1700 *r = b.Registro1700New();
             r->IND_NAT_RET = 1;
             r->PR_REC_RET = 12021;
         },
         u"|1700|01|012021|0,00|0,00|0,00|0,00|0,00|"_s},
        {"1809 without origin",
         [](TBloco_1 &b) {
             b.Registro1800New();
             TRegistro1809 *r = b.Registro1809New();
             r->NUM_PROC = u"9"_s;
             // An empty origin has to be asked for; the next case leaves IND_PROC untouched and
             // gets 1.
             r->IND_PROC = opNenhum;
         },
         u"|1809|9||"_s},
        {"1809 of the federal courts",
         [](TBloco_1 &b) {
             b.Registro1800New();
             b.Registro1809New()->NUM_PROC = u"9"_s;
         },
         u"|1809|9|1|"_s},
        {"1900 CFOP 0 is empty",
         [](TBloco_1 &b) {
             TRegistro1900 *r = b.Registro1900New();
             r->COD_SIT = csfCancelado;
             r->QUANT_DOC = 3;
         },
         u"|1900|||||02|0,00|3|01|01||||"_s},
        {"1900 CFOP 5102",
         [](TBloco_1 &b) {
             TRegistro1900 *r = b.Registro1900New();
             r->CFOP = 5102;
             // stpisNenhum empties CST_PIS, while the previous case, which sets neither situation,
             // gets 01 for both.
             r->CST_PIS = stpisNenhum;
             r->CST_COFINS = stcofinsOutrasOperacoes;
         },
         u"|1900|||||00|0,00|0||99|5102|||"_s},
    };
    for (const Case &c : cases) {
        Bloco1 t;
        c.fill(t.b);
        t.Write();
        // The search compares whole lines of the list, so an extra or missing column anywhere in
        // the record fails the case; the message prints the block to show what was written
        // instead.
        EXPECT_TRUE(t.b.Conteudo().contains(c.line)) << c.name << "\n" << t.b.Conteudo().join(u'\n').toStdString();
    }
}

TEST(EPCBloco1, TheTreeInOrderAndAFileThatPassesTheChecker)
{
    TBloco_0 b0;
    SetUpBlock(b0, EncodeDate(2021, 1, 1));
    FillEntity(b0);
    Bloco1 t;
    TBloco_1 &b = t.b;
    b.Bloco_0 = &b0;
    // The lists are filled back to front, 1900 first and 1010 last, and 1620 before 1610, so the
    // order found below cannot come from the order of creation.
    b.Registro1900New();
    b.Registro1800New();
    b.Registro1809New();
    b.Registro1700New();
    b.Registro1600New();
    b.Registro1620New();
    b.Registro1610New();
    b.Registro1500New();
    // No 1502 is asked for: it exists inside the 1501, and a CST of 56 is enough to have it
    // written, its amounts empty.
    b.Registro1501New()->CST_COFINS = 56;
    b.Registro1300New();
    b.Registro1200New();
    b.Registro1220New();
    b.Registro1210New();
    b.Registro1100New();
    b.Registro1101New()->CST_PIS = 56;
    // This second 1101 keeps CST 0 and so has no 1102 after it; the split goes by the single 1101,
    // not by the 1100.
    b.Registro1101New();
    b.Registro1050New();
    b.Registro1020New();
    b.Registro1010New();
    // Both 1011 go under the first 1010, the last one at this moment; the 1010 created after them
    // stays without children.
    b.Registro1011New();
    b.Registro1011New();
    b.Registro1010New();
    t.Write();
    QStringList codes;
    // Position 0 of a line is the leading delimiter, so the code is the four characters from
    // position 1.
    for (const QString &line : b.Conteudo())
        codes << line.mid(1, 4);
    EXPECT_EQ(codes, (QStringList{u"1001"_s, u"1010"_s, u"1011"_s, u"1011"_s, u"1010"_s, u"1020"_s, u"1050"_s,
                                  u"1100"_s, u"1101"_s, u"1102"_s, u"1101"_s, u"1200"_s, u"1210"_s, u"1220"_s,
                                  u"1300"_s, u"1500"_s, u"1501"_s, u"1502"_s, u"1600"_s, u"1610"_s, u"1620"_s,
                                  u"1700"_s, u"1800"_s, u"1809"_s, u"1900"_s, u"1990"_s}));
    // Twenty-six is the number of codes listed above, 1001 and 1990 among them.
    EXPECT_EQ(b.Conteudo().last(), u"|1990|26|"_s);
    EXPECT_EQ(b.Registro1010Count, 2);
    EXPECT_EQ(b.Registro1011Count, 2);
    EXPECT_EQ(b.Registro1101Count, 2);
    EXPECT_EQ(b.Registro1102Count, 1);
    const QStringList faults =
        CheckedFile(b0, {{&b, TallyBlock(u"1"_s, true, Contadores(b)), b.Registro1990()->QTD_LIN_1}}, u"epc_bloco_1"_s);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();

    // The block as the program leaves it, in a file.
    TBloco_0 vazio;
    SetUpBlock(vazio, EncodeDate(2021, 1, 1));
    FillEntity(vazio);
    Bloco1 semDados;
    semDados.b.Registro1001New()->IND_MOV = imSemDados;
    semDados.Write();
    // The tally is empty and the total is the literal 2, the opener and the closer, so the
    // expectation does not lean on the block's own count.
    const QStringList faultsSemDados =
        CheckedFile(vazio, {{&semDados.b, TallyBlock(u"1"_s, false, {}), 2}}, u"epc_bloco_1_sem_dados"_s);
    EXPECT_TRUE(faultsSemDados.isEmpty()) << faultsSemDados.join(u'\n').toStdString();
}

TEST(EPCBloco1, CreatorsWithoutTheirParentRaiseTheListsIndexError)
{
    // The block is used without SetUpBlock, since creating records formats nothing.
    TBloco_1 b;
    EXPECT_EQ(Raised([&] { b.Registro1011New(); }), u"index"_s);
    EXPECT_EQ(Raised([&] { b.Registro1102New(); }), u"index"_s);
    EXPECT_EQ(Raised([&] { b.Registro1610New(); }), u"index"_s);
    EXPECT_EQ(Raised([&] { b.Registro1809New(); }), u"index"_s);
    // With a 1100 but no 1101, the error now comes from the inner list.
    b.Registro1100New();
    EXPECT_EQ(Raised([&] { b.Registro1102New(); }), u"index"_s);
    b.Registro1101New();
    // Two calls give the same address, as the 1102 is a member of its 1101 and is not created by
    // the call.
    EXPECT_EQ(b.Registro1102New(), b.Registro1102New());
    EXPECT_EQ(b.Registro1001()->Registro1100.Count(), 1);
}

// A text that is no number in a Variant amount stops the writing at that
// record: the lines before it stay.
TEST(EPCBloco1, ANonNumericAmountRaises)
{
    Bloco1 t;
    t.b.Registro1010New();
    // The QVariant takes the text without complaint; the error comes later, when the field is
    // formatted as a number.
    t.b.Registro1011New()->VL_PIS = u"abc"_s;
    EXPECT_FALSE(Raised([&] { t.b.WriteRegistro1001(); }).isEmpty());
    EXPECT_EQ(t.b.Conteudo(), (QStringList{u"|1001|0|"_s, u"|1010||||00|||"_s}));
}
