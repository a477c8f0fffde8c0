/*
 * Checks the build of an NFC-e from plain values, with no database and no clock but the one in the
 * context. VendaDeItens and Contexto give a sale and an issuer that build without failures; a test
 * changes the few fields it is about, runs MontaNFCe or MontaCabecalhoNFCe into a fresh TNFe, then
 * compares both the document and the figures returned for storage. The two outputs are checked
 * together because they must agree: what goes into the XML is also what is written back to the
 * sale. Later tests cover discount sharing, payment codes with their dates of validity, the
 * recipient, and how a failed item or missing product is reported.
 */
#include "issuing/builder/nfce_document.h"

#include "issuing/builder/document_parts.h"

#include "fiscal/codes/codes_payment_transport.h"
#include "fiscal/codes/codes_tax_situation.h"
#include "fiscal/core/convert_error.h"
#include "fiscal/core/currency_literal_test_support.h"
#include "nfe/model/nfe.h"
#include "testing/error_of.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace pcnConversao;
using namespace CurrencyLiterals;

namespace {

// A sale of products "1", "2", ... of 10.00 each, paid in cash, and a
// São Paulo issuer in the normal regime with number 42.
TVendaNFCe VendaDeItens(int itens, Currency desconto = {})
{
    // The totals follow from the item count: 3 items with a discount of 10.00 give a SUBTOTAL of
    // 30.00 and a single payment of 20.00 with code 1. A test that changes prices afterwards must
    // restate SUBTOTAL and the payment itself, as nothing recomputes them.
    TVendaNFCe v;
    for (int i = 1; i <= itens; ++i) {
        const QString cod = QString::number(i);
        // The closing 7 is the item's own ICMS rate, kept different from the 18 of the register
        // below so that a test can tell which of the two was used.
        v.itens.push_back({i, cod, u"PRODUTO "_s + cod, u"UN"_s, 1, 10, 10, 7});
        // Products are keyed by their code right-aligned to 13 characters, so "1" is stored under
        // twelve spaces and "1". The item keeps the bare code, and the build has to bridge the two
        // forms.
        v.produtos.insert(QString(13 - cod.size(), u' ') + cod,
                          {u"22021000"_s, u"5102"_s, u" UN "_s, u"0300700"_s, u"000"_s, u"102"_s, u"01"_s,
                           u"01"_s, 18});
    }
    v.SUBTOTAL = Currency(10 * itens);
    v.DESC_VLR = desconto;
    v.pagamentos = {{1, v.SUBTOTAL - desconto}};
    return v;
}

TContextoNFCe Contexto()
{
    // Flags not set here keep their defaults, among them production, online issue and no cause of
    // failure for the items. Tests that need another state switch it on in their own copy.
    TContextoNFCe c;
    c.emitente.UF = u"SP"_s;
    c.emitente.CNPJ = u"11222333000181"_s;
    c.emitente.CEP = u"01310-100"_s;
    c.emitente.Cidade = u"SAO PAULO"_s;
    c.emitente.CRT = u"3"_s;
    c.cMun = 3550308;
    c.numero = {65, 1, 42};
    // A fixed time makes the results repeatable. It also lies after 03/11/2025, the start of
    // validity of payment code 91, so the payment tests can use that code unless they move the
    // clock back.
    c.agora = EncodeDateTime(2026, 3, 2, 10, 30, 0, 0);
    return c;
}

// Gives a product of the sale for changing in place, by the same 13-character key that
// VendaDeItens builds. The code must belong to the sale, since a change made under another key
// would never reach an item.
TProdutoCadastro &ProdutoDaVenda(TVendaNFCe &v, const char *codigo)
{
    const QString cod = QString::fromLatin1(codigo);
    return v.produtos[QString(13 - cod.size(), u' ') + cod];
}

TEST(NFCeDocumentTest, ASaleOfPlainValuesBecomesTheDocumentAndItsFigures)
{
    TNFe nfe;
    const TMontagemNFCe m = MontaNFCe(VendaDeItens(1), Contexto(), nfe);
    ASSERT_TRUE(m.ItensOk());
    ASSERT_EQ(m.itens.size(), 1u);
    // The figures are optional and absent for a failed item, so the ItensOk check above has to
    // come before this dereference.
    const TFigurasItemNFCe &f = *m.itens[0].figuras;
    EXPECT_EQ(f.SEQ, 1);
    EXPECT_EQ(f.CFOP, u"5102"_s);
    EXPECT_EQ(f.CST, u"000"_s);
    EXPECT_EQ(f.IcmsBC, 10_c);
    EXPECT_EQ(f.AliqIcms, 18_c);
    // 18% of the 10.00 base is 1.80; the ICMS total further down must repeat it, as this is the
    // sale's single item.
    EXPECT_EQ(f.VlrIcms, 1.8_c);
    EXPECT_EQ(m.itens[0].CEST, u"0300700"_s);
    EXPECT_EQ(nfe.Ide.nNF, 42);
    EXPECT_EQ(nfe.Ide.cNF, 51);
    EXPECT_EQ(nfe.Ide.cMunFG, 3550308);
    EXPECT_EQ(nfe.Ide.tpAmb, taProducao);
    EXPECT_EQ(nfe.Ide.dEmi, Contexto().agora);
    // The postal code is held as a number: "01310-100" loses its hyphen and then its leading zero.
    EXPECT_EQ(nfe.Emit.EnderEmit.CEP, 1310100);
    EXPECT_EQ(nfe.Det.Items(0)->Prod.uCom, u"UN"_s);
    EXPECT_EQ(nfe.Det.Items(0)->Prod.cEAN, u"SEM GTIN"_s);
    EXPECT_EQ(nfe.Total.ICMSTot.vNF, Currency(10));
    EXPECT_EQ(nfe.Total.ICMSTot.vICMS, 1.8_c);
    EXPECT_EQ(nfe.pag.Count(), 1);
}

// The tax rules of one item: what is changed from the default sale, and
// what the item must show.
TEST(NFCeDocumentTest, TaxRulesOfAnItem)
{
    // Each case pairs a change to the default sale with the checks on its result. The lambdas are
    // stored as plain function pointers, so they can't capture anything: whatever a case needs
    // must come in through its arguments.
    const struct Caso {
        const char *nome;
        void (*preparar)(TVendaNFCe &, TContextoNFCe &);
        void (*verificar)(const TNFe &, const TFigurasItemNFCe &);
    } casos[] = {
        {"CRT 3, CST 060: CST 60, national origin, no base nor rate of its own",
         [](TVendaNFCe &v, TContextoNFCe &) { ProdutoDaVenda(v, "1").CST = u"060"_s; },
         [](const TNFe &nfe, const TFigurasItemNFCe &f) {
             EXPECT_EQ(nfe.Det.Items(0)->Imposto.ICMS.CST, cst60);
             EXPECT_EQ(nfe.Det.Items(0)->Imposto.ICMS.orig, oeNacional);
             // The register still gives 18 for this product, so these zeros show that CST 60
             // itself drops the base and rate, not a missing rate.
             EXPECT_EQ(f.IcmsBC, Currency());
             EXPECT_EQ(f.AliqIcms, Currency());
             EXPECT_EQ(f.VlrIcms, Currency());
             EXPECT_EQ(nfe.Total.ICMSTot.vBC, Currency());
         }},
        {"origin 8 from the first digit of the CST",
         [](TVendaNFCe &v, TContextoNFCe &) { ProdutoDaVenda(v, "1").CST = u"800"_s; },
         [](const TNFe &nfe, const TFigurasItemNFCe &) {
             EXPECT_EQ(nfe.Det.Items(0)->Imposto.ICMS.orig, oeNacionalConteudoImportacaoSuperior70);
             EXPECT_EQ(nfe.Det.Items(0)->Imposto.ICMS.CST, cst00);
         }},
        {"origin 9 leaves the initial value",
         [](TVendaNFCe &v, TContextoNFCe &) { ProdutoDaVenda(v, "1").CST = u"900"_s; },
         [](const TNFe &nfe, const TFigurasItemNFCe &) {
             // Compared with a newly made TICMS instead of a named origin, so the check holds
             // whatever the model's initial value is.
             EXPECT_EQ(nfe.Det.Items(0)->Imposto.ICMS.orig, TICMS().orig);
         }},
        {"CRT 1: the CSOSN of CSTS, national origin, the whole text written back",
         [](TVendaNFCe &v, TContextoNFCe &c) {
             c.emitente.CRT = u"1"_s;
             // The CST would give origin 9 and is set to show that CRT 1 doesn't read it: the code
             // comes from CSTS, which VendaDeItens fills with "102".
             ProdutoDaVenda(v, "1").CST = u"900"_s;
         },
         [](const TNFe &nfe, const TFigurasItemNFCe &f) {
             EXPECT_EQ(nfe.Det.Items(0)->Imposto.ICMS.CSOSN, csosn102);
             EXPECT_EQ(nfe.Det.Items(0)->Imposto.ICMS.orig, oeNacional);
             EXPECT_EQ(nfe.Emit.CRT, crtSimplesNacional);
             EXPECT_EQ(f.CST, u"102"_s);
             // The register's 18 % is no ICMS of CSOSN 102: the stored row carries none.
             EXPECT_EQ(f.IcmsBC, Currency());
             EXPECT_EQ(f.AliqIcms, Currency());
             EXPECT_EQ(nfe.Total.ICMSTot.vICMS, Currency());
         }},
        {"CST 20: the base reduced as registered, the stored row and the totals with it",
         [](TVendaNFCe &v, TContextoNFCe &) {
             ProdutoDaVenda(v, "1").CST = u"020"_s;
             ProdutoDaVenda(v, "1").PREDBC = 33.33_c;
         },
         [](const TNFe &nfe, const TFigurasItemNFCe &f) {
             EXPECT_EQ(nfe.Det.Items(0)->Imposto.ICMS.CST, cst20);
             EXPECT_EQ(nfe.Det.Items(0)->Imposto.ICMS.pRedBC, 33.33_c);
             EXPECT_EQ(nfe.Det.Items(0)->Imposto.ICMS.vBC, 6.67_c);   // 10,00 less 3,333 to the cent
             EXPECT_EQ(f.IcmsBC, 6.67_c);
             EXPECT_EQ(f.VlrIcms, 1.2_c);                             // 18 % of 6,67 = 1,2006
             EXPECT_EQ(nfe.Total.ICMSTot.vBC, 6.67_c);
         }},
        {"a reduction registered for CST 00 reduces nothing",
         [](TVendaNFCe &v, TContextoNFCe &) { ProdutoDaVenda(v, "1").PREDBC = 33.33_c; },
         [](const TNFe &nfe, const TFigurasItemNFCe &f) {
             EXPECT_EQ(nfe.Det.Items(0)->Imposto.ICMS.vBC, 10_c);
             EXPECT_EQ(f.IcmsBC, 10_c);
         }},
        {"rate 0: no ICMS base nor value",
         [](TVendaNFCe &v, TContextoNFCe &) { ProdutoDaVenda(v, "1").ICMG = 0; },
         [](const TNFe &nfe, const TFigurasItemNFCe &f) {
             EXPECT_EQ(nfe.Det.Items(0)->Imposto.ICMS.vBC, Currency());
             EXPECT_EQ(nfe.Det.Items(0)->Imposto.ICMS.pICMS, Currency());
             EXPECT_EQ(f.IcmsBC, Currency());
             EXPECT_EQ(f.VlrIcms, Currency());
         }},
        {"the counter's rate when its edit is visible",
         [](TVendaNFCe &, TContextoNFCe &c) { c.principal.edIcmsVisible = true; },
         [](const TNFe &, const TFigurasItemNFCe &f) {
             EXPECT_EQ(f.AliqIcms, 7_c);
             EXPECT_EQ(f.VlrIcms, 0.7_c);
         }},
        {"the main window's defaults win over the register; a rate with a comma",
         [](TVendaNFCe &, TContextoNFCe &c) {
             c.principal.cfop_Padrao = u"5405"_s;
             // The default is split like a registered CST: the first digit 2 is the origin and the
             // remaining "00" the situation. The rate below is text with a decimal comma, and
             // 12.5% of 10.00 gives 1.25.
             c.principal.cstProd_Padrao = u"200"_s;
             c.principal.aliq_Padrao = u"12,5"_s;
         },
         [](const TNFe &nfe, const TFigurasItemNFCe &f) {
             EXPECT_EQ(f.CFOP, u"5405"_s);
             EXPECT_EQ(nfe.Det.Items(0)->Imposto.ICMS.CST, cst00);
             EXPECT_EQ(nfe.Det.Items(0)->Imposto.ICMS.orig, oeEstrangeiraAdquiridaBrasil);
             EXPECT_EQ(f.AliqIcms, 12.5_c);
             EXPECT_EQ(f.VlrIcms, 1.25_c);
         }},
        {"PIS and COFINS computed when switched on",
         [](TVendaNFCe &, TContextoNFCe &c) {
             c.principal.calcPisCofins = true;
             c.principal.aliqPis = 1.65_c;
             c.principal.aliqCofins = 7.6_c;
         },
         [](const TNFe &nfe, const TFigurasItemNFCe &f) {
             EXPECT_EQ(f.VlrPis, 0.16_c);  // 0.165 to the even cent
             EXPECT_EQ(f.BcCofins, 10_c);
             EXPECT_EQ(f.VlrCofins, 0.76_c);
             EXPECT_EQ(nfe.Total.ICMSTot.vPIS, 0.16_c);
         }},
        {"PIS and COFINS off: only their CST; none without a CST",
         [](TVendaNFCe &v, TContextoNFCe &c) {
             // A rate is given while calcPisCofins stays off, to show that the switch and not the
             // rate decides. The one-digit "7" must still be read as CST 07, yet goes back to the
             // stored row just as registered.
             c.principal.aliqPis = 1.65_c;
             ProdutoDaVenda(v, "1").CSTPIS = u"7"_s;
             ProdutoDaVenda(v, "1").CSTCOFINS.clear();
         },
         [](const TNFe &nfe, const TFigurasItemNFCe &f) {
             EXPECT_EQ(nfe.Det.Items(0)->Imposto.PIS.CST, pis07);
             EXPECT_EQ(nfe.Det.Items(0)->Imposto.COFINS.CST, TCOFINS().CST);
             EXPECT_EQ(f.AliqPis, Currency());
             EXPECT_EQ(f.CSTPis, u"7"_s);
             EXPECT_EQ(f.CSTCofins, QString());
         }},
    };
    // Sale, context and document are made anew for each case, so no change leaks into the next. A
    // failed ASSERT leaves the whole test, and the cases after it don't run; the trace names the
    // one that stopped it.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TVendaNFCe v = VendaDeItens(1);
        TContextoNFCe ctx = Contexto();
        c.preparar(v, ctx);
        TNFe nfe;
        const TMontagemNFCe m = MontaNFCe(v, ctx, nfe);
        ASSERT_TRUE(m.ItensOk());
        c.verificar(nfe, *m.itens[0].figuras);
    }
}

