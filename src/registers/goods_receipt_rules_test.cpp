/*
 * Pins down the receipt rules with fixed inputs and no database. The item list is a TClientDataSet
 * built in memory from DefineCamposItensEntrada, so the running totals are tested on the same
 * field definitions the program uses. The other tests call the functions directly or read
 * kConferencias, whose order they fix.
 */
#include "registers/goods_receipt_rules.h"

#include "platform/dataset/client_data_set.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

TEST(GoodsReceiptRules, EntryCfopAndTheCodesOfAnImportedProduct)
{
    struct Caso {
        const char *cfop, *entrada, *cst, *csts;
    };
    // 6105 and 6405 mark the edge of the substitution list: the first is in it and gives 2403, the
    // second looks alike but is not and falls to 2102.
    const Caso casos[] = {
        {"6403", "2403", "060", "500"}, {"5405", "1403", "060", "500"}, {"5403", "1403", "060", "500"},
        {"5401", "1403", "060", "500"}, {"6105", "2403", "060", "500"}, {"5102", "1102", "000", "102"},
        {"6102", "2102", "000", "102"}, {"6101", "2102", "000", "102"}, {"6405", "2102", "000", "102"},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(Q(CFOPEntrada(c.cfop)), Q(QString(c.entrada))) << c.cfop;
        const TCodigosProduto p = CodigosProdutoImportado(c.cfop);
        EXPECT_EQ(Q(p.CFOP), Q(QString("5405"))) << c.cfop;
        EXPECT_EQ(Q(p.CST), Q(QString(c.cst))) << c.cfop;
        EXPECT_EQ(Q(p.CSTS), Q(QString(c.csts))) << c.cfop;
    }
}

// Empty tax texts count as zero; the purchase total adds the expenses and
// the taxes outside the price and takes the discount off.
TEST(GoodsReceiptRules, RunningTotals)
{
    TClientDataSet cds("cdsItens");
    DefineCamposItensEntrada(cds.FieldDefs());
    // The fields are defined but CreateDataSet has not run yet, so this must stay before it to
    // reach the early return for an inactive list.
    EXPECT_EQ(CalculaTotais(cds).compra, Currency()) << "a closed list";
    cds.CreateDataSet();
    struct Linha {
        double total, ipi, st, frete, seguro, outros;
        const char *vbc, *vicms, *pis, *cofins, *desc;
    };
    // The text amounts use a comma, so the expected 1.65 and 7.6 hold only while the process-wide
    // decimal separator is a comma. The second line has empty texts and one blank, which must add
    // nothing.
    for (const Linha &l : {Linha{100, 5, 2, 3, 1, 4, "100", "18", "1,65", "7,6", "10"},
                           Linha{50.5, 0, 0, 0, 0, 0, "", " ", "", "", ""}}) {
        cds.Append();
        cds.FieldByName("V_TOTAL").SetAsFloat(l.total);
        cds.FieldByName("VLR_IPI").SetAsFloat(l.ipi);
        cds.FieldByName("VLRICMS_ST").SetAsFloat(l.st);
        cds.FieldByName("FRETE").SetAsFloat(l.frete);
        cds.FieldByName("SEGURO").SetAsFloat(l.seguro);
        cds.FieldByName("OUTROS").SetAsFloat(l.outros);
        cds.FieldByName("VBC").SetAsString(l.vbc);
        cds.FieldByName("vICMS").SetAsString(l.vicms);
        cds.FieldByName("PIS_VALOR").SetAsString(l.pis);
        cds.FieldByName("COF_VALOR").SetAsString(l.cofins);
        cds.FieldByName("vDesc").SetAsString(l.desc);
        cds.Post();
    }
    const TTotaisEntrada t = CalculaTotais(cds);
    EXPECT_DOUBLE_EQ(t.produtos.ToDouble(), 150.5);
    EXPECT_DOUBLE_EQ(t.bcIcms.ToDouble(), 100);
    EXPECT_DOUBLE_EQ(t.vIcms.ToDouble(), 18);
    EXPECT_DOUBLE_EQ(t.pis.ToDouble(), 1.65);
    EXPECT_DOUBLE_EQ(t.cofins.ToDouble(), 7.6);
    EXPECT_DOUBLE_EQ(t.desconto.ToDouble(), 10);
    // Comes to 155.5; ICMS, PIS and COFINS are filled in the first line but must not show up here.
    EXPECT_DOUBLE_EQ(t.compra.ToDouble(), 150.5 + 4 + 1 + 3 + 2 + 5 - 10);
}

TEST(GoodsReceiptRules, ChecksInTheirOrderCompareTwoDecimals)
{
    // One word of each message, in the order the questions are asked; moving a row of
    // kConferencias fails here.
    const char *ordem[] = {"PRODUTO", "NOTA", "BASE ICMS", "VALOR ICMS", "VALOR PIS", "VALOR COFINS",
                           "BASE ST", "VALOR ST", "FRETE", "SEGURO", "DESCONTO", "OUTROS"};
    for (int i = 0; i < kQtdConferencias; ++i)
        EXPECT_TRUE(QString::fromUtf8(kConferencias[i].mensagem).contains(QLatin1String(ordem[i]))) << i;
    auto difere = [](double a, double b) { return Difere(Currency::FromDouble(a), Currency::FromDouble(b)); };
    EXPECT_FALSE(difere(10.004, 10.0));
    EXPECT_TRUE(difere(10.005, 10.0));
    // Tiny noise below zero must not count as a difference from zero.
    EXPECT_FALSE(difere(0, -1e-12));
}

TEST(GoodsReceiptRules, TheDeletionQuestionNamesTheReceipt)
{
    // The blanks around the number and the name must go, and the second case shows that an empty
    // name leaves no " - " behind.
    EXPECT_EQ(Q(fPerguntaExclusaoEntrada(" 123 ", "00003", "ACME ")),
              Q(QStringLiteral("CONFIRMA A EXCLUSÃO DA ENTRADA 123 DO FORNECEDOR 00003 - ACME?\r"
                               "AS QUANTIDADES DE TODOS OS SEUS PRODUTOS SAIRÃO DO ESTOQUE")));
    EXPECT_TRUE(fPerguntaExclusaoEntrada("9", "00003", "").startsWith("CONFIRMA A EXCLUSÃO DA ENTRADA 9 DO FORNECEDOR 00003?"));
}
