// Block M of the EFD PIS/COFINS file: the block as the program leaves it,
// the single records written with data, the M210 layouts and the M211 of
// cooperatives (with their COFINS twins), the fields, the order of the
// tree, the searches, the creators, and a file judged by the checker.
#include "sped/contrib/fis_epc_bloco_m_class.h"

#include "testing/qstring_printer.h"
#include "sped/contrib/fis_epc_test_support.h"

#include <gtest/gtest.h>

using namespace FisEPCBloco_M_Class;
using FisEPCBloco_0_Class::TBloco_0;
using namespace FisEPCTest;
using namespace Qt::StringLiterals;

namespace {

// Pairs each counted record type with its current counter, in the order of the counter list. The
// values change only as lines are written, so call it after Write or WriteRegistroM001.
TTally Contadores(const TBloco_M &bloco) { return {FIS_EPC_BLOCO_M_COUNTERS(SPED_TEST_COUNTER)}; }

const QString M200Zeros = u"|M200|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"_s;
const QString M600Zeros = u"|M600|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"_s;

// A block M wired to its own block 0. The members are declared so that b is destroyed first: it
// holds a plain pointer to b0 and was set up with the address of erros, so both must outlive it.
struct BlocoM {
    BlocoM()
    {
        SetUpBlock(b0, EncodeDate(2021, 1, 1));
        SetUpBlock(b, EncodeDate(2021, 1, 1), &erros);
        b.Bloco_0 = &b0;
    }
    // The order is fixed: M001 pulls the whole tree with it, and M990 prints the line count, so it
    // has to come last. The returned text is everything in the block so far, not just what this
    // call added.
    QStringList Write()
    {
        b.WriteRegistroM001();
        b.WriteRegistroM990();
        return b.Conteudo();
    }
    // Lines of one record type.
    QStringList Lines(const QString &code) const { return b.Conteudo().filter(u'|' + code + u'|'); }
    QStringList erros;
    TBloco_0 b0;
    TBloco_M b;
};

using SpedTest::FieldCount;

} // namespace

// In the first half records exist under M001, one of them a payroll of 100 that would otherwise be
// due, yet imSemDados keeps them all out: the indicator decides, not the contents of the tree.
TEST(EPCBlocoM, WithoutDataAndWithNothingFilled)
{
    BlocoM t;
    t.b.RegistroM001New()->IND_MOV = imSemDados;
    t.b.RegistroM100New();
    t.b.RegistroM350New()->VL_TOT_FOL = Currency(100);
    EXPECT_EQ(t.Write(), (QStringList{u"|M001|1|"_s, u"|M990|2|"_s}));
    for (const auto &[code, count] : Contadores(t.b))
        EXPECT_EQ(count, 0) << code.toStdString();

    // Clearing must bring back fresh records, zero counters and empty text, with the opener at
    // imComDados again. An empty block with data then has four lines: M001, the two obligatory
    // totals M200 and M600, and M990, which counts itself.
    t.b.LimpaRegistros();
    EXPECT_EQ(t.b.RegistroM001()->IND_MOV, imComDados);
    EXPECT_EQ(t.Write(), (QStringList{u"|M001|0|"_s, M200Zeros, M600Zeros, u"|M990|4|"_s}));
    for (const auto &[code, count] : Contadores(t.b))
        EXPECT_EQ(count, code == u"M200" || code == u"M600" ? 1 : 0) << code.toStdString();
    EXPECT_TRUE(t.erros.isEmpty());
}

// M350 only with a payroll above 0, whatever else it holds.
TEST(EPCBlocoM, PayrollOnlyAboveZero)
{
    // Both sides of the limit: zero and a negative payroll give no line, while one cent is enough.
    for (const double folha : {0.0, -1.0, 0.01}) {
        BlocoM t;
        TRegistroM350 *r = t.b.RegistroM350New();
        r->VL_TOT_FOL = Currency::FromDouble(folha);
        // Filled in every round, so that a record holding some other amount still stays out when
        // the payroll is not above zero.
        r->VL_TOT_CONT_FOL = Currency(7);
        t.Write();
        const bool due = folha > 0;
        EXPECT_EQ(t.Lines(u"M350"_s).size(), due ? 1 : 0) << folha;
        EXPECT_EQ(t.b.RegistroM350Count, due ? 1 : 0);
        if (due) {
            EXPECT_EQ(t.Lines(u"M350"_s).value(0), u"|M350|0,01|0,00|0,00|0,00|7,00|"_s);
        }
    }
}