TEST(NFCeDocumentTest, TheDiscountSharesAddUpToTheCent)
{
    const struct {
        int itens;
        Currency desconto;
        // The shares expected, in item order. For 10.00 over three equal items each share is
        // 3.333, so two get 3.33 and the last takes the remaining 3.34. For 0.01 over two, the
        // first half cent comes out as zero and the last item bears the whole cent.
        std::vector<Currency> partes;
    } casos[] = {{3, 10_c, {3.33_c, 3.33_c, 3.34_c}}, {3, 0_c, {0_c, 0_c, 0_c}}, {2, 0.01_c, {0_c, 0.01_c}}, {1, 2.5_c, {2.5_c}}};
    for (const auto &c : casos) {
        TNFe nfe;
        const TMontagemNFCe m = MontaNFCe(VendaDeItens(c.itens, c.desconto), Contexto(), nfe);
        ASSERT_EQ(m.itens.size(), c.partes.size());
        for (size_t i = 0; i < c.partes.size(); ++i)
            EXPECT_EQ(m.itens[i].figuras->VLR_Desc, c.partes[i]) << c.itens << " " << c.desconto.ToDouble() << " " << i;
        // The document total must be the sale's discount exactly, and the note's value the goods
        // less that: 30.00 - 10.00 = 20.00 in the first case.
        EXPECT_EQ(nfe.Total.ICMSTot.vDesc, c.desconto);
        EXPECT_EQ(nfe.Total.ICMSTot.vNF, Currency(10 * c.itens) - c.desconto);
    }
}

