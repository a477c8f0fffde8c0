// Block F of the EFD PIS/COFINS file: the block as the program leaves it,
// the formats of the other operations, F205 by the regime of block 0, the
// presumed-profit records by the period, the creators, and a file judged by
// the checker.
#include "sped/contrib/fis_epc_bloco_f_class.h"

#include "testing/qstring_printer.h"
#include "sped/contrib/fis_epc_test_support.h"

#include <gtest/gtest.h>

using namespace FisEPCBloco_F_Class;
using FisEPCBloco_0_Class::TBloco_0;
using namespace FisEPCTest;
using namespace Qt::StringLiterals;

namespace {

// Pairs each record code with its counter, in the order of the counter macro, so a record type
// added there is covered by the tests without a change here.
TTally Contadores(const TBloco_F &bloco) { return {FIS_EPC_BLOCO_F_COUNTERS(SPED_TEST_COUNTER)}; }

// The opener has to go first: it writes the whole tree, and the closer then prints the total of
// those lines.
void Write(TBloco_F &b)
{
    b.WriteRegistroF001();
    b.WriteRegistroF990();
}

// The record codes of the lines written.
QStringList Codes(const TBloco_F &b)
{
    QStringList codes;
    // Skips the leading "|" and takes the four characters of the code: "|F010|06157250000116|"
    // gives "F010".
    for (const QString &line : b.Conteudo())
        codes << line.mid(1, 4);
    return codes;
}

Currency C(double v) { return Currency::FromDouble(v); }

} // namespace

// Records that exist in the tree must not reach the file when the opener says there is no data.
TEST(EPCBlocoF, AsTheProgramLeavesIt)
{
    TBloco_F b;
    SetUpBlock(b, EncodeDate(2021, 1, 1));
    b.RegistroF001New()->IND_MOV = imSemDados;
    b.RegistroF010New();
    b.RegistroF100New();
    // F560 has no period gate, so IND_MOV alone keeps it out here.
    b.RegistroF560New();
    Write(b);
    // The total of 2 is the opener and the closer itself.
    EXPECT_EQ(b.Conteudo(), (QStringList{u"|F001|1|"_s, u"|F990|2|"_s}));
    for (const auto &[code, count] : Contadores(b))
        EXPECT_EQ(count, 0) << code.toStdString();

    // Clearing builds a new opener, so the imSemDados set above is lost, and the lines already
    // written go too.
    b.LimpaRegistros();
    EXPECT_EQ(b.RegistroF001()->IND_MOV, imComDados);
    Write(b);
    // An opener marked as having data but holding no F010 is still written, with the same total of
    // 2.
    EXPECT_EQ(b.Conteudo(), (QStringList{u"|F001|0|"_s, u"|F990|2|"_s}));
}

