#include "issuing/builder/ibscbs_item.h"

#include "fiscal/core/currency_literal_test_support.h"
#include "issuing/builder/nfe_item_icms.h"
#include "fiscal/core/ini_file.h"

#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace CurrencyLiterals;
using namespace Qt::StringLiterals;

namespace {

const QDate k2026(2026, 3, 2);

TItemIbsCbsEntrada Item(const char *cst, const char *cClassTrib, TValoresItemIbsCbs v)
{
    return {QString::fromLatin1(cst), QString::fromLatin1(cClassTrib), v};
}

// UB16-10: every figure of the sum with its sign; the PIS and COFINS ST are
// taken off only when they do not add to the note's total (exceptions 1, 2).
TEST(BaseIbsCbs, UB16_10EveryFigureWithItsSign)
{
    const struct {
        const char *nome;
        TValoresItemIbsCbs v;
        Currency vBC;
    } casos[] = {
        {"added", {.vProd = 100_c, .vServ = 10_c, .vFrete = 5_c, .vSeg = 2_c, .vOutro = 1_c, .vII = 3_c, .vIS = 0.5_c},
         121.5_c},
        {"taken off",
         {.vProd = 100_c, .vDesc = 4_c, .vPIS = 1.65_c, .vCOFINS = 7.6_c, .vICMS = 18_c, .vICMSUFDest = 1_c,
          .vFCP = 2_c, .vFCPUFDest = 0.5_c, .vICMSMono = 0.25_c, .vISSQN = 3_c},
         62_c},
        {"PIS and COFINS ST off", {.vProd = 100_c, .vPISST = 1_c, .vCOFINSST = 2_c}, 97_c},
        {"PIS and COFINS ST in vNF: kept (UB16-10 exceptions 1 and 2)",
         {.vProd = 100_c, .vPISST = 1_c, .vCOFINSST = 2_c, .indSomaPISST = true, .indSomaCOFINSST = true}, 100_c},
    };
    for (const auto &c : casos)
        EXPECT_EQ(BaseIbsCbs(c.v), c.vBC) << c.nome;
}

// A CRT 3 note of 2026 (UB18-10 0.10, UB37-10 0.00, UB56-10 0.90): each item's
// values base x rate to the cent (UB35-10, UB54-10), the reductions of the
// cClassTrib (UB27-10, UB28-10: pAliqEfet to four places), none on a rate of
// zero (UB26-20, UB45-20), and a CST that forbids gIBSCBS (UB13-20).
TEST(CalculaIbsCbs, ItemsByCstAndClassTrib)
{
    const struct {
        const char *nome;
        TItemIbsCbsEntrada item;
        bool gIBSCBS;
        Currency vBC, vIBSUF, vIBSMun, vIBS, vCBS;
        bool gRed;
        Currency pRedIBS, efetUF, pRedCBS, efetCBS;
    } casos[] = {
        {"full rates, the base less ICMS, PIS and COFINS",
         Item("000", "000001", {.vProd = 100_c, .vPIS = 1.65_c, .vCOFINS = 7.6_c, .vICMS = 18_c}), true, 72.75_c,
         0.07_c, 0_c, 0.07_c, 0.65_c, false, 0_c, 0_c, 0_c, 0_c},
        {"rounded once from the exact product", Item("000", "000001", {.vProd = 45.55_c}), true, 45.55_c, 0.05_c, 0_c,
         0.05_c, 0.41_c, false, 0_c, 0_c, 0_c, 0_c},
        {"40 % off the rates (200047)", Item("200", "200047", {.vProd = 100_c}), true, 100_c, 0.06_c, 0_c, 0.06_c,
         0.54_c, true, 40_c, 0.06_c, 40_c, 0.54_c},
        {"60 % off: pAliqEfet 0.04 and 0.36 (200034)", Item("200", "200034", {.vProd = 1000_c}), true, 1000_c,
         0.4_c, 0_c, 0.4_c, 3.6_c, true, 60_c, 0.04_c, 60_c, 0.36_c},
        {"100 % off (200003)", Item("200", "200003", {.vProd = 80_c}), true, 80_c, 0_c, 0_c, 0_c, 0_c, true, 100_c,
         0_c, 100_c, 0_c},
        {"immune: CST 410 forbids gIBSCBS", Item("410", "410001", {.vProd = 50_c}), false, 0_c, 0_c, 0_c, 0_c, 0_c,
         false, 0_c, 0_c, 0_c, 0_c},
    };
    for (const auto &c : casos) {
        const TIbsCbsNota n = CalculaIbsCbs({.crt = 3, .modelo = 55, .emissao = k2026}, {&c.item, 1});
        ASSERT_EQ(n.itens.size(), 1u);
        const TIbsCbsItem &i = n.itens[0];
        EXPECT_TRUE(i.grupo) << c.nome;
        EXPECT_EQ(i.cst, c.item.cst) << c.nome;
        EXPECT_EQ(i.cClassTrib, c.item.cClassTrib) << c.nome;
        EXPECT_EQ(i.gIBSCBS, c.gIBSCBS) << c.nome;
        EXPECT_EQ(i.vBC, c.vBC) << c.nome;
        EXPECT_EQ(i.uf.valor, c.vIBSUF) << c.nome;
        EXPECT_EQ(i.mun.valor, c.vIBSMun) << c.nome;
        EXPECT_EQ(i.vIBS, c.vIBS) << c.nome;
        EXPECT_EQ(i.cbs.valor, c.vCBS) << c.nome;
        if (c.gIBSCBS) {
            EXPECT_EQ(i.uf.aliquota, 0.1_c) << c.nome;
            EXPECT_EQ(i.mun.aliquota, 0_c) << c.nome;
            EXPECT_EQ(i.cbs.aliquota, 0.9_c) << c.nome;
        }
        EXPECT_EQ(i.uf.gRed, c.gRed) << c.nome;
        EXPECT_EQ(i.cbs.gRed, c.gRed) << c.nome;
        EXPECT_FALSE(i.mun.gRed) << c.nome; // the municipal rate is zero in 2026
        EXPECT_EQ(i.uf.pRedAliq, c.pRedIBS) << c.nome;
        EXPECT_EQ(i.uf.pAliqEfet, c.efetUF) << c.nome;
        EXPECT_EQ(i.cbs.pRedAliq, c.pRedCBS) << c.nome;
        EXPECT_EQ(i.cbs.pAliqEfet, c.efetCBS) << c.nome;
        EXPECT_TRUE(n.total.grupo) << c.nome;
        EXPECT_EQ(n.total.vBCIBSCBS, c.vBC) << c.nome; // W35-10 counts only the items with gIBSCBS
    }
}

// A note with freight, insurance, other charges and a discount spread over
// several items (the shares the document carries), an item of another
// cClassTrib with a reduction and an immune item: the totals are the sums of
// the items' rounded values (W35-10, W41-10, W46-10, W47-10, W56-10), not the
// note's base times the rate.
TEST(CalculaIbsCbs, TotalsAreTheSumsOfTheItems)
{
    const std::vector<Currency> vProd = {0.4_c, 0.4_c, 0.4_c, 100_c, 20_c};
    const std::vector<TParcelasItemNFe> p =
        ParcelasNFe(vProd, {.despesa = 6.06_c, .frete = 12.12_c, .seguro = 6.06_c, .desconto = 6.06_c, .outras = 6.06_c});
    std::vector<TItemIbsCbsEntrada> itens;
    const char *const classes[][2] = {
        {"000", "000001"}, {"000", "000001"}, {"000", "000001"}, {"200", "200047"}, {"410", "410001"}};
    for (size_t i = 0; i < vProd.size(); ++i)
        itens.push_back(Item(classes[i][0], classes[i][1],
                             {.vProd = vProd[i], .vFrete = p[i].frete, .vSeg = p[i].seguro, .vOutro = p[i].Outro(),
                              .vDesc = p[i].desconto}));
    const TIbsCbsNota n = CalculaIbsCbs({.crt = 3, .modelo = 55, .emissao = k2026}, itens);
    // Shares of 0.40: 0.04 freight, 0.02 insurance, 0.04 other charges, 0.02
    // discount; of 100.00: 10.00, 5.00, 10.00, 5.00.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(n.itens[i].vBC, 0.48_c) << i;
    EXPECT_EQ(n.itens[3].vBC, 120_c);
    EXPECT_FALSE(n.itens[4].gIBSCBS);
    EXPECT_EQ(n.total.vBCIBSCBS, 121.44_c);
    EXPECT_EQ(n.itens[0].cbs.valor, 0_c);    // 0.48 x 0.9 % = 0.00432; the three together would make 0.01
    EXPECT_EQ(n.itens[3].cbs.valor, 0.65_c); // 120.00 x 0.54 % = 0.648
    EXPECT_EQ(n.itens[3].uf.valor, 0.07_c);  // 120.00 x 0.06 % = 0.072
    EXPECT_EQ(n.total.vCBS, 0.65_c);
    EXPECT_EQ(n.total.vIBSUF, 0.07_c);
    EXPECT_EQ(n.total.vIBSMun, 0_c);
    EXPECT_EQ(n.total.vIBS, n.total.vIBSUF + n.total.vIBSMun);
    EXPECT_EQ(n.total.vDifUF + n.total.vDevTribUF + n.total.vDifCBS + n.total.vDevTribCBS, 0_c);
}

// The regime is an input: only CRT 3 carries the group, from 2026; the
// Simples Nacional's rules (CRT 1, 2, 4) await a later technical note.
TEST(CalculaIbsCbs, RegimeAndDateDecideTheGroup)
{
    const TItemIbsCbsEntrada item = Item("000", "000001", {.vProd = 10_c});
    const struct {
        int crt;
        QDate emissao;
        bool grupo;
    } casos[] = {
        {3, k2026, true}, {3, QDate(2025, 12, 31), false}, {1, k2026, false}, {2, k2026, false}, {4, k2026, false},
    };
    for (const auto &c : casos) {
        const TIbsCbsNota n = CalculaIbsCbs({.crt = c.crt, .modelo = 65, .emissao = c.emissao}, {&item, 1});
        EXPECT_EQ(n.itens.at(0).grupo, c.grupo) << c.crt << " " << c.emissao.year();
        EXPECT_EQ(n.total.grupo, c.grupo) << c.crt << " " << c.emissao.year();
    }
}

// What the tables refuse, and what the program does not fill, is refused
// before sending with the item and the reason.
TEST(CalculaIbsCbs, RefusedBeforeSending)
{
    const struct {
        const char *regra, *cst, *cClassTrib;
        int modelo;
        const char *mensagem;
    } casos[] = {
        {"UB13-10", "001", "000001", 55, "Item 1: CST do IBS/CBS 001 inexistente"},
        {"UB14-10", "000", "999999", 55, "Item 1: cClassTrib 999999 inexistente"},
        {"UB14-20", "000", "200003", 55, "Item 1: cClassTrib 200003 incompatível com o CST 000"},
        {"UB14-25", "000", "000003", 65, "Item 1: cClassTrib 000003 não permitido na NFC-e"},
        {"UB14-25", "200", "200025", 55, "Item 1: cClassTrib 200025 não permitido na NF-e"},
        {"UB22-20", "510", "510001", 55, "Item 1: CST 510 / cClassTrib 510001 exige gDif, que o programa não preenche"},
        {"UB13-40", "620", "620001", 55,
         "Item 1: CST 620 / cClassTrib 620001 exige gIBSCBSMono, que o programa não preenche"},
        {"a rate of another kind", "830", "830001", 55,
         "Item 1: cClassTrib 830001 tem alíquota do tipo \"Sem alíquota\", que o programa não calcula"},
    };
    for (const auto &c : casos) {
        const TItemIbsCbsEntrada item = Item(c.cst, c.cClassTrib, {.vProd = 10_c});
        try {
            CalculaIbsCbs({.crt = 3, .modelo = c.modelo, .emissao = k2026}, {&item, 1});
            ADD_FAILURE() << c.regra << " accepted";
        } catch (const EIbsCbs &e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.mensagem)) << c.regra;
        }
    }
}

