// The item taxes other than ICMS: when each group is written, the form it
// takes, the layout-version gates, the service items and returned goods.
#include "nfe/model/nfe_writer_items_test_support.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace pcnConversao;
using namespace Qt::StringLiterals;
using namespace NFeItensTeste;

namespace {

// Gives an item a taxed IPI in the rate form: 10% of a base of 100 is 10. qUnid and vUnid stay
// untouched, so a row that wants the unit form has to add them on top.
void IPITributado(TIPI &ipi)
{
    ipi.cEnq = u"999"_s;
    ipi.CST = ipi50;
    ipi.vBC = V(100);
    ipi.pIPI = V(10);
    ipi.vIPI = V(10);
}

// Gives an item a service taxed at 5% of 100, which is 5. The service code carries a dot, as the
// 4.00 rows expect it; the 2.00 and 3.00 rows replace it with the undotted 1401.
void Servico(TISSQN &s)
{
    s.vBC = V(100);
    s.vAliq = V(5);
    s.vISSQN = V(5);
    s.cMunFG = 3550308;
    s.cListServ = u"14.01"_s;
}

// One row of the table: preparar changes a fresh item, the item is written as the given model and
// layout, and the piece between inicio and fim must equal esperado. A plain function pointer holds
// preparar, so the lambdas in the table cannot capture anything.
struct TCasoTributo {
    const char *nome;
    int modelo;
    double versao;
    void (*preparar)(TDetCollectionItem &);
    // The piece of XML from the first `inicio` to the last `fim`; empty when
    // the group must be absent.
    const char16_t *inicio;
    // Need not be the closing tag of inicio. The approximate tax rows cut from <imposto> to <ICMS>
    // to show what stands between the two, or that nothing does.
    const char16_t *fim;
    // A zero-terminated UTF-16 text, compared character by character, so the order of the elements
    // and the number of decimals are part of the expectation.
    const char16_t *esperado;
};

// GoogleTest finds this through the namespace of its argument, so it has to stay beside the
// struct. Without it a failing row would be shown as raw bytes instead of by its name.
void PrintTo(const TCasoTributo &c, std::ostream *os) { *os << c.nome; }

// Rows with an empty lambda rest on the defaults of the item: IPI 00 and PIS 01 with zero values.
// The same zero PIS 01 is left out of a model 65 document and written for a model 55, so model and
// values have to be read together. A change to the defaults would change what these rows test.
const TCasoTributo kCasosTributo[] = {
    {"NfceNeverCarriesIpi", 65, 4.00, [](TDetCollectionItem &i) { IPITributado(i.Imposto.IPI); }, u"<IPI>", u"</IPI>",
     u""},
    {"Ipi53GetsCEnq999AndIPINT", 55, 4.00, [](TDetCollectionItem &i) { i.Imposto.IPI.CST = ipi53; }, u"<IPI>",
     u"</IPI>", u"<IPI><cEnq>999</cEnq><IPINT><CST>53</CST></IPINT></IPI>"},
    {"Ipi00AllZeroWithoutCEnqIsLeftOut", 55, 4.00, [](TDetCollectionItem &) {}, u"<IPI>", u"</IPI>", u""},
    {"Ipi50AllZeroIsWrittenAsZeroRates", 55, 4.00, [](TDetCollectionItem &i) { i.Imposto.IPI.CST = ipi50; },
     u"<IPI>", u"</IPI>",
     u"<IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><vBC>0.00</vBC><pIPI>0.0000</pIPI><vIPI>0.00</vIPI></IPITrib>"
     u"</IPI>"},
    {"IpiBothFormsTakesTheUnitForm", 55, 4.00,
     [](TDetCollectionItem &i) {
         // The item now has both a rate (10% of 100) and a quantity (2 units at 1.50, which is
         // 3.00). The quantity wins: vBC and pIPI must disappear from the group, not stand beside
         // qUnid and vUnid.
         IPITributado(i.Imposto.IPI);
         i.Imposto.IPI.qUnid = V(2);
         i.Imposto.IPI.vUnid = V(1.5);
         i.Imposto.IPI.vIPI = V(3);
     },
     u"<IPI>", u"</IPI>",
     u"<IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><qUnid>2.0000</qUnid><vUnid>1.5000</vUnid><vIPI>3.00</vIPI>"
     u"</IPITrib></IPI>"},
    {"IpiIn310WithClassAndSeal", 55, 3.10,
     [](TDetCollectionItem &i) {
         // In 3.10 the class, producer and seal fields come before cEnq, in this order. The 4.00
         // row further down sets the same clEnq and expects it to be dropped, so the layout
         // decides and not the value.
         IPITributado(i.Imposto.IPI);
         i.Imposto.IPI.clEnq = u"12345"_s;
         i.Imposto.IPI.CNPJProd = u"11222333000181"_s;
         i.Imposto.IPI.cSelo = u"SELO1"_s;
         i.Imposto.IPI.qSelo = 10;
         // Replaces the 999 set by the helper, so the row also shows that a code filled in by the
         // caller goes out as it is.
         i.Imposto.IPI.cEnq = u"301"_s;
     },
     u"<IPI>", u"</IPI>",
     u"<IPI><clEnq>12345</clEnq><CNPJProd>11222333000181</CNPJProd><cSelo>SELO1</cSelo><qSelo>10</qSelo>"
     u"<cEnq>301</cEnq><IPITrib><CST>50</CST><vBC>100.00</vBC><pIPI>10.0000</pIPI><vIPI>10.00</vIPI></IPITrib>"
     u"</IPI>"},
    {"IpiIn400HasNoClass", 55, 4.00,
     [](TDetCollectionItem &i) {
         // The value of clEnq matches the 3.10 row on purpose: the layout is what makes the
         // element vanish here.
         IPITributado(i.Imposto.IPI);
         i.Imposto.IPI.clEnq = u"12345"_s;
     },
     u"<IPI>", u"</IPI>",
     u"<IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><vBC>100.00</vBC><pIPI>10.0000</pIPI><vIPI>10.00</vIPI>"
     u"</IPITrib></IPI>"},
    {"IiOnImportCfopEvenAtZero", 55, 4.00, [](TDetCollectionItem &i) { i.Prod.CFOP = u"3102"_s; }, u"<II>", u"</II>",
     u"<II><vBC>0.00</vBC><vDespAdu>0.00</vDespAdu><vII>0.00</vII><vIOF>0.00</vIOF></II>"},
    {"IiLeftOutOfAZeroDomesticSale", 55, 4.00, [](TDetCollectionItem &i) { i.Prod.CFOP = u"5102"_s; }, u"<II>",
     u"</II>", u""},
    {"PisOfNfceWithCst01AtZeroIsLeftOut", 65, 4.00, [](TDetCollectionItem &) {}, u"<PIS>", u"</PIS>", u""},
    {"PisOfNfceWithCst07", 65, 4.00, [](TDetCollectionItem &i) { i.Imposto.PIS.CST = pis07; }, u"<PIS>", u"</PIS>",
     u"<PIS><PISNT><CST>07</CST></PISNT></PIS>"},
    {"PisOfNfceWithCst49AtZero", 65, 4.00, [](TDetCollectionItem &i) { i.Imposto.PIS.CST = pis49; }, u"<PIS>",
     u"</PIS>", u"<PIS><PISOutr><CST>49</CST><vBC>0.00</vBC><pPIS>0.0000</pPIS><vPIS>0.00</vPIS></PISOutr></PIS>"},
    {"PisOfNfeWithCst01AtZero", 55, 4.00, [](TDetCollectionItem &) {}, u"<PIS>", u"</PIS>",
     u"<PIS><PISAliq><CST>01</CST><vBC>0.00</vBC><pPIS>0.0000</pPIS><vPIS>0.00</vPIS></PISAliq></PIS>"},
    {"Pis03ByQuantity", 55, 4.00,
     [](TDetCollectionItem &i) { i.Imposto.PIS = {pis03, Currency(0), Currency(0), V(1), V(10), V(0.1)}; }, u"<PIS>",
     u"</PIS>",
     u"<PIS><PISQtde><CST>03</CST><qBCProd>10.0000</qBCProd><vAliqProd>0.1000</vAliqProd><vPIS>1.00</vPIS>"
     u"</PISQtde></PIS>"},
    {"Pis99ByQuantity", 55, 4.00,
     [](TDetCollectionItem &i) { i.Imposto.PIS = {pis99, Currency(0), Currency(0), V(1), V(10), V(0.1)}; }, u"<PIS>",
     u"</PIS>",
     u"<PIS><PISOutr><CST>99</CST><qBCProd>10.0000</qBCProd><vAliqProd>0.1000</vAliqProd><vPIS>1.00</vPIS>"
     u"</PISOutr></PIS>"},
    {"Pis99ByRate", 55, 4.00,
     [](TDetCollectionItem &i) { i.Imposto.PIS = {pis99, V(100), V(1.65), V(1.65), Currency(0), Currency(0)}; },
     u"<PIS>", u"</PIS>",
     u"<PIS><PISOutr><CST>99</CST><vBC>100.00</vBC><pPIS>1.6500</pPIS><vPIS>1.65</vPIS></PISOutr></PIS>"},
    {"Pis99BothFormsTakesQuantity", 55, 4.00,
     [](TDetCollectionItem &i) { i.Imposto.PIS = {pis99, V(100), V(1.65), V(1), V(10), V(0.1)}; }, u"<PIS>",
     u"</PIS>",
     u"<PIS><PISOutr><CST>99</CST><qBCProd>10.0000</qBCProd><vAliqProd>0.1000</vAliqProd><vPIS>1.00</vPIS>"
     u"</PISOutr></PIS>"},
    {"PisStWithOnlyItsValueWritesNothing", 55, 4.00, [](TDetCollectionItem &i) { i.Imposto.PISST.vPIS = V(1); },
     u"<PISST>", u"</PISST>", u""},
    {"PisStBothFormsTakesTheRate", 55, 4.00,
     [](TDetCollectionItem &i) { i.Imposto.PISST = {V(100), V(1.65), V(10), V(0.1), V(1.65)}; }, u"<PISST>",
     u"</PISST>", u"<PISST><vBC>100.00</vBC><pPIS>1.6500</pPIS><vPIS>1.65</vPIS></PISST>"},
    {"CofinsByQuantity", 55, 4.00,
     [](TDetCollectionItem &i) {
         // The quantity form for COFINS: 10 units at 0.20 give 2.00. CST 03 selects COFINSQtde, as
         // pis03 selects PISQtde.
         i.Imposto.COFINS.CST = cof03;
         i.Imposto.COFINS.qBCProd = V(10);
         i.Imposto.COFINS.vAliqProd = V(0.2);
         i.Imposto.COFINS.vCOFINS = V(2);
         // A figure that occurs nowhere in the expected text. If the writer took vBCProd for the
         // quantity, 99 would show up in qBCProd.
         i.Imposto.COFINS.vBCProd = V(99);
     },
     u"<COFINS>", u"</COFINS>",
     u"<COFINS><COFINSQtde><CST>03</CST><qBCProd>10.0000</qBCProd><vAliqProd>0.2000</vAliqProd>"
     u"<vCOFINS>2.00</vCOFINS></COFINSQtde></COFINS>"},
    {"CofinsRateIn300HasTwoDecimals", 55, 3.00,
     [](TDetCollectionItem &i) {
         // The rate of 7.6 must come out as 7.60 in layout 3.00. The 4.00 rows expect four
         // decimals for the same kind of field, such as 0.0000.
         i.Imposto.COFINS.CST = cof02;
         i.Imposto.COFINS.vBC = V(100);
         i.Imposto.COFINS.pCOFINS = V(7.6);
         i.Imposto.COFINS.vCOFINS = V(7.6);
     },
     u"<COFINS>", u"</COFINS>",
     u"<COFINS><COFINSAliq><CST>02</CST><vBC>100.00</vBC><pCOFINS>7.60</pCOFINS><vCOFINS>7.60</vCOFINS>"
     u"</COFINSAliq></COFINS>"},
    {"CofinsOfNfceWithCst99AtZero", 65, 4.00, [](TDetCollectionItem &i) { i.Imposto.COFINS.CST = cof99; },
     u"<COFINS>", u"</COFINS>",
     u"<COFINS><COFINSOutr><CST>99</CST><vBC>0.00</vBC><pCOFINS>0.0000</pCOFINS><vCOFINS>0.00</vCOFINS>"
     u"</COFINSOutr></COFINS>"},
    {"CofinsStByQuantity", 55, 4.00,
     [](TDetCollectionItem &i) { i.Imposto.COFINSST = {Currency(0), Currency(0), V(10), V(0.1), V(1)}; },
     u"<COFINSST>", u"</COFINSST>",
     u"<COFINSST><qBCProd>10.0000</qBCProd><vAliqProd>0.1000</vAliqProd><vCOFINS>1.00</vCOFINS></COFINSST>"},
    {"IssqnIn400KeepsTheServiceListDot", 55, 4.00,
     [](TDetCollectionItem &i) {
         // Fills nearly the whole group to fix the order of the optional elements. The values 1,
         // 2, 3 and 4 differ so that two swapped fields would be noticed.
         TISSQN &s = i.Imposto.ISSQN;
         Servico(s);
         s.vDeducao = V(1);
         s.vOutro = V(2);
         s.vDescIncond = V(3);
         s.vDescCond = V(4);
         s.vISSRet = V(0.5);
         // Has no element in the expected text: the retained value 0.50 is followed directly by
         // indISS.
         s.indISSRet = iirNao;
         s.indISS = iiIsencao;
         s.cServico = u"1401"_s;
         s.cMun = 3550308;
         s.cPais = 1058;
         s.nProcesso = u"PROC-1"_s;
         s.indIncentivo = iiNao;
     },
     u"<ISSQN>", u"</ISSQN>",
     u"<ISSQN><vBC>100.00</vBC><vAliq>5.0000</vAliq><vISSQN>5.00</vISSQN><cMunFG>3550308</cMunFG>"
     u"<cListServ>14.01</cListServ><vDeducao>1.00</vDeducao><vOutro>2.00</vOutro><vDescIncond>3.00</vDescIncond>"
     u"<vDescCond>4.00</vDescCond><vISSRet>0.50</vISSRet><indISS>3</indISS><cServico>1401</cServico>"
     u"<cMun>3550308</cMun><cPais>1058</cPais><nProcesso>PROC-1</nProcesso><indIncentivo>2</indIncentivo>"
     u"</ISSQN>"},
    {"IssqnIn200HasItsSituationAndNoDeductions", 55, 2.00,
     [](TDetCollectionItem &i) {
         // The same service in 2.00: the rate has two decimals (5.00, against 5.0000 in 4.00), the
         // tax situation goes out as N, and the deduction is dropped although it is set.
         Servico(i.Imposto.ISSQN);
         i.Imposto.ISSQN.cListServ = u"1401"_s;
         i.Imposto.ISSQN.cSitTrib = ISSQNcSitTribNORMAL;
         i.Imposto.ISSQN.vDeducao = V(1);
     },
     u"<ISSQN>", u"</ISSQN>",
     u"<ISSQN><vBC>100.00</vBC><vAliq>5.00</vAliq><vISSQN>5.00</vISSQN><cMunFG>3550308</cMunFG>"
     u"<cListServ>1401</cListServ><cSitTrib>N</cSitTrib></ISSQN>"},
    {"IssqnIn300HasNeitherSituationNorDeductions", 55, 3.00,
     [](TDetCollectionItem &i) {
         // The same item as in the 2.00 row, so only the layout differs. In 3.00 cSitTrib leaves
         // no element, although the frame test below shows that it still makes the item a service.
         Servico(i.Imposto.ISSQN);
         i.Imposto.ISSQN.cListServ = u"1401"_s;
         i.Imposto.ISSQN.cSitTrib = ISSQNcSitTribNORMAL;
         i.Imposto.ISSQN.vDeducao = V(1);
     },
     u"<ISSQN>", u"</ISSQN>",
     u"<ISSQN><vBC>100.00</vBC><vAliq>5.00</vAliq><vISSQN>5.00</vISSQN><cMunFG>3550308</cMunFG>"
     u"<cListServ>1401</cListServ></ISSQN>"},
    {"IssqnMunicipalityZeroIsPadded", 55, 4.00,
     [](TDetCollectionItem &i) {
         Servico(i.Imposto.ISSQN);
         // A code of zero is written as seven zeros rather than left out. The row also shows
         // indISS and indIncentivo going out as 1 when nobody sets them.
         i.Imposto.ISSQN.cMunFG = 0;
     },
     u"<ISSQN>", u"</ISSQN>",
     u"<ISSQN><vBC>100.00</vBC><vAliq>5.0000</vAliq><vISSQN>5.00</vISSQN><cMunFG>0000000</cMunFG>"
     u"<cListServ>14.01</cListServ><indISS>1</indISS><indIncentivo>1</indIncentivo></ISSQN>"},
    {"IcmsUfDestIn400", 55, 4.00,
     [](TDetCollectionItem &i) {
         // The values follow the member order of the struct. The difference between 18% and 12% on
         // a base of 100 is 6.00, and a share of 100% gives it all to the destination, leaving
         // 0.00 for the sender. pICMSInter has two decimals where the other percentages have four.
         i.Imposto.ICMSUFDest = {V(100), V(100), V(2), V(18), V(12), V(100), V(2), V(6), Currency(0)};
     },
     u"<ICMSUFDest>", u"</ICMSUFDest>",
     u"<ICMSUFDest><vBCUFDest>100.00</vBCUFDest><vBCFCPUFDest>100.00</vBCFCPUFDest><pFCPUFDest>2.0000</pFCPUFDest>"
     u"<pICMSUFDest>18.0000</pICMSUFDest><pICMSInter>12.00</pICMSInter><pICMSInterPart>100.0000</pICMSInterPart>"
     u"<vFCPUFDest>2.00</vFCPUFDest><vICMSUFDest>6.00</vICMSUFDest><vICMSUFRemet>0.00</vICMSUFRemet>"
     u"</ICMSUFDest>"},
    {"IcmsUfDestIn310HasNoFcpBase", 55, 3.10,
     [](TDetCollectionItem &i) {
         // With a share of 40% the same 6.00 splits into 2.40 for the destination and 3.60 for the
         // sender. The second value, the FCP base, is set but must not be written in 3.10.
         i.Imposto.ICMSUFDest = {V(100), V(100), V(2), V(18), V(12), V(40), V(2), V(2.4), V(3.6)};
     },
     u"<ICMSUFDest>", u"</ICMSUFDest>",
     u"<ICMSUFDest><vBCUFDest>100.00</vBCUFDest><pFCPUFDest>2.0000</pFCPUFDest><pICMSUFDest>18.0000</pICMSUFDest>"
     u"<pICMSInter>12.00</pICMSInter><pICMSInterPart>40.0000</pICMSInterPart><vFCPUFDest>2.00</vFCPUFDest>"
     u"<vICMSUFDest>2.40</vICMSUFDest><vICMSUFRemet>3.60</vICMSUFRemet></ICMSUFDest>"},
    {"IcmsUfDestWithoutPartilhaIsLeftOut", 55, 4.00,
     [](TDetCollectionItem &i) { i.Imposto.ICMSUFDest.vBCUFDest = V(100); }, u"<ICMSUFDest>", u"</ICMSUFDest>",
     u""},
    {"ZeroApproximateTaxIsLeftOut", 55, 4.00, [](TDetCollectionItem &) {}, u"<imposto>", u"<ICMS>",
     u"<imposto><ICMS>"},
    {"ApproximateTaxOpensTheGroup", 55, 4.00, [](TDetCollectionItem &i) { i.Imposto.vTotTrib = V(30); },
     u"<imposto>", u"<ICMS>", u"<imposto><vTotTrib>30.00</vTotTrib><ICMS>"},
    {"ReturnedGoods", 55, 4.00,
     [](TDetCollectionItem &i) {
         // The returned goods group stands after </imposto>, beside it and not inside. Cutting
         // from that closing tag also proves that nothing comes between the two.
         i.pDevol = V(12.5);
         i.vIPIDevol = V(1.25);
     },
     u"</imposto>", u"</impostoDevol>",
     u"</imposto><impostoDevol><pDevol>12.50</pDevol><IPI><vIPIDevol>1.25</vIPIDevol></IPI></impostoDevol>"},
};

class NFeWriterTaxes : public testing::TestWithParam<TCasoTributo> {};

TEST_P(NFeWriterTaxes, WritesTheGroupInItsForm)
{
    const TCasoTributo &c = GetParam();
    // The lambda adapts the one-argument function of the row to the callback of EscreverItem,
    // which also receives the document.
    const TEscrita e = EscreverItem([&](TNFe &, TDetCollectionItem &item) { c.preparar(item); }, c.modelo, c.versao);
    // An absent group gives an empty piece, which equals the u"" of the rows that expect nothing.
    EXPECT_EQ(Trecho(e.xml, c.inicio, c.fim).toStdString(), QString::fromUtf16(c.esperado).toStdString());
}

// The row name becomes the end of the test name. GoogleTest accepts letters, digits and
// underscores there and refuses duplicates, so a new row needs a unique name without spaces or
// hyphens.
INSTANTIATE_TEST_SUITE_P(Cases, NFeWriterTaxes, testing::ValuesIn(kCasosTributo),
                         [](const testing::TestParamInfo<TCasoTributo> &i) { return std::string(i.param.nome); });

TEST(NFeWriterTaxesFrame, GroupsFollowTheLayoutOrder)
{
    const TEscrita e = EscreverItem([](TNFe &, TDetCollectionItem &i) {
        NFeFixtures::ImpostosNormal(i);
        // An import CFOP brings the II group in even with zero values, so the order check has an
        // II to find.
        i.Prod.CFOP = u"3102"_s;
        i.Imposto.PISST = {V(100), V(1), Currency(0), Currency(0), V(1)};
        i.Imposto.COFINSST = {V(100), V(1), Currency(0), Currency(0), V(1)};
        // A share is what brings ICMSUFDest in: the table row that sets just the base expects the
        // group to be missing.
        i.Imposto.ICMSUFDest.pICMSInterPart = V(100);
        i.Imposto.ICMSUFDest.pICMSInter = V(12);
    });
    // Starting at -1 lets a match at position 0 pass. A missing group gives -1 from indexOf, which
    // is not greater than the previous position, so absence fails as well as wrong order.
    qsizetype anterior = -1;
    // The closing bracket belongs to the search text: <PIS> must not match <PISST>, nor <ICMS>
    // match <ICMSUFDest>.
    for (QStringView grupo : {u"<ICMS>", u"<IPI>", u"<II>", u"<PIS>", u"<PISST>", u"<COFINS>", u"<COFINSST>",
                              u"<ICMSUFDest>", u"</imposto>"}) {
        const qsizetype p = e.xml.indexOf(grupo);
        EXPECT_GT(p, anterior) << grupo.toString().toStdString();
        anterior = p;
    }
}

TEST(NFeWriterTaxesFrame, ServiceItemsCarryIssqnInsteadOfIcmsAndII)
{
    // Builds the callback for one service setup. The inner lambda holds its own copy of s, because
    // the parameter is gone by the time the callback runs.
    auto so = [](TISSQN s) {
        return [s](TNFe &, TDetCollectionItem &i) {
            IPITributado(i.Imposto.IPI);
            // For a product this CFOP forces an II group, so a missing II below can be put down to
            // the service rule.
            i.Prod.CFOP = u"3102"_s;
            i.Imposto.ISSQN = s;
        };
    };
    TISSQN lista;
    lista.cListServ = u"14.01"_s;
    TISSQN situacao = lista;
    // The second setup uses the undotted code and adds a tax situation; the first has the service
    // list alone.
    situacao.cListServ = u"1401"_s;
    situacao.cSitTrib = ISSQNcSitTribNORMAL;

    // From above 3.00 a service list alone makes a service item.
    TEscrita e = EscreverItem(so(lista), 55, 4.00);
    EXPECT_FALSE(e.xml.contains(u"<ICMS>"));
    EXPECT_FALSE(e.xml.contains(u"<II>"));
    EXPECT_TRUE(e.xml.contains(u"<IPI>"));
    EXPECT_TRUE(e.xml.contains(u"<ISSQN>"));
    // In 3.00 it does not: ICMS, IPI and II as for any product.
    e = EscreverItem(so(lista), 55, 3.00);
    EXPECT_TRUE(e.xml.contains(u"<ICMS>"));
    EXPECT_TRUE(e.xml.contains(u"<IPI>"));
    EXPECT_TRUE(e.xml.contains(u"<II>"));
    EXPECT_FALSE(e.xml.contains(u"<ISSQN>"));
    // A tax situation makes a service item in any layout; before 3.00 without IPI.
    e = EscreverItem(so(situacao), 55, 3.00);
    EXPECT_FALSE(e.xml.contains(u"<ICMS>"));
    EXPECT_TRUE(e.xml.contains(u"<IPI>"));
    e = EscreverItem(so(situacao), 55, 2.00);
    EXPECT_FALSE(e.xml.contains(u"<ICMS>"));
    EXPECT_FALSE(e.xml.contains(u"<IPI>"));
    EXPECT_TRUE(e.xml.contains(u"<ISSQN>"));
}

TEST(NFeWriterTaxesFrame, IpiCEnqIsWrittenBackOnlyWhenTheGroupIsWritten)
{
    // Runs with the option on and off. A new document is built in each round, because a cEnq
    // written back by the first would spoil the second.
    for (const bool naoTributado : {true, false}) {
        TNFe nfe;
        DocumentoDeUmItem(nfe, [](TNFe &, TDetCollectionItem &i) { i.Imposto.IPI.CST = ipi53; });
        // The test keeps the document itself instead of calling EscreverItem, since it has to look
        // at the model after the writing.
        const TEscrita e = Escrever(nfe, [&](TNFeW &w) { w.Opcoes.GerarTagIPIparaNaoTributado = naoTributado; });
        EXPECT_EQ(e.xml.contains(u"<IPI>"), naoTributado);
        // With the group written, the empty cEnq becomes 999 in the model too. Without the group
        // the model must stay as it was, so a later generation starts from the same data.
        EXPECT_EQ(nfe.Det[0].Imposto.IPI.cEnq, naoTributado ? u"999"_s : QString());
    }
}

} // namespace