// A cheap last item never takes more discount than its value: 19 items of
// 1.09 and one of 0.05 with half the goods off would leave the last a share
// of 0.12 by the running correction, and a negative ICMS base.
TEST(NFCeDocumentTest, ACheapLastItemBearsNoMoreDiscountThanItsValue)
{
    // The goods are 19 x 1.09 + 0.05 = 20.76, and the discount of 10.38 is half of that. Each 1.09
    // item would bear 0.545, taken as 0.54, which makes 10.26 for the nineteen and leaves 0.12 for
    // an item worth 0.05.
    TVendaNFCe v = VendaDeItens(20, 10.38_c);
    for (TItemVendaNFCe &it : v.itens)
        it.PR_VENDA = it.VLR_TOTAL = 1.09_c;
    v.itens.back().PR_VENDA = v.itens.back().VLR_TOTAL = 0.05_c;
    // VendaDeItens counted 10.00 per item, so the subtotal and the payment are restated for the
    // new prices.
    v.SUBTOTAL = 20.76_c;
    v.pagamentos = {{1, v.SUBTOTAL - v.DESC_VLR}};
    TNFe nfe;
    const TMontagemNFCe m = MontaNFCe(v, Contexto(), nfe);
    ASSERT_TRUE(m.ItensOk());
    Currency soma;
    for (size_t i = 0; i < m.itens.size(); ++i) {
        const TFigurasItemNFCe &f = *m.itens[i].figuras;
        // Each share must lie between zero and the item's value, which also keeps its ICMS base
        // from going negative. As the last item can take 0.05 at most, the others must bear at
        // least 10.33 together for the sum below to hold.
        EXPECT_GE(f.VLR_Desc, Currency()) << i;
        EXPECT_LE(f.VLR_Desc, v.itens[i].VLR_TOTAL) << i;
        EXPECT_GE(f.IcmsBC, Currency()) << i;
        soma += f.VLR_Desc;
    }
    EXPECT_EQ(soma, 10.38_c);
    EXPECT_EQ(nfe.Total.ICMSTot.vNF, 10.38_c);
}