// The longer M210/M610 from 3.1.0 on; M211/M611 after every M210/M610 of a
// cooperative, an untouched one included.
TEST(EPCBlocoM, ContributionLayoutAndCooperatives)
{
    // One combination of layout version and legal nature from block 0, with the field count
    // expected in M210 and M610 and whether M211 and M611 are due.
    struct Case {
        TFisCodVer versao;
        TFisIndNatPJ natureza;
        int campos;
        bool cooperativa;
    };
    // The last case separates the two conditions: it has the long layout of 16 fields but the SCP
    // variant of the cooperative, which gets no M211.
    const Case cases[] = {{vlVersao202, indNatPJSocEmpresariaGeral, 13, false},
                          {vlVersao310, indNatPJSocCooperativa, 16, true},
                          {vlVersao320, indNatPJSocCooperativaSCP, 16, false}};
    for (const Case &c : cases) {
        BlocoM t;
        t.b0.Registro0000()->COD_VER = c.versao;
        t.b0.Registro0000()->IND_NAT_PJ = c.natureza;
        // Each M215 goes under the M210 created just before it, and each M615 under its M610, so
        // both rounds build a parent with one child.
        for (int i = 0; i < 2; ++i) {
            t.b.RegistroM210New()->COD_CONT = ccApuradaPorSTManaus;
            t.b.RegistroM215New();
            t.b.RegistroM610New()->COD_CONT = ccApuradaPorSTManaus;
            t.b.RegistroM615New();
        }
        // Reaches the M211 of the second M210 only. The first one stays untouched and must still
        // be written, with zeros.
        t.b.RegistroM211New()->VL_BC_CONT = Currency(5);
        t.Write();
        const QStringList l = t.b.Conteudo();
        for (const QString &code : {u"M210"_s, u"M610"_s}) {
            // Fatal on purpose: the lines below index the list and must not run when it is empty.
            ASSERT_EQ(t.Lines(code).size(), 2);
            EXPECT_EQ(FieldCount(t.Lines(code)[0]), c.campos) << code.toStdString();
            EXPECT_TRUE(t.Lines(code)[0].startsWith(u'|' + code + u"|32|"_s)) << code.toStdString();
        }
        // One per parent and two parents on each side, hence 2. For the other natures nothing is
        // written, although the M211 above was given a value.
        const int coop = c.cooperativa ? 2 : 0;
        EXPECT_EQ(t.b.RegistroM211Count, coop);
        EXPECT_EQ(t.b.RegistroM611Count, coop);
        if (c.cooperativa) {
            // After M001 and M200, index 2 is the first M210 and index 5 the second. The entries
            // taken from l match themselves, so this compares only positions 3 and 6: the zeroed
            // M211 and the one with 5,00. The checks below cover what follows the first M211.
            EXPECT_EQ(l.mid(2, 6), (QStringList{l[2], u"|M211|01|0,00|0,00|0,00|0,00|"_s, l[4], l[5],
                                                u"|M211|01|0,00|0,00|0,00|5,00|"_s, l[7]}));
            EXPECT_TRUE(l[4].startsWith(u"|M215|"_s));
            // The COFINS side is located by searching, because its position depends on how many
            // PIS lines come before it.
            const int m610 = int(l.indexOf(t.Lines(u"M610"_s)[0]));
            EXPECT_TRUE(l[m610 + 1].startsWith(u"|M611|01|"_s));
            EXPECT_TRUE(l[m610 + 2].startsWith(u"|M615|"_s));
        } else {
            EXPECT_TRUE(t.Lines(u"M211"_s).isEmpty());
        }
        EXPECT_EQ(t.b.RegistroM990()->QTD_LIN_M, l.size());
    }
}

