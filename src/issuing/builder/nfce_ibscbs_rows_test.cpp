/*
 * Sells the same two items through the NFC-e builder twice, with CRT 3 and then with CRT 1, and
 * compares the stored NFCE_ITENS and NFCE_CAPA rows with the document left in the component's
 * list. The table kColunas pairs a column with the function that takes its figure from the built
 * group, and Lida reads the column so that a null stays distinct from zero. The expected amounts
 * come from the document itself and not from typed values, so the test shows that rows and
 * document agree, not that the rates are right.
 */
#include "issuing/issuing_test_support.h"

#include "nfe/engine/notas_fiscais.h"
#include "nfe/model/nfe.h"

#include <functional>
#include <optional>

using namespace IssuingTest;

namespace {

class IbsCbsRowsTest : public IssuingFixture {};

// An item's column and the figure of its IBSCBS group it must hold; none
// where the group leaves the tag out (no gRed without a reduction).
struct ColunaItem {
    const char *coluna;
    // Called with the item's gIBSCBS, which must exist; nullopt stands for a column that must be
    // null.
    std::function<std::optional<Currency>(const TCIBS &)> figura;
};

// The effective rate lives inside gRed, so an item without a reduction yields nullopt and its
// ALIQEFET column is expected null, not equal to the full rate.
std::optional<Currency> Efetiva(const std::optional<TIBSCBSRed> &r)
{
    return r ? std::optional(r->pAliqEfet) : std::nullopt;
}
std::optional<Currency> Reducao(const std::optional<TIBSCBSRed> &r)
{
    return r ? std::optional(r->pRedAliq) : std::nullopt;
}

// PRED_IBS is one column for two groups: the state's reduction is taken when present, otherwise
// the municipal one. A new column of the item's group needs just a row here, as the test walks the
// whole table.
const ColunaItem kColunas[] = {
    {"BC_IBSCBS", [](const TCIBS &g) { return std::optional(g.vBC); }},
    {"ALIQ_IBSUF", [](const TCIBS &g) { return std::optional(g.gIBSUF.pIBSUF); }},
    {"ALIQEFET_IBSUF", [](const TCIBS &g) { return Efetiva(g.gIBSUF.gRed); }},
    {"VLR_IBSUF", [](const TCIBS &g) { return std::optional(g.gIBSUF.vIBSUF); }},
    {"ALIQ_IBSMUN", [](const TCIBS &g) { return std::optional(g.gIBSMun.pIBSMun); }},
    {"ALIQEFET_IBSMUN", [](const TCIBS &g) { return Efetiva(g.gIBSMun.gRed); }},
    {"VLR_IBSMUN", [](const TCIBS &g) { return std::optional(g.gIBSMun.vIBSMun); }},
    {"VLR_IBS", [](const TCIBS &g) { return std::optional(g.vIBS); }},
    {"ALIQ_CBS", [](const TCIBS &g) { return std::optional(g.gCBS.pCBS); }},
    {"ALIQEFET_CBS", [](const TCIBS &g) { return Efetiva(g.gCBS.gRed); }},
    {"VLR_CBS", [](const TCIBS &g) { return std::optional(g.gCBS.vCBS); }},
    {"PRED_IBS", [](const TCIBS &g) { return Reducao(g.gIBSUF.gRed ? g.gIBSUF.gRed : g.gIBSMun.gRed); }},
    {"PRED_CBS", [](const TCIBS &g) { return Reducao(g.gCBS.gRed); }},
};

std::optional<Currency> Lida(const TZQuery &q, const char *coluna)
{
    const TZField &f = q.FieldByName(QLatin1String(coluna));
    // A stored zero comes back as a filled optional and so differs from nullopt; a column written
    // as 0 for the CRT 1 sale would fail.
    return f.IsNull() ? std::nullopt : std::optional(f.AsCurrency());
}

// A sale of a shop in the regular regime (one item of a food reduced by 60 %)
// writes each item's IBSCBS group and the note's IBSCBSTot into its rows, as
// the built document carries them; the same sale of a Simples Nacional shop
// builds no group and leaves those columns empty, its rows as they were.
TEST_F(IbsCbsRowsTest, TheRowsCarryTheBuiltGroupsAndASimplesNacionalShopsStayEmpty)
{
    for (const char *crt : {"3", "1"}) {
        SCOPED_TRACE(crt);
        const bool regular = QLatin1String(crt) == u"3";
        conf().emitCRT = QString::fromLatin1(crt);
        Venda v;
        v.itens = {Produto{QStringLiteral("1"), 8.75}, Produto{QStringLiteral("2"), 10, 3}};
        // The payment closes the sale: 8.75 + 3 x 10.00 = 38.75.
        v.pagamentos = {{1, 38.75}};
        const int codigo = NovaVenda(v);
        // CODIG is right-aligned to 13, hence the twelve blanks before the 2. The classification
        // is set in both passes, so with CRT 1 the empty columns come from the regime and not from
        // an unclassified product.
        ExecSql(dm.conexFDB, "update ITENS set CST_IBSCBS = '200', CCLASSTRIB = '200034' where CODIG = '            2'");
        // Items(0) below must be this pass's document, not the one the previous pass left in the
        // list.
        dm.FisNFCE.NotasFiscais()->Clear();
        ASSERT_TRUE(TfrmConfFISTeste::Gerar(conf(), codigo));
        const TNFe &nfe = dm.FisNFCE.NotasFiscais()->Items(0).NFe();
        ASSERT_EQ(nfe.Det.Count(), 2);

        // The order by SEQ is what lets row i be compared with Det[i].
        TZQuery itens = Consulta(QStringLiteral("select * from NFCE_ITENS where COD_CAPA_NF = %1 order by SEQ").arg(codigo));
        int i = 0;
        for (itens.First(); !itens.Eof(); itens.Next(), ++i) {
            const std::optional<TIBSCBS> &g = nfe.Det[i].Imposto.IBSCBS;
            // Fatal on a mismatch, because the lines below dereference g when the shop is regular.
            ASSERT_EQ(g.has_value(), regular) << i;
            EXPECT_EQ(itens.FieldByName("CST_IBSCBS").IsNull(), !regular) << i;
            EXPECT_EQ(itens.FieldByName("CCLASSTRIB").IsNull(), !regular) << i;
            if (regular) {
                EXPECT_EQ(itens.FieldByName("CST_IBSCBS").AsString(), g->CST) << i;
                EXPECT_EQ(itens.FieldByName("CCLASSTRIB").AsString(), g->cClassTrib) << i;
                ASSERT_TRUE(g->gIBSCBS) << i;
            }
            // The figure is taken from the group when regular; for CRT 1 the function is not
            // called and the column must be null.
            for (const ColunaItem &c : kColunas)
                EXPECT_EQ(Lida(itens, c.coluna), regular ? c.figura(*g->gIBSCBS) : std::nullopt) << i << " " << c.coluna;
        }
        // Without this count a sale that stored no rows would pass, as the loop would compare
        // nothing.
        EXPECT_EQ(i, 2);
        if (regular) {   // the food's reduction stored, the first item's none
            EXPECT_EQ(nfe.Det[1].Imposto.IBSCBS->cClassTrib, "200034");
            // Makes sure the second item really has a reduction; otherwise ALIQEFET_CBS and
            // PRED_CBS would be compared null with null on both items.
            ASSERT_TRUE(nfe.Det[1].Imposto.IBSCBS->gIBSCBS->gCBS.gRed);
        }

        const TZQuery capa = Consulta(QStringLiteral("select BC_IBSCBS, VLR_IBSUF, VLR_IBSMUN, VLR_IBS, VLR_CBS "
                                                     "from NFCE_CAPA where CODIGO = %1").arg(codigo));
        const std::optional<TIBSCBSTot> &t = nfe.Total.IBSCBSTot;
        ASSERT_EQ(t.has_value(), regular);
        // Calls figura only for the regular shop, since t is empty in the other pass; there the
        // total's column must be null.
        const auto total = [&](auto figura) { return regular ? std::optional<Currency>(figura(*t)) : std::nullopt; };
        EXPECT_EQ(Lida(capa, "BC_IBSCBS"), total([](const TIBSCBSTot &x) { return x.vBCIBSCBS; }));
        EXPECT_EQ(Lida(capa, "VLR_IBSUF"), total([](const TIBSCBSTot &x) { return x.gIBS->gIBSUF.vIBSUF; }));
        EXPECT_EQ(Lida(capa, "VLR_IBSMUN"), total([](const TIBSCBSTot &x) { return x.gIBS->gIBSMun.vIBSMun; }));
        EXPECT_EQ(Lida(capa, "VLR_IBS"), total([](const TIBSCBSTot &x) { return x.gIBS->vIBS; }));
        EXPECT_EQ(Lida(capa, "VLR_CBS"), total([](const TIBSCBSTot &x) { return x.gCBS->vCBS; }));
        ExecSql(dm.conexFDB, "update NFCE_PARAM set SEQUENCIA_NF = 41");
    }
}

} // namespace
