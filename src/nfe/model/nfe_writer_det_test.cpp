// The product group of an item and its details: the fields each layout
// version writes, the groups that values bring in or leave out.
#include "nfe/model/nfe_writer_items_test_support.h"

#include "fiscal/validation/access_key.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace pcnConversao;
using namespace Qt::StringLiterals;
using namespace NFeItensTeste;

namespace {

// Adds a declaration with the fields common to the import cases and returns it, so that a case can
// go on to add additions. vAFRMM and tpIntermedio are left at their defaults on purpose: the cases
// expect the first as 0.00 or absent and the second as 1.
TDICollectionItem &NovaDI(TProd &p, TpcnTipoViaTransp via)
{
    TDICollectionItem &di = *p.DI.New();
    di.nDi = u"123"_s;
    di.dDi = EncodeDate(2024, 3, 1);
    di.xLocDesemb = u"SANTOS"_s;
    di.UFDesemb = u"SP"_s;
    di.dDesemb = EncodeDate(2024, 3, 5);
    di.tpViaTransp = via;
    di.cExportador = u"E1"_s;
    return di;
}

// A fuel whose code is not the LPG one, so neither shares nor vPart are expected with it.
void Gasolina(TComb &c)
{
    c.cProdANP = 320102001;
    c.descANP = u"GASOLINA C COMUM"_s;
    c.UFcons = u"SP"_s;
}

void CIDE(TComb &c) { c.CIDE = {V(10), V(0.1), V(1)}; }

// One row of the product cases: the change made to a valid item, the version to write it in and
// the piece of XML to compare.
struct TCasoProduto {
    // Becomes part of the test's name, so it must be unique and hold only letters and digits.
    const char *nome;
    double versao;
    void (*preparar)(TProd &);
    // The piece of XML from the first `inicio` to the last `fim`; empty when
    // it must be absent.
    const char16_t *inicio;
    const char16_t *fim;
    // Includes both markers. An empty text therefore means the piece is missing, not that the
    // group is empty.
    const char16_t *esperado;
};

// GoogleTest finds this by the type's namespace and shows the name in failures instead of the raw
// bytes of the row.
void PrintTo(const TCasoProduto &c, std::ostream *os) { *os << c.nome; }

// Expected pieces cover whole stretches rather than single tags, so a wrong order or an extra
// field fails too. Rows that expect an absence still fill the model with the value that must not
// appear.
const TCasoProduto kCasosProduto[] = {
    {"FlatFieldsIn400", 4.00,
     [](TProd &p) {
         p.cBenef = u"SP123456"_s;
         p.EXTIPI = u"01"_s;
         // Ten decimals, all of which must survive; from 2.00 the unit values have that many.
         p.vUnCom = 1.2345678901;
         p.vFrete = V(5);
         p.vDesc = V(2);
         p.IndTot = itNaoSomaTotalNFe;
         p.xPed = u"4521"_s;
         // The dash has to vanish: 1-2 is written as 12.
         p.nItemPed = u"1-2"_s;
     },
     u"<prod>", u"</prod>",
     u"<prod><cProd>1001</cProd><cEAN>7891000315507</cEAN><xProd>PRODUTO DE TESTE NUMERO 1</xProd>"
     u"<NCM>22021000</NCM><cBenef>SP123456</cBenef><EXTIPI>01</EXTIPI><CFOP>5102</CFOP><uCom>UN</uCom>"
     u"<qCom>1.0000</qCom><vUnCom>1.2345678901</vUnCom><vProd>100.00</vProd><cEANTrib>7891000315507</cEANTrib>"
     u"<uTrib>UN</uTrib><qTrib>1.0000</qTrib><vUnTrib>100.0000000000</vUnTrib><vFrete>5.00</vFrete>"
     u"<vDesc>2.00</vDesc><indTot>0</indTot><xPed>4521</xPed><nItemPed>12</nItemPed></prod>"},
    {"In110UnitValuesHaveFourDecimalsAndNoIndTot", 1.10, [](TProd &p) { p.vUnCom = 1.23456; }, u"<vUnCom>",
     u"</prod>",
     u"<vUnCom>1.2346</vUnCom><vProd>100.00</vProd><cEANTrib>7891000315507</cEANTrib><uTrib>UN</uTrib>"
     u"<qTrib>1.0000</qTrib><vUnTrib>100.0000</vUnTrib></prod>"},
    {"In310AnEmptyGtinStaysEmpty", 3.10, [](TProd &p) { p.cEAN.clear(); }, u"<cEAN", u"<xProd>", u"<cEAN/><xProd>"},
    {"CestWithDotsAndItsCompanions", 4.00,
     [](TProd &p) {
         p.CEST = u"28.038.00"_s;
         p.indEscala = ieRelevante;
         p.CNPJFab = u"11222333000181"_s;
     },
     u"<NCM>", u"<CFOP>",
     u"<NCM>22021000</NCM><CEST>2803800</CEST><indEscala>S</indEscala><CNPJFab>11222333000181</CNPJFab><CFOP>"},
    {"BlankCestTakesItsCompanionsAway", 4.00,
     [](TProd &p) {
         // A space, not an empty text: it shows that the decision is made on the digits left after
         // cleaning. The two fields below are filled to prove that they go with it.
         p.CEST = u" "_s;
         p.indEscala = ieRelevante;
         p.CNPJFab = u"11222333000181"_s;
     },
     u"<NCM>", u"<CFOP>", u"<NCM>22021000</NCM><CFOP>"},
    {"CestIn310AloneAndNoBenefit", 3.10,
     [](TProd &p) {
         // Before 4.00 only the CEST may remain of these three, again without its dots.
         p.CEST = u"28.038.00"_s;
         p.indEscala = ieRelevante;
         p.cBenef = u"SP123456"_s;
     },
     u"<NCM>", u"<CFOP>", u"<NCM>22021000</NCM><CEST>2803800</CEST><CFOP>"},
    {"DiIn200HasNoTransportFields", 2.00,
     [](TProd &p) { NovaDI(p, tvMaritima).adi.New()->nAdicao = 1; }, u"<DI>", u"</DI>",
     u"<DI><nDI>123</nDI><dDI>2024-03-01</dDI><xLocDesemb>SANTOS</xLocDesemb><UFDesemb>SP</UFDesemb>"
     u"<dDesemb>2024-03-05</dDesemb><cExportador>E1</cExportador><adi><nAdicao>1</nAdicao><nSeqAdic>0</nSeqAdic>"
     u"<cFabricante/></adi></DI>"},
    {"MaritimeDiWritesAZeroAfrmm", 4.00, [](TProd &p) { NovaDI(p, tvMaritima); }, u"<tpViaTransp>", u"<cExportador>",
     u"<tpViaTransp>1</tpViaTransp><vAFRMM>0.00</vAFRMM><tpIntermedio>1</tpIntermedio><cExportador>"},
    {"RoadDiLeavesAZeroAfrmmOut", 4.00, [](TProd &p) { NovaDI(p, tvRodoviaria); }, u"<tpViaTransp>",
     u"<cExportador>", u"<tpViaTransp>7</tpViaTransp><tpIntermedio>1</tpIntermedio><cExportador>"},
    {"ExportWithoutNumbersHasNoExportInd", 4.00, [](TProd &p) { p.detExport.New(); }, u"<detExport>",
     u"</detExport>", u"<detExport></detExport>"},
    {"ExportWithOnlyAKey", 4.00,
     [](TProd &p) {
         // A key with a correct check digit for state 35, February 2024, model 55, series 1 and
         // number 500. nRE stays empty, so the key alone must open exportInd.
         p.detExport.New()->chNFe = FisDFeUtil::GerarChaveAcesso(35, EncodeDate(2024, 2, 10), u"11222333000181"_s,
                                                                 1, 500, 1, 12345678, 55);
     },
     u"<detExport>", u"</detExport>",
     u"<detExport><exportInd><nRE/><chNFe>35240211222333000181550010000005001123456781</chNFe>"
     u"<qExport>0.0000</qExport></exportInd></detExport>"},
    {"BatchesOnlyFrom400", 3.10,
     [](TProd &p) {
         // A filled batch, so that its absence can only come from version 3.10.
         TRastroCollectionItem &r = *p.rastro.New();
         r.nLote = u"L1"_s;
         r.dFab = r.dVal = EncodeDate(2024, 1, 1);
     },
     u"<rastro>", u"</rastro>", u""},
    {"VehicleWithBlankChassisIsLeftOut", 4.00,
     [](TProd &p) {
         p.veicProd.chassi = u"  "_s;
         p.veicProd.xCor = u"BRANCO"_s;
     },
     u"<veicProd>", u"</veicProd>", u""},
    {"VehicleIn110", 1.10,
     [](TProd &p) {
         // Unset members show which fields are required: they must appear as empty elements or
         // zeros.
         TveicProd &v = p.veicProd;
         v.chassi = u"9BWZZZ377VT004251"_s;
         v.cCor = u"1"_s;
         v.xCor = u"AZUL"_s;
         v.pot = u"80"_s;
         v.Cilin = u"1000"_s;
         v.tpComb = u"02"_s;
         // Nine characters, the exact length the CMKG layout asks for; the same member is written
         // as CMT from 2.00.
         v.CMT = u"000001000"_s;
         v.anoMod = 2010;
         v.anoFab = 2010;
         // This and lota are set but have no place in 1.10, and neither is expected in the XML.
         v.cCorDENATRAN = u"03"_s;
         v.lota = 5;
     },
     u"<veicProd>", u"</veicProd>",
     u"<veicProd><tpOp>1</tpOp><chassi>9BWZZZ377VT004251</chassi><cCor>1</cCor><xCor>AZUL</xCor><pot>80</pot>"
     u"<CM3>1000</CM3><pesoL/><pesoB/><nSerie/><tpComb>02</tpComb><nMotor/><CMKG>000001000</CMKG><dist/>"
     u"<anoMod>2010</anoMod><anoFab>2010</anoFab><tpPint/><tpVeic>0</tpVeic><espVeic>0</espVeic><VIN/>"
     u"<condVeic>1</condVeic><cMod/></veicProd>"},
    {"MedicineIn310CarriesItsBatch", 3.10,
     [](TProd &p) {
         TmedCollectionItem &m = *p.med.New();
         // Filled although 3.10 has no such field; the expected group starts at nLote.
         m.cProdANVISA = u"123456"_s;
         m.nLote = u"L1"_s;
         m.qLote = V(1);
         m.dFab = EncodeDate(2024, 1, 1);
         m.dVal = EncodeDate(2025, 1, 1);
         m.vPMC = V(10);
     },
     u"<med>", u"</med>",
     u"<med><nLote>L1</nLote><qLote>1.000</qLote><dFab>2024-01-01</dFab><dVal>2025-01-01</dVal>"
     u"<vPMC>10.00</vPMC></med>"},
    {"MedicineIn400IsExemptOrCoded", 4.00,
     [](TProd &p) {
         TmedCollectionItem &m = *p.med.New();
         m.cProdANVISA = u"ISENTO"_s;
         m.xMotivoIsencao = u"RDC 238/2018"_s;
         // The reverse of the case above: from 4.00 the batch number must not show up inside med.
         m.nLote = u"L1"_s;
         m.vPMC = V(10);
     },
     u"<med>", u"</med>",
     u"<med><cProdANVISA>ISENTO</cProdANVISA><xMotivoIsencao>RDC 238/2018</xMotivoIsencao><vPMC>10.00</vPMC>"
     u"</med>"},
    {"NoFuelWithoutAnpCode", 4.00,
     [](TProd &p) {
         p.comb.descANP = u"GASOLINA"_s;
         p.comb.UFcons = u"SP"_s;
     },
     u"<comb>", u"</comb>", u""},
    {"LpgSharesOf100HaveTwoDecimals", 4.00,
     [](TProd &p) {
         // pGLP at 100 takes two decimals and pGNn at 60.5 takes four. pGNi is never set and must
         // still be written, as 0.0000.
         p.comb.cProdANP = 210203001;
         p.comb.descANP = u"GLP"_s;
         p.comb.pGLP = V(100);
         p.comb.pGNn = V(60.5);
         p.comb.vPart = V(4.5);
         p.comb.UFcons = u"SP"_s;
     },
     u"<comb>", u"</comb>",
     u"<comb><cProdANP>210203001</cProdANP><descANP>GLP</descANP><pGLP>100.00</pGLP><pGNn>60.5000</pGNn>"
     u"<pGNi>0.0000</pGNi><vPart>4.50</vPart><UFCons>SP</UFCons></comb>"},
    {"FuelIn400WithoutCideNorPumpReading", 4.00,
     [](TProd &p) {
         Gasolina(p.comb);
         // A tank without a nozzle number must not bring in the encerrante group.
         p.comb.encerrante.nTanque = 1;
     },
     u"<comb>", u"</comb>",
     u"<comb><cProdANP>320102001</cProdANP><descANP>GASOLINA C COMUM</descANP><UFCons>SP</UFCons></comb>"},
    {"FuelIn400WithCideAndPumpReading", 4.00,
     [](TProd &p) {
         Gasolina(p.comb);
         CIDE(p.comb);
         p.comb.CODIF = u"123"_s;
         p.comb.qTemp = V(10.5);
         // In order nBico, nBomba, nTanque, vEncIni, vEncFin. The zero pump number is expected to
         // be left out.
         p.comb.encerrante = {2, 0, 1, V(100), V(110.5)};
     },
     u"<comb>", u"</comb>",
     u"<comb><cProdANP>320102001</cProdANP><descANP>GASOLINA C COMUM</descANP><CODIF>123</CODIF>"
     u"<qTemp>10.5000</qTemp><UFCons>SP</UFCons><CIDE><qBCProd>10.0000</qBCProd><vAliqProd>0.1000</vAliqProd>"
     u"<vCIDE>1.00</vCIDE></CIDE><encerrante><nBico>2</nBico><nTanque>1</nTanque><vEncIni>100.000</vEncIni>"
     u"<vEncFin>110.500</vEncFin></encerrante></comb>"},
    {"FuelIn110WithItsOwnIcms", 1.10,
     [](TProd &p) {
         Gasolina(p.comb);
         CIDE(p.comb);
         p.comb.pMixGN = V(5);
         // This single amount switches 1.10 to the ending with the fuel's own ICMS groups, which
         // is why the state set by Gasolina is missing from the expected text.
         p.comb.ICMS.vICMS = V(5);
         // Set to show that this ending ignores the pump reading.
         p.comb.encerrante.nBico = 1;
     },
     u"<comb>", u"</comb>",
     u"<comb><cProdANP>320102001</cProdANP><pMixGN>5.0000</pMixGN><CIDE><qBCProd>10.0000</qBCProd>"
     u"<vAliqProd>0.1000</vAliqProd><vCIDE>1.00</vCIDE></CIDE><ICMSComb><vBCICMS>0.00</vBCICMS>"
     u"<vICMS>5.00</vICMS><vBCICMSST>0.00</vBCICMSST><vICMSST>0.00</vICMSST></ICMSComb></comb>"},
    {"FuelIn110WithInterstateAndConsumptionIcms", 1.10,
     [](TProd &p) {
         Gasolina(p.comb);
         p.comb.ICMSInter = {V(10), V(1)};
         // Only the state is filled, which must be enough for ICMSCons with two zeros. The switch
         // to this ending comes from the interstate amounts above.
         p.comb.ICMSCons.UFcons = u"RJ"_s;
     },
     u"<comb>", u"</comb>",
     u"<comb><cProdANP>320102001</cProdANP><ICMSComb><vBCICMS>0.00</vBCICMS><vICMS>0.00</vICMS>"
     u"<vBCICMSST>0.00</vBCICMSST><vICMSST>0.00</vICMSST></ICMSComb><ICMSInter><vBCICMSSTDest>10.00</vBCICMSSTDest>"
     u"<vICMSSTDest>1.00</vICMSSTDest></ICMSInter><ICMSCons><vBCICMSSTCons>0.00</vBCICMSSTCons>"
     u"<vICMSSTCons>0.00</vICMSSTCons><UFCons>RJ</UFCons></ICMSCons></comb>"},
    {"FuelIn110WithoutIcmsIsWrittenAsFrom200", 1.10,
     [](TProd &p) {
         Gasolina(p.comb);
         // With no ICMS amount even 1.10 writes the state and the pump reading.
         p.comb.encerrante = {2, 0, 1, V(100), V(110.5)};
     },
     u"<comb>", u"</comb>",
     u"<comb><cProdANP>320102001</cProdANP><UFCons>SP</UFCons><encerrante><nBico>2</nBico><nTanque>1</nTanque>"
     u"<vEncIni>100.000</vEncIni><vEncFin>110.500</vEncFin></encerrante></comb>"},
};

class NFeWriterProduct : public testing::TestWithParam<TCasoProduto> {};

// Applies the row's change to one item of a model 55 document, writes it and compares the piece
// between the markers. Both sides become standard strings so that GoogleTest can print a readable
// difference.
TEST_P(NFeWriterProduct, WritesTheFieldsOfTheVersion)
{
    const TCasoProduto &c = GetParam();
    const TEscrita e = EscreverItem([&](TNFe &, TDetCollectionItem &item) { c.preparar(item.Prod); }, 55, c.versao);
    EXPECT_EQ(Trecho(e.xml, c.inicio, c.fim).toStdString(), QString::fromUtf16(c.esperado).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Cases, NFeWriterProduct, testing::ValuesIn(kCasosProduto),
                         [](const testing::TestParamInfo<TCasoProduto> &i) { return std::string(i.param.nome); });

// Separates the item's number from its position by numbering two items in reverse, then compares
// the descriptions for models 65 and 55.
TEST(NFeWriterProductGroups, HomologationDescriptionGoesToItemNumberOneOfAnNfceOnly)
{
    auto descricoes = [](int modelo) {
        TNFe nfe;
        NFeFixtures::Base(nfe, modelo);
        nfe.Ide.tpAmb = taHomologacao;
        // The first item gets number 2 and the next number 1, so a writer that went by index would
        // change the wrong one.
        NFeFixtures::NovoItem(nfe, 1, 10.0).Prod.nItem = 2;
        NFeFixtures::NovoItem(nfe, 1, 10.0).Prod.nItem = 1;
        NFeFixtures::Fechar(nfe);
        const QString xml = Escrever(nfe).xml;
        // Checked after writing: the fixed text must reach the XML alone and leave the model's
        // description as it was.
        EXPECT_EQ(nfe.Det[1].Prod.xProd, u"PRODUTO DE TESTE NUMERO 2"_s);
        QStringList r;
        // Collects each description in document order; 7 is the length of the opening tag, skipped
        // at the start and taken off the length.
        for (qsizetype p = xml.indexOf(u"<xProd>"); p >= 0; p = xml.indexOf(u"<xProd>", p + 1))
            r.append(xml.mid(p + 7, xml.indexOf(u"</xProd>", p) - p - 7));
        return r.join(u'|').toStdString();
    };
    EXPECT_EQ(descricoes(65),
              "PRODUTO DE TESTE NUMERO 1|NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL");
    EXPECT_EQ(descricoes(55), "PRODUTO DE TESTE NUMERO 1|PRODUTO DE TESTE NUMERO 2");
}

// Exceeds two limits at once and expects everything in the XML, with one alert for each list.
TEST(NFeWriterProductGroups, RepeatingGroupsAreAllWrittenPastTheirLimit)
{
    const TEscrita e = EscreverItem([](TNFe &, TDetCollectionItem &i) {
        // Nine codes, AB1230 to AB1238, one more than the eight allowed.
        for (int n = 0; n < 9; ++n)
            i.Prod.NVE.New()->NVE = u"AB123"_s + QString::number(n);
        // One exempt and one of 13 digits, both of accepted forms, so the only complaint about
        // them is that there are two.
        i.Prod.med.New()->cProdANVISA = u"ISENTO"_s;
        i.Prod.med.New()->cProdANVISA = u"1234567890123"_s;
    });
    EXPECT_EQ(e.xml.count(u"<NVE>"), 9);
    EXPECT_EQ(e.xml.count(u"<med>"), 2);
    // One alert for the NVE codes and one for the medicines. An exact count also shows that the
    // rest of the item raises none.
    EXPECT_EQ(e.alertas.size(), 2) << e.alertas.join(u'\n').toStdString();
}

} // namespace
