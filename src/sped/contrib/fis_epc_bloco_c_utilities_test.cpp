// Block C of the EFD PIS/COFINS file: the utility-bill and SAT records, the
// layout and date gates, the SAT coupons that are never written, and a
// file judged by the checker.
#include "sped/contrib/fis_epc_bloco_c_class.h"

#include "testing/qstring_printer.h"
#include "sped/contrib/fis_epc_test_support.h"

#include <gtest/gtest.h>

using namespace FisEPCBloco_C_Class;
using FisEPCBloco_0_Class::TBloco_0;
using namespace FisEPCTest;
using namespace Qt::StringLiterals;

namespace {

using FisEPCTest::Contadores;

// A writer of the period from `inicio`, block 0 of layout `versao`, one
// establishment already written.
struct BlocoDoPeriodo {
    // Declared before b, which points to it, so that it is destroyed last.
    TBloco_0 b0;
    TBloco_C b;
    explicit BlocoDoPeriodo(TFisCodVer versao = vlVersao320, TDateTime inicio = EncodeDate(2021, 1, 1))
    {
        SetUpBlock(b0, inicio);
        // The layout must be set before a C500 is written, because the gate of CHV_DOCe reads it
        // from this record.
        b0.Registro0000New()->COD_VER = versao;
        SetUpBlock(b, inicio);
        // Without this link any C500 in the block would raise the plain error tested below.
        b.Bloco_0 = &b0;
        b.RegistroC010New()->CNPJ = u"06157250000116"_s;
        Pedido();
    }
    // Returns only the lines of this request. A group whose gate is closed gives none, so an empty
    // list means nothing was written.
    QStringList Pedido()
    {
        b.WriteRegistroC001();
        QStringList linhas = b.Conteudo();
        b.Conteudo().clear();
        return linhas;
    }
};

void UmaConta(TBloco_C &b)
{
    TRegistroC500 *r = b.RegistroC500New();
    // The short values exercise the padding: "6" becomes "06", SUB 1 becomes "001" and 1234
    // becomes "000001234".
    r->COD_MOD = u"6"_s;
    r->SUB = 1;
    r->NUM_DOC = 1234;
    r->DT_DOC = EncodeDate(2021, 1, 10);
    r->VL_DOC = Currency::FromDouble(250.5);
}

void UmaConsolidacaoSAT(TBloco_C &b)
{
    // Needs an establishment in the block. DT_DOC is left unset to show an empty date field on the
    // C860 line.
    TRegistroC860 *r = b.RegistroC860New();
    r->COD_MOD = u"59"_s;
    r->NR_SAT = 900001;
    r->DOC_INI = 1;
    r->DOC_FIM = 20;
    TRegistroC870 *i = b.RegistroC870New();
    i->COD_ITEM = u"A"_s;
    i->CFOP = u"5102"_s;
    i->VL_ITEM = 20.0;
    // Only the COFINS code is set, giving "03"; the PIS code of the same line stays at its default
    // "01".
    b.RegistroC880New()->CST_COFINS = stcofinsQtdeAliquotaUnidade;
    b.RegistroC890New()->IND_PROC = opOutros;
}

} // namespace

TEST(EPCBlocoCUtilities, TheBillsKeyIsOnTheLineFromLayout320)
{
    // Under 3.10 the line ends at VL_COFINS: the key's field is absent, not empty. Under 3.20 the
    // same bill has one more bar.
    BlocoDoPeriodo v310(vlVersao310);
    UmaConta(v310.b);
    EXPECT_EQ(v310.Pedido(), QStringList{u"|C500||06|00||001|000001234|10012021||250,50|0,00||0,00|0,00|"_s});
    BlocoDoPeriodo v320;
    UmaConta(v320.b);
    v320.b.RegistroC501New()->NAT_BC_CRED = bccEstoqueAberturaBens;
    v320.b.RegistroC505New()->ALIQ_COFINS = Currency::FromDouble(7.6);
    v320.b.RegistroC509New()->IND_PROC = opNenhum;
    EXPECT_EQ(v320.Pedido(), (QStringList{u"|C500||06|00||001|000001234|10012021||250,50|0,00||0,00|0,00||"_s,
                                          u"|C501|01|0,00|18|0,00|0,0000|0,00||"_s,
                                          u"|C505|01|0,00||0,00|7,6000|0,00||"_s, u"|C509|||"_s}));

    TBloco_C semBloco0;
    SetUpBlock(semBloco0, EncodeDate(2021, 1, 1));
    // The C500 needs a parent even here, so that the error comes from the missing block 0 and not
    // from an empty list.
    semBloco0.RegistroC010New();
    UmaConta(semBloco0);
    EXPECT_EQ(Raised([&] { semBloco0.WriteRegistroC001(); }),
              u"O bloco C precisa do bloco 0 (Bloco_0) para gerar o registro C500!"_s);
}