// Rates as dated data (UB18-10, UB37-10, UB56-10): 2027 has no CBS rate in
// the texts, so a note of 2027 is refused naming the tax and the year until
// the settings give it; a rate given for 2026 comes before the texts'.
TEST(AliquotasIbsCbs, ByYearOfIssue)
{
    const struct {
        QDate emissao;
        Currency uf, mun, cbs;
    } casos[] = {
        {QDate(2025, 6, 1), 0.1_c, 0_c, 0.9_c},
        {QDate(2026, 12, 31), 0.1_c, 0_c, 0.9_c},
    };
    for (const auto &c : casos) {
        const TAliquotasIbsCbs a = AliquotasIbsCbs(c.emissao);
        EXPECT_EQ(a.ibsUf, c.uf) << c.emissao.year();
        EXPECT_EQ(a.ibsMun, c.mun) << c.emissao.year();
        EXPECT_EQ(a.cbs, c.cbs) << c.emissao.year();
    }
    for (const TAliquotaDatada &a : AliquotasIbsCbsDosTextos())
        EXPECT_NE(std::string_view(a.regra), "") << a.anoInicio;

    const auto mensagem = [](QDate d) {
        try {
            AliquotasIbsCbs(d);
        } catch (const EAliquotaIbsCbs &e) {
            return e.Message();
        }
        return QString();
    };
    EXPECT_EQ(mensagem(QDate(2027, 1, 4)),
              u"Sem alíquota publicada de CBS para o ano de 2027: informe-a nas configurações (seção IBSCBS) antes "
              u"de emitir."_s);
    EXPECT_EQ(mensagem(QDate(2029, 1, 2)),
              u"Sem alíquota publicada de IBS da UF para o ano de 2029: informe-a nas configurações (seção IBSCBS) "
              u"antes de emitir."_s);

    const TAliquotaDatada publicadas[] = {{TTributoIbsCbs::Cbs, 2027, 2027, 0.85_c, "configurações"}};
    const TAliquotasIbsCbs a2027 = AliquotasIbsCbs(QDate(2027, 1, 4), publicadas);
    EXPECT_EQ(a2027.ibsUf, 0.05_c);
    EXPECT_EQ(a2027.ibsMun, 0.05_c);
    EXPECT_EQ(a2027.cbs, 0.85_c);

    // 2027: the municipal rate above zero brings its reduction (UB45-20), and
    // vItem adds the IBS and the CBS (VB01-10: not in 2026).
    const TItemIbsCbsEntrada item = Item("200", "200047", {.vProd = 1000_c});
    const TIbsCbsNota n =
        CalculaIbsCbs({.crt = 3, .modelo = 55, .emissao = QDate(2027, 1, 4), .aliquotasPublicadas = publicadas},
                      {&item, 1});
    EXPECT_TRUE(n.itens[0].mun.gRed);
    EXPECT_EQ(n.itens[0].mun.pAliqEfet, 0.03_c);
    EXPECT_EQ(n.itens[0].vIBS, 0.6_c);
    EXPECT_EQ(n.itens[0].cbs.valor, 5.1_c);
    EXPECT_EQ(ValorItemIbsCbs(1000_c, n.itens[0], QDate(2027, 1, 4)), 1005.7_c);
    EXPECT_EQ(ValorItemIbsCbs(1000_c, n.itens[0], k2026), 1000_c);
    const TItemIbsCbsEntrada sem = Item("000", "000001", {.vProd = 1_c});
    EXPECT_THROW(CalculaIbsCbs({.crt = 3, .modelo = 55, .emissao = QDate(2027, 1, 4)}, {&sem, 1}), EAliquotaIbsCbs);
}