TEST(NFCeDocumentTest, PaymentTypeAndForms)
{
    // One term code is enough to make the sale a term sale, wherever it stands in the list: {1, 3}
    // and {15, 1} both give 1, while {4, 10} stays at 0.
    const struct {
        std::vector<int> codigos;
        int tipo;
    } casos[] = {{{1}, 0}, {{1, 99}, 0}, {{4, 10}, 0}, {{1, 3}, 1}, {{2}, 1}, {{5}, 1}, {{14}, 1}, {{15, 1}, 1}};
    for (const auto &c : casos) {
        std::vector<TPagamentoVendaNFCe> p;
        for (int codigo : c.codigos)
            p.push_back({codigo, 1});
        EXPECT_EQ(TipoPagamentoNFCe(p), c.tipo) << c.codigos[0];
    }

    TVendaNFCe v = VendaDeItens(1);
    // The two known payments make 5.00 + 6.00 = 11.00, which less the change of 1.00 is the sale's
    // 10.00. Code 7 stands between them to show that skipping it doesn't disturb the order of the
    // others.
    v.pagamentos = {{3, 5}, {7, 1}, {1, 6}};
    v.VLR_TROCO = 1;
    TNFe nfe;
    MontaNFCe(v, Contexto(), nfe);
    ASSERT_EQ(nfe.pag.Count(), 2);  // code 7 adds nothing
    EXPECT_EQ(nfe.pag.Items(0)->tPag, fpCartaoCredito);
    EXPECT_EQ(nfe.pag.Items(0)->tpIntegra, tiPagNaoIntegrado);
    EXPECT_EQ(nfe.pag.Items(1)->tPag, fpDinheiro);
    EXPECT_EQ(nfe.pag.vTroco, Currency(1));
    EXPECT_EQ(nfe.Ide.indPag, ipPrazo);
}