// Fills a few fields of each record and leaves the others at their defaults, so the expected lines
// pin both the formats and the empty values.
TEST(EPCBlocoF, OtherOperationsAndTheirFormats)
{
    QStringList erros;
    TBloco_F b;
    SetUpBlock(b, EncodeDate(2021, 1, 1), &erros);
    b.RegistroF010New()->CNPJ = u"06157250000116"_s;
    TRegistroF100 *o = b.RegistroF100New();
    o->IND_OPER = indRepReceitaAuferida;
    // Base and rate carry four decimals and the amount two: 1000 gives "1000,0000", 1.65 gives
    // "1,6500" and 16.5 gives "16,50".
    o->VL_BC_PIS = C(1000);
    o->ALIQ_PIS = C(1.65);
    o->VL_PIS = C(16.5);
    o->CST_PIS = stpisValorAliquotaNormal;
    o->CST_COFINS = stcofinsValorAliquotaNormal;
    o->NAT_BC_CRED = bccAqBensRevenda;
    o->IND_ORIG_CRED = opcImportacao;
    // Goes to the F100 created last, so it must come before the second F100 to be written between
    // the two.
    b.RegistroF111New()->NUM_PROC = u"9"_s;
    TRegistroF100 *vazio = b.RegistroF100New(); // empty codes after an F100 that had them
    vazio->NAT_BC_CRED = bccVazio;
    vazio->IND_ORIG_CRED = opcVazio;
    TRegistroF130 *a = b.RegistroF130New();
    // This field is text in F130, whereas the field of the same name in F100 takes an enumerator.
    a->IND_ORIG_CRED = u"0"_s;
    a->IND_NR_PARC = 1;
    a->ALIQ_PIS = C(1.65);
    b.RegistroF150New()->EST_IMP = 5;
    // An untouched F150 pins the defaults: amounts as "0,00", rates as "0,0000" and both tax
    // situations as "01".
    b.RegistroF150New();
    TRegistroF600 *r = b.RegistroF600New();
    r->IND_NAT_RET = indOutrasRetencoes;
    r->VL_BC_RET = C(1500);
    // No nature gives an empty field, while inrCumulativa on the next F600 gives "1".
    r->IND_NAT_REC = inrNenhum;
    r->CNPJ = u"123"_s; // written unchecked
    b.RegistroF600New()->IND_NAT_REC = inrCumulativa;
    TRegistroF700 *d = b.RegistroF700New();
    // The last enumerator has to give "99" and not its position in the table.
    d->IND_ORI_DED = indOutrasDeducoes;
    d->IND_NAT_DED = indAcumulativa;
    b.RegistroF800New()->COD_CRED = ccREPreAgroindustriaPCR;
    Write(b);
    // Thirteen lines in all: the opener, one F010, two F100s with one F111, one F130, two F150s,
    // two F600s, one F700, one F800 and the closer, which counts itself.
    EXPECT_EQ(b.Conteudo(),
              (QStringList{
                  u"|F001|0|"_s, u"|F010|06157250000116|"_s,
                  u"|F100|1||||0,00|01|1000,0000|1,6500|16,50|01|0,0000|0,0000|0,00|01|1||||"_s, u"|F111|9|1|"_s,
                  u"|F100|0||||0,00|01|0,0000|0,0000|0,00|01|0,0000|0,0000|0,00||||||"_s,
                  u"|F130|||0|||0,00|0,00|0,00|1|01|0,00|1,6500|0,00|01|0,00|0,0000|0,00||||"_s,
                  u"|F150||0,00|5,00|0,00|0,00|01|0,0000|0,00|01|0,0000|0,00|||"_s,
                  u"|F150||0,00|0,00|0,00|0,00|01|0,0000|0,00|01|0,0000|0,00|||"_s,
                  u"|F600|99||1500,0000|0,00|||123|0,00|0,00||"_s, u"|F600|01||0,0000|0,00||1||0,00|0,00||"_s,
                  u"|F700|99|1|0,00|0,00|0,00|||"_s, u"|F800|||||307|0,00|0,00|0,00|"_s, u"|F990|13|"_s}));
    EXPECT_EQ(erros, QStringList()); // IND_NR_PARC 12 was cut to 1 and reported: it is refused now
    EXPECT_EQ(b.RegistroF100Count, 2);
    EXPECT_EQ(b.RegistroF111Count, 1);
    EXPECT_EQ(b.RegistroF150Count, 2);
}

// The two F200s differ: the first has F210 and F211 and an untouched F205, the second has a filled
// F205 and nothing else.
TEST(EPCBlocoF, F205FollowsEveryF200OnlyOutsideTheCumulativeRegime)
{
    for (const TFisCodIncTrib regime : {codEscrOpIncNaoCumulativo, codEscrOpIncCumulativo, codEscrOpIncAmbos}) {
        // Declared before the block that points to it, so it outlives that block; Bloco_0 does not
        // own it.
        TBloco_0 b0;
        SetUpBlock(b0, EncodeDate(2021, 1, 1));
        b0.Registro0001()->Registro0110.COD_INC_TRIB = regime;
        TBloco_F b;
        SetUpBlock(b, EncodeDate(2021, 1, 1));
        b.Bloco_0 = &b0;
        b.RegistroF010New()->CNPJ = u"06157250000116"_s;
        b.RegistroF200New();
        b.RegistroF210New();
        b.RegistroF211New();
        b.RegistroF200New()->CPF_CNPJ_ADQU = u"1"_s;
        // Reaches the F205 of the second F200, because the creator follows the last one. The first
        // F200 keeps its default F205, which is still written.
        b.RegistroF205New()->ALIQ_PIS = C(1.65);
        Write(b);
        const bool com205 = regime != codEscrOpIncCumulativo;
        EXPECT_EQ(Codes(b), com205 ? (QStringList{u"F001"_s, u"F010"_s, u"F200"_s, u"F205"_s, u"F210"_s, u"F211"_s,
                                                  u"F200"_s, u"F205"_s, u"F990"_s})
                                   : (QStringList{u"F001"_s, u"F010"_s, u"F200"_s, u"F210"_s, u"F211"_s, u"F200"_s,
                                                  u"F990"_s}))
            << regime;
        // One F205 for each of the two F200s, though RegistroF205New was called once: the count
        // follows the lines written, not the creator calls.
        EXPECT_EQ(b.RegistroF205Count, com205 ? 2 : 0);
        if (com205) {
            // Index 7 is the second F205, after F001, F010, F200, F205, F210, F211 and F200. The
            // rate of 1.65 shows that the value went to the second F200.
            EXPECT_EQ(b.Conteudo().value(7),
                      u"|F205|0,00|0,00|0,00|0,00|0,00|01|1,6500|0,00|0,00|0,00|0,00|01|0,0000|0,00|0,00|0,00|0,00|"_s);
        }
    }
}