// The formats of the fields: Variants empty or numbers, codes of the block,
// the COFINS twin on the same rows.
TEST(EPCBlocoM, FieldsOfTheTwins)
{
    BlocoM t;
    TRegistroM100 *m100 = t.b.RegistroM100New();
    m100->COD_CRED = u"101"_s;
    m100->ALIQ_PIS = 1.65;
    // An assigned zero is not the same as an untouched Variant: this one prints 0,00, while
    // VL_BC_PIS, never set, leaves its field empty.
    m100->QUANT_BC_PIS = 0;
    m100->VL_CRED = Currency::FromDouble(16.5);
    m100->IND_DESC_CRED = idcParcial;
    TRegistroM105 *m105 = t.b.RegistroM105New();
    m105->NAT_BC_CRED = bccEnergiaEletricaTermica;
    m105->CST_PIS = stpisOutrasOperacoes;
    // The zero set in M100 prints with two decimals, but here the same field name has three:
    // 0,000.
    m105->QUANT_BC_PIS = 0;
    // An untouched M105 shows the defaults: no NAT_BC_CRED at all, but a CST_PIS of 01.
    t.b.RegistroM105New();
    TRegistroM110 *m110 = t.b.RegistroM110New();
    m110->IND_AJ = indAjAcressimo;
    m110->COD_AJ = codAjEstorno;
    m110->DT_REF = EncodeDate(2021, 1, 15);
    TRegistroM115 *m115 = t.b.RegistroM115New();
    m115->DET_ALIQ = Currency::FromDouble(1.65);
    // Created after the M115, which therefore stays under the first M110. This code has no text in
    // the block, so its field comes out empty.
    t.b.RegistroM110New()->COD_AJ = codAjCPRBOutrasSituacoes;
    TRegistroM500 *m500 = t.b.RegistroM500New();
    m500->ALIQ_COFINS = 7.6;
    // The same field is left alone in M100 above, so the twins show both results: empty there,
    // 0,00 here.
    m500->VL_CRED_DESC = 0;
    TRegistroM300 *m300 = t.b.RegistroM300New();
    m300->COD_CONT = ccPISPasepSalarios;
    m300->NAT_CRED_DESC = ncdPresAgroindustria;
    TRegistroM205 *m205 = t.b.RegistroM205New();
    // Short codes are filled with zeros on the left: 8 becomes 08, and 6912 becomes 006912.
    m205->NUM_CAMPO = u"8"_s;
    m205->COD_REC = u"6912"_s;
    t.Write();
    EXPECT_EQ(t.Lines(u"M100"_s), (QStringList{u"|M100|101|0||1,6500|0,00||16,50|0,00|0,00|0,00|0,00|1||0,00|"_s}));
    EXPECT_EQ(t.Lines(u"M105"_s), (QStringList{u"|M105|04|99||||||0,000||"_s, u"|M105||01||||||||"_s}));
    EXPECT_EQ(t.Lines(u"M110"_s), (QStringList{u"|M110|1|0,00|06|||15012021|"_s, u"|M110|0|0,00|||||"_s}));
    EXPECT_EQ(t.Lines(u"M115"_s), (QStringList{u"|M115|0,00|01|0,00|1,65|||||"_s}));
    EXPECT_EQ(t.Lines(u"M500"_s), (QStringList{u"|M500||0||7,6000|||0,00|0,00|0,00|0,00|0,00|0|0,00|0,00|"_s}));
    EXPECT_EQ(t.Lines(u"M300"_s), (QStringList{u"|M300|99|0,00|04|0,00|0,00|||"_s}));
    EXPECT_EQ(t.Lines(u"M205"_s), (QStringList{u"|M205|08|006912|0,00|"_s}));
    EXPECT_EQ(t.b.RegistroM105Count, 2);
    EXPECT_EQ(t.b.RegistroM110Count, 2);
}

