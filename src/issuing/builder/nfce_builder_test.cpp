/*
 * Builds stored sales into NFC-e documents on a test database and checks three results: the
 * document in memory, the figures written back to the rows, and the signed XML against the schema.
 * Each test fills a Venda, stores it with NovaVenda and passes its code to Gerar, which empties
 * the component's list, runs the build and keeps its outcome in resultado. Settings that steer the
 * build are put on conf() beforehand. Expected numbers start from a number sequence of 41, so
 * tests that build several sales put it back where the number matters. The last test checks the
 * fee share rounding alone, without a database.
 */
#include "issuing/issuing_test_support.h"

#include "fiscal/codes/codes_payment_transport.h"
#include "fiscal/codes/codes_tax_situation.h"
#include "fiscal/core/currency_literal_test_support.h"
#include "nfe/engine/notas_fiscais.h"
#include "nfe/model/nfe.h"
#include "nfe/model/nfe_fixtures_test_support.h"

#include <functional>

using namespace Qt::StringLiterals;
using namespace pcnConversao;
using namespace IssuingTest;
using namespace CurrencyLiterals;

namespace {

// Fixture for the builds. The document list and the number sequence are shared by the builds of
// one test, so the order of calls inside a test matters: what Gerar returned earlier points into a
// list that the next Gerar clears.
class BuilderTest : public IssuingFixture {
public:
    // Builds the sale into an empty list; the document, or null when the build failed.
    TNFe *Gerar(int codigo, bool contingencia = false)
    {
        conf();
        // The build adds its document to the list, so without the clearing Items(0) would still be
        // that of an earlier sale.
        dm.FisNFCE.NotasFiscais()->Clear();
        resultado = TfrmConfFISTeste::Gerar(conf(), codigo, contingencia);
        // The list stays empty when the build stops before fMontaNFCe adds its document, as on a
        // failed register check. An item that fails later leaves a half-filled document here,
        // which is why the tests look at resultado as well as the pointer.
        return dm.FisNFCE.NotasFiscais()->Count() ? &dm.FisNFCE.NotasFiscais()->Items(0).NFe() : nullptr;
    }
    // Signs the built document and judges it with the official schema.
    QString AssinadoValido()
    {
        // Signing comes first because the signed text is what gets validated. The answer is the
        // validator's message; the tests take an empty one as valid.
        TNotasFiscais &notas = *dm.FisNFCE.NotasFiscais();
        notas.Assinar();
        return NFeFixtures::ValidateWithXsd(notas.Items(0).XMLAssinado(), u"PL_010e_v1.01"_s);
    }
    // Reads one figure of every item of the sale, as written back by the build. The rows come
    // ordered by SEQ, so position 0 of the vector is the first item.
    std::vector<Currency> Coluna(int codigo, const char *coluna)
    {
        std::vector<Currency> v;
        TZQuery q = Consulta(QStringLiteral("select %1 from NFCE_ITENS where COD_CAPA_NF = %2 order by SEQ")
                                 .arg(QLatin1String(coluna))
                                 .arg(codigo));
        for (q.First(); !q.Eof(); q.Next())
            v.push_back(q.FieldByName(QLatin1String(coluna)).AsCurrency());
        return v;
    }
    // A product priced 10 unless told otherwise, which keeps the expected figures easy to follow:
    // 18 % ICMS on it is 1.80.
    static Produto P(const char *codigo, double valor = 10) { return Produto{QString::fromLatin1(codigo), valor}; }

