// The ICMS group of an item: the group each CST and CSOSN takes, the fields
// the values and the layout version bring in, the rejection-938 fields and
// the group-specific types and IDs.
#include "nfe/model/nfe_writer_items_test_support.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using namespace pcnConversao;
using namespace Qt::StringLiterals;
using namespace NFeItensTeste;

namespace {

// Own-ICMS values shared by the cases: 18% of a base of 100 gives 18.00. It assigns just these
// four fields, so a case that wants another value, such as the deferral one, has to set it after
// this call.
void ProprioCheio(TICMS &t)
{
    t.modBC = dbiValorOperacao;
    t.vBC = V(100);
    t.pICMS = V(18);
    t.vICMS = V(18);
}

// Retained and destination pairs for the cstRep41 and cstRep60 cases, both at 18%: 50 gives 9, 60
// gives 10.80. The two bases differ so that a swapped pair shows in the expected text.
void Repasse(TICMS &t)
{
    t.vBCSTRet = V(50);
    t.vICMSSTRet = V(9);
    t.vBCSTDest = V(60);
    t.vICMSSTDest = V(10.8);
}

// One row of the table: the inputs, the exact text and the exact alerts. Rows are filled by
// position, so a new member belongs at the end with a default, or the existing rows would shift. A
// row that sets forcar without alerts needs an explicit {} in the place of alertas.
struct TCasoICMS {
    const char *nome;
    double versao;
    TpcnCRT crt;
    // Receives the ICMS of the item and nothing else, so the regime has to come from crt. A
    // captureless lambda converts to this plain function pointer; one with captures would not.
    void (*preparar)(TICMS &);
    // The whole group with its outer ICMS tags, compared as one string: order of fields, decimals
    // and left-out tags all count.
    const char16_t *esperado;
    // The ICMS alerts, exactly.
    std::vector<const char16_t *> alertas = {};
    // When the zero-valued fields of the retained group are forced out. With CST 60 and no values,
    // fgtNunca leaves just orig and CST, while fgtSempre adds vBCSTRet, pST, vICMSSubstituto and
    // vICMSSTRet at zero. fgtSomenteHomologacao changes nothing here, because the document is a
    // production one.
    TForcarGeracaoTag forcar = fgtNunca;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// the struct. Without it a failing case would be printed as a dump of the raw bytes of the row.
void PrintTo(const TCasoICMS &c, std::ostream *os) { *os << c.nome; }

// The regime decides which code the writer reads. Rows with kNormal set CST and rows with kSimples
// work on CSOSN; the excess-revenue row sets both codes and expects the CST.
constexpr TpcnCRT kNormal = crtRegimeNormal;
constexpr TpcnCRT kSimples = crtSimplesNacional;

// Many rows come in pairs that differ in one input, so that a failure points at one rule. The same
// 18% reads 18.00 in layout 3.00 and 18.0000 from 3.10 on, and the same relief values are written
// for CST 70 but not for CST 20 in 3.00. Change both rows of a pair together.
const TCasoICMS kCasosICMS[] = {
    {"00WithFcpButNoFcpBase", 4.00, kNormal,
     [](TICMS &t) { t.CST = cst00; ProprioCheio(t); t.vBCFCP = V(100); t.pFCP = V(2); t.vFCP = V(2); },
     u"<ICMS><ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>100.00</vBC><pICMS>18.0000</pICMS>"
     u"<vICMS>18.00</vICMS><pFCP>2.0000</pFCP><vFCP>2.00</vFCP></ICMS00></ICMS>"},
    {"00In300HasTwoDecimalRatesAndNoFcp", 3.00, kNormal,
     [](TICMS &t) { t.CST = cst00; ProprioCheio(t); t.pFCP = V(2); t.vFCP = V(2); },
     u"<ICMS><ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>100.00</vBC><pICMS>18.00</pICMS>"
     u"<vICMS>18.00</vICMS></ICMS00></ICMS>"},
    {"41WithoutRelief", 4.00, kNormal, [](TICMS &t) { t.CST = cst41; },
     u"<ICMS><ICMS40><orig>0</orig><CST>41</CST></ICMS40></ICMS>"},
    {"41WithRelief", 4.00, kNormal,
     [](TICMS &t) { t.CST = cst41; t.vICMSDeson = V(100); t.motDesICMS = mdiOutros; },
     u"<ICMS><ICMS40><orig>0</orig><CST>41</CST><vICMSDeson>100.00</vICMSDeson><motDesICMS>9</motDesICMS>"
     u"</ICMS40></ICMS>"},
    {"40ReliefCarriesIdN13a", 4.00, kNormal,
     [](TICMS &t) { t.CST = cst40; t.vICMSDeson = Currency(int64_t{10000000000000}); },
     u"<ICMS><ICMS40><orig>0</orig><CST>40</CST><vICMSDeson>10000000000000.00</vICMSDeson>"
     u"<motDesICMS>1</motDesICMS></ICMS40></ICMS>",
     {u"ID:N13a/vICMSDeson(Valor do ICMS Desoneração) - Tamanho maior que o máximo permitido [10000000000000]."}},
    {"40In200WithoutVICMS", 2.00, kNormal, [](TICMS &t) { t.CST = cst40; t.vICMSDeson = V(5); },
     u"<ICMS><ICMS40><orig>0</orig><CST>40</CST></ICMS40></ICMS>"},
    {"40In200WithVICMS", 2.00, kNormal, [](TICMS &t) { t.CST = cst40; t.vICMS = V(10); t.motDesICMS = mdiTaxi; },
     u"<ICMS><ICMS40><orig>0</orig><CST>40</CST><vICMS>10.00</vICMS><motDesICMS>1</motDesICMS></ICMS40></ICMS>"},
    {"Part10AlwaysEndsWithPartilhaFields", 4.00, kNormal,
     [](TICMS &t) {
         // Partilha group with pBCOp and UFST left unset: both tags still appear, pBCOp as 0.0000
         // and UFST empty, and the empty UFST raises the N24 alert.
         t.CST = cstPart10;
         ProprioCheio(t);
         // In this group the reduction follows vBC and has two decimals, so 33.3333 is written as
         // 33.33 although pICMS beside it has four.
         t.pRedBC = V(33.3333);
         // Adds the ST run seen in the expected text: 18% of 140.00 is 25.20, less the own 18.00
         // leaves 7.20.
         ST(t);
     },
     u"<ICMS><ICMSPart><orig>0</orig><CST>10</CST><modBC>3</modBC><vBC>100.00</vBC><pRedBC>33.33</pRedBC>"
     u"<pICMS>18.0000</pICMS><vICMS>18.00</vICMS><modBCST>4</modBCST><pMVAST>40.0000</pMVAST>"
     u"<vBCST>140.00</vBCST><pICMSST>18.0000</pICMSST><vICMSST>7.20</vICMSST><pBCOp>0.0000</pBCOp><UFST/>"
     u"</ICMSPart></ICMS>",
     {u"ID:N24/UFST(UF para qual é devido o ICMS ST) - Nenhum valor informado."}},
    {"10WithUfst", 4.00, kNormal,
     [](TICMS &t) { t.CST = cst10; ProprioCheio(t); ST(t); t.UFST = u"SP"_s; },
     u"<ICMS><ICMS10><orig>0</orig><CST>10</CST><modBC>3</modBC><vBC>100.00</vBC><pICMS>18.0000</pICMS>"
     u"<vICMS>18.00</vICMS><modBCST>4</modBCST><pMVAST>40.0000</pMVAST><vBCST>140.00</vBCST>"
     u"<pICMSST>18.0000</pICMSST><vICMSST>7.20</vICMSST><pBCOp>0.0000</pBCOp><UFST>SP</UFST></ICMS10></ICMS>"},
    {"10WithoutUfstHasNoReductionNorPartilha", 4.00, kNormal,
     [](TICMS &t) { t.CST = cst10; ProprioCheio(t); t.pRedBC = V(10); ST(t); },
     u"<ICMS><ICMS10><orig>0</orig><CST>10</CST><modBC>3</modBC><vBC>100.00</vBC><pICMS>18.0000</pICMS>"
     u"<vICMS>18.00</vICMS><modBCST>4</modBCST><pMVAST>40.0000</pMVAST><vBCST>140.00</vBCST>"
     u"<pICMSST>18.0000</pICMSST><vICMSST>7.20</vICMSST></ICMS10></ICMS>"},
    {"20And70ReductionComesBeforeTheBase", 3.10, kNormal,
     [](TICMS &t) { t.CST = cst20; ProprioCheio(t); t.pRedBC = V(20); },
     u"<ICMS><ICMS20><orig>0</orig><CST>20</CST><modBC>3</modBC><pRedBC>20.0000</pRedBC><vBC>100.00</vBC>"
     u"<pICMS>18.0000</pICMS><vICMS>18.00</vICMS></ICMS20></ICMS>"},
    {"70In300WritesTheRelief", 3.00, kNormal,
     [](TICMS &t) {
         // The relief is the tax on the reduced part, 18% of 20 = 3.60. The base stays at 100 in
         // spite of the 20% reduction: the writer puts out the stored values and does not
         // recompute them.
         t.CST = cst70; ProprioCheio(t); t.pRedBC = V(20); ST(t); t.vICMSDeson = V(3.6); t.motDesICMS = mdiOutros;
     },
     u"<ICMS><ICMS70><orig>0</orig><CST>70</CST><modBC>3</modBC><pRedBC>20.00</pRedBC><vBC>100.00</vBC>"
     u"<pICMS>18.00</pICMS><vICMS>18.00</vICMS><modBCST>4</modBCST><pMVAST>40.00</pMVAST><vBCST>140.00</vBCST>"
     u"<pICMSST>18.00</pICMSST><vICMSST>7.20</vICMSST><vICMSDeson>3.60</vICMSDeson><motDesICMS>9</motDesICMS>"
     u"</ICMS70></ICMS>"},
    {"20In300LeavesTheReliefOut", 3.00, kNormal,
     [](TICMS &t) { t.CST = cst20; ProprioCheio(t); t.pRedBC = V(20); t.vICMSDeson = V(3.6); t.motDesICMS = mdiOutros; },
     u"<ICMS><ICMS20><orig>0</orig><CST>20</CST><modBC>3</modBC><pRedBC>20.00</pRedBC><vBC>100.00</vBC>"
     u"<pICMS>18.00</pICMS><vICMS>18.00</vICMS></ICMS20></ICMS>"},
    {"51Deferral", 4.00, kNormal,
     [](TICMS &t) {
         // In CST 51 the absent modBC is dropped, yet the zero pRedBC is written as 0.0000.
         t.CST = cst51;
         ProprioCheio(t);
         // Has to follow ProprioCheio, which sets modBC to a value that would be written.
         t.modBC = dbiNenhum;
         // Deferral in numbers: 18.00 on the operation, half of it deferred as 9.00, so 9.00 is
         // left in vICMS. The last assignment replaces the 18 that ProprioCheio stored.
         t.vICMSOp = V(18);
         t.pDif = V(50);
         t.vICMSDif = V(9);
         t.vICMS = V(9);
     },
     u"<ICMS><ICMS51><orig>0</orig><CST>51</CST><pRedBC>0.0000</pRedBC><vBC>100.00</vBC><pICMS>18.0000</pICMS>"
     u"<vICMSOp>18.00</vICMSOp><pDif>50.0000</pDif><vICMSDif>9.00</vICMSDif><vICMS>9.00</vICMS></ICMS51></ICMS>"},
    {"90AllZero", 4.00, kNormal, [](TICMS &t) { t.CST = cst90; },
     u"<ICMS><ICMS90><orig>0</orig><CST>90</CST></ICMS90></ICMS>"},
    {"90MvaKeepsTwoDecimalsAndZeroFcpMembersLeaveOut", 4.00, kNormal,
     [](TICMS &t) {
         t.CST = cst90;
         ProprioCheio(t);
         // The FCP base and value stay at zero, and in this group each FCP field stands alone:
         // pFCP is written and the two zero fields are left out.
         t.pFCP = V(2);
         ST(t);
         // Overwrites the 40 set by ST, so it must come after it. The extra digits show the rule:
         // pMVAST becomes 40.12 while pICMSST keeps four decimals.
         t.pMVAST = V(40.1234);
     },
     u"<ICMS><ICMS90><orig>0</orig><CST>90</CST><modBC>3</modBC><vBC>100.00</vBC><pICMS>18.0000</pICMS>"
     u"<vICMS>18.00</vICMS><pFCP>2.0000</pFCP><modBCST>4</modBCST><pMVAST>40.12</pMVAST><vBCST>140.00</vBCST>"
     u"<pICMSST>18.0000</pICMSST><vICMSST>7.20</vICMSST></ICMS90></ICMS>"},
    {"Part90AllZeroStillHasPartilha", 4.00, kNormal,
     [](TICMS &t) { t.CST = cstPart90; t.vICMSDeson = V(3); },
     u"<ICMS><ICMSPart><orig>0</orig><CST>90</CST><pBCOp>0.0000</pBCOp><UFST/></ICMSPart></ICMS>",
     {u"ID:N24/UFST(UF para qual é devido o ICMS ST) - Nenhum valor informado."}},
    {"60AllZeroNotForced", 4.00, kNormal, [](TICMS &t) { t.CST = cst60; },
     u"<ICMS><ICMS60><orig>0</orig><CST>60</CST></ICMS60></ICMS>"},
    {"60AllZeroForcedAlways", 4.00, kNormal, [](TICMS &t) { t.CST = cst60; },
     u"<ICMS><ICMS60><orig>0</orig><CST>60</CST><vBCSTRet>0.00</vBCSTRet><pST>0.0000</pST>"
     u"<vICMSSubstituto>0.00</vICMSSubstituto><vICMSSTRet>0.00</vICMSSTRet></ICMS60></ICMS>",
     {}, fgtSempre},
    {"60RetainedNotForced", 4.00, kNormal, [](TICMS &t) { t.CST = cst60; t.vBCSTRet = V(50); t.vICMSSTRet = V(9); },
     u"<ICMS><ICMS60><orig>0</orig><CST>60</CST><vBCSTRet>50.00</vBCSTRet><pST>0.0000</pST>"
     u"<vICMSSTRet>9.00</vICMSSTRet></ICMS60></ICMS>"},
    {"60ForcedOnlyInHomologationLeavesAProductionDocument", 4.00, kNormal, [](TICMS &t) { t.CST = cst60; },
     u"<ICMS><ICMS60><orig>0</orig><CST>60</CST></ICMS60></ICMS>", {}, fgtSomenteHomologacao},
    {"60In110", 1.10, kNormal, [](TICMS &t) { t.CST = cst60; t.vBCST = V(10); t.vICMSST = V(1.8); t.vBCSTRet = V(5); },
     u"<ICMS><ICMS60><orig>0</orig><CST>60</CST><vBCST>10.00</vBCST><vICMSST>1.80</vICMSST></ICMS60></ICMS>"},
    {"Rep60In310IsICMS60", 3.10, kNormal, [](TICMS &t) { t.CST = cstRep60; Repasse(t); t.pST = V(18); },
     u"<ICMS><ICMS60><orig>0</orig><CST>60</CST><vBCSTRet>50.00</vBCSTRet><vICMSSTRet>9.00</vICMSSTRet>"
     u"<vBCSTDest>60.00</vBCSTDest><vICMSSTDest>10.80</vICMSSTDest></ICMS60></ICMS>"},
    {"Rep60In400ForcedInProduction", 4.00, kNormal, [](TICMS &t) { t.CST = cstRep60; Repasse(t); t.pST = V(18); },
     u"<ICMS><ICMSST><orig>0</orig><CST>60</CST><vBCSTRet>50.00</vBCSTRet><pST>18.0000</pST>"
     u"<vICMSSubstituto>0.00</vICMSSubstituto><vICMSSTRet>9.00</vICMSSTRet><vBCSTDest>60.00</vBCSTDest>"
     u"<vICMSSTDest>10.80</vICMSSTDest></ICMSST></ICMS>",
     {}, fgtSomenteProducao},
    {"Rep41RetainedFcpWithItsOwnId", 4.00, kNormal,
     [](TICMS &t) {
         // CST 41 with retained values takes ICMSST instead of the ICMS40 group of a plain CST 41.
         // pST and pFCPSTRet are zero and are left out.
         t.CST = cstRep41;
         Repasse(t);
         t.vBCFCPSTRet = V(50);
         // Fourteen integer digits are over the limit of the field. The value is still written in
         // full; the alert is what reports it, under the ID of this field in this group.
         t.vFCPSTRet = Currency(int64_t{10000000000000});
         // One effective-tax value is enough to bring in the group of four: the other three are
         // written as zeros.
         t.vICMSEfet = V(1);
     },
     u"<ICMS><ICMSST><orig>0</orig><CST>41</CST><vBCSTRet>50.00</vBCSTRet><vICMSSTRet>9.00</vICMSSTRet>"
     u"<vBCFCPSTRet>50.00</vBCFCPSTRet><vFCPSTRet>10000000000000.00</vFCPSTRet><vBCSTDest>60.00</vBCSTDest>"
     u"<vICMSSTDest>10.80</vICMSSTDest><pRedBCEfet>0.0000</pRedBCEfet><vBCEfet>0.00</vBCEfet>"
     u"<pICMSEfet>0.0000</pICMSEfet><vICMSEfet>1.00</vICMSEfet></ICMSST></ICMS>",
     {u"ID:N27c/vFCPSTRet(Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)) - Tamanho maior que o "
      u"máximo permitido [10000000000000]."}},
    {"45NestsAnICMSGroup", 4.00, kNormal, [](TICMS &t) { t.CST = cst45; },
     u"<ICMS><ICMS><orig>0</orig><CST>45</CST></ICMS></ICMS>"},
    {"80HasOrigAndCstOnly", 4.00, kNormal, [](TICMS &t) { t.CST = cst80; ProprioCheio(t); },
     u"<ICMS><ICMS80><orig>0</orig><CST>80</CST></ICMS80></ICMS>"},
    {"ExcessRevenueTakesTheCst", 4.00, crtSimplesExcessoReceita,
     [](TICMS &t) { t.CST = cst41; t.CSOSN = csosn102; t.orig = oeEstrangeiraImportacaoDireta; },
     u"<ICMS><ICMS40><orig>1</orig><CST>41</CST></ICMS40></ICMS>"},
    {"Csosn300IsICMSSN102", 4.00, kSimples, [](TICMS &t) { t.CSOSN = csosn300; },
     u"<ICMS><ICMSSN102><orig>0</orig><CSOSN>300</CSOSN></ICMSSN102></ICMS>"},
    {"CsosnEmpty", 4.00, kSimples, [](TICMS &) {},
     u"<ICMS><ICMSSN><orig>0</orig><CSOSN>0</CSOSN></ICMSSN></ICMS>",
     {u"ID:N12a/CSOSN(Código de Situação da Operação – Simples Nacional) - Tamanho menor que o mínimo "
      u"permitido [0]."}},
    {"Csosn900AllZero", 4.00, kSimples, [](TICMS &t) { t.CSOSN = csosn900; },
     u"<ICMS><ICMSSN900><orig>0</orig><CSOSN>900</CSOSN></ICMSSN900></ICMS>"},
    {"Csosn900WithCredit", 4.00, kSimples,
     [](TICMS &t) { t.CSOSN = csosn900; t.pCredSN = V(1.25); t.vCredICMSSN = V(1.25); },
     u"<ICMS><ICMSSN900><orig>0</orig><CSOSN>900</CSOSN><pCredSN>1.2500</pCredSN>"
     u"<vCredICMSSN>1.25</vCredICMSSN></ICMSSN900></ICMS>"},
    {"Csosn201LeavesZeroFcpStMembersOut", 4.00, kSimples,
     [](TICMS &t) {
         // The FCP-ST base and value are set but pFCPST is not. CSOSN 201 leaves the zero rate
         // out, unlike 203 below, which writes its zero field.
         t.CSOSN = csosn201;
         ST(t);
         t.vBCFCPST = V(140);
         t.vFCPST = V(2.8);
         t.pCredSN = V(2);
         t.vCredICMSSN = V(2);
     },
     u"<ICMS><ICMSSN201><orig>0</orig><CSOSN>201</CSOSN><modBCST>4</modBCST><pMVAST>40.0000</pMVAST>"
     u"<vBCST>140.00</vBCST><pICMSST>18.0000</pICMSST><vICMSST>7.20</vICMSST><vBCFCPST>140.00</vBCFCPST>"
     u"<vFCPST>2.80</vFCPST><pCredSN>2.0000</pCredSN><vCredICMSSN>2.00</vCredICMSSN></ICMSSN201></ICMS>"},
    {"Csosn203WritesZeroFcpStMembers", 4.00, kSimples,
     [](TICMS &t) {
         // CSOSN 203 is written in the ICMSSN202 group, so the tag and the code inside it differ.
         t.CSOSN = csosn203;
         ST(t);
         // Undoes the 40 set by ST; with a zero margin the pMVAST tag disappears.
         t.pMVAST = Currency(0);
         t.vBCFCPST = V(140);
         // vFCPST is left at zero on purpose: with the base and rate present, CSOSN 203 writes it
         // as 0.00.
         t.pFCPST = V(2);
     },
     u"<ICMS><ICMSSN202><orig>0</orig><CSOSN>203</CSOSN><modBCST>4</modBCST><vBCST>140.00</vBCST>"
     u"<pICMSST>18.0000</pICMSST><vICMSST>7.20</vICMSST><vBCFCPST>140.00</vBCFCPST><pFCPST>2.0000</pFCPST>"
     u"<vFCPST>0.00</vFCPST></ICMSSN202></ICMS>"},
    {"Csosn500PstCarriesIdN26_1", 4.00, kSimples, [](TICMS &t) { t.CSOSN = csosn500; t.pST = Currency(100000); },
     u"<ICMS><ICMSSN500><orig>0</orig><CSOSN>500</CSOSN><vBCSTRet>0.00</vBCSTRet><pST>100000.0000</pST>"
     u"<vICMSSTRet>0.00</vICMSSTRet></ICMSSN500></ICMS>",
     {u"ID:N26.1/pST(Alíquota suportada pelo Consumidor Final) - Tamanho maior que o máximo permitido "
      u"[100000]."}},
    {"Csosn101", 4.00, kSimples, [](TICMS &t) { t.CSOSN = csosn101; t.pCredSN = V(1.5); t.vCredICMSSN = V(1.5); },
     u"<ICMS><ICMSSN101><orig>0</orig><CSOSN>101</CSOSN><pCredSN>1.5000</pCredSN><vCredICMSSN>1.50</vCredICMSSN>"
     u"</ICMSSN101></ICMS>"},
};

// Adds no state of its own; it exists to give the parameterized tests their suite name and
// parameter type.
class NFeWriterICMS : public testing::TestWithParam<TCasoICMS> {};

TEST_P(NFeWriterICMS, WritesTheGroupOfTheSituation)
{
    // Builds a one-item model 55 document in the layout of the row, then checks the ICMS text and
    // the ICMS alerts separately, so that one failing does not hide the other.
    const TCasoICMS &c = GetParam();
    const TEscrita e = EscreverItem(
        [&](TNFe &nfe, TDetCollectionItem &item) {
            nfe.Emit.CRT = c.crt;
            c.preparar(item.Imposto.ICMS);
        },
        55, c.versao, [&](TNFeW &w) { w.Opcoes.ForcarGerarTagRejeicao938 = c.forcar; });

    // The cut has to reach the last closing tag of the group: with CST 45 an ICMS element sits
    // inside another and the expected text ends with both.
    EXPECT_EQ(Trecho(e.xml, u"<ICMS>", u"</ICMS>").toStdString(), QString::fromUtf16(c.esperado).toStdString());
    QStringList alertas;
    for (const char16_t *a : c.alertas)
        alertas.append(QString::fromUtf16(a));
    // Alerts of other parts of the document are no concern of this test. IDs beginning with NA
    // share the letter N but are not part of the list in the row, so they are dropped as well.
    QStringList icms;
    for (const QString &a : AlertasDe(e.alertas, u"N"))
        if (!a.startsWith(u"ID:NA"))
            icms.append(a);
    // Joining the lines makes order and count matter, and a row without alerts compares against an
    // empty string, so an unexpected ICMS alert fails it.
    EXPECT_EQ(icms.join(u'\n').toStdString(), alertas.join(u'\n').toStdString());
}

// The row name becomes the test name, so it must be unique and hold nothing but letters, digits
// and underscores, or GoogleTest refuses it.
INSTANTIATE_TEST_SUITE_P(Cases, NFeWriterICMS, testing::ValuesIn(kCasosICMS),
                         [](const testing::TestParamInfo<TCasoICMS> &i) { return std::string(i.param.nome); });

} // namespace