// Depth-first, the PIS side then the COFINS side, each counted.
TEST(EPCBlocoM, TreeInOrder)
{
    // The records are created out of file order, for example M110 before M105 and M800 before
    // M500, so the sequence checked below can only come from the writer.
    BlocoM t;
    t.b.RegistroM100New();
    t.b.RegistroM110New();
    t.b.RegistroM115New();
    t.b.RegistroM105New();
    t.b.RegistroM210New();
    t.b.RegistroM230New();
    t.b.RegistroM220New();
    t.b.RegistroM225New();
    t.b.RegistroM215New();
    t.b.RegistroM205New();
    t.b.RegistroM400New();
    t.b.RegistroM410New();
    t.b.RegistroM300New();
    // Needs an amount above zero, or M350 would be missing from the sequence.
    t.b.RegistroM350New()->VL_TOT_FOL = Currency(1);
    t.b.RegistroM800New();
    t.b.RegistroM810New();
    t.b.RegistroM700New();
    t.b.RegistroM610New();
    t.b.RegistroM630New();
    t.b.RegistroM620New();
    t.b.RegistroM625New();
    t.b.RegistroM615New();
    t.b.RegistroM605New();
    t.b.RegistroM500New();
    t.b.RegistroM510New();
    t.b.RegistroM515New();
    t.b.RegistroM505New();
    QStringList codes;
    for (const QString &l : t.Write())
        codes << l.mid(1, 4);
    EXPECT_EQ(codes.join(u' '), u"M001 M100 M105 M110 M115 M200 M205 M210 M215 M220 M225 M230 M300 M350 M400 M410 "
                                u"M500 M505 M510 M515 M600 M605 M610 M615 M620 M625 M630 M700 M800 M810 M990"_s);
    for (const auto &[code, count] : Contadores(t.b))
        EXPECT_EQ(count, code == u"M211" || code == u"M611" ? 0 : 1) << code.toStdString();
    // The 31 counted types less M211 and M611, which this block 0 does not call for, make 29; M001
    // and M990 bring it back to 31.
    EXPECT_EQ(t.b.RegistroM990()->QTD_LIN_M, 31);
}

// A search returns a record only when all its keys match, and it looks only in the list of the
// record it is called on.
TEST(EPCBlocoM, Searches)
{
    TBloco_M b;
    TRegistroM001 *m001 = b.RegistroM001New();
    EXPECT_EQ(m001->LocalizaRegistroM400(stpisValorAliquotaNormal, u""_s, u""_s), nullptr);
    TRegistroM400 *a = b.RegistroM400New();
    a->COD_CTA = u"3.1"_s;
    // Same account as the first record, so only CST_PIS tells them apart. The first keeps the
    // CST_PIS it was created with, stpisValorAliquotaNormal.
    TRegistroM400 *c = b.RegistroM400New();
    c->CST_PIS = stpisAliquotaZero;
    c->COD_CTA = u"3.1"_s;
    EXPECT_EQ(m001->LocalizaRegistroM400(stpisValorAliquotaNormal, u"3.1"_s, u""_s), a);
    EXPECT_EQ(m001->LocalizaRegistroM400(stpisAliquotaZero, u"3.1"_s, u""_s), c);
    EXPECT_EQ(m001->LocalizaRegistroM400(stpisValorAliquotaNormal, u"3.1"_s, u"x"_s), nullptr);
    // Lands under c, the last M400, which is why the same search on a finds nothing. Text keys are
    // case-sensitive: "conta" does not match "Conta".
    TRegistroM410 *n = b.RegistroM410New();
    n->NAT_REC = u"101"_s;
    n->COD_CTA = u"Conta"_s;
    EXPECT_EQ(c->LocalizaRegistroM410(u"101"_s, u"Conta"_s, u""_s), n);
    EXPECT_EQ(c->LocalizaRegistroM410(u"101"_s, u"conta"_s, u""_s), nullptr);
    EXPECT_EQ(a->LocalizaRegistroM410(u"101"_s, u"Conta"_s, u""_s), nullptr);

    TRegistroM800 *d = b.RegistroM800New();
    EXPECT_EQ(d->CST_COFINS, stcofinsValorAliquotaNormal);
    d->COD_CTA = u"CTA"_s;
    TRegistroM800 *e = b.RegistroM800New();
    e->CST_COFINS = stcofinsAliquotaZero;
    e->COD_CTA = u"CTA"_s;
    EXPECT_EQ(m001->LocalizaRegistroM800(stcofinsValorAliquotaNormal, u"CTA"_s, u""_s), d);
    EXPECT_EQ(m001->LocalizaRegistroM800(stcofinsAliquotaZero, u"CTA"_s, u""_s), e);
    EXPECT_EQ(m001->LocalizaRegistroM800(stcofinsAliquotaZero, u"cta"_s, u""_s), nullptr);
    b.RegistroM810New()->DESC_COMPL = u"D"_s;
    EXPECT_NE(e->LocalizaRegistroM810(u""_s, u""_s, u"D"_s), nullptr);
}

