// The local authority's IBS/CBS rules: a regular issuer's note of 2026 is
// accepted, and each rule refuses the note that breaks it with its code and
// text.
#include "nfe/engine/local_authority_ibscbs_test_support.h"

#include "nfe/model/nfe.h"
#include "nfe/model/nfe_ibscbs_fixtures_test_support.h"
#include "nfe/model/nfe_writer.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

#include <functional>

using namespace pcnConversao;
using namespace Qt::StringLiterals;
using EngineTest::RegrasIBSCBS::Conferir;

namespace {

// Tries the IBS/CBS rules of Conferir on notes that go through the program's own writer: a fixture
// fills a TNFe, Xml writes it and Conferir judges the text. One test expects the untouched note to
// pass, one spoils a single point per case and expects the matching rule, code and text, and one
// varies the rates by year. Raw amounts count ten-thousandths, so C(100) is 0.01 as money and
// C(500) is 0.05 as a percentage.
Currency C(int64_t raw) { return Currency::FromRaw(raw); }

// What GerarXml returns is not looked at, so a deliberately spoiled note reaches Conferir just as
// it was written.
QString Xml(TNFe &nfe)
{
    TNFeW w(nfe);
    w.GerarXml();
    return w.Gerador.ArquivoFormatoXML;
}

// The item must still have both its IBSCBS and its gIBSCBS, as neither is tested before being
// dereferenced; the cases that remove a group go through Det directly. The index starts at 0 while
// the texts count from 1, so G(n, 1) is "[nItem: 2]".
TCIBS &G(TNFe &nfe, int item) { return *nfe.Det[item].Imposto.IBSCBS->gIBSCBS; }

TEST(LocalAuthorityIBSCBS, AcceptsTheRegularIssuersNote)
{
    TNFe nfe;
    NFeFixtures::NFeIBSCBS2026(nfe);
    const auto r = Conferir(Xml(nfe));
    // When the note is refused, the message names the rule and its text, which tells which figure
    // of the fixture to look at.
    EXPECT_FALSE(r.has_value()) << (r ? r->regra.toStdString() + " " + r->xMotivo.toStdString() : "");
}

// Conferir stops at the first broken rule, so a case must not break a rule that is checked earlier
// than its own, or another id comes back.
TEST(LocalAuthorityIBSCBS, RefusesByRule)
{
    const struct {
        const char *regra;
        int cStat;
        const char *xMotivo;
        std::function<void(TNFe &)> estragar;
    } casos[] = {
        {"UB13-10", 1020, "Rejeição: CST do IBS/CBS informado inexistente [nItem: 1]",
         [](TNFe &n) { n.Det[0].Imposto.IBSCBS->CST = u"001"_s; }},
        {"UB13-20", 1021, "Rejeição: Grupo IBS/CBS informado indevidamente [nItem: 2]",
         [](TNFe &n) {   // 410 (immunity) forbids gIBSCBS
             // The item keeps its gIBSCBS on purpose: the group present under a CST that forbids
             // it is the fault.
             n.Det[1].Imposto.IBSCBS->CST = u"410"_s;
             n.Det[1].Imposto.IBSCBS->cClassTrib = u"410001"_s;
         }},
        {"UB13-30", 1022, "Rejeição: Grupo IBS/CBS não informado [nItem: 1]",
         [](TNFe &n) { n.Det[0].Imposto.IBSCBS->gIBSCBS.reset(); }},
        {"UB13-40", 1116, "Rejeição: Grupo IBS/CBS Monofásico não informado [nItem: 1]",
         [](TNFe &n) {
             // CST 620 asks for the single-phase group instead of gIBSCBS. Were gIBSCBS left in
             // place, UB13-20 would be returned before UB13-40 is reached.
             n.Det[0].Imposto.IBSCBS->CST = u"620"_s;
             n.Det[0].Imposto.IBSCBS->cClassTrib = u"620001"_s;
             n.Det[0].Imposto.IBSCBS->gIBSCBS.reset();
         }},
        {"UB13-44", 1131, "Rejeição: Grupo de transferência de crédito informado indevidamente [nItem: 1]",
         [](TNFe &n) {
             // gIBSCBS goes first because CST 410 forbids it as well, and UB13-20 is checked
             // before UB13-44.
             n.Det[0].Imposto.IBSCBS->gIBSCBS.reset();
             n.Det[0].Imposto.IBSCBS->gTransfCred.emplace();
             n.Det[0].Imposto.IBSCBS->CST = u"410"_s;
             n.Det[0].Imposto.IBSCBS->cClassTrib = u"410001"_s;
         }},
        {"UB14-10", 1023, "Rejeição: Classificação Tributária do IBS/CBS informada inexistente [nItem: 4]",
         [](TNFe &n) { n.Det[3].Imposto.IBSCBS->cClassTrib = u"000999"_s; }},
        {"UB14-20", 1024,
         "Rejeição: Rejeição: Classificação Tributária do IBS e da CBS incompatível com o CST informado [nItem: 3]",
         [](TNFe &n) { n.Det[2].Imposto.IBSCBS->cClassTrib = u"000001"_s; }},
        {"UB14-25", 1025, "Rejeição: cClassTrib do IBS/CBS não permitido neste modelo de DFe [nItem: 1]",
         [](TNFe &n) { n.Det[0].Imposto.IBSCBS->cClassTrib = u"000002"_s; }},   // indNFe 0
        {"UB16-10", 1104,
         "Rejeição: Valor da Base de cálculo do IBS e CBS difere do somatório dos valores que a compõem [nItem: 1]",
         [](TNFe &n) { G(n, 0).vBC = G(n, 0).vBC + n.Det[0].Prod.vFrete; }},   // freight counted twice
        {"UB18-10", 1026, "Rejeição: Alíquota do IBS da UF inválida [nItem: 2]",
         [](TNFe &n) { G(n, 1).gIBSUF.pIBSUF = C(500); }},   // 2027's rate in 2026
        {"UB37-10", 1036, "Rejeição: Alíquota do IBS do Município inválida [nItem: 1]",
         [](TNFe &n) { G(n, 0).gIBSMun.pIBSMun = C(500); }},
        {"UB56-10", 1037, "Rejeição: Alíquota da CBS inválida [nItem: 4]",
         [](TNFe &n) { G(n, 3).gCBS.pCBS = C(8800); }},
        {"UB22-10", 1029, "Rejeição: CST do IBS/CBS informado não permite informação de diferimento Estadual [nItem: 1]",
         [](TNFe &n) { G(n, 0).gIBSUF.gDif.emplace(); }},
        {"UB26-10", 1032,
         "Rejeição: CST do IBS/CBS informado não permite informação de redução de alíquota Estadual [nItem: 1]",
         [](TNFe &n) { G(n, 0).gIBSUF.gRed = TIBSCBSRed{C(600000), C(400)}; }},
        {"UB26-20", 1033, "Rejeição: Não informado o grupo de redução de alíquota Estadual [nItem: 3]",
         [](TNFe &n) { G(n, 2).gIBSUF.gRed.reset(); }},
        {"UB35-10", 1041, "Rejeição: Valor do IBS da UF difere do calculado [nItem: 1]",
         [](TNFe &n) {   // two cents off, beyond the tolerance of one
             // The tolerance is raw 100, so raw 200 falls outside it. vIBS moves by the same
             // amount to stay the sum of its parts, which leaves the state's value as the item's
             // only fault.
             G(n, 0).gIBSUF.vIBSUF += C(200);
             G(n, 0).vIBS += C(200);
         }},
        {"UB67-10", 1069, "Rejeição: Valor da CBS difere do calculado [nItem: 3]",
         [](TNFe &n) { G(n, 2).gCBS.vCBS = G(n, 2).vBC.Percent(C(9000)); }},   // the rate before its reduction
        {"UB54a-10", 1150, "Rejeição: Valor do IBS do Item (vIBS) difere do calculado [nItem: 1]",
         [](TNFe &n) { G(n, 0).vIBS += C(100); }},
        {"W34-20", 1119, "Rejeição: Total de IBS e CBS não informado", [](TNFe &n) { n.Total.IBSCBSTot.reset(); }},
        {"W35-10", 1076, "Rejeição: Total da BC do IBS e da CBS difere da soma dos itens",
         [](TNFe &n) { n.Total.IBSCBSTot->vBCIBSCBS += C(100); }},
        {"W41-10", 1080, "Rejeição: Total de IBS UF difere da soma dos itens",
         [](TNFe &n) { n.Total.IBSCBSTot->gIBS->gIBSUF.vIBSUF += C(100); }},
        {"W56-10", 1091, "Rejeição: Total de CBS difere da soma dos itens",
         [](TNFe &n) { n.Total.IBSCBSTot->gCBS->vCBS -= C(100); }},
    };
    // Every case starts from a new note, so faults do not add up. The ASSERT comes before the
    // pointer uses because an accepted note has no refusal to read.
    for (const auto &c : casos) {
        TNFe nfe;
        NFeFixtures::NFeIBSCBS2026(nfe);
        c.estragar(nfe);
        const auto r = Conferir(Xml(nfe));
        ASSERT_TRUE(r.has_value()) << c.regra;
        EXPECT_EQ(Q(r->regra), c.regra);
        EXPECT_EQ(r->cStat, c.cStat) << c.regra;
        EXPECT_EQ(Q(r->xMotivo), c.xMotivo) << c.regra;
    }
}

// The rates by year (UB18-10, UB37-10, UB56-10): 2027 and 2028 take 0.05 %
// for both IBS; the CBS of 2027, which no text gives yet, is not judged.
TEST(LocalAuthorityIBSCBS, RatesOfTheYearOfIssue)
{
    // The rates are raw percentages: 1000 is 0.10 %, 9000 is 0.90 %. In the 2027 case with 1000
    // and 0 both IBS rates are wrong, and UB18-10 is expected because the state's share is checked
    // before the city's. The 2028 CBS of 1234 passes because no rate is set for it.
    const struct {
        int ano;
        int64_t uf, mun, cbs;
        const char *regra;   // "" accepted
    } casos[] = {
        {2026, 1000, 0, 9000, ""},        {2027, 500, 500, 9000, ""},     {2028, 500, 500, 1234, ""},
        {2027, 1000, 0, 9000, "UB18-10"}, {2028, 500, 0, 9000, "UB37-10"}, {2026, 1000, 0, 1000, "UB56-10"},
    };
    for (const auto &c : casos) {
        TNFe nfe;
        NFeFixtures::NFeIBSCBS(nfe, c.ano, C(c.uf), C(c.mun), C(c.cbs));
        const auto r = Conferir(Xml(nfe));
        // An accepted note becomes an empty rule name, so one comparison serves both outcomes.
        EXPECT_EQ(Q(r ? r->regra : QString()), c.regra) << c.ano << " " << c.uf << " " << c.mun << " " << c.cbs;
    }
}

} // namespace