TEST(EPCBlocoCUtilities, FieldsOfTheConsolidatedBills)
{
    BlocoDoPeriodo t;
    TRegistroC600 *r = t.b.RegistroC600New();
    r->COD_MOD = u"06"_s;
    r->COD_MUN = 3550308;
    // Numeric padding applies to this text too: "1" is written "0001".
    r->SER = u"1"_s;
    r->COD_CONS = 1;
    // A whole quantity written as an amount: 15 gives "15,00", and CONS 1200 gives "1200,00" with
    // no thousands separator.
    r->QTD_CONS = 15;
    r->CONS = 1200;
    r->VL_DOC = Currency::FromDouble(99.9);
    TRegistroC601 *p = t.b.RegistroC601New();
    p->CST_PIS = stpisOperCredExcRecTribMercInt;
    p->ALIQ_PIS = Currency::FromDouble(1.65);
    t.b.RegistroC605New()->COD_CTA = u"3.01"_s;
    t.b.RegistroC609New()->NUM_PROC = u"P9"_s;
    EXPECT_EQ(t.Pedido(),
              (QStringList{u"|C600|06|3550308|0001|000|01|15,00|0,00||99,90|0,00|1200,00|0,00|0,00|0,00|0,00|0,00|0,00|"
                           "0,00|0,00|0,00|0,00|"_s,
                           u"|C601|50|0,00|0,00|1,6500|0,00||"_s, u"|C605|01|0,00|0,00|0,0000|0,00|3.01|"_s,
                           u"|C609|P9|1|"_s}));
    // The counters follow the lines written, one for each.
    EXPECT_EQ(t.b.RegistroC600Count, 1);
    EXPECT_EQ(t.b.RegistroC601Count, 1);
}

TEST(EPCBlocoCUtilities, TheRateOfAContributionBySTIsEmptyWhenZero)
{
    struct Case {
        TFisCstPis cst;
        QVariant aliquota;
        // The text expected in the PIS rate field, empty when the rate is left out.
        QString campo;
    };
    // The rate disappears only when both conditions hold: CST by ST, and a rate that is zero or
    // unset. The last three cases each break one of them.
    const Case cases[] = {
        {stpisValorAliquotaPorST, QVariant(), QString()},
        {stpisValorAliquotaPorST, 0.0, QString()},
        {stpisValorAliquotaPorST, 1.65, u"1,6500"_s},
        {stpisValorAliquotaNormal, 0.0, u"0,0000"_s},
        {stpisValorAliquotaNormal, QVariant(), u"0,0000"_s},
    };
    for (const Case &c : cases) {
        // The first day on which C860 is written; one day earlier there would be no line to look
        // at.
        BlocoDoPeriodo t(vlVersao320, EncodeDate(2015, 5, 1));
        t.b.RegistroC860New();
        TRegistroC870 *r = t.b.RegistroC870New();
        r->CST_PIS = c.cst;
        r->ALIQ_PIS = c.aliquota;
        // COFINS is by ST with no rate in each case, so its part of the line is constant: "05",
        // then an empty rate.
        r->CST_COFINS = stcofinsValorAliquotaPorST;
        const QStringList linhas = t.Pedido();
        ASSERT_EQ(linhas.size(), 2);
        EXPECT_EQ(linhas[1],
                  u"|C870||0000|0,00|0,00|%1|0,00|%2|0,00|05|0,00||0,00||"_s.arg(CstPisToStr(c.cst), c.campo))
            << c.aliquota.toString().toStdString();
    }
}

TEST(EPCBlocoCUtilities, TheSATCouponsAreKeptAndNeverWritten)
{
    BlocoDoPeriodo t;
    // Taken after C001 and C010 were written, to tell their lines from those of the coupons.
    const int antes = t.b.RegistroC990()->QTD_LIN_C;
    t.b.RegistroC800New()->CHV_CFE = u"3521..."_s;
    t.b.RegistroC810New()->CFOP = u"5102"_s;
    t.b.RegistroC820New();
    t.b.RegistroC830New();
    EXPECT_EQ(t.Pedido(), QStringList{});
    t.b.WriteRegistroC990();
    // The closing record counts itself, so one line more than before means that the coupons added
    // none.
    EXPECT_EQ(t.b.Conteudo(), QStringList{u"|C990|%1|"_s.arg(antes + 1)});
    for (const auto &[code, count] : Contadores(t.b)) {
        // The prefix covers C800 to C890, so neither the coupons nor the consolidation may have
        // been counted.
        if (code.startsWith(u"C8")) {
            EXPECT_EQ(count, 0) << code.toStdString();
        }
    }
    // The coupon and its item are still there after the write, available to the caller.
    TRegistroC010 *est = t.b.RegistroC001()->RegistroC010.Last();
    ASSERT_EQ(est->RegistroC800.Count(), 1);
    EXPECT_EQ(est->RegistroC800.Last()->RegistroC810.Count(), 1);
}