    // What the last Gerar returned: true when the build ended without a cause of failure.
    bool resultado = false;
};

// One sale per case: what is stored, and what the built document and the
// written-back rows must show. Each document, signed, passes the schema.
struct CasoNFCe {
    // Shown by SCOPED_TRACE, so that a failure names its row of the table.
    const char *nome;
    // Runs before the sale is stored; it may change both the sale and the form's settings.
    std::function<void(Venda &, TfrmConfFIS &)> preparar;
    // Gets the built document, the fixture for reading rows back, and the code of the stored sale.
    std::function<void(const TNFe &, BuilderTest &, int)> verificar;
};

TEST_F(BuilderTest, TableOfCases)
{
    // Every row goes through the same loop at the end of the test: new form, preparation, stored
    // sale, build, its own checks, schema.
    const CasoNFCe casos[] = {
        {"discount spread over three items, the last takes the cent",
         [](Venda &v, TfrmConfFIS &) {
             // Each share is 10 / 30 of the discount, 3.33. Three make 9.99, so the last item
             // takes 3.34 and keeps a base of 6.66. The ICMS is 1.20 on 6.67 and on 6.66 alike,
             // which gives the 3.60 of tax in the total.
             v.itens = {P("1"), P("2"), P("3")};
             v.desconto = 10;
             v.pagamentos = {{1, 20}};
         },
         [](const TNFe &nfe, BuilderTest &t, int codigo) {
             EXPECT_EQ(t.Coluna(codigo, "VLR_DESC"), (std::vector<Currency>{3.33_c, 3.33_c, 3.34_c}));
             EXPECT_EQ(nfe.Total.ICMSTot.vDesc, 10_c);
             EXPECT_EQ(nfe.Total.ICMSTot.vNF, 20_c);
             EXPECT_EQ(nfe.Det.Items(2)->Prod.vDesc, 3.34_c);
             EXPECT_EQ(nfe.Det.Items(2)->Imposto.ICMS.vBC, 6.66_c);
             // The taxes of the document (18 % ICMS on each base), not the whole price.
             EXPECT_EQ(nfe.Total.ICMSTot.vTotTrib, 3.60_c);
             // PIS and COFINS are not switched on here, so the ICMS is the whole of the item's tax
             // total.
             EXPECT_EQ(nfe.Det.Items(2)->Imposto.vTotTrib, nfe.Det.Items(2)->Imposto.ICMS.vICMS);
         }},
        {"no discount: every base is the line total",
         [](Venda &v, TfrmConfFIS &) {
             v.itens = {P("1", 12.5), P("2", 7.25)};
             v.pagamentos = {{1, 19.75}};
         },
         [](const TNFe &nfe, BuilderTest &t, int codigo) {
             // With no discount the running sum already equals it at 0, so PartesDoDesconto leaves
             // each share at zero.
             EXPECT_EQ(t.Coluna(codigo, "VLR_DESC"), (std::vector<Currency>{0_c, 0_c}));
             EXPECT_EQ(nfe.Det.Items(0)->Imposto.ICMS.vBC, 12.5_c);
             EXPECT_EQ(nfe.Det.Items(0)->Imposto.ICMS.vICMS, 2.25_c);
             EXPECT_EQ(nfe.Det.Items(1)->Imposto.ICMS.vICMS, 1.30_c);  // 1.305, to even
         }},
        {"sequence 41 gives number 42 and numeric code 51",
         [](Venda &v, TfrmConfFIS &) {
             v.itens = {P("1")};
             v.pagamentos = {{1, 10}};
         },
         [](const TNFe &nfe, BuilderTest &t, int codigo) {
             // The number is the stored sequence plus one; the numeric code is that number plus 9,
             // so 42 gives 51.
             EXPECT_EQ(nfe.Ide.nNF, 42);
             EXPECT_EQ(nfe.Ide.cNF, 51);
             EXPECT_EQ(nfe.Ide.modelo, 65);
             EXPECT_EQ(nfe.Ide.serie, 1);
             EXPECT_EQ(nfe.Ide.tpAmb, taHomologacao);
             // Not set by the case: fContextoNFCe looks the city code up from the issuer's state
             // and city.
             EXPECT_EQ(nfe.Ide.cMunFG, 3550308);
             // The postal code is held as an integer, so the leading zero of 01310-100 is gone.
             EXPECT_EQ(nfe.Emit.EnderEmit.CEP, 1310100);
             // The reservation leaves its number in two places, the sale's header row and the
             // sequence. A later rebuild depends on the first.
             EXPECT_EQ(t.Capa(codigo, u"NUMERO_NF"_s), u"42"_s);
             EXPECT_EQ(t.Sequencia(), 42);
         }},
        {"every payment code, card entries not integrated; a term code makes the sale a term sale",
         [](Venda &v, TfrmConfFIS &) {
             // The item's 130 equals the stored payments: thirteen of 10 and one of 0 for code 90.
             v.itens = {P("1", 130)};
             v.pagamentos = {{1, 10}, {2, 10}, {3, 10}, {4, 10}, {5, 10}, {10, 10}, {11, 10},
                             {12, 10}, {13, 10}, {14, 10}, {15, 10}, {90, 0}, {99, 10}, {7, 10}};
         },
         [](const TNFe &nfe, BuilderTest &t, int) {
             // In the order of the stored payments, since the document's entries are compared by
             // position.
             const TpcnFormaPagamento esperado[] = {fpDinheiro, fpCheque, fpCartaoCredito, fpCartaoDebito,
                                                    fpCreditoLoja, fpValeAlimentacao, fpValeRefeicao,
                                                    fpValePresente, fpValeCombustivel, fpDuplicataMercantil,
                                                    fpBoletoBancario, fpSemPagamento, fpOutro};
             // An assertion that stops the case, because the loop below reads thirteen entries.
             ASSERT_EQ(nfe.pag.Count(), 13);  // code 7 adds nothing
             for (int i = 0; i < 13; ++i) {
                 const TpagCollectionItem &p = *nfe.pag.Items(i);
                 EXPECT_EQ(p.tPag, esperado[i]) << i;
                 // Comparing the two conditions checks both directions: a card entry must be
                 // marked as not integrated, and an entry of another kind must not be.
                 EXPECT_EQ(p.tpIntegra == tiPagNaoIntegrado, p.tPag == fpCartaoCredito || p.tPag == fpCartaoDebito)
                     << i;
             }
             EXPECT_EQ(nfe.Ide.indPag, ipPrazo);
             // The form's value and indPag both come from TipoPagamentoNFCe, so they have to
             // agree: 1 goes with ipPrazo.
             EXPECT_EQ(t.conf().tpPgto, 1);
         }},
        {"CRT 3 with CST 060: CST 60, national origin, no base of its own at 18 %",
         [](Venda &v, TfrmConfFIS &) {
             Produto p = P("60");
             // Three digits in one text: the first is the origin, the other two the CST, so 060
             // means origin 0 and CST 60.
             p.cst = u"060"_s;
             v.itens = {p};
             v.pagamentos = {{1, 10}};
         },
         [](const TNFe &nfe, BuilderTest &t, int codigo) {
             EXPECT_EQ(nfe.Det.Items(0)->Imposto.ICMS.CST, cst60);
             EXPECT_EQ(nfe.Det.Items(0)->Imposto.ICMS.orig, oeNacional);
             EXPECT_EQ(nfe.Emit.CRT, crtRegimeNormal);
             // ICMS charged before: neither the item nor the totals carry a base (rule 531).
             EXPECT_EQ(nfe.Det.Items(0)->Imposto.ICMS.vBC, Currency());
             EXPECT_EQ(nfe.Det.Items(0)->Imposto.ICMS.pICMS, Currency());
             EXPECT_EQ(nfe.Total.ICMSTot.vBC, Currency());
             // The figures written back are taken from the finished ICMS group, not from the line
             // total of 10, so the row shows no base either.
             EXPECT_EQ(t.Coluna(codigo, "ICMSBC"), (std::vector<Currency>{0_c}));
             // The row keeps the three-digit text of the register, origin included, and not the
             // two-digit CST of the document.
             EXPECT_EQ(t.Consulta(QStringLiteral("select CST from NFCE_ITENS where COD_CAPA_NF = %1").arg(codigo))
                           .FieldByName("CST")
                           .AsString(),
                       u"060"_s);
         }},
        {"CRT 3 with CST 200: origin 2",
         [](Venda &v, TfrmConfFIS &) {
             Produto p = P("7");
             // Read as origin 2 and CST 00, an ordinary taxed item of foreign origin.
             p.cst = u"200"_s;
             v.itens = {p};
             v.pagamentos = {{1, 10}};
         },
         [](const TNFe &nfe, BuilderTest &, int) {
             EXPECT_EQ(nfe.Det.Items(0)->Imposto.ICMS.CST, cst00);
             EXPECT_EQ(nfe.Det.Items(0)->Imposto.ICMS.orig, oeEstrangeiraAdquiridaBrasil);
         }},
        {"CRT 1 with CSOSN 102: CSOSN 102, national origin",
         [](Venda &v, TfrmConfFIS &c) {
             // With CRT 1 Item takes the tax code from the product's CSTS instead of its CST.
             c.emitCRT = u"1"_s;
             v.itens = {P("1")};
             v.pagamentos = {{1, 10}};
         },
         [](const TNFe &nfe, BuilderTest &, int) {
             EXPECT_EQ(nfe.Det.Items(0)->Imposto.ICMS.CSOSN, csosn102);
             EXPECT_EQ(nfe.Det.Items(0)->Imposto.ICMS.orig, oeNacional);
             EXPECT_EQ(nfe.Emit.CRT, crtSimplesNacional);
             // The product's 18 % is no ICMS of a CSOSN 102 item: no base, rate or value, none in the totals.
             const TICMS &icms = nfe.Det.Items(0)->Imposto.ICMS;
             EXPECT_EQ(icms.vBC, Currency());
             EXPECT_EQ(icms.pICMS, Currency());
             EXPECT_EQ(icms.vICMS, Currency());
             EXPECT_EQ(nfe.Total.ICMSTot.vBC, Currency());
             EXPECT_EQ(nfe.Total.ICMSTot.vICMS, Currency());
         }},
        {"a product with a bar code goes as SEM GTIN",
         [](Venda &v, TfrmConfFIS &) {
             v.itens = {P("1")};
             v.pagamentos = {{1, 10}};
         },
         [](const TNFe &nfe, BuilderTest &, int) {
             // Item writes this constant into both bar code tags without looking at the register.
             EXPECT_EQ(nfe.Det.Items(0)->Prod.cEAN, u"SEM GTIN"_s);
             EXPECT_EQ(nfe.Det.Items(0)->Prod.cEANTrib, u"SEM GTIN"_s);
             EXPECT_EQ(nfe.Det.Items(0)->Prod.uCom, u"UN"_s);
             EXPECT_EQ(nfe.Det.Items(0)->Prod.CEST, u"0300700"_s);
         }},
        {"rate 0: no ICMS, the item still written back",
         [](Venda &v, TfrmConfFIS &) {
             Produto p = P("9");
             // A product rate of zero must also clear the base; a base of 10 with no tax would
             // otherwise enter the totals.
             p.icms = 0;
             v.itens = {p};
             v.pagamentos = {{1, 10}};
         },
         [](const TNFe &nfe, BuilderTest &t, int codigo) {
             const TICMS &icms = nfe.Det.Items(0)->Imposto.ICMS;
             EXPECT_EQ(icms.vBC, Currency());
             EXPECT_EQ(icms.vICMS, Currency());
             EXPECT_EQ(icms.pICMS, Currency());
             // A zero base alone proves little, since FailedBuilds reads 0 from rows whose item
             // failed. The CFOP is therefore checked as well.
             EXPECT_EQ(t.Coluna(codigo, "ICMSBC"), (std::vector<Currency>{0_c}));
             EXPECT_EQ(t.Consulta(QStringLiteral("select CFOP from NFCE_ITENS where COD_CAPA_NF = %1").arg(codigo))
                           .FieldByName("CFOP")
                           .AsString(),
                       u"5102"_s);
         }},
        {"PIS and COFINS computed when switched on",
         [](Venda &v, TfrmConfFIS &c) {
             // On a base of 100 the rates and the amounts are the same figures: 1.65 and 7.60.
             c.Principal.calcPisCofins = true;
             c.Principal.aliqPis = 1.65_c;
             c.Principal.aliqCofins = 7.6_c;
             v.itens = {P("1", 100)};
             v.pagamentos = {{1, 100}};
         },
         [](const TNFe &nfe, BuilderTest &t, int codigo) {
             EXPECT_EQ(nfe.Det.Items(0)->Imposto.PIS.vPIS, 1.65_c);
             EXPECT_EQ(nfe.Total.ICMSTot.vCOFINS, 7.6_c);
             EXPECT_EQ(t.Coluna(codigo, "VLRPIS"), (std::vector<Currency>{1.65_c}));
             // The form receives the total as a double, copied from the document after its items
             // are done.
             EXPECT_DOUBLE_EQ(t.conf().vlrCPFINS, 7.6);
         }},
        {"PIS and COFINS off: only their CST",
         [](Venda &v, TfrmConfFIS &c) {
             // A rate is set but the calculation is left off, to show that the rate alone puts
             // nothing into the document.
             c.Principal.aliqPis = 1.65_c;
             Produto p = P("8");
             // One code is written with one digit and the other with two; both must be read as 07.
             p.cstPis = u"7"_s;
             p.cstCofins = u"07"_s;
             v.itens = {p};
             v.pagamentos = {{1, 10}};
         },
         [](const TNFe &nfe, BuilderTest &t, int) {
             EXPECT_EQ(nfe.Det.Items(0)->Imposto.PIS.CST, pis07);
             EXPECT_EQ(nfe.Det.Items(0)->Imposto.COFINS.CST, cof07);
             EXPECT_EQ(nfe.Det.Items(0)->Imposto.PIS.pPIS, Currency());
             EXPECT_EQ(nfe.Total.ICMSTot.vPIS, Currency());
             EXPECT_EQ(nfe.Total.ICMSTot.vCOFINS, Currency());
             EXPECT_EQ(t.conf().vlrPIS, 0);
         }},
        {"the main window's defaults win over the register",
         [](Venda &v, TfrmConfFIS &c) {
             // Each default is a text, and a blank one gives way to the product's own value. The
             // rate 12 is parsed from its text; 040 is origin 0 with CST 40.
             c.Principal.cfop_Padrao = u"5405"_s;
             c.Principal.cstProd_Padrao = u"040"_s;
             c.Principal.aliq_Padrao = u"12"_s;
             v.itens = {P("1")};
             v.pagamentos = {{1, 10}};
         },
         [](const TNFe &nfe, BuilderTest &, int) {
             EXPECT_EQ(nfe.Det.Items(0)->Prod.CFOP, u"5405"_s);
             EXPECT_EQ(nfe.Det.Items(0)->Imposto.ICMS.CST, cst40);
             // CST 40 is exempt: the default rate gives it no base, rate nor value.
             EXPECT_EQ(nfe.Det.Items(0)->Imposto.ICMS.pICMS, Currency());
             EXPECT_EQ(nfe.Det.Items(0)->Imposto.ICMS.vICMS, Currency());
         }},
        {"a recipient with a CPF, change given",
         [](Venda &v, TfrmConfFIS &) {
             v.itens = {P("1")};
             // Paid 20 for a sale of 10; the difference goes into vTroco, while the payment entry
             // is made from the 20 received.
             v.pagamentos = {{1, 20}};
             v.troco = 10;
             // The recipient group is filled when the sale has a CPF or CNPJ; the other cases
             // leave this out.
             v.cpf = u"11144477735"_s;
         },
         [](const TNFe &nfe, BuilderTest &, int) {
             EXPECT_EQ(nfe.Dest.CNPJCPF, u"11144477735"_s);
             EXPECT_EQ(nfe.Dest.EnderDest.CEP, 1310100);
             EXPECT_EQ(nfe.Dest.indIEDest, inNaoContribuinte);
             EXPECT_EQ(nfe.pag.vTroco, Currency(10));
             EXPECT_EQ(nfe.Ide.indPag, ipVista);
         }},
        {"a recipient whose postal code was emptied: the address without CEP",
         [](Venda &v, TfrmConfFIS &) {
             v.itens = {P("1")};
             v.pagamentos = {{1, 10}};
             v.cpf = u"11144477735"_s;
             // An input mask with no digits typed, which is not an empty text. It has to count as
             // no postal code.
             v.cep = u"     -   "_s;
         },
         [](const TNFe &nfe, BuilderTest &, int) {
             EXPECT_EQ(nfe.Dest.EnderDest.xLgr, u"RUA DAS FLORES"_s);
             EXPECT_EQ(nfe.Dest.EnderDest.CEP, 0);   // the optional tag left out
         }},
    };
    for (const CasoNFCe &c : casos) {
        SCOPED_TRACE(c.nome);
        // A new form for each case, so that settings such as emitCRT = 1 or a default CFOP do not
        // reach the next one.
        fConf.reset();
        conf();
        Venda v;
        // Has to come before NovaVenda, which stores the sale as it stands at that moment.
        c.preparar(v, conf());
        const int codigo = NovaVenda(v);
        const TNFe *nfe = Gerar(codigo);
        // Stops here without a document, since verificar dereferences it. The result is checked
        // apart because a failed item still leaves a document.
        ASSERT_TRUE(nfe);
        EXPECT_TRUE(resultado);
        c.verificar(*nfe, *this, codigo);
        EXPECT_EQ(AssinadoValido(), QString());
        // Puts the sequence back, so that the case expecting number 42 gets it wherever it stands
        // in the table.
        ExecSql(dm.conexFDB, "update NFCE_PARAM set SEQUENCIA_NF = 41");
    }
}

// Halves of a cent that a double holds just below or above, read from the
// stored sale: 18 % of 8.75 is 1.575 and goes to 1.58, 7.6 % of it is 0.665
// and goes to 0.66, half of a 0.03 discount is 0.015 and goes to 0.02 (a
// double gives 1.57, 0.67 and 0.01). The signed XML, judged by the schema,
// and the rows written back, read by isql-fb, carry the same cents.
TEST_F(BuilderTest, HalvesOfACentFromTheStoredSaleToTheXmlAndTheRows)
{
    // In the first case PIS is 0.144375, so 0.14, and the tax total is 1.58 + 0.14 + 0.66 = 2.38.
    // In the second both shares round from 0.015 to 0.02; their 0.04 is one cent too much, which
    // the last item gives back, ending at 0.01.
    const struct {
        const char *nome;
        std::vector<Produto> itens;
        Currency desconto;
        // The order matters because vDesc and vBC occur once per item and again in the totals; the
        // search tells them apart by position.
        std::vector<const char *> tags;       // in the signed XML, in this order
        QStringList linhas;                   // VLRICMS, VLRCOFINS and VLR_DESC of each row, by SEQ
    } casos[] = {
        {"ICMS and COFINS at a half cent",
         {P("1", 8.75)},
         0_c,
         {"<vBC>8.75</vBC>", "<vICMS>1.58</vICMS>", "<vPIS>0.14</vPIS>", "<vCOFINS>0.66</vCOFINS>",
          "<vNF>8.75</vNF>", "<vTotTrib>2.38</vTotTrib>"},
         {u"1.58 0.66 0.00"_s}},
        {"a discount share at a half cent",
         {P("1"), P("2")},
         0.03_c,
         {"<vDesc>0.02</vDesc>", "<vBC>9.98</vBC>", "<vDesc>0.01</vDesc>", "<vBC>9.99</vBC>", "<vDesc>0.03</vDesc>",
          "<vNF>19.97</vNF>"},
         {u"1.80 0.76 0.02"_s, u"1.80 0.76 0.01"_s}},
    };
    conf().Principal.calcPisCofins = true;
    conf().Principal.aliqPis = 1.65_c;
    conf().Principal.aliqCofins = 7.6_c;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        Venda v;
        v.itens = c.itens;
        v.desconto = c.desconto.ToDouble();
        // Summed as Currency, so that the payment equals items less discount to the cent: 20 -
        // 0.03 = 19.97.
        Currency total = -c.desconto;
        for (const Produto &p : c.itens)
            total += Currency::FromDouble(p.valor);
        v.pagamentos = {{1, total.ToDouble()}};
        const int codigo = NovaVenda(v);
        ASSERT_TRUE(Gerar(codigo));
        ASSERT_TRUE(resultado);
        ASSERT_EQ(AssinadoValido(), QString());
        const QString xml = dm.FisNFCE.NotasFiscais()->Items(0).XMLAssinado();
        // Where the next search starts. It moves to the start of the tag found, not past it, so
        // two equal tags listed in a row would match the same place.
        qsizetype desde = 0;
        for (const char *tag : c.tags) {
            const qsizetype em = xml.indexOf(QLatin1String(tag), desde);
            EXPECT_GE(em, 0) << tag;
            // A missing tag leaves the position alone, so the tags after it are still judged.
            desde = em < 0 ? desde : em;
        }
        dm.conexFDB.Disconnect();  // isql-fb opens the file on its own
        db.connection.Disconnect();
        // The casts fix two decimals in the printed text, which is compared with linhas as text.
        const QString saida = RunIsql(db.path, QStringLiteral("set heading off;\nselect cast(VLRICMS as numeric(16,2)), "
                                                               "cast(VLRCOFINS as numeric(16,2)), cast(VLR_DESC as numeric(16,2)) "
                                                               "from NFCE_ITENS where COD_CAPA_NF = %1 order by SEQ;\n")
                                                    .arg(codigo));
        // isql pads its columns and prints blank lines; what remains is one line per row with
        // single blanks between the figures.
        QStringList linhas;
        for (const QString &l : saida.split(u'\n', Qt::SkipEmptyParts))
            if (!l.trimmed().isEmpty())
                linhas << l.simplified();
        EXPECT_EQ(linhas, c.linhas);
        ExecSql(dm.conexFDB, "update NFCE_PARAM set SEQUENCIA_NF = 41");
    }
}