TEST(EPCBlocoF, PresumedProfitRecordsByThePeriod)
{
    // 2011-12 writes only F560; 2012-01 all four in order, after F200 and before F600.
    for (const TDateTime inicio : {EncodeDate(2011, 12, 1), EncodeDate(2012, 1, 1)}) {
        // Bloco_0 stays null here, which counts as outside the cumulative regime, so F205 is
        // expected in both periods.
        TBloco_F b;
        SetUpBlock(b, inicio);
        b.RegistroF010New()->CNPJ = u"06157250000116"_s;
        // The lists are filled nearly back to front, so the expected codes prove that the file
        // order comes from the tables and not from the order of creation.
        b.RegistroF600New();
        b.RegistroF560New();
        b.RegistroF550New();
        b.RegistroF559New();
        b.RegistroF525New();
        b.RegistroF500New();
        // Two F509s are created to show that they add no line in either period.
        b.RegistroF509New();
        b.RegistroF509New();
        b.RegistroF200New();
        Write(b);
        // The first day of 2012 already belongs to the later period, so this is the boundary case
        // of the gate.
        const bool desde2012 = inicio >= EncodeDate(2012, 1, 1);
        EXPECT_EQ(Codes(b), desde2012 ? (QStringList{u"F001"_s, u"F010"_s, u"F200"_s, u"F205"_s, u"F500"_s,
                                                     u"F525"_s, u"F550"_s, u"F559"_s, u"F560"_s, u"F600"_s,
                                                     u"F990"_s})
                                      : (QStringList{u"F001"_s, u"F010"_s, u"F200"_s, u"F205"_s, u"F560"_s,
                                                     u"F600"_s, u"F990"_s}));
        EXPECT_EQ(b.RegistroF500Count, desde2012 ? 1 : 0);
        EXPECT_EQ(b.RegistroF525Count, desde2012 ? 1 : 0);
        EXPECT_EQ(b.RegistroF550Count, desde2012 ? 1 : 0);
        // F559 has no gate of its own; it drops out before 2012 because its parent F550 is not
        // written.
        EXPECT_EQ(b.RegistroF559Count, desde2012 ? 1 : 0);
        EXPECT_EQ(b.RegistroF560Count, 1);
    }
}

// F510 and F560 get the same quantity and rate, because their formats differ and are easily
// swapped.
TEST(EPCBlocoF, PresumedProfitFormatsAndTheTwins)
{
    TBloco_F b;
    SetUpBlock(b, EncodeDate(2012, 1, 1));
    b.RegistroF010New()->CNPJ = u"06157250000116"_s;
    TRegistroF500 *caixa = b.RegistroF500New();
    caixa->VL_BC_PIS = C(100);
    caixa->ALIQ_PIS = C(0.65);
    TRegistroF510 *u510 = b.RegistroF510New();
    // In F510 both the quantity and the rate have two decimals: 10.5 gives "10,50" and 0.8 gives
    // "0,80".
    u510->QUANT_BC_PIS = C(10.5);
    u510->ALIQ_PIS_QUANT = C(0.8);
    TRegistroF525 *det = b.RegistroF525New();
    det->IND_REC = crOutros;
    // The text is written as it stands, with neither padding nor a check.
    det->CNPJ_CPF = u"x"_s;
    TRegistroF550 *comp = b.RegistroF550New();
    comp->VL_REC_COMP = C(7);
    // Written as "5102"; the F510 above leaves its CFOP at zero, which gives "0000" and not an
    // empty field.
    comp->CFOP = 5102;
    TRegistroF559 *p1 = b.RegistroF559New();
    // Padded with zeros on the left to 20 digits, so the second F559, which has no number, shows
    // twenty zeros.
    p1->NUM_PROC = u"123"_s;
    // opNenhum is written as "0" and not left empty; opSecexRFB gives "3".
    p1->IND_PROC = opNenhum;
    b.RegistroF559New()->IND_PROC = opSecexRFB;
    TRegistroF560 *u560 = b.RegistroF560New();
    // The same values as in F510, here with three decimals for the quantity and four for the rate:
    // "10,500" and "0,8000".
    u560->QUANT_BC_PIS = C(10.5);
    u560->ALIQ_PIS_QUANT = C(0.8);
    // Read before writing, because the total of a new block must start at zero and grows with the
    // lines written.
    const int antes = b.RegistroF990()->QTD_LIN_F;
    Write(b);
    EXPECT_EQ(b.Conteudo(),
              (QStringList{
                  u"|F001|0|"_s, u"|F010|06157250000116|"_s,
                  u"|F500|0,00|01|0,00|100,00|0,6500|0,00|01|0,00|0,00|0,0000|0,00|||||"_s,
                  u"|F510|0,00|01|0,00|10,50|0,80|0,00|01|0,00|0,00|0,00|0,00||0000|||"_s,
                  u"|F525|0,00|99|x|||0,00|01|01|||"_s,
                  u"|F550|7,00|01|0,00|0,00|0,0000|0,00|01|0,00|0,00|0,0000|0,00||5102|||"_s,
                  u"|F559|00000000000000000123|0|"_s, u"|F559|00000000000000000000|3|"_s,
                  u"|F560|0,00|01|0,00|10,500|0,8000|0,00|01|0,00|0,000|0,0000|0,00|||||"_s, u"|F990|10|"_s}));
    EXPECT_EQ(antes, 0);
    EXPECT_EQ(b.RegistroF550Count, 1);
    EXPECT_EQ(b.RegistroF559Count, 2);
}

