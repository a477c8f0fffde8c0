/*
 * Checks that two routes to the IBS and CBS agree: the window's items through IbsCbsDaNotaNFe, and
 * a stored note through MontaNFe. Each case feeds both routes from the same products and header
 * texts, then compares them item by item and in total. A second test covers a regime without the
 * group and a refused class. In both tests fCalcimpostosNF has to run first, because it fills the
 * item figures that the computation reads.
 */
#include "issuing/nfe_entry/nfe_ibscbs_calc.h"

#include "issuing/builder/nfe_document.h"
#include "nfe/model/nfe.h"
#include "platform/ui/regional_settings.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace NfeEntry;

namespace {

// One product line of a case; `icms` is a rate in percent, not an amount.
struct ProdutoDoCaso {
    const char *codigo, *cst, *cClassTrib; // "", "": the settings' default
    double quantidade, preco, icms;
};

struct Caso {
    const char *nome;
    std::vector<ProdutoDoCaso> produtos;
    NfeValueTexts valores;
    bool pisCofins; // the parameters compute PIS and COFINS
};

} // namespace

// The window's IBS/CBS of a note equals the one the NF-e builder writes for
// the note as the window stores it (its items' totals and the header's
// values): the same shares, ICMS, PIS and COFINS off the base (UB16-10), the
// same reductions and totals, item by item.
TEST(IbsCbsDaNotaNFe, TheWindowsFiguresAreTheDocumentsOfTheStoredNote)
{
    // The second case spreads every header value over a total of 264.55 (59.54 + 136.50 + 18.51 +
    // 50.00). The third has one cent of discount for two items worth 0.99 and 9.99, so it cannot
    // be split evenly and both routes must place it alike.
    const Caso casos[] = {
        {"one item, full rates, nothing else", {{"1", "000", "000001", 1, 100, 18}}, {}, false},
        {"freight, insurance, other charges and a discount over four items, PIS and COFINS off the base",
         {{"1", "000", "000001", 2, 29.77, 18},
          {"2", "200", "200034", 3, 45.5, 7},
          {"3", "200", "200047", 1.5, 12.34, 12},
          {"4", "410", "410001", 1, 50, 18}},
         {.edOutDesp = u"2,00"_s,
          .edVlrFrete = u"10,00"_s,
          .edVlrSeguro = u"3,00"_s,
          .edDesconto = u"5,00"_s,
          .edOutras = u"1,11"_s},
         true},
        {"a product without a classification takes the default",
         {{"1", "", "", 3, 0.33, 0}, {"2", "200", "200034", 1, 9.99, 18}},
         {.edDesconto = u"0,01"_s},
         true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TDadosServico::TParametrosPrincipal principal;
        principal.calcPisCofins = c.pisCofins;
        // Raw Currency counts ten-thousandths, so 16500 is 1.65 and 76000 is 7.6.
        principal.aliqPis = Currency::FromRaw(16500);
        principal.aliqCofins = Currency::FromRaw(76000);

        // The window.
        std::vector<NfeTaxItem> itens;
        QHash<QString, TProdutoCadastro> cadastro;
        for (const ProdutoDoCaso &p : c.produtos) {
            NfeTaxItem &i = itens.emplace_back();
            // Pads the code on the left to 13 characters, so "1" becomes twelve blanks and a 1.
            // The same string is the key in `cadastro` and the stored item's CODIG, so both routes
            // find the same product.
            i.CODPROD = QStringLiteral("%1").arg(QLatin1String(p.codigo), 13);
            i.UN = u"UN"_s;
            i.QTDE_VEND = Currency::FromDouble(p.quantidade);
            i.VUNIT = Currency::FromDouble(p.preco);
            i.ICMS = Currency::FromDouble(p.icms);
            // This reference and `i` above are used only within this pass, since the next
            // insertion may move what they refer to.
            TProdutoCadastro &r = cadastro[i.CODPROD];
            r.CST = u"000"_s;
            r.CSTPIS = r.CSTCOFINS = u"01"_s;
            r.CLFISCAL = u"22021000"_s;
            r.CST_IBSCBS = QLatin1String(p.cst);
            r.CCLASSTRIB = QLatin1String(p.cClassTrib);
        }
        // Writes the values, shares and ICMS into `itens`; without this step the base below would
        // be built from items that have no value yet.
        fCalcimpostosNF(itens, c.valores, {}, RegionalSettings());
        const NfeIbsCbsEntrada e{.nota = {.crt = 3, .modelo = 55, .emissao = QDate(2026, 3, 2)},
                                 .principal = principal};
        const TIbsCbsNota janela = IbsCbsDaNotaNFe(itens, e, cadastro);

        // The note as stored, built.
        TNotaNFe nota;
        nota.NR_NF = u"000123"_s;
        nota.MODELO = u"55"_s;
        nota.SERIE = u"1"_s;
        nota.DTEMI = nota.DTENT = QDate(2026, 3, 2);
        const auto valor = [](const QString &texto) {
            return Currency::FromDouble(QString(texto).replace(u',', u'.').toDouble());
        };
        // Only the note's totals are stored, without any share on the items, so the builder has to
        // arrive at each item's share by itself. That makes the comparison cover the apportionment
        // too.
        nota.DESPESA = valor(c.valores.edOutDesp);
        nota.VR_FRE = valor(c.valores.edVlrFrete);
        nota.SEGURO = valor(c.valores.edVlrSeguro);
        nota.DESCONTO = valor(c.valores.edDesconto);
        nota.OUTRAS = valor(c.valores.edOutras);
        int seq = 0;
        for (const NfeTaxItem &i : itens) {
            TItemNotaNFe &it = nota.itens.emplace_back();
            it.SEQ = ++seq;
            it.CODIG = i.CODPROD;
            it.DESCR = u"PRODUTO"_s;
            it.CFOP = u"5102"_s;
            it.UNI = u"UN"_s;
            it.CST = u"000"_s;
            it.QTD = i.QTDE_VEND;
            it.UNITARIO = i.VUNIT;
            it.TOTAL = i.tProd.Rounded(2);
            it.aliqic = i.ICMS.Rounded(2);
        }
        nota.produtos = cadastro;
        TContextoNFe ctx;
        ctx.emitente.UF = u"SP"_s;
        ctx.emitente.CRT = u"3"_s;
        ctx.principal = principal;
        TNFe nfe;
        // An empty list of messages means the document was built. A failure here ends the whole
        // test, not just this case, before `nfe` is read.
        ASSERT_EQ(MontaNFe(nota, ctx, nfe), QStringList());

        // These three assertions guard the loop and the dereferences that follow: both sides carry
        // the group and have the same number of items.
        ASSERT_TRUE(janela.total.grupo);
        ASSERT_TRUE(nfe.Total.IBSCBSTot.has_value());
        ASSERT_EQ(janela.itens.size(), size_t(nfe.Det.Count()));
        for (size_t k = 0; k < janela.itens.size(); ++k) {
            const TIbsCbsItem &j = janela.itens[k];
            const TIBSCBS &x = *nfe.Det[int(k)].Imposto.IBSCBS;
            EXPECT_EQ(j.cst, x.CST) << k;
            EXPECT_EQ(j.cClassTrib, x.cClassTrib) << k;
            ASSERT_EQ(j.gIBSCBS, x.gIBSCBS.has_value()) << k;
            // Both sides were just shown to lack the figures, so there is nothing to compare and
            // x.gIBSCBS must not be dereferenced.
            if (!j.gIBSCBS)
                continue;
            EXPECT_EQ(j.vBC, x.gIBSCBS->vBC) << k;
            EXPECT_EQ(j.uf.valor, x.gIBSCBS->gIBSUF.vIBSUF) << k;
            EXPECT_EQ(j.mun.valor, x.gIBSCBS->gIBSMun.vIBSMun) << k;
            EXPECT_EQ(j.cbs.valor, x.gIBSCBS->gCBS.vCBS) << k;
            EXPECT_EQ(j.cbs.gRed, x.gIBSCBS->gCBS.gRed.has_value()) << k;
        }
        const TIBSCBSTot &t = *nfe.Total.IBSCBSTot;
        EXPECT_EQ(janela.total.vBCIBSCBS, t.vBCIBSCBS);
        EXPECT_EQ(janela.total.vIBS, t.gIBS->vIBS);
        EXPECT_EQ(janela.total.vCBS, t.gCBS->vCBS);
        // Equality alone would also hold if both routes forgot to take PIS and COFINS off. The
        // bound is the base with only the discount and ICMS removed, so the real base must be
        // strictly below it.
        if (c.pisCofins) { // the base lost the PIS and COFINS
            EXPECT_LT(janela.total.vBCIBSCBS, nfe.Total.ICMSTot.vProd + nfe.Total.ICMSTot.vFrete +
                                                  nfe.Total.ICMSTot.vSeg + nfe.Total.ICMSTot.vOutro -
                                                  nfe.Total.ICMSTot.vDesc - nfe.Total.ICMSTot.vICMS);
        }
    }
}

// A regime without the group gives none; a cClassTrib the table refuses is
// raised, as the document would refuse it before sending.
TEST(IbsCbsDaNotaNFe, NoGroupForTheSimplesNacionalAndARefusedClassRaises)
{
    std::vector<NfeTaxItem> itens(1);
    itens[0].CODPROD = QStringLiteral("%1").arg(u"1"_s, 13);
    itens[0].QTDE_VEND = Currency(1);
    itens[0].VUNIT = Currency(10);
    fCalcimpostosNF(itens, {}, {}, RegionalSettings());
    QHash<QString, TProdutoCadastro> cadastro;
    cadastro[itens[0].CODPROD].CST_IBSCBS = u"000"_s;
    cadastro[itens[0].CODPROD].CCLASSTRIB = u"000001"_s;
    // The product has a valid class at this point, so the missing group can only come from the
    // regime.
    NfeIbsCbsEntrada e{.nota = {.crt = 1, .modelo = 55, .emissao = QDate(2026, 3, 2)}};
    EXPECT_FALSE(IbsCbsDaNotaNFe(itens, e, cadastro).total.grupo);
    // The regime now carries the group, so the class is what makes the call throw.
    e.nota.crt = 3;
    cadastro[itens[0].CODPROD].CCLASSTRIB = u"999999"_s;
    EXPECT_THROW(IbsCbsDaNotaNFe(itens, e, cadastro), EIbsCbs);
}