// One term code among the payments is enough, wherever it stands: {1, 3} and {15, 1} both give 1.
// Codes 1, 4, 10 and 99 alone or together give 0.
TEST_F(BuilderTest, PaymentTypeRule)
{
    const struct {
        std::vector<int> codigos;
        int tpPgto;
    } casos[] = {{{1}, 0}, {{1, 99}, 0}, {{4, 10}, 0}, {{1, 3}, 1}, {{2}, 1}, {{5}, 1}, {{14}, 1}, {{15, 1}, 1}};
    for (const auto &c : casos) {
        Venda v;
        v.itens = {P("1")};
        // The 10 of the sale is divided evenly, so two codes pay 5 each and the payments still
        // cover the total.
        for (int codigo : c.codigos)
            v.pagamentos.push_back({codigo, 10.0 / double(c.codigos.size())});
        const TNFe *nfe = Gerar(NovaVenda(v));
        ASSERT_TRUE(nfe);
        EXPECT_EQ(conf().tpPgto, c.tpPgto) << c.codigos[0];
        EXPECT_EQ(nfe->Ide.indPag, c.tpPgto ? ipPrazo : ipVista) << c.codigos[0];
    }
}

TEST_F(BuilderTest, ASaleBuiltAgainKeepsItsNumber)
{
    Venda v;
    v.itens = {P("1")};
    v.pagamentos = {{1, 10}};
    const int codigo = NovaVenda(v);
    ASSERT_TRUE(Gerar(codigo));
    // A second sale moves the sequence on to 43. Only then does a rebuild giving 42 show that the
    // number came from the sale and not from the sequence.
    const int outra = NovaVenda(v);
    ASSERT_EQ(Gerar(outra)->Ide.nNF, 43);
    EXPECT_EQ(Gerar(codigo)->Ide.nNF, 42);
    // The rebuild took no new number.
    EXPECT_EQ(Sequencia(), 43);
}

