// Item writers: whole documents holding every ICMS situation group, the
// other item taxes and the product details, judged by the official schema;
// and the alerts the item writers raise for bad data.
#include "nfe/model/nfe_reader.h"
#include "nfe/model/nfe_writer_items_test_support.h"

#include "fiscal/validation/access_key.h"
#include "fiscal/validation/check_digit.h"
#include "fiscal/validation/dfe_util.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace pcnConversao;
using namespace Qt::StringLiterals;
using namespace NFeItensTeste;

namespace {

// Value runs of the ICMS groups.
void Proprio(TICMS &t, double pRedBC = 0)
{
    // Takes the reduction off a base of 100 and charges 18% on the rest, so the three numbers
    // agree: a pRedBC of 20 gives a base of 80 and a tax of 14.40, and 10 gives 90 and 16.20.
    t.modBC = dbiValorOperacao;
    t.pRedBC = V(pRedBC);
    t.vBC = V(100 - pRedBC);
    t.pICMS = V(18);
    t.vICMS = V((100 - pRedBC) * 0.18);
}

// 2% of 100 is 2. The base stays at 100 even beside a reduced own base, as in the CST 20 item.
void FCP(TICMS &t)
{
    t.vBCFCP = V(100);
    t.pFCP = V(2);
    t.vFCP = V(2);
}

// 2% of the ST base of 140 gives 2.80; meant to go with ST, which supplies the group these fields
// are written in.
void FCPST(TICMS &t)
{
    t.vBCFCPST = V(140);
    t.pFCPST = V(2);
    t.vFCPST = V(2.8);
}

// Relief value and reason together.
void Desonerado(TICMS &t)
{
    t.vICMSDeson = V(3);
    t.motDesICMS = mdiOutros;
}

// Fills the retained, retained-FCP and effective runs so that no optional part of the group stays
// out. The numbers agree: 18% of 50 is 9, split into 5 and 4; 2% of 50 is 1; 100 less 10% is 90,
// and 18% of that is 16.20.
void Retido(TICMS &t)
{
    t.vBCSTRet = V(50);
    t.pST = V(18);
    t.vICMSSubstituto = V(5);
    t.vICMSSTRet = V(4);
    t.vBCFCPSTRet = V(50);
    t.pFCPSTRet = V(2);
    t.vFCPSTRet = V(1);
    t.pRedBCEfet = V(10);
    t.vBCEfet = V(90);
    t.pICMSEfet = V(18);
    t.vICMSEfet = V(16.2);
}

using TSituacao = std::function<void(TICMS &)>;

// Appends one item for each situation, in list order. The other taxes come from the fixture for
// the regime, and the ICMS is then rebuilt from nothing.
void Itens(TNFe &nfe, const std::vector<TSituacao> &situacoes, bool regimeNormal)
{
    for (const TSituacao &s : situacoes) {
        TDetCollectionItem &item = NFeFixtures::NovoItem(nfe, 1, 100.0);
        if (regimeNormal)
            NFeFixtures::ImpostosNormal(item);
        else
            NFeFixtures::ImpostosSimples(item);
        // Drops whatever ICMS the fixture filled in. Without this, its values would mix with those
        // of the situation, and fields the situation leaves out on purpose could still be written.
        item.Imposto.ICMS = TICMS();
        // An origin other than the default 0, written as 2, so that the group texts in kDocumentos
        // also prove that orig reaches each kind of group they name. It is set after the reset,
        // which would erase it.
        item.Imposto.ICMS.orig = oeEstrangeiraAdquiridaBrasil;
        // Runs last, so a situation has the final word on the fields.
        s(item.Imposto.ICMS);
    }
}

// An NF-e with one item for each regime-normal situation group.
void IcmsRegimeNormal(TNFe &nfe)
{
    // Like the other builders here, this one starts with Base, adds the items and ends with
    // Fechar; new items belong between the two calls.
    NFeFixtures::Base(nfe, 55);
    Itens(nfe,
          {
              [](TICMS &t) { t.CST = cst00; Proprio(t); FCP(t); },
              [](TICMS &t) { t.CST = cst10; Proprio(t); FCP(t); ST(t); FCPST(t); },
              [](TICMS &t) { t.CST = cst20; Proprio(t, 20); FCP(t); Desonerado(t); },
              [](TICMS &t) { t.CST = cst30; ST(t); FCPST(t); Desonerado(t); },
              [](TICMS &t) { t.CST = cst40; Desonerado(t); },
              [](TICMS &t) { t.CST = cst41; },
              [](TICMS &t) { t.CST = cst50; },
              [](TICMS &t) {
                  t.CST = cst51;
                  Proprio(t);
                  // Half of the 18 is deferred, so 9 goes to vICMSDif and 9 stays in vICMS,
                  // replacing the 18 that Proprio stored; this is why these lines follow that
                  // call.
                  t.vICMSOp = V(18);
                  t.pDif = V(50);
                  t.vICMSDif = V(9);
                  t.vICMS = V(9);
                  FCP(t);
              },
              [](TICMS &t) { t.CST = cst60; Retido(t); },
              [](TICMS &t) { t.CST = cst70; Proprio(t, 20); FCP(t); ST(t); FCPST(t); Desonerado(t); },
              [](TICMS &t) { t.CST = cst90; Proprio(t, 10); FCP(t); ST(t); FCPST(t); Desonerado(t); },
              [](TICMS &t) {
                  t.CST = cstPart10;
                  Proprio(t, 10);
                  ST(t);
                  FCPST(t);
                  // pBCOp and UFST are given in both partilha items: an empty UFST would raise an
                  // alert, and the schema test accepts none.
                  t.pBCOp = V(100);
                  t.UFST = u"RJ"_s;
              },
              [](TICMS &t) { t.CST = cstPart90; Proprio(t); ST(t); t.pBCOp = V(50); t.UFST = u"MG"_s; },
              [](TICMS &t) { t.CST = cstRep41; Retido(t); t.vBCSTDest = V(60); t.vICMSSTDest = V(10.8); },
              [](TICMS &t) { t.CST = cstRep60; Retido(t); t.vBCSTDest = V(60); t.vICMSSTDest = V(10.8); },
          },
          true);
    NFeFixtures::Fechar(nfe);
}

// An NF-e of a Simples Nacional issuer with one item for each CSOSN.
void IcmsSimplesNacional(TNFe &nfe)
{
    NFeFixtures::Base(nfe, 55);
    // Makes the writer take CSOSN. The situations below do not set CST, so without this line the
    // items would not give the groups the test looks for.
    nfe.Emit.CRT = crtSimplesNacional;
    // Credit of 1.25% on 100. The lambdas that use it capture it by copy, since they are stored in
    // std::function objects and called later from Itens.
    auto credito = [](TICMS &t) {
        t.pCredSN = V(1.25);
        t.vCredICMSSN = V(1.25);
    };
    Itens(nfe,
          {
              [=](TICMS &t) { t.CSOSN = csosn101; credito(t); },
              [](TICMS &t) { t.CSOSN = csosn102; },
              [](TICMS &t) { t.CSOSN = csosn103; },
              [=](TICMS &t) { t.CSOSN = csosn201; ST(t); FCPST(t); credito(t); },
              [](TICMS &t) { t.CSOSN = csosn202; ST(t); FCPST(t); },
              [](TICMS &t) { t.CSOSN = csosn203; ST(t); },
              [](TICMS &t) { t.CSOSN = csosn300; },
              [](TICMS &t) { t.CSOSN = csosn400; },
              [](TICMS &t) { t.CSOSN = csosn500; Retido(t); },
              [=](TICMS &t) { t.CSOSN = csosn900; Proprio(t, 10); ST(t); FCPST(t); credito(t); },
          },
          false);
    NFeFixtures::Fechar(nfe);
}

// An NF-e whose items carry every form of IPI, PIS, COFINS and their ST
// groups, II, ISSQN, the interstate ICMS and returned goods.
void OutrosTributos(TNFe &nfe)
{
    NFeFixtures::Base(nfe, 55);
    // Appends an item whose 2 times 50 gives the 100 used as the base of the rate taxes below. The
    // explicit reference return type matters: without it a copy would be returned and the changes
    // would miss the document. Each block finishes with its reference before the next call, and
    // new blocks should do the same, so that nothing depends on where the list keeps its items.
    auto novo = [&]() -> TDetCollectionItem & {
        TDetCollectionItem &item = NFeFixtures::NovoItem(nfe, 2, 50.0);
        NFeFixtures::ImpostosNormal(item);
        return item;
    };

    // IPI, PIS and COFINS by rate (the fixture's own), with the interstate ICMS.
    TICMSUFDest &uf = novo().Imposto.ICMSUFDest;
    // Interstate numbers on a base of 100: 18% less 12% leaves 6, all of it for the destination
    // because the share is 100%, and the FCP adds 2% = 2.
    uf.vBCUFDest = V(100);
    uf.vBCFCPUFDest = V(100);
    uf.pFCPUFDest = V(2);
    uf.pICMSUFDest = V(18);
    uf.pICMSInter = V(12);
    uf.pICMSInterPart = V(100);
    uf.vFCPUFDest = V(2);
    uf.vICMSUFDest = V(6);

    // By quantity.
    TImposto &qtde = novo().Imposto;
    // The fixture fills IPI by rate. Base and rate must go back to zero before the quantity and
    // unit value are set, because both forms together raise the O07 alert. The rest of the IPI is
    // kept; 10 units at 0.50 give 5.
    qtde.IPI.vBC = qtde.IPI.pIPI = Currency(0);
    qtde.IPI.qUnid = V(10);
    qtde.IPI.vUnid = V(0.5);
    qtde.IPI.vIPI = V(5);
    // PIS and COFINS are replaced whole rather than cleared field by field, so no base or rate of
    // the fixture survives. By quantity, 10 at 0.10 gives 1 and 10 at 0.20 gives 2.
    qtde.PIS = TPIS();
    qtde.PIS.CST = pis03;
    qtde.PIS.qBCProd = V(10);
    qtde.PIS.vAliqProd = V(0.1);
    qtde.PIS.vPIS = V(1);
    qtde.COFINS = TCOFINS();
    qtde.COFINS.CST = cof03;
    qtde.COFINS.qBCProd = V(10);
    qtde.COFINS.vAliqProd = V(0.2);
    qtde.COFINS.vCOFINS = V(2);

    // Not taxed; cEnq left for the writer.
    TImposto &nt = novo().Imposto;
    // Replacing the three taxes leaves nothing but their codes, which lead to IPINT, PISNT and
    // COFINSNT. The blank cEnq is filled in while writing and stored in the model, so the second
    // write of the schema test starts from a changed value.
    nt.IPI = TIPI();
    nt.IPI.CST = ipi53;
    nt.PIS = TPIS();
    nt.PIS.CST = pis06;
    nt.COFINS = TCOFINS();
    nt.COFINS.CST = cof06;

    // Other operations by rate, with both ST groups by rate.
    TImposto &outr = novo().Imposto;
    // Just the codes change here; the base, rate and value of the fixture stay and make PISOutr
    // and COFINSOutr take the form by rate.
    outr.PIS.CST = pis99;
    outr.COFINS.CST = cof99;
    // The ST groups repeat the form by rate on 100: 1.65% gives 1.65 and 7.6% gives 7.60. PISST
    // spells its members vBc and pPis, COFINSST spells them vBC and pCOFINS.
    outr.PISST.vBc = V(100);
    outr.PISST.pPis = V(1.65);
    outr.PISST.vPIS = V(1.65);
    outr.COFINSST.vBC = V(100);
    outr.COFINSST.pCOFINS = V(7.6);
    outr.COFINSST.vCOFINS = V(7.6);

    // Other operations by quantity, with both ST groups by quantity.
    TImposto &outrQ = novo().Imposto;
    // The reset is needed because the fixture has values by rate, and PISOutr reports an alert
    // when both forms are filled. The same goes for COFINS below.
    outrQ.PIS = TPIS();
    outrQ.PIS.CST = pis49;
    outrQ.PIS.qBCProd = V(10);
    outrQ.PIS.vAliqProd = V(0.1);
    outrQ.PIS.vPIS = V(1);
    outrQ.COFINS = TCOFINS();
    outrQ.COFINS.CST = cof49;
    outrQ.COFINS.qBCProd = V(10);
    outrQ.COFINS.vAliqProd = V(0.2);
    outrQ.COFINS.vCOFINS = V(2);
    // By quantity in the ST groups: 10 at 0.05 gives 0.50 and 10 at 0.10 gives 1.
    outrQ.PISST.qBCProd = V(10);
    outrQ.PISST.vAliqProd = V(0.05);
    outrQ.PISST.vPIS = V(0.5);
    outrQ.COFINSST.qBCProd = V(10);
    outrQ.COFINSST.vAliqProd = V(0.1);
    outrQ.COFINSST.vCOFINS = V(1);

    // An import with II.
    TDetCollectionItem &importado = novo();
    // Given with a dot here and without one in DetalhesDoProduto; both documents have to pass the
    // schema.
    importado.Prod.CFOP = u"3.102"_s;
    importado.Imposto.II.vBc = V(100);
    importado.Imposto.II.vDespAdu = V(10);
    importado.Imposto.II.vII = V(12);
    importado.Imposto.II.vIOF = V(0.38);

    // A service: ISSQN instead of ICMS.
    TDetCollectionItem &servico = novo();
    // The two-zero NCM is accepted without an alert, as the NcmOfTwoZerosPasses case below
    // confirms.
    servico.Prod.NCM = u"00"_s;
    // Clears the IPI of the fixture, so that this item does not carry it beside the ISSQN.
    servico.Imposto.IPI = TIPI();
    TISSQN &iss = servico.Imposto.ISSQN;
    // 5% of 100 is 5. The deduction and the discount further down are there to bring in their
    // optional tags and are not taken off this base.
    iss.vBC = V(100);
    iss.vAliq = V(5);
    iss.vISSQN = V(5);
    // A city code must be given: left unset, it raises the U05 alert, as
    // ServiceMunicipalityAndList shows.
    iss.cMunFG = 3550308;
    iss.cListServ = u"14.01"_s;
    iss.vDeducao = V(1);
    iss.vDescIncond = V(2);
    iss.indISS = iiExigivel;
    iss.cServico = u"1401"_s;
    iss.cMun = 3550308;
    iss.cPais = 1058;
    iss.indIncentivo = iiNao;

    // Returned goods.
    TDetCollectionItem &devolvido = novo();
    // The returned share and its IPI are members of the item, not of its Imposto, yet they are
    // written as the impostoDevol group.
    devolvido.pDevol = V(50);
    devolvido.vIPIDevol = V(2.5);
    NFeFixtures::Fechar(nfe);
}

// The last two digits of the current year, padded on the left so that there are always two: 2009
// gives 9 and then 09.
QString AnoCorrente()
{
    int ano, mes, dia;
    DecodeDate(Date(), ano, mes, dia);
    return QString::number(ano % 100).rightJustified(2, u'0');
}

// A drawback number with a check digit, of the current year.
QString Drawback(const QString &sequencia)
{
    // Two digits of the year and the six of the sequence are followed by the check digit, nine in
    // all. The digit depends on the year, so the number changes from one year to the next and
    // cannot be replaced by a fixed text in an expectation.
    const QString base = AnoCorrente() + sequencia;
    return base + FisValidador::Modulo11(base, 2, 9);
}

// Eighteen digits plus two check digits. The second is computed over nineteen digits, the first
// check digit included, so the two steps cannot be swapped. RecopiWithWrongDigits uses the same
// eighteen digits ending in 00 and expects an alert.
QString RECOPI()
{
    QString n = u"202401010000000001"_s;
    n += FisValidador::Modulo11(n, 1, 18);
    n += FisValidador::Modulo11(n, 1, 19);
    return n;
}

// Access key of a referenced NF-e, built by the library so that its check digit agrees with the
// other parts; a key with bad contents raises the I54 alert.
QString ChaveReferenciada()
{
    return FisDFeUtil::GerarChaveAcesso(35, EncodeDate(2024, 2, 10), u"11222333000181"_s, 1, 500, 1, 12345678, 55);
}

// An NF-e whose items carry every product detail: NVE, CEST, the import
// declarations, exports, batches, vehicle, medicine, weapons, fuel, RECOPI.
void DetalhesDoProduto(TNFe &nfe)
{
    NFeFixtures::Base(nfe, 55);
    // Appends an item with the normal taxes and hands out its product by reference. The return
    // type is spelled out because plain deduction would give a copy, and the details set below
    // would never reach the document.
    auto novo = [&]() -> TProd & {
        TDetCollectionItem &item = NFeFixtures::NovoItem(nfe, 1, 100.0);
        NFeFixtures::ImpostosNormal(item);
        return item.Prod;
    };

    TProd &p = novo();
    // Two entries, to show that the tag repeats. The valid form has two letters and four digits;
    // A12345, with a digit in second place, is reported in NveInvalidAndTooMany.
    p.NVE.New()->NVE = u"AB1234"_s;
    p.NVE.New()->NVE = u"CD5678"_s;
    // Dotted on purpose; the document must still pass the schema and read back to the same bytes.
    p.CEST = u"28.038.00"_s;
    p.indEscala = ieNaoRelevante;
    p.CNPJFab = u"11222333000181"_s;
    p.cBenef = u"SP123456"_s;
    p.EXTIPI = u"01"_s;
    p.vFrete = V(5);
    p.vSeg = V(1);
    p.vDesc = V(2);
    p.vOutro = V(1.5);
    p.xPed = u"4521"_s;
    p.nItemPed = u"0001"_s;
    p.nFCI = u"B01F70AF-10BF-4B1F-848C-65FF57F616FE"_s;

    TProd &imp = novo();
    imp.CFOP = u"3102"_s;
    // The two declarations take opposite branches. The first comes by sea, for the importer's own
    // account, with a vAFRMM of 25. The second comes by road, on behalf of a third party, with a
    // zero vAFRMM and with the CNPJ and state of that party.
    for (int d = 0; d < 2; ++d) {
        TDICollectionItem &di = *imp.DI.New();
        di.nDi = u"2412345678"_s + QString::number(d);
        di.dDi = EncodeDate(2024, 3, 1);
        di.xLocDesemb = u"PORTO DE SANTOS"_s;
        di.UFDesemb = u"SP"_s;
        di.dDesemb = EncodeDate(2024, 3, 5);
        di.tpViaTransp = d == 0 ? tvMaritima : tvRodoviaria;
        di.vAFRMM = d == 0 ? V(25) : Currency(0);
        di.tpIntermedio = d == 0 ? tiContaPropria : tiContaOrdem;
        if (d == 1) {
            di.CNPJ = u"12345678000195"_s;
            di.UFTerceiro = u"RJ"_s;
        }
        di.cExportador = u"EXP-0001"_s;
        // Of the two additions, the first has a discount and a drawback number and the second has
        // neither, so one declaration covers the optional tags both present and absent.
        for (int a = 1; a <= 2; ++a) {
            TAdiCollectionItem &adi = *di.adi.New();
            adi.nAdicao = a;
            adi.nSeqAdi = a;
            adi.cFabricante = u"FABRICANTE "_s + QString::number(a);
            adi.vDescDI = a == 1 ? V(3) : Currency(0);
            adi.nDraw = a == 1 ? Drawback(u"000123"_s) : QString();
        }
    }

    TProd &exp = novo();
    exp.CFOP = u"7101"_s;
    // The first entry fills the fields that make up exportInd. The second, added once this
    // reference is no longer used, has just a drawback number, so the group is seen with and
    // without that part.
    TdetExportCollectionItem &e1 = *exp.detExport.New();
    e1.nDraw = Drawback(u"000456"_s);
    // Twelve zeros pass without an alert, whereas the number in ExportDrawbackReAndKey does not.
    e1.nRE = u"000000000000"_s;
    e1.chNFe = ChaveReferenciada();
    e1.qExport = V(1);
    exp.detExport.New()->nDraw = Drawback(u"000789"_s);

    TProd &medicamento = novo();
    // Two batches of 0.5 make up the single unit of the item. The loop counter also serves as the
    // day, which gives them different dates, and the aggregation code is left blank in the second.
    for (int l = 1; l <= 2; ++l) {
        TRastroCollectionItem &r = *medicamento.rastro.New();
        r.nLote = u"LOTE"_s + QString::number(l);
        r.qLote = V(0.5);
        r.dFab = EncodeDate(2024, 1, l);
        r.dVal = EncodeDate(2026, 1, l);
        r.cAgreg = l == 1 ? u"AGR01"_s : QString();
    }
    // One entry with a code of thirteen digits: six digits, or a second entry, would raise an
    // alert.
    TmedCollectionItem &med = *medicamento.med.New();
    med.cProdANVISA = u"1234567890123"_s;
    med.vPMC = V(120.5);

    // Weights, traction and distance are text in this part of the model, so their decimals are
    // typed here in the form the schema must accept; the years and the seat count are integers.
    TveicProd &veic = novo().veicProd;
    veic.tpOP = toFaturamentoDireto;
    veic.chassi = u"9BWZZZ377VT004251"_s;
    veic.cCor = u"01"_s;
    veic.xCor = u"BRANCO"_s;
    veic.pot = u"110"_s;
    veic.Cilin = u"1600"_s;
    veic.pesoL = u"1200.000"_s;
    veic.pesoB = u"1300.000"_s;
    veic.nSerie = u"123456789"_s;
    veic.tpComb = u"16"_s;
    veic.nMotor = u"CFZ123456"_s;
    veic.CMT = u"1800.0000"_s;
    veic.dist = u"2.65"_s;
    veic.anoMod = 2024;
    veic.anoFab = 2023;
    veic.tpPint = u"S"_s;
    veic.tpVeic = 6;
    veic.espVeic = 1;
    veic.VIN = u"N"_s;
    veic.condVeic = cvAcabado;
    veic.cMod = u"123456"_s;
    veic.cCorDENATRAN = u"16"_s;
    veic.lota = 5;
    veic.tpRest = 0;

    // One weapon of each use type, with different serial and barrel numbers so that the repeated
    // entries can be told apart.
    TProd &armas = novo();
    for (int a = 1; a <= 2; ++a) {
        TarmaCollectionItem &arma = *armas.arma.New();
        arma.tpArma = a == 1 ? taUsoPermitido : taUsoRestrito;
        arma.nSerie = u"SER"_s + QString::number(a);
        arma.nCano = u"CANO"_s + QString::number(a);
        arma.descr = u"PISTOLA CALIBRE .380"_s;
    }

    // The shares agree: 60.5 + 39.5 + 0 = 100. CIDE is 13 at 0.10 = 1.30, and the pump readings
    // differ by the same 13, from 1000.5 to 1013.5.
    TComb &comb = novo().comb;
    comb.cProdANP = 210203001;
    comb.descANP = u"GLP"_s;
    comb.pGLP = V(60.5);
    comb.pGNn = V(39.5);
    comb.pGNi = Currency(0);
    comb.vPart = V(4.75);
    comb.CODIF = u"123456789"_s;
    comb.qTemp = V(13);
    comb.UFcons = u"SP"_s;
    comb.CIDE.qBCProd = V(13);
    comb.CIDE.vAliqProd = V(0.1);
    comb.CIDE.vCIDE = V(1.3);
    comb.encerrante.nBico = 1;
    comb.encerrante.nBomba = 2;
    comb.encerrante.nTanque = 3;
    comb.encerrante.vEncIni = V(1000.5);
    comb.encerrante.vEncFin = V(1013.5);

    // RECOPI gets an item of its own, apart from the vehicle, medicine, weapons and fuel items.
    novo().nRECOPI = RECOPI();
    NFeFixtures::Fechar(nfe);
}

// A document for the schema tests: a builder that fills an empty model, and the texts that must be
// found in the XML.
struct TDocumento {
    const char *nome;
    void (*montar)(TNFe &);
    // Groups the document must hold.
    std::vector<const char16_t *> grupos;
};

// Where several situations share a group tag, the code is searched for as well or instead: CSOSN
// 300, for one, is written inside ICMSSN102. The longer texts run from the group tag to its first
// fields, which proves the code sits in that group, or tells the form by rate from the one by
// quantity.
const TDocumento kDocumentos[] = {
    {"IcmsRegimeNormal", IcmsRegimeNormal,
     {u"<ICMS00>", u"<ICMS10>", u"<ICMS20>", u"<ICMS30>", u"<ICMS40>", u"<CST>41</CST>", u"<CST>50</CST>",
      u"<ICMS51>", u"<ICMS60>", u"<ICMS70>", u"<ICMS90>", u"<ICMSPart><orig>2</orig><CST>10</CST>",
      u"<ICMSPart><orig>2</orig><CST>90</CST>", u"<ICMSST><orig>2</orig><CST>41</CST>",
      u"<ICMSST><orig>2</orig><CST>60</CST>", u"<vICMSDeson>", u"<vFCPST>", u"<vFCPSTRet>", u"<vICMSEfet>"}},
    {"IcmsSimplesNacional", IcmsSimplesNacional,
     {u"<ICMSSN101>", u"<CSOSN>102</CSOSN>", u"<CSOSN>103</CSOSN>", u"<ICMSSN201>", u"<CSOSN>202</CSOSN>",
      u"<CSOSN>203</CSOSN>", u"<CSOSN>300</CSOSN>", u"<CSOSN>400</CSOSN>", u"<ICMSSN500>", u"<ICMSSN900>"}},
    {"OutrosTributos", OutrosTributos,
     {u"<IPITrib><CST>50</CST><vBC>", u"<IPITrib><CST>50</CST><qUnid>", u"<IPINT>", u"<PISAliq>", u"<PISQtde>",
      u"<PISNT>", u"<PISOutr><CST>99</CST><vBC>", u"<PISOutr><CST>49</CST><qBCProd>", u"<PISST><vBC>",
      u"<PISST><qBCProd>", u"<COFINSAliq>", u"<COFINSQtde>", u"<COFINSNT>", u"<COFINSOutr><CST>99</CST><vBC>",
      u"<COFINSOutr><CST>49</CST><qBCProd>", u"<COFINSST><vBC>", u"<COFINSST><qBCProd>", u"<II>", u"<ISSQN>",
      u"<ICMSUFDest>", u"<impostoDevol>"}},
    {"DetalhesDoProduto", DetalhesDoProduto,
     {u"<NVE>", u"<CEST>", u"<indEscala>", u"<CNPJFab>", u"<cBenef>", u"<EXTIPI>", u"<DI>", u"<adi>", u"<nDraw>",
      u"<vAFRMM>", u"<UFTerceiro>", u"<detExport>", u"<exportInd>", u"<xPed>", u"<nFCI>", u"<rastro>",
      u"<veicProd>", u"<med>", u"<arma>", u"<comb>", u"<CIDE>", u"<encerrante>", u"<pGLP>", u"<nRECOPI>"}},
};

// Stateless; both tests below run once for each document of the table.
class NFeWriterItemsSchema : public testing::TestWithParam<TDocumento> {};

TEST_P(NFeWriterItemsSchema, ValidatesWithoutAlertsAndRewritesTheSameBytes)
{
    // Not const, because writing also changes the model; the last check depends on using this same
    // object again.
    TNFe nfe;
    GetParam().montar(nfe);
    const TEscrita primeira = Escrever(nfe);
    // Alerts are checked apart from the schema, since the writer puts out the XML even when it
    // raises one.
    EXPECT_TRUE(primeira.alertas.isEmpty()) << qPrintable(primeira.alertas.join(u'\n'));
    // A group that went missing could still leave a valid document, so its presence is checked by
    // text.
    for (const char16_t *grupo : GetParam().grupos)
        EXPECT_TRUE(primeira.xml.contains(QStringView(grupo))) << qPrintable(QString::fromUtf16(grupo));
    // An empty result means the document is valid; otherwise the failure message shows the text of
    // the error.
    EXPECT_EQ(NFeFixtures::ValidateWithXsd(primeira.xml).toStdString(), "");

    // The engine generates, signs and generates again: the values written
    // back into the model must not change a byte.
    EXPECT_EQ(Escrever(nfe).xml, primeira.xml);
}

// The reader agrees: the document read back into a new model writes the
// same bytes again.
TEST_P(NFeWriterItemsSchema, ReadsBackToTheSameBytes)
{
    TNFe nfe;
    GetParam().montar(nfe);
    // Taken after a write, so the values filled in by the writer are already in the XML that the
    // reader gets.
    const QString xml = Escrever(nfe).xml;
    TNFe lido;
    // The reader fills the model it is bound to, which starts empty: a field it fails to read is
    // lost in the second write and breaks the comparison.
    TNFeR leitor(lido);
    leitor.Leitor.Arquivo = xml;
    // Stops here when reading fails, since comparing a half-filled model would bury the cause
    // under a long difference.
    ASSERT_TRUE(leitor.LerXml());
    EXPECT_EQ(Escrever(lido).xml.toStdString(), xml.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Documents, NFeWriterItemsSchema, testing::ValuesIn(kDocumentos),
                         [](const testing::TestParamInfo<TDocumento> &i) { return std::string(i.param.nome); });

TEST(NFeWriterItems, WritesBackSemGtinAndCEnqAndRewritesTheSameBytes)
{
    TNFe nfe;
    DocumentoDeUmItem(nfe, [](TNFe &, TDetCollectionItem &item) {
        NFeFixtures::ImpostosNormal(item);
        // One GTIN is empty and the other holds just blanks; both must count as not informed.
        item.Prod.cEAN.clear();
        item.Prod.cEANTrib = u"  "_s;
        item.Imposto.IPI.cEnq.clear();
    });
    const TEscrita primeira = Escrever(nfe);
    // The model is inspected after the write, because the writer stores the replacement texts
    // there as well as in the XML.
    const TProd &prod = nfe.Det[0].Prod;
    EXPECT_EQ(prod.cEAN, u"SEM GTIN"_s);
    EXPECT_EQ(prod.cEANTrib, u"SEM GTIN"_s);
    EXPECT_EQ(nfe.Det[0].Imposto.IPI.cEnq, u"999"_s);
    EXPECT_TRUE(primeira.xml.contains(u"<cEAN>SEM GTIN</cEAN>"));
    EXPECT_TRUE(primeira.xml.contains(u"<cEANTrib>SEM GTIN</cEANTrib>"));
    EXPECT_TRUE(primeira.xml.contains(u"<IPI><cEnq>999</cEnq>"));
    EXPECT_TRUE(primeira.alertas.isEmpty()) << qPrintable(primeira.alertas.join(u'\n'));
    // With the defaults now in the model, a second write must not treat them differently from the
    // blanks they replaced.
    EXPECT_EQ(Escrever(nfe).xml, primeira.xml);
    EXPECT_EQ(NFeFixtures::ValidateWithXsd(primeira.xml).toStdString(), "");
}

// The alerts of the item writers for bad data: each case, its alerts exactly.
struct TCasoAlerta {
    const char *nome;
    // Works on a complete one-item document, so that the single fault it brings in accounts for
    // the alerts.
    TPreparo preparar;
    // Texts in the order the writer raises them; an empty list demands a document without alerts.
    std::vector<const char16_t *> alertas;
    int modelo = 55;
    // Changes the options of the writer before it runs. The service-list cases use it; the others
    // leave it empty.
    std::function<void(TNFeW &)> opcoes = {};
};

const QString kOcorrencias = u"Número de ocorrências maior que o máximo permitido - Máximo "_s;

std::vector<TCasoAlerta> CasosDeAlerta()
{
    return {
        {"GtinWithWrongCheckDigit",
         [](TNFe &, TDetCollectionItem &i) { i.Prod.cEAN = u"7891000315508"_s; i.Prod.cEANTrib = u"7891000315508"_s; },
         {u"ID:I03/cEAN(Código de Barra do Item) - Código GTIN inválido..",
          u"ID:I12/cEANTrib(Código de Barra do Item Tributação) - Código GTIN inválido.."}},
        {"NcmOfFourDigits", [](TNFe &, TDetCollectionItem &i) { i.Prod.NCM = u"1234"_s; },
         {u"ID:I05/NCM(Código NCM) - Conteúdo inválido."}},
        {"NcmBlank", [](TNFe &, TDetCollectionItem &i) { i.Prod.NCM.clear(); },
         {u"ID:I05/NCM(Código NCM) - Nenhum valor informado.", u"ID:I05/NCM(Código NCM) - Conteúdo inválido."}},
        {"NcmOfTwoZerosPasses", [](TNFe &, TDetCollectionItem &i) { i.Prod.NCM = u"00"_s; }, {}},
        {"NveInvalidAndTooMany",
         [](TNFe &, TDetCollectionItem &i) {
             // One malformed entry and eight good ones make nine, one over the limit of 8, so both
             // alerts come from the same list, the malformed entry first.
             i.Prod.NVE.New()->NVE = u"A12345"_s;
             for (int n = 0; n < 8; ++n)
                 i.Prod.NVE.New()->NVE = u"AB123"_s + QString::number(n);
         },
         {u"ID:I05a/NVE(Nomenclatura de Valor Aduaneiro e Estatística) - Conteúdo inválido.",
          u"ID:I05a/NVE(Numero do item) - Número de ocorrências maior que o máximo permitido - Máximo 8."}},
        {"RecopiWithWrongDigits", [](TNFe &, TDetCollectionItem &i) { i.Prod.nRECOPI = u"20240101000000000100"_s; },
         {u"ID:L109/nRECOPI(Número do RECOPI) - Conteúdo inválido."}},
        {"DiStatesAndDrawback",
         [](TNFe &, TDetCollectionItem &i) {
             // The mandatory fields are filled with plausible values so that no other alerts join
             // the three expected: the two state codes, which do not exist, and the drawback
             // number.
             TDICollectionItem &di = *i.Prod.DI.New();
             di.nDi = u"123"_s;
             di.dDi = di.dDesemb = EncodeDate(2024, 3, 1);
             di.xLocDesemb = u"SANTOS"_s;
             di.UFDesemb = u"XX"_s;
             // Road transport with vAFRMM left at zero, a combination that DetalhesDoProduto also
             // writes without an alert.
             di.tpViaTransp = tvRodoviaria;
             di.UFTerceiro = u"YY"_s;
             di.cExportador = u"E1"_s;
             TAdiCollectionItem &adi = *di.adi.New();
             adi.nAdicao = adi.nSeqAdi = 1;
             adi.cFabricante = u"F"_s;
             adi.nDraw = u"123456789"_s;
         },
         {u"ID:I22/UFDesemb(Sigla da UF onde ocorreu o Desembaraço Aduaneiro) - Conteúdo inválido.",
          u"ID:I23e/UFTerceiro(Sigla da UF) - Conteúdo inválido.",
          u"ID:I29a/nDraw(Número do Drawback) - Conteúdo inválido."}},
        {"TooManyDiAndAdi",
         [](TNFe &, TDetCollectionItem &i) {
             // 101 declarations pass the limit of 100, and just the first of them also holds 101
             // additions. The excess of additions is therefore reported once, and before that of
             // the declarations, because the inner list is finished first.
             for (int d = 0; d < 101; ++d) {
                 TDICollectionItem &di = *i.Prod.DI.New();
                 di.nDi = u"1"_s;
                 di.dDi = di.dDesemb = EncodeDate(2024, 3, 1);
                 di.xLocDesemb = u"SANTOS"_s;
                 di.UFDesemb = u"SP"_s;
                 di.tpViaTransp = tvRodoviaria;
                 di.cExportador = u"E1"_s;
                 for (int a = 0; a < (d == 0 ? 101 : 1); ++a) {
                     TAdiCollectionItem &adi = *di.adi.New();
                     adi.nAdicao = adi.nSeqAdi = 1;
                     adi.cFabricante = u"F"_s;
                 }
             }
         },
         {u"ID:I25/adi(Numero do item) - Número de ocorrências maior que o máximo permitido - Máximo 100.",
          u"ID:I18/DI(Numero do item) - Número de ocorrências maior que o máximo permitido - Máximo 100."}},
        {"ExportDrawbackReAndKey",
         [](TNFe &, TDetCollectionItem &i) {
             // Three faults in one entry, in the order the fields are written: drawback, export
             // registration and access key.
             TdetExportCollectionItem &e = *i.Prod.detExport.New();
             e.nDraw = u"123456789"_s;
             e.nRE = u"991234567000"_s;
             e.chNFe = u"35240311222333000181550010000000011000000019"_s;
             e.qExport = Currency(1);
         },
         {u"ID:I51/nDraw(Número do Drawback) - Conteúdo inválido.",
          u"ID:I53/nRE(Número do Registro de Exportação) - Conteúdo inválido.",
          u"ID:I54/chNFe(Chave de acesso das NF-e referenciadas) - Conteúdo inválido."}},
        {"TooManyExportsBatchesAndWeapons",
         [](TNFe &, TDetCollectionItem &i) {
             // Fills three lists to 501, one over their common limit of 500. Batches and weapons
             // get their required texts and dates to avoid an alert for each entry; the blank
             // exports raise none of their own.
             for (int n = 0; n < 501; ++n) {
                 i.Prod.detExport.New();
                 TRastroCollectionItem &r = *i.Prod.rastro.New();
                 r.nLote = u"L"_s;
                 r.dFab = r.dVal = EncodeDate(2024, 1, 1);
                 TarmaCollectionItem &a = *i.Prod.arma.New();
                 a.nSerie = a.nCano = a.descr = u"X"_s;
             }
         },
         {u"ID:I50/detExport(Numero do item) - Número de ocorrências maior que o máximo permitido - Máximo 500.",
          u"ID:I80/rastro(Numero do item) - Número de ocorrências maior que o máximo permitido - Máximo 500.",
          u"ID:L01/arma(Numero do item) - Número de ocorrências maior que o máximo permitido - Máximo 500."}},
        {"MedicineOfSixDigitsAndTwoEntries",
         [](TNFe &, TDetCollectionItem &i) {
             // Six digits are rejected while ISENTO is accepted, so the first alert belongs to the
             // first entry alone; the second alert comes from having two entries where one is
             // allowed.
             i.Prod.med.New()->cProdANVISA = u"123456"_s;
             i.Prod.med.New()->cProdANVISA = u"ISENTO"_s;
         },
         {u"ID:K01a/cProdANVISA(Código de Produto da ANVISA) - Valor inválido..",
          u"ID:K01/med(Numero do item) - Número de ocorrências maior que o máximo permitido - Máximo 1."}},
        {"FuelStatesOfConsumption",
         [](TNFe &, TDetCollectionItem &i) {
             // Code and description are given, leaving the unknown state as the one fault.
             i.Prod.comb.cProdANP = 320102001;
             i.Prod.comb.descANP = u"GASOLINA"_s;
             i.Prod.comb.UFcons = u"XX"_s;
         },
         {u"ID:L120/UFcons(Sigla da UF de consumo) - Conteúdo inválido."}},
        {"IpiBothForms",
         [](TNFe &, TDetCollectionItem &i) {
             // The fixture supplies base and rate; adding quantity and unit value completes the
             // second form and causes the conflict.
             NFeFixtures::ImpostosNormal(i);
             i.Imposto.IPI.qUnid = Currency(2);
             i.Imposto.IPI.vUnid = V(1.5);
         },
         {u"ID:O07/IPITrib(IPI Tributável) - As TAG <vBC> e <pIPI> não podem ser informadas em conjunto com as TAG "
          u"<qUnid> e <vUnid>."}},
        {"PisCofinsAndTheirStBothForms",
         [](TNFe &, TDetCollectionItem &i) {
             TImposto &t = i.Imposto;
             // These lists fill members by position, and the order is not the same in the two
             // types: in PIS the tax value comes before the quantity, in PISST it comes last.
             // Reordering the members would change the meaning of the numbers without a compile
             // error.
             t.PIS = {pis99, Currency(100), V(1.65), V(1.65), Currency(10), V(0.1)};
             t.COFINS.CST = cof99;
             t.COFINS.vBC = Currency(100);
             t.COFINS.pCOFINS = V(7.6);
             t.COFINS.qBCProd = Currency(10);
             t.COFINS.vAliqProd = V(0.2);
             t.PISST = {Currency(100), V(1.65), Currency(10), V(0.1), V(1.65)};
             t.COFINSST = {Currency(100), V(7.6), Currency(10), V(0.2), V(7.6)};
         },
         {u"ID:Q05/PISOutr(Grupo PIS outras operações) - As TAG <vBC> e <pPIS> não podem ser informadas em conjunto "
          u"com as TAG <qBCProd> e <vAliqProd>.",
          u"ID:R01/PISST(Grupo PIS outras operações) - As TAG <vBC> e <pPIS> não podem ser informadas em conjunto "
          u"com as TAG <qBCProd> e <vAliqProd>.",
          u"ID:S05/COFINSOutr(Grupo PIS outras operações) - As TAG <vBC> e <pCOFINS> não podem ser informadas em "
          u"conjunto com as TAG <qBCProd> e <vAliqProd>.",
          u"ID:T01/COFINSST(Grupo de COFINS Substituição Tributária) - As TAG <vBC> e <pCOFINS> não podem ser "
          u"informadas em conjunto com as TAG <qBCProd> e <vAliqProd>."}},
        {"ServiceMunicipalityAndList",
         [](TNFe &, TDetCollectionItem &i) {
             // The city code is left unset and the service code is not in the list. The second
             // alert needs ValidarListaServicos, which this case switches on.
             i.Imposto.ISSQN.vBC = Currency(100);
             i.Imposto.ISSQN.cListServ = u"99.99"_s;
         },
         {u"ID:U05/cMunFG(Código do Município FG) - Conteúdo inválido.",
          u"ID:U06/cListServ(Lista Prestação de Serviços) - Conteúdo inválido."},
         55, [](TNFeW &w) { w.Opcoes.ValidarListaServicos = true; }},
        {"ServiceListValidWithoutItsDot",
         [](TNFe &, TDetCollectionItem &i) {
             // The same check is on, now with a known city and a code from the list. The dot in
             // 14.01 must not make the lookup fail.
             i.Imposto.ISSQN.cMunFG = 3550308;
             i.Imposto.ISSQN.cListServ = u"14.01"_s;
         },
         {}, 55, [](TNFeW &w) { w.Opcoes.ValidarListaServicos = true; }},
    };
}

TEST(NFeWriterItems, AlertsForBadData)
{
    for (const TCasoAlerta &c : CasosDeAlerta()) {
        // All cases run inside one test, so the trace is what names the failing one.
        SCOPED_TRACE(c.nome);
        // Builds a new document for each case, so a fault cannot leak into the next one. The
        // layout is 4.00 throughout.
        const TEscrita e = EscreverItem(c.preparar, c.modelo, 4.00, c.opcoes);
        QStringList esperados;
        for (const char16_t *a : c.alertas)
            esperados.append(QString::fromUtf16(a));
        // The whole alert list is compared, without the filter by ID used for the ICMS cases, so a
        // stray alert from another part of the document fails too. Being an EXPECT, it lets the
        // remaining cases run.
        EXPECT_EQ(e.alertas.join(u'\n').toStdString(), esperados.join(u'\n').toStdString());
    }
}

} // namespace