// A rate the authorities publish later, given in the settings: a comma or a
// point, keys of other taxes and years ignored, a value that is no rate refused.
TEST(AliquotasIbsCbs, FromTheSettings)
{
    TMemIniFile ini;
    ini.SetText(u"[IBSCBS]\r\nCBS_2027=0,88\r\nIBSUF_2029=0.5\r\nOUTRA=1\r\nCBS_27=2\r\n"_s);
    const std::vector<TAliquotaDatada> a = AliquotasIbsCbsDasConfiguracoes(ini);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].tributo, TTributoIbsCbs::Cbs);
    EXPECT_EQ(a[0].anoInicio, 2027);
    EXPECT_EQ(a[0].aliquota, 0.88_c);
    EXPECT_EQ(a[1].tributo, TTributoIbsCbs::IbsUf);
    EXPECT_EQ(a[1].aliquota, 0.5_c);
    EXPECT_EQ(AliquotasIbsCbs(QDate(2027, 2, 1), a).cbs, 0.88_c);
    for (const char *errado : {"[IBSCBS]\r\nCBS_2027=0,9%\r\n", "[IBSCBS]\r\nCBS_2027=-1\r\n"}) {
        ini.SetText(QString::fromLatin1(errado));
        EXPECT_THROW(AliquotasIbsCbsDasConfiguracoes(ini), EAliquotaIbsCbs) << errado;
    }
}

} // namespace