// The codes of the official table (IT 2024.002): PIX dinâmico with the card
// group as a card (YA04-10), PIX estático and store credit without; without
// payment (90) and paid later (91) with no value paid now (YA03-30), 91 a term
// sale; a code is refused before its date of validity, naming it.
TEST(NFCeDocumentTest, PaymentCodesOfTheOfficialTable)
{
    // The card column says whether the payment must carry the card group, seen here by tpIntegra
    // being set to not integrated.
    const struct {
        int codigo;
        TpcnFormaPagamento tPag;
        bool card;
        Currency vPag;
        TpcnIndicadorPagamento indPag;
    } casos[] = {
        {17, fpPagamentoInstantaneo, true, 10, ipVista},
        {20, fpPagamentoInstantaneoEstatico, false, 10, ipVista},
        {21, fpCreditoEmLoja, false, 10, ipVista},
        {22, fpPagamentoEletronicoNaoInformado, false, 10, ipVista},
        {90, fpSemPagamento, false, 0, ipVista},
        {91, fpPagamentoPosterior, false, 0, ipPrazo},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.codigo);
        TVendaNFCe v = VendaDeItens(1);
        // The sale records 10.00 for every code, so the zero vPag of 90 and 91 comes from the
        // build and not from the sale.
        v.pagamentos = {{c.codigo, 10}};
        TNFe nfe;
        ASSERT_TRUE(MontaNFCe(v, Contexto(), nfe).ItensOk());
        ASSERT_EQ(nfe.pag.Count(), 1);
        EXPECT_EQ(nfe.pag[0].tPag, c.tPag);
        EXPECT_EQ(nfe.pag[0].tpIntegra == tiPagNaoIntegrado, c.card);
        EXPECT_EQ(nfe.pag[0].vPag, c.vPag);
        EXPECT_EQ(nfe.Ide.indPag, c.indPag);
    }

    TVendaNFCe v = VendaDeItens(1);
    v.pagamentos = {{91, 10}};
    TContextoNFCe ctx = Contexto();
    // One minute before code 91 becomes valid, by the context's clock. The refusal is raised out
    // of MontaNFCe and not kept as the cause of an item, so the caller must expect an exception
    // here.
    ctx.agora = EncodeDateTime(2025, 11, 2, 23, 59, 0, 0);
    TNFe nfe;
    EXPECT_EQ(vnftest::ErrorOf<EConvertError>([&] { MontaNFCe(v, ctx, nfe); }),
              u"FORMA DE PAGAMENTO 91 (Pagamento Posterior) SÓ PODE SER USADA A PARTIR DE 03/11/2025"_s);
}