// Without their parent the creators end in the list's index error.
TEST(EPCBlocoM, CreatorsWithoutParent)
{
    TBloco_M b;
    EXPECT_EQ(Raised([&] { b.RegistroM105New(); }), u"index"_s);
    EXPECT_EQ(Raised([&] { b.RegistroM211New(); }), u"index"_s);
    // One missing level is enough: the M210 now exists but has no M220 to hold an M225. The count
    // at the end shows that the failed call did not create one.
    b.RegistroM210New();
    EXPECT_EQ(Raised([&] { b.RegistroM225New(); }), u"index"_s);
    EXPECT_EQ(Raised([&] { b.RegistroM515New(); }), u"index"_s);
    EXPECT_EQ(Raised([&] { b.RegistroM810New(); }), u"index"_s);
    EXPECT_EQ(b.RegistroM001()->RegistroM200.RegistroM210.Items(0)->RegistroM220.Count(), 0);
}

// A non-numeric amount raises; the lines before it stay.
TEST(EPCBlocoM, NonNumericAmountRaises)
{
    // The first M100 is valid and the second is not. M001 and the first M100 are already in the
    // text when the exception comes, and nothing of the faulty record is added, hence 2 lines.
    BlocoM t;
    t.b.RegistroM100New();
    t.b.RegistroM100New()->VL_BC_PIS = u"abc"_s;
    EXPECT_EQ(Raised([&] { t.b.WriteRegistroM001(); }),
              u"(M100) Campo VL_BC_PIS: o valor \"abc\" não é um número e o registro não foi escrito"_s);
    EXPECT_EQ(t.b.Conteudo().size(), 2);
    EXPECT_TRUE(t.b.Conteudo()[1].startsWith(u"|M100|"_s));
}

TEST(EPCBlocoM, FilePassesTheChecker)
{
    TBloco_0 b0;
    SetUpBlock(b0, EncodeDate(2021, 1, 1));
    FillEntity(b0);
    TBloco_M m;
    SetUpBlock(m, EncodeDate(2021, 1, 1));
    m.Bloco_0 = &b0;
    TRegistroM100 *m100 = m.RegistroM100New();
    m100->COD_CRED = u"101"_s;
    m.RegistroM105New();
    m.RegistroM210New()->COD_CONT = ccNaoAcumAliqBasica;
    m.RegistroM220New();
    m.RegistroM225New();
    m.RegistroM400New();
    m.RegistroM410New();
    m.RegistroM500New();
    m.RegistroM610New();
    m.RegistroM800New();
    m.RegistroM810New();
    // Writing has to come before the tally below, which reads the counters and the line count that
    // it fills in.
    m.WriteRegistroM001();
    m.WriteRegistroM990();
    const QStringList faults =
        CheckedFile(b0, {{&m, TallyBlock(u"M"_s, true, Contadores(m)), m.RegistroM990()->QTD_LIN_M}}, u"bloco_m"_s);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}