TEST_F(BuilderTest, FailedBuilds)
{
    // Message boxes are announced with Expect before the build that shows them. The first build
    // below announces none: its cause is returned as text.
    ScriptedBoxes boxes;
    // A recipient whose CPF fails its check digits is named before the
    // sale takes a number.
    Venda cpfErrado;
    cpfErrado.itens = {P("1")};
    cpfErrado.cpf = u"11144477700"_s;
    const int errada = NovaVenda(cpfErrado);
    // Null here, because fGerarNFCe returns before a document is added to the list.
    EXPECT_FALSE(Gerar(errada));
    EXPECT_FALSE(resultado);
    EXPECT_EQ(TfrmConfFISTeste::Causa(conf()), uR"(CLIENTE DA VENDA: CNPJ/CPF "11144477700" INVÁLIDO (DÍGITOS VERIFICADORES))"_s);
    EXPECT_TRUE(Capa(errada, u"NUMERO_NF"_s).isEmpty());
    EXPECT_EQ(Sequencia(), 41);

    // A product missing from the register stops the build.
    Venda faltando;
    faltando.itens = {P("1"), P("2")};
    const int codigo = NovaVenda(faltando);
    // The register's key is the code padded with blanks on the left, so the literal has to carry
    // them. It is deleted once the sale is stored, leaving a sale item without its product.
    ExecSql(dm.conexFDB, "delete from ITENS where CODIG = '            2'");
    boxes.Expect(u"CADASTRO DO PRODUTO NÃO ENCONTRADO!"_s, ApplicationTitle());
    Gerar(codigo);
    EXPECT_FALSE(resultado);
    // MontaItensNFCe returns the items built before the missing one, and fMontaNFCe writes those
    // before it reports the failure. The second row was not reached.
    EXPECT_EQ(Coluna(codigo, "ICMSBC"), (std::vector<Currency>{10_c, 0_c}));  // the first one written back

    // An item whose tax text is not a code fails alone; the build goes on.
    Produto ruim = P("55");
    // The first character should be the origin digit; the letter makes the code unreadable, so
    // Item raises and its figures stay unset.
    ruim.cst = u"X60"_s;
    Venda comRuim;
    comRuim.itens = {ruim, P("1")};
    const int c2 = NovaVenda(comRuim);
    boxes.Expect(u"VERIFIQUE O PRODUTO COD.: 55"_s, ApplicationTitle());
    Gerar(c2);
    EXPECT_FALSE(resultado);
    // The order is the reverse of the build above: the first item fails, and the one after it is
    // still built and written.
    EXPECT_EQ(Coluna(c2, "ICMSBC"), (std::vector<Currency>{0_c, 10_c}));

    // A legacy folder that does not open fails every item.
    dm.adConexao.Folder = pasta + u"/sem-legado"_s;
    Venda duas;
    duas.itens = {P("1"), P("3")};
    const int c3 = NovaVenda(duas);
    // One box per item, in item order. The failure is set before the loop over the items, so the
    // products are not even looked up.
    boxes.Expect(u"VERIFIQUE O PRODUTO COD.: 1"_s, ApplicationTitle());
    boxes.Expect(u"VERIFIQUE O PRODUTO COD.: 3"_s, ApplicationTitle());
    Gerar(c3);
    EXPECT_FALSE(resultado);
}

TEST(FeeShareTest, ShareOfTheSaleToTheEvenCent)
{
    // The fee is shared by prod / venda: 10 / 30 of 10 is 3.33. Half cents go to the even cent:
    // 0.125 gives 0.12, 0.375 gives 0.38, 0.025 gives 0.02 and 0.035 gives 0.04. An item that is
    // the whole sale takes the whole fee.
    const struct {
        double venda, prod, valor, parte;
    } casos[] = {{30, 10, 10, 3.33}, {40, 10, 0.5, 0.12}, {40, 30, 0.5, 0.38}, {100, 50, 0.05, 0.02},
                 {100, 50, 0.07, 0.04}, {30, 30, 10, 10}};
    for (const auto &c : casos)
        EXPECT_DOUBLE_EQ(TfrmConfFIS::fCalculaRateio(c.venda, c.prod, c.valor), c.parte)
            << c.venda << " " << c.prod << " " << c.valor;
}

} // namespace
