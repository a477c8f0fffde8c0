/*
 * Builds invoice fixtures whose items and totals carry the IBS and CBS groups. Two paths start
 * from a complete note re-dated to 16 March of a year: one writes fixed figures to reach every
 * group, the other derives each item's figures from its products and taxes and then sums them. A
 * third path starts from consumer-note items moved to the regular regime. Where figures are
 * derived, the order matters: item amounts and taxes first, then the ordinary totals, then the IBS
 * and CBS groups, which read those amounts.
 */
#include "nfe/model/nfe_ibscbs_fixtures_test_support.h"

#include "nfe/model/nfe.h"
#include "nfe/model/nfe_fixtures_test_support.h"

using namespace pcnConversao;
using namespace Qt::StringLiterals;

namespace NFeFixtures {
namespace {

// Takes the raw integer at four decimal places: C(1000) is 0.1000 and C(123400) is 12.34.
Currency C(int64_t raw) { return Currency::FromRaw(raw); }

// The dates go in after NFeCompleta because that call fills the note; exit date and issue date
// stay equal.
void Emitir(TNFe &nfe, int ano)
{
    NFeCompleta(nfe);
    nfe.Ide.dEmi = EncodeDateTime(ano, 3, 16, 10, 30, 0, 0);
    nfe.Ide.dSaiEnt = nfe.Ide.dEmi;
}

// emplace replaces earlier totals, so a second call starts again from zero instead of doubling
// them. Only bases and tax amounts are summed: deferrals, returned tax and credits stay at zero,
// and gMono and gEstornoCred stay absent.
void SomarIBSCBS(TNFe &nfe)
{
    TIBSCBSTot &t = nfe.Total.IBSCBSTot.emplace();
    TIBSTot &ibs = t.gIBS.emplace();
    TCBSTot &cbs = t.gCBS.emplace();
    for (int i = 0; i < nfe.Det.Count(); ++i) {
        // Both optionals are dereferenced unchecked, so each item must already have IBSCBS with
        // gIBSCBS.
        const TCIBS &g = *nfe.Det[i].Imposto.IBSCBS->gIBSCBS;
        t.vBCIBSCBS += g.vBC;
        ibs.gIBSUF.vIBSUF += g.gIBSUF.vIBSUF;
        ibs.gIBSMun.vIBSMun += g.gIBSMun.vIBSMun;
        ibs.vIBS += g.vIBS;
        cbs.vCBS += g.gCBS.vCBS;
    }
}

// Each item's IBSCBS as a regular issuer writes it: CST 000 / cClassTrib
// 000001, or CST 200 / cClassTrib 200034 (60 % reduction) on item
// `itemReduzido` (from 0; -1 for none); then IBSCBSTot.
void GruposIBSCBS(TNFe &nfe, Currency pIBSUF, Currency pIBSMun, Currency pCBS, int itemReduzido)
{
    for (int i = 0; i < nfe.Det.Count(); ++i) {
        TDetCollectionItem &item = nfe.Det[i];
        const TProd &p = item.Prod;
        const TImposto &imp = item.Imposto;
        const bool reduzido = i == itemReduzido;
        TIBSCBS &t = item.Imposto.IBSCBS.emplace();
        t.CST = reduzido ? u"200"_s : u"000"_s;
        t.cClassTrib = reduzido ? u"200034"_s : u"000001"_s;
        TCIBS &g = t.gIBSCBS.emplace();
        // The base of the figures as the note writes them (to the cent), by rule UB16-10.
        const auto R = [](Currency v) { return v.Rounded(2); };
        // Each term is rounded before the sum, not the sum afterwards: two terms of 0.0040 add
        // 0.00 here, while rounding their sum, 0.0080, would give 0.01. Freight, insurance, other
        // costs and import duty add to the base; the discount, PIS, COFINS, ICMS, its destination
        // share and FCP come off.
        g.vBC = R(p.vProd) + R(p.vFrete) + R(p.vSeg) + R(p.vOutro) + R(imp.II.vII) - R(p.vDesc) - R(imp.PIS.vPIS) -
                R(imp.COFINS.vCOFINS) - R(imp.ICMS.vICMS) - R(imp.ICMSUFDest.vICMSUFDest) - R(imp.ICMS.vFCP) -
                R(imp.ICMSUFDest.vFCPUFDest);
        // The full rate stays here on a reduced item too; the reduced one goes to gRed and drives
        // the amount.
        g.gIBSUF.pIBSUF = pIBSUF;
        g.gIBSMun.pIBSMun = pIBSMun;
        g.gCBS.pCBS = pCBS;
        Currency efetUF = pIBSUF, efetMun = pIBSMun, efetCBS = pCBS;
        if (reduzido) {   // rate x (1 - 60 / 100)
            // 0.1000 x 0.4000 gives 0.0400, and 0.9000 gives 0.3600, kept to four places.
            efetUF = Currency::Product(pIBSUF, C(4000), 4);
            efetMun = Currency::Product(pIBSMun, C(4000), 4);
            efetCBS = Currency::Product(pCBS, C(4000), 4);
            g.gIBSUF.gRed = TIBSCBSRed{C(600000), efetUF};
            g.gIBSMun.gRed = TIBSCBSRed{C(600000), efetMun};
            g.gCBS.gRed = TIBSCBSRed{C(600000), efetCBS};
        }
        g.gIBSUF.vIBSUF = g.vBC.Percent(efetUF);
        g.gIBSMun.vIBSMun = g.vBC.Percent(efetMun);
        g.vIBS = g.gIBSUF.vIBSUF + g.gIBSMun.vIBSMun;
        g.gCBS.vCBS = g.vBC.Percent(efetCBS);
    }
    SomarIBSCBS(nfe);
}

} // namespace

void NFeTodosOsGruposIBSCBS(TNFe &nfe)
{
    Emitir(nfe, 2026);
    TIde &ide = nfe.Ide;
    ide.finNFe = fnNotaCredito;
    ide.tpNFCredito = u"01"_s;
    ide.cMunFGIBS = 3550308;

    for (int i = 0; i < nfe.Det.Count(); ++i)
        nfe.Det[i].vItem = nfe.Det[i].Prod.vProd.Rounded(2) + C(1200);

    // Item 1: gIBSCBS with every sub-group, a donation, a reversal and a presumed credit.
    TIBSCBS &a = nfe.Det[0].Imposto.IBSCBS.emplace();
    a.CST = u"515"_s;
    a.cClassTrib = u"515001"_s;
    a.indDoacao = true;
    TCIBS &g = a.gIBSCBS.emplace();
    g.vBC = C(1000000);
    g.gIBSUF.pIBSUF = C(1000);
    g.gIBSUF.gDif = TIBSCBSDif{C(500000), C(500)};
    g.gIBSUF.gDevTrib = TIBSCBSDevTrib{C(100)};
    g.gIBSUF.gRed = TIBSCBSRed{C(600000), C(400)};
    g.gIBSUF.vIBSUF = C(1400);
    g.gIBSMun.pIBSMun = C(0);
    g.gIBSMun.gDif = TIBSCBSDif{};       // present at zero
    g.gIBSMun.gDevTrib = TIBSCBSDevTrib{};
    g.gIBSMun.gRed = TIBSCBSRed{C(600000), C(0)};
    g.gIBSMun.vIBSMun = C(0);
    g.vIBS = C(1400);
    g.gCBS.pCBS = C(9000);
    g.gCBS.gDif = TIBSCBSDif{C(123456), C(4444)};
    g.gCBS.gDevTrib = TIBSCBSDevTrib{C(2500)};
    g.gCBS.gRed = TIBSCBSRed{C(600000), C(3600)};
    g.gCBS.vCBS = C(12600);
    // These groups are filled by position, so reordering fields in the structs would silently swap
    // rates and amounts.
    g.gTribRegular = TTribRegular{u"000"_s, u"000001"_s, C(1000), C(10000), C(0), C(0), C(9000), C(90000)};
    g.gTribCompraGov = TTribCompraGov{C(1000), C(10000), C(500), C(5000), C(9000), C(90000)};
    a.gEstornoCred = TEstornoCred{C(700), C(6300)};
    TCredPresOper &cp = a.gCredPresOper.emplace();
    cp.vBCCredPres = C(1000000);
    cp.cCredPres = u"01"_s;
    cp.gIBSCredPres = TCredPres{C(10000), C(10000), false};
    // The true flag makes this 1.25 a vCredPresCondSus, which is why the CBS totals below hold it
    // in their last field and zero in vCredPres.
    cp.gCBSCredPres = TCredPres{C(12500), C(12500), true};

    // Item 2: single-phase taxation, its four parts.
    TIBSCBS &b = nfe.Det[1].Imposto.IBSCBS.emplace();
    b.CST = u"620"_s;
    b.cClassTrib = u"620001"_s;
    TIBSCBSMono &m = b.gIBSCBSMono.emplace();
    m.gMonoPadrao = TMonoPadrao{C(1234567), C(11200), C(9300), C(13827), C(11481)};
    m.gMonoReten = TMonoReten{C(10000), C(11200), C(11200), C(9300), C(9300)};
    m.gMonoRet = TMonoRet{C(20000), C(11200), C(22400), C(9300), C(18600)};
    m.gMonoDif = TMonoDif{C(100000), C(1383), C(100000), C(1148)};
    // Standard plus withheld tax less the deferral: 1.3827 + 1.1200 - 0.1383 = 2.3644. The amounts
    // of gMonoRet stay out. The CBS follows the same way: 1.1481 + 0.9300 - 0.1148 = 1.9633.
    m.vTotIBSMonoItem = C(23644);
    m.vTotCBSMonoItem = C(19633);

    // Item 3: credit transferred and the free zone's presumed credit.
    TIBSCBS &c = nfe.Det[2].Imposto.IBSCBS.emplace();
    c.CST = u"800"_s;
    c.cClassTrib = u"800001"_s;
    c.gTransfCred = TTransfCred{C(15000), C(135000)};
    c.gCredPresIBSZFM = TCredPresIBSZFM{u"2026-02"_s, u"1"_s, C(55000)};

    // Item 4: adjustment of the assessment period.
    TIBSCBS &d = nfe.Det[3].Imposto.IBSCBS.emplace();
    d.CST = u"811"_s;
    d.cClassTrib = u"811001"_s;
    d.gAjusteCompet = TAjusteCompet{u"2026-01"_s, C(2100), C(18900)};

    // Typed by hand rather than summed, since SomarIBSCBS needs gIBSCBS on each item and here only
    // item 1 has it. A change to an item's figures must be repeated here.
    TIBSCBSTot &t = nfe.Total.IBSCBSTot.emplace();
    t.vBCIBSCBS = C(1000000);
    t.gIBS = TIBSTot{{C(500), C(100), C(1400)}, {C(0), C(0), C(0)}, C(1400), C(10000), C(0)};
    t.gCBS = TCBSTot{C(4444), C(2500), C(12600), C(0), C(12500)};
    t.gMono = TMonoTot{C(13827), C(11481), C(11200), C(9300), C(22400), C(18600)};
    t.gEstornoCred = TEstornoCred{C(700), C(6300)};
    nfe.Total.vNFTot = nfe.Total.ICMSTot.vNF.Rounded(2) + C(14000);
}

void NFeIBSCBS2026(TNFe &nfe) { NFeIBSCBS(nfe, 2026, C(1000), C(0), C(9000)); }

void NFeIBSCBS(TNFe &nfe, int ano, Currency pIBSUF, Currency pIBSMun, Currency pCBS)
{
    Emitir(nfe, ano);
    // Each item's taxes to the cent, as the program holds them.
    for (int i = 0; i < nfe.Det.Count(); ++i) {
        TImposto &imp = nfe.Det[i].Imposto;
        // Rounded before SomarTotais, so that the totals are built from the same cents the items
        // hold.
        for (Currency *v : {&imp.ICMS.vICMS, &imp.IPI.vIPI, &imp.PIS.vPIS, &imp.COFINS.vCOFINS})
            *v = v->Rounded(2);
    }
    // Freight on item 1 and a discount on item 2, so that the base is more than vProd.
    nfe.Det[0].Prod.vFrete = C(123400);
    nfe.Det[1].Prod.vDesc = C(50000);
    SomarTotais(nfe);
    TICMSTot &tot = nfe.Total.ICMSTot;
    tot.vFrete = C(123400);
    tot.vDesc = C(50000);
    // The invoice total moves by 12.34 - 5.00 = 7.34, and the payment is set after it so that both
    // agree.
    tot.vNF = tot.vNF + tot.vFrete - tot.vDesc;
    nfe.pag[0].vPag = tot.vNF;

    // Index 2 is the third item, the one with the reduction.
    GruposIBSCBS(nfe, pIBSUF, pIBSMun, pCBS, 2);
}

void NFCeItensRegimeNormal(TNFe &nfe, int itens)
{
    NFCeItens(nfe, itens);
    nfe.Emit.CRT = crtRegimeNormal;
    nfe.Ide.dEmi = EncodeDateTime(2026, 3, 16, 10, 30, 0, 0);
    for (int i = 0; i < nfe.Det.Count(); ++i) {
        TDetCollectionItem &item = nfe.Det[i];
        // Cleared because the CSOSN belongs to the Simples Nacional regime, which the new CRT
        // leaves.
        item.Imposto.ICMS.CSOSN = csosnVazio;
        ImpostosNormal(item);
        TImposto &imp = item.Imposto;
        for (Currency *v : {&imp.ICMS.vICMS, &imp.IPI.vIPI, &imp.PIS.vPIS, &imp.COFINS.vCOFINS})
            *v = v->Rounded(2);
    }
    Fechar(nfe);   // the totals, and the QR Code of the new key
    // Read only after Fechar, which recomputes the total being paid.
    nfe.pag[0].vPag = nfe.Total.ICMSTot.vNF;
}

void NFCeItensIBSCBS(TNFe &nfe, int itens)
{
    NFCeItensRegimeNormal(nfe, itens);
    // No index equals -1, so no item is reduced. The groups leave vNF alone, so the payment still
    // matches.
    GruposIBSCBS(nfe, C(1000), C(0), C(9000), -1);
}

} // namespace NFeFixtures