TEST(EPCBlocoCUtilities, TheSATConsolidationOnlyFromMay2015)
{
    // The day before the gate opens: the records are accepted, but neither C860 nor its children
    // reach the file.
    BlocoDoPeriodo abril(vlVersao320, EncodeDate(2015, 4, 30));
    UmaConsolidacaoSAT(abril.b);
    EXPECT_EQ(abril.Pedido(), QStringList{});
    EXPECT_EQ(abril.b.RegistroC860Count, 0);
    TRegistroC010 *est = abril.b.RegistroC001()->RegistroC010.Last();
    ASSERT_EQ(est->RegistroC860.Count(), 1) << "its records are kept";
    EXPECT_EQ(est->RegistroC860.Last()->RegistroC870.Count(), 1);

    BlocoDoPeriodo maio(vlVersao320, EncodeDate(2015, 5, 1));
    UmaConsolidacaoSAT(maio.b);
    EXPECT_EQ(maio.Pedido(), (QStringList{u"|C860|59|000900001||000001|000020|"_s,
                                          u"|C870|A|5102|20,00|0,00|01|0,00|0,0000|0,00|01|0,00|0,0000|0,00||"_s,
                                          u"|C880||0000|0,00|01|0,00|0,00|0,00|03|0,00|0,00|0,00||"_s,
                                          u"|C890||9|"_s}));
    // Once written, the group is removed from the establishment, in contrast with April, where it
    // stayed.
    EXPECT_EQ(maio.b.RegistroC001()->RegistroC010.Last()->RegistroC860.Count(), 0);
    EXPECT_EQ((TTally{{u"C860"_s, maio.b.RegistroC860Count}, {u"C870"_s, maio.b.RegistroC870Count},
                      {u"C880"_s, maio.b.RegistroC880Count}, {u"C890"_s, maio.b.RegistroC890Count}}),
              (TTally{{u"C860"_s, 1}, {u"C870"_s, 1}, {u"C880"_s, 1}, {u"C890"_s, 1}}));
}

TEST(EPCBlocoCUtilities, CreatorsWithoutTheirParentRaiseTheListsIndexError)
{
    BlocoDoPeriodo t;
    // The fixture holds only an establishment, so C500, C600, C800 and C860, the parents these
    // creators look for, are all missing.
    for (const auto &criar : std::initializer_list<std::function<void()>>{
             [&] { t.b.RegistroC501New(); }, [&] { t.b.RegistroC605New(); }, [&] { t.b.RegistroC810New(); },
             [&] { t.b.RegistroC870New(); }})
        EXPECT_EQ(Raised(criar), u"index"_s);
    // The failed calls must leave nothing half created that a later write would pick up.
    EXPECT_EQ(t.Pedido(), QStringList{});
}

TEST(EPCBlocoCUtilities, AFileWithTheUtilityAndSATGroupsPassesTheChecker)
{
    TBloco_0 b0;
    SetUpBlock(b0, EncodeDate(2021, 1, 1));
    // Block 0 has to be filled before c is written, since the C500 below reads its layout version.
    FillEntity(b0);
    TBloco_C c;
    SetUpBlock(c, EncodeDate(2021, 1, 1));
    c.Bloco_0 = &b0;
    c.RegistroC010New()->CNPJ = u"06157250000116"_s;
    UmaConta(c);
    c.RegistroC501New();
    c.RegistroC505New();
    c.RegistroC509New();
    c.RegistroC600New();
    c.RegistroC601New();
    c.RegistroC605New();
    c.RegistroC609New();
    // The coupon and its item are in memory only, so the checker must find a consistent file
    // without them.
    c.RegistroC800New();
    c.RegistroC810New();
    c.WriteRegistroC001();
    // Added after the first write, this group extends the same block under the establishment
    // already on file.
    UmaConsolidacaoSAT(c);
    c.WriteRegistroC001();
    // Closes the block after both requests, so QTD_LIN_C is final when it is passed to the
    // checker.
    c.WriteRegistroC990();
    const QStringList faults =
        CheckedFile(b0, {{&c, TallyBlock(u"C"_s, true, Contadores(c)), c.RegistroC990()->QTD_LIN_C}},
                    u"epc_bloco_c_utilities"_s);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}