TEST(EPCBlocoF, CreatorsWithoutTheirParentRaiseTheListsIndexError)
{
    TBloco_F b;
    // The opener exists from construction on, so its creator returns that object and adds nothing.
    EXPECT_EQ(b.RegistroF001New(), b.RegistroF001());
    // Without an F010 the first Last() of the creator already fails.
    EXPECT_EQ(Raised([&] { b.RegistroF100New(); }), u"index"_s);
    EXPECT_EQ(Raised([&] { b.RegistroF560New(); }), u"index"_s);
    b.RegistroF010New();
    // Now the F010 is there, but its own lists are empty, so the error comes one level further
    // down.
    EXPECT_EQ(Raised([&] { b.RegistroF111New(); }), u"index"_s);
    EXPECT_EQ(Raised([&] { b.RegistroF205New(); }), u"index"_s);
    EXPECT_EQ(Raised([&] { b.RegistroF211New(); }), u"index"_s);
    EXPECT_EQ(Raised([&] { b.RegistroF559New(); }), u"index"_s);
    EXPECT_EQ(Raised([&] { b.RegistroF569New(); }), u"index"_s);
    b.RegistroF200New();
    // The creator must return the member inside the last F200 and not a copy, or values set
    // through it would never be written.
    EXPECT_EQ(b.RegistroF205New(), &b.RegistroF001()->RegistroF010.Last()->RegistroF200.Last()->RegistroF205);
}

// Creates one record of every list and child, so the checker sees each record type that the block
// can write.
TEST(EPCBlocoF, AFileWithBlockFPassesTheChecker)
{
    for (const TFisIndMov mov : {imComDados, imSemDados}) {
        // Must outlive the block below, which reads its regime while writing.
        TBloco_0 b0;
        SetUpBlock(b0, EncodeDate(2021, 1, 1));
        FillEntity(b0);
        TBloco_F f;
        SetUpBlock(f, EncodeDate(2021, 1, 1));
        f.Bloco_0 = &b0;
        f.RegistroF001New()->IND_MOV = mov;
        f.RegistroF010New()->CNPJ = u"06157250000116"_s;
// The variadic part swallows the parent that the children macro passes, so one definition serves
// both macros. Lists go first, because a child creator needs a last parent to attach to.
#define NEW_RECORD(code, ...) f.Registro##code##New();
        FIS_EPC_BLOCO_F_LISTS(NEW_RECORD)
        FIS_EPC_BLOCO_F_CHILDREN(NEW_RECORD)
#undef NEW_RECORD
        Write(f);
        // Without data the records still exist in memory, so the expected tally depends on the
        // indicator as well as on the counters.
        const QStringList faults = CheckedFile(
            b0, {{&f, TallyBlock(u"F"_s, mov == imComDados, Contadores(f)), f.RegistroF990()->QTD_LIN_F}},
            u"epc_bloco_f"_s);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();

        // The counters must return to zero on clearing, or a second file would start from the
        // totals of the first.
        f.LimpaRegistros();
        for (const auto &[code, count] : Contadores(f))
            EXPECT_EQ(count, 0) << code.toStdString();
    }
}