// The lists offer each code from its date of validity, in the table's order.
TEST(NFCeDocumentTest, ThePaymentCodesOfferedOnADay)
{
    // A day on which codes 20 and 91 are not valid yet, so the list is shorter than the one taken
    // below.
    const QStringList antes = FormasPagamentoOferecidas(QDate(2024, 6, 30));
    EXPECT_EQ(antes.size(), 17);
    EXPECT_TRUE(antes.contains(u"17|Pagamento Instantâneo (PIX) - Dinâmico"_s));
    EXPECT_FALSE(antes.contains(u"20|Pagamento Instantâneo (PIX) - Estático"_s));
    const QStringList hoje = FormasPagamentoOferecidas(QDate(2025, 11, 3));
    EXPECT_EQ(hoje.size(), 21);
    EXPECT_EQ(hoje.first(), u"01|Dinheiro"_s);
    // Twelve entries come before code 17. These seven and the two checked next, 91 and 99, bring
    // the list to its 21, so a code added or moved in this stretch breaks the test.
    EXPECT_EQ(hoje.mid(12, 7),
              (QStringList{u"17|Pagamento Instantâneo (PIX) - Dinâmico"_s,
                           u"18|Transferência bancária, Carteira Digital"_s,
                           u"19|Fidelidade, Cashback, Crédito Virtual"_s,
                           u"20|Pagamento Instantâneo (PIX) - Estático"_s, u"21|Crédito em Loja"_s,
                           u"22|Pagamento Eletrônico não Informado"_s,   // shortened to read whole
                           u"90|Sem Pagamento"_s}));
    EXPECT_EQ(hoje.mid(19), (QStringList{u"91|Pagamento Posterior"_s, u"99|Outro"_s}));
    // The day before the first valid one: the list must change on the same date as the refusal
    // tested above, or a code could be offered and then rejected.
    EXPECT_FALSE(FormasPagamentoOferecidas(QDate(2025, 11, 2)).contains(u"91|Pagamento Posterior"_s));
}

