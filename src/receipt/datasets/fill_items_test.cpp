// Items, totals, ISSQN, instalments, invoice, payments and additional text.
#include "receipt/datasets/fis_nfe_fr_class.h"

#include "receipt/fis_nfe_danfe_fr.h"
#include "receipt/receipt_test_support.h"

using namespace Qt::Literals::StringLiterals;
using namespace pcnConversao;
using namespace ReceiptTest;

namespace {

// Gives the tests a receipt component, its dataset class and a filled document, built anew for
// each test. fr refers to an object obtained from danfe, so danfe must stay declared before it.
class Itens : public ::testing::Test {
protected:
    Itens() { Documento(nfe, 55); }
    // fr works on the fixture's document through a pointer. Options and document values are read
    // during the load, so a test that changes either has to call this again before it checks the
    // datasets.
    void Carregar(TFisNFeFRClass &fr)
    {
        fr.SetNFe(&nfe);
        fr.CarregaDadosNFe();
    }
    TFisNFeDANFEFR danfe{nullptr};
    TFisNFeFRClass &fr = danfe.FisNFeFRClass();
    TNFe nfe;
};

// One item with a discount and freight, followed through the texts and amounts of its row: 10.00 -
// 0.50 + 1.00 makes the ValorLiquido of 10.50.
TEST_F(Itens, ProductRow)
{
    TDetCollectionItem &item = nfe.Det[0];
    TProd &p = item.Prod;
    p.xProd = u"CANETA;AZUL"_s;
    p.cEAN = u"SEM GTIN"_s;
    p.cProd = u"001"_s;
    p.qCom = Currency(2);
    p.vUnCom = 5;
    p.vProd = Currency(10);
    p.vFrete = Currency(1);
    p.vDesc = Currency::FromDouble(0.5);
    item.infAdProd = u"tampa;clip"_s;
    // Even with the EAN code asked for, CProd is expected to be "001", because "SEM GTIN" stands
    // for a product without one.
    danfe.ImprimeCodigoEan = true;
    Carregar(fr);
    const struct {
        const char *campo;
        QString esperado;
    } campos[] = {
        {"CProd", u"001"_s},
        {"XProd", u"CANETA\rAZUL"_s},
        {"infAdProd", u"\r\ntampa\r\nclip"_s},
        {"DescricaoProduto", u"CANETA;AZUL\r\ntampa\r\nclip"_s},
        {"genero", QString()},
        {"QCom", u"2"_s},
        {"VProd", u"9,50"_s},
        {"vFrete", u"1,00"_s},
        {"vDesc", u"0,50"_s},
        {"CST", u"00"_s},
        {"ORIGEM", u"0"_s},
        {"pICMS", u"18,00"_s},
        {"ChaveNFe", nfe.infNFe.ID},
        {"Unidade", p.uCom},
        {"Quantidade", u"2,00"_s},
        {"ValorUnitario", u"5,00"_s},
        {"ValorAcrescimos", u"1,00"_s},
        {"ValorDescontos", u"0,50"_s},
        {"ValorLiquido", u"10,50"_s},
        {"VTotTrib", u"0,00"_s},
    };
    for (const auto &c : campos)
        EXPECT_EQ(Texto(fr, drDadosProdutos, c.campo), c.esperado) << c.campo;
    // Texto gives an empty string for a null field too, so the loop above cannot tell that genero
    // was really set.
    EXPECT_FALSE(Campo(fr, drDadosProdutos, "genero").IsNull());

    danfe.ImprimeDescPorPercentual = true;
    Carregar(fr);
    EXPECT_EQ(Texto(fr, drDadosProdutos, "vDesc"), u"5,00"_s);   // 0.50 of 2 x 5.00
}

// The same item is loaded with the option off and on: 100.00 - 5.00 = 95.00, then 100.00 - (5.00 +
// 7.00) = 88.00.
TEST_F(Itens, RelievedICMSAsDiscount)
{
    TDetCollectionItem &item = nfe.Det[0];
    item.Prod.vProd = Currency(100);
    item.Prod.vDesc = Currency(5);
    item.Imposto.ICMS.vICMSDeson = Currency(7);
    Carregar(fr);
    EXPECT_EQ(Texto(fr, drDadosProdutos, "ValorDescontos"), u"5,00"_s);
    EXPECT_EQ(Texto(fr, drDadosProdutos, "ValorLiquido"), u"95,00"_s);
    danfe.ExibeICMSDesoneradoComoDesconto = true;
    Carregar(fr);
    EXPECT_EQ(Texto(fr, drDadosProdutos, "ValorDescontos"), u"12,00"_s);
    EXPECT_EQ(Texto(fr, drDadosProdutos, "ValorLiquido"), u"88,00"_s);
}

// Two CX at 12.00 and 24 UN at 1.00 both come to 24.00, so the cases show one sale told in either
// unit or in both.
TEST_F(Itens, PrintedUnitsByOption)
{
    TProd &p = nfe.Det[0].Prod;
    p.uCom = u"CX"_s;
    p.qCom = Currency(2);
    p.vUnCom = 12;
    p.uTrib = u"UN"_s;
    p.qTrib = Currency(24);
    p.vUnTrib = 1;
    const struct {
        TImprimirUnidQtdeValor opcao;
        const char16_t *uTrib;
        QString unidade, quantidade, unitario;
    } casos[] = {
        {iuComercial, u"UN", u"CX"_s, u"2,00"_s, u"12,00"_s},
        {iuTributavel, u"UN", u"UN"_s, u"24,00"_s, u"1,00"_s},
        {iuComercialETributavel, u"UN", u"CX\r\nUN"_s, u"2,00\r\n24,00"_s, u"12,00\r\n1,00"_s},
        {iuComercialETributavel, u"CX", u"CX"_s, u"2,00"_s, u"12,00"_s},   // same units: commercial only
    };
    for (const auto &c : casos) {
        danfe.ImprimeValor = c.opcao;
        // Set on every turn because the last case needs a taxable unit equal to the commercial
        // one, which must turn the two-line output back into a single line.
        p.uTrib = QString::fromUtf16(c.uTrib);
        Carregar(fr);
        EXPECT_EQ(Texto(fr, drDadosProdutos, "Unidade"), c.unidade) << int(c.opcao);
        EXPECT_EQ(Texto(fr, drDadosProdutos, "Quantidade"), c.quantidade) << int(c.opcao);
        EXPECT_EQ(Texto(fr, drDadosProdutos, "ValorUnitario"), c.unitario) << int(c.opcao);
    }
}

// Amounts are chosen so that each derived field has its own recognisable result, such as 42.00 +
// 8.00 = 50.00 for vTotPago.
TEST_F(Itens, Totals)
{
    TICMSTot &t = nfe.Total.ICMSTot;
    t.vNF = Currency(42);
    t.vProd = Currency(40);
    t.vTotTrib = Currency(4);
    t.vICMSDeson = Currency(3);
    nfe.pag.vTroco = Currency(8);
    danfe.FonteTributos = u"IBPT"_s;
    Carregar(fr);
    EXPECT_EQ(Campo(fr, drCalculoImposto, "VNF").AsFloat(), 42);
    EXPECT_EQ(Campo(fr, drCalculoImposto, "ValorApagar").AsFloat(), 42);
    EXPECT_EQ(Campo(fr, drCalculoImposto, "vTroco").AsFloat(), 8);
    EXPECT_EQ(Campo(fr, drCalculoImposto, "vTotPago").AsFloat(), 50);
    EXPECT_EQ(Campo(fr, drCalculoImposto, "vICMSDeson").AsFloat(), 3);
    // 4.00 of tax on products of 40.00 is 10 percent; measured against the total of 42.00 it would
    // be about 9.52.
    EXPECT_EQ(Campo(fr, drCalculoImposto, "VTribPerc").AsFloat(), 10);
    EXPECT_EQ(Texto(fr, drCalculoImposto, "VTribFonte"), u"(Fonte: IBPT)"_s);
    // Without a source the field has to be null, not a bare "(Fonte: )".
    danfe.FonteTributos.clear();
    Carregar(fr);
    EXPECT_TRUE(Campo(fr, drCalculoImposto, "VTribFonte").IsNull());
    // A document without services still gets its ISSQN row, with zeros.
    EXPECT_EQ(fr.DataSet(drISSQN).RecordCount(), 1);
    EXPECT_EQ(Campo(fr, drISSQN, "vSERV").AsFloat(), 0);
}

// Follows one document with two instalments through layout 4.00, where the invoice number decides,
// and then 3.10, where indPag does.
TEST_F(Itens, InvoiceAndInstalments)
{
    for (int i = 1; i <= 2; ++i) {
        TDupCollectionItem &d = *nfe.Cobr.Dup.New();
        d.nDup = u"00"_s + QString::number(i);
        d.dVenc = EncodeDate(2024, 3 + i, 15);
        d.vDup = Currency(25);
    }
    Carregar(fr);
    EXPECT_TRUE(fr.DataSet(drFatura).IsEmpty());   // 4.00 without nFat
    ASSERT_EQ(fr.DataSet(drDuplicatas).RecordCount(), 2);
    // Texto reads the current record, so the cursor goes to the second instalment, due in May
    // because the month is 3 + i.
    fr.DataSet(drDuplicatas).Last();
    EXPECT_EQ(Texto(fr, drDuplicatas, "NDup"), u"002"_s);
    EXPECT_EQ(Texto(fr, drDuplicatas, "DVenc"), u"15/05/2024"_s);

    nfe.Cobr.Fat.nFat = u"173"_s;
    nfe.Cobr.Fat.vOrig = Currency(50);
    nfe.Cobr.Fat.vLiq = Currency(50);
    Carregar(fr);
    ASSERT_EQ(fr.DataSet(drFatura).RecordCount(), 1);
    EXPECT_EQ(Texto(fr, drFatura, "Pagamento"), u"DADOS DA FATURA"_s);
    EXPECT_EQ(Texto(fr, drFatura, "nFat"), u"173"_s);
    EXPECT_EQ(Campo(fr, drFatura, "vLiq").AsFloat(), 50);
    EXPECT_EQ(Campo(fr, drFatura, "iForma").AsInteger(), 0);

    // Switching the invoice box off empties drFatura but must not touch the instalments.
    danfe.ExibeCampoFatura = false;
    Carregar(fr);
    EXPECT_TRUE(fr.DataSet(drFatura).IsEmpty());
    EXPECT_EQ(fr.DataSet(drDuplicatas).RecordCount(), 2);

    // Older layouts: by indPag; cash sales without instalments.
    danfe.ExibeCampoFatura = true;
    nfe.infNFe.Versao = 3.10;
    // With no invoice number left, indPag alone decides whether the row is kept.
    nfe.Cobr.Fat.nFat.clear();
    // ipVista trades the instalments for an invoice row, ipOutras does the reverse, and ipNenhum
    // keeps both but with no heading.
    const struct {
        TpcnIndicadorPagamento indPag;
        int faturas, duplicatas;
        QString pagamento;
    } casos[] = {{ipVista, 1, 0, u"PAGAMENTO À VISTA"_s},
                 {ipPrazo, 1, 2, u"PAGAMENTO A PRAZO"_s},
                 {ipOutras, 0, 2, QString()},
                 {ipNenhum, 1, 2, QString()}};
    for (const auto &c : casos) {
        nfe.Ide.indPag = c.indPag;
        Carregar(fr);
        EXPECT_EQ(fr.DataSet(drFatura).RecordCount(), c.faturas) << int(c.indPag);
        EXPECT_EQ(fr.DataSet(drDuplicatas).RecordCount(), c.duplicatas) << int(c.indPag);
        if (c.faturas) {
            EXPECT_EQ(Texto(fr, drFatura, "Pagamento"), c.pagamento) << int(c.indPag);
        }
    }
}

// A sale of 42.00 paid with 50.00 in cash, which leaves 8.00 of change.
TEST_F(Itens, PaymentsWithChange)
{
    // Drops whatever payments the document was built with, so that the row count below depends on
    // this one alone.
    nfe.pag.Clear();
    TpagCollectionItem &p = *nfe.pag.New();
    p.tPag = fpDinheiro;
    p.vPag = Currency(50);
    nfe.pag.vTroco = Currency(8);
    nfe.Total.ICMSTot.vNF = Currency(42);
    Carregar(fr);
    EXPECT_TRUE(fr.DataSet(drPagamento).IsEmpty());   // eipNunca on the receipt component

    danfe.ExibeCampoDePagamento = eipQuadro;
    Carregar(fr);
    TClientDataSet &pag = fr.DataSet(drPagamento);
    // One row for the payment and one for the change.
    ASSERT_EQ(pag.RecordCount(), 2);
    pag.First();
    EXPECT_EQ(pag.FieldByName(u"tPag"_s).AsString(), u"Dinheiro"_s);
    EXPECT_EQ(pag.FieldByName(u"vPag"_s).AsFloat(), 50);
    // The payment has no CNPJ, and the formatter fills the mask with zeros.
    EXPECT_EQ(pag.FieldByName(u"CNPJ"_s).AsString(), u"00.000.000/0000-00"_s);
    // The change is not repeated as a column of the payment row; it appears in the next record.
    EXPECT_TRUE(pag.FieldByName(u"vTroco"_s).IsNull());
    pag.Next();
    EXPECT_EQ(pag.FieldByName(u"tPag"_s).AsString(), u"Troco R$"_s);
    EXPECT_EQ(pag.FieldByName(u"vPag"_s).AsFloat(), 8);
    // Null here, unlike the zero mask above, because the change row never sets a CNPJ.
    EXPECT_TRUE(pag.FieldByName(u"CNPJ"_s).IsNull());
    EXPECT_EQ(Campo(fr, drCalculoImposto, "vTotPago").AsFloat(), 50);

    // Any other owner always gets the rows.
    TFisNFeDANFEClass classe(nullptr);
    // outro keeps a pointer to its owner, so classe is declared first and destroyed last.
    TFisNFeFRClass outro(&classe);
    Carregar(outro);
    EXPECT_EQ(outro.DataSet(drPagamento).RecordCount(), 2);
}

// Checks the box first without any text and then with an observation, complementary text and a
// contingency notice together.
TEST_F(Itens, AdditionalInformation)
{
    Carregar(fr);
    EXPECT_EQ(Texto(fr, drInformacoesAdicionais, "OBS"), QString());
    EXPECT_EQ(Campo(fr, drInformacoesAdicionais, "LinhasOBS").AsInteger(), 0);

    // The semicolon is the line separator of the box and comes out as a line break.
    nfe.InfAdic.infCpl = u"Pedido 12;Entregar hoje"_s;
    nfe.InfAdic.obsCont.New()->xCampo = u"Vendedor"_s;
    nfe.InfAdic.obsCont[0].xTexto = u"Ana"_s;
    // Off-line issue is what adds the contingency notice to the end of the text.
    nfe.Ide.tpEmis = teOffLine;
    nfe.procNFe.xMsg = u"Mensagem da SEFAZ"_s;
    Carregar(fr);
    // The observation comes before the complementary text, although it was added to the document
    // after it: the loader's order of calls decides.
    EXPECT_EQ(Texto(fr, drInformacoesAdicionais, "OBS"),
              u"Vendedor: Ana\r\n Pedido 12\r\nEntregar hojeDANFE EM CONTINGÊNCIA, IMPRESSO EM "_s
              u"DECORRÊNCIA DE PROBLEMAS TÉCNICOS\r\n\r\n"_s);
    // Still 1 for a text of several lines.
    EXPECT_EQ(Campo(fr, drInformacoesAdicionais, "LinhasOBS").AsInteger(), 1);
    EXPECT_EQ(Texto(fr, drInformacoesAdicionais, "MensagemSEFAZ"), u"Mensagem da SEFAZ"_s);
}

} // namespace