TEST(NFCeDocumentTest, RecipientAndContingency)
{
    TVendaNFCe v = VendaDeItens(1);
    v.DEST_CPF_CNPJ = u"11144477735"_s;
    v.DEST_CEP = u" 01310-100"_s;
    v.DEST_CODCID = 3550308;
    TContextoNFCe ctx = Contexto();
    ctx.contingencia = true;
    ctx.homologacao = true;
    TNFe nfe;
    // Only the header is built here, since the recipient, the environment and the contingency
    // fields don't depend on the items. The leading space and the hyphen of the postal code must
    // not count as digits.
    MontaCabecalhoNFCe(v, ctx, nfe);
    EXPECT_EQ(nfe.Dest.CNPJCPF, u"11144477735"_s);
    EXPECT_EQ(nfe.Dest.EnderDest.CEP, 1310100);
    EXPECT_EQ(nfe.Dest.EnderDest.cMun, 3550308);
    EXPECT_EQ(nfe.Dest.indIEDest, inNaoContribuinte);
    EXPECT_EQ(nfe.Ide.tpEmis, teOffLine);
    EXPECT_EQ(nfe.Ide.dhCont, ctx.agora);
    EXPECT_EQ(nfe.Ide.tpAmb, taHomologacao);

    v.DEST_CEP = u"     -   "_s;  // a customer stored without a postal code: no CEP tag
    // A new document is needed, as the first one already holds 1310100 and could hide a postal
    // code left unset. The rest of the recipient must still be filled.
    TNFe semCep;
    MontaCabecalhoNFCe(v, ctx, semCep);
    EXPECT_EQ(semCep.Dest.EnderDest.CEP, 0);
    EXPECT_EQ(semCep.Dest.CNPJCPF, u"11144477735"_s);

    v.DEST_CEP = u"0131-100"_s;  // a postal code that is not eight digits fails the whole build
    TNFe outra;
    EXPECT_THROW(MontaCabecalhoNFCe(v, ctx, outra), EConvertError);
}

TEST(NFCeDocumentTest, FailedItemsCarryTheirCause)
{
    // An origin that is no digit fails that item alone; the build goes on.
    TVendaNFCe v = VendaDeItens(2);
    // The first character of the CST is the origin, so "X60" fails when X is converted to a
    // number. The product was found before that, which is why cadastrado is true although there
    // are no figures.
    ProdutoDaVenda(v, "1").CST = u"X60"_s;
    TNFe nfe;
    TMontagemNFCe m = MontaNFCe(v, Contexto(), nfe);
    ASSERT_EQ(m.itens.size(), 2u);
    EXPECT_FALSE(m.ItensOk());
    EXPECT_FALSE(m.itens[0].figuras);
    EXPECT_TRUE(m.itens[0].cadastrado);
    EXPECT_EQ(m.itens[0].falha, u"'X' is not a valid integer value"_s);
    EXPECT_TRUE(m.itens[1].figuras);

    // CST 20 or 70 without its reduction fails the item, naming the product.
    TVendaNFCe reduzida = VendaDeItens(1);
    // PREDBC is left unset. The text is checked only by its beginning, the product's description,
    // and by the phrase with the CST, so the wording between them may change without breaking this
    // test.
    ProdutoDaVenda(reduzida, "1").CST = u"070"_s;
    TNFe nfeReduzida;
    m = MontaNFCe(reduzida, Contexto(), nfeReduzida);
    ASSERT_EQ(m.itens.size(), 1u);
    EXPECT_FALSE(m.ItensOk());
    EXPECT_TRUE(m.itens[0].falha.startsWith(u"PRODUTO 1 ("_s)) << Q(m.itens[0].falha);
    EXPECT_TRUE(m.itens[0].falha.contains(u"COM CST 070 SEM A REDUÇÃO DA BASE DO ICMS"_s)) << Q(m.itens[0].falha);

    // A product missing from the register ends the build there.
    TVendaNFCe faltando = VendaDeItens(3);
    // The key is twelve spaces and "2", as VendaDeItens wrote it. The missing product gets no
    // entry of its own: itens holds just the first item, the third is never reached, and
    // produtoAusente gives the code without padding.
    faltando.produtos.remove(u"            2"_s);
    TNFe nfe2;
    m = MontaNFCe(faltando, Contexto(), nfe2);
    EXPECT_EQ(m.produtoAusente, u"2"_s);
    EXPECT_EQ(m.itens.size(), 1u);
    EXPECT_FALSE(m.ItensOk());

    // A cause given for every item (the legacy folder did not open).
    TContextoNFCe ctx = Contexto();
    // Both products are in the register, yet cadastrado must be false: the given cause comes
    // before the lookup. Unlike a missing product, it still yields one entry per item, each with
    // the same cause.
    ctx.falhaItens = u"pasta ausente"_s;
    TNFe nfe3;
    m = MontaNFCe(VendaDeItens(2), ctx, nfe3);
    ASSERT_EQ(m.itens.size(), 2u);
    for (const TItemMontado &i : m.itens) {
        EXPECT_FALSE(i.figuras);
        EXPECT_FALSE(i.cadastrado);
        EXPECT_EQ(i.falha, u"pasta ausente"_s);
    }
}

} // namespace
