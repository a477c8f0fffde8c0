/*
 * Shows an NF-e document as a tree of text rows, one branch per group of the document and one leaf
 * per field. Monta fixes the order: it creates a detached root, passes it to one function per
 * section and calls the Etapas hooks between sections. The section functions only read the
 * document and append items through No and Folhas, so the order of the calls is the order on
 * screen. The view receives the root once everything hangs under it.
 */
#include "issuing/reading/nfe_tree.h"

#include "fiscal/codes/codes_document.h"
#include "fiscal/codes/codes_nfe_layout.h"
#include "fiscal/codes/codes_payment_transport.h"
#include "fiscal/codes/codes_tax_situation.h"
#include "fiscal/core/date_format.h"
#include "fiscal/core/fis_consts.h"
#include "fiscal/core/number_format.h"
#include "fiscal/util/pcn_auxiliar.h"
#include "nfe/model/nfe.h"

#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <initializer_list>
#include <memory>
#include <utility>

using namespace pcnConversao;

namespace {

using Folha = std::pair<const char *, QString>;

// The constructor appends the item as the last child of pai, which then owns it. Callers keep the
// pointer just to add children and never delete it.
QTreeWidgetItem *No(QTreeWidgetItem *pai, const QString &texto)
{
    return new QTreeWidgetItem(pai, QStringList{texto});
}

// Numbered branches such as products and volumes. Callers pass the loop index plus 1, so the
// numbers start at 1.
QTreeWidgetItem *No(QTreeWidgetItem *pai, const char *rotulo, int posicao)
{
    return No(pai, QLatin1String(rotulo) + pcnAuxiliar::IntToStrZero(posicao, 3));
}

// The label carries its own separator, "= " or "=", so the text is a plain concatenation. Rows
// appear in the order of the list, and a field with an empty value still gets its row.
void Folhas(QTreeWidgetItem *no, std::initializer_list<Folha> folhas)
{
    for (const auto &[rotulo, valor] : folhas)
        new QTreeWidgetItem(no, QStringList{QLatin1String(rotulo) + valor});
}

// Both overloads format through FormatSettings, so numbers follow the program's regional settings
// and not the notation of the XML. The pair lets Currency and double fields be written with the
// same call.
QString N(Currency v) { return FloatToStr(v.ToDouble(), FormatSettings); }
QString N(double v) { return FloatToStr(v, FormatSettings); }
QString I(int v) { return QString::number(v); }
// In Delphi's format codes "ddddd" is the short date and "c" is the date with the time, so Data
// drops the time part of a value.
QString Data(TDateTime v) { return FormatDateTime(QStringLiteral("ddddd"), v, FormatSettings); }
QString DataHora(TDateTime v) { return FormatDateTime(QStringLiteral("c"), v, FormatSettings); }

// Added without a test, so a document that has no protocol still shows this branch, with the
// fields' initial values.
void Protocolo(QTreeWidgetItem *raiz, const TProcNFe &p)
{
    Folhas(No(raiz, QStringLiteral("procNFe")),
           {{"tpAmb= ", TpAmbToStr(p.tpAmb)}, {"verAplic= ", p.verAplic}, {"chNFe= ", p.chNFe},
            {"dhRecbto= ", DataHora(p.dhRecbto)}, {"nProt= ", p.nProt}, {"digVal= ", p.digVal},
            {"cStat= ", I(p.cStat)}, {"xMotivo= ", p.xMotivo}});
}

// Writes the identification fields and then the referenced documents, which go below them in the
// same branch.
void Identificacao(QTreeWidgetItem *raiz, const TIde &ide)
{
    QTreeWidgetItem *no = No(raiz, QStringLiteral("Ide"));
    Folhas(no, {{"cNF= ", I(ide.cNF)},          {"natOp= ", ide.natOp},
                {"indPag= ", IndpagToStr(ide.indPag)}, {"modelo= ", I(ide.modelo)},
                {"serie= ", I(ide.serie)},      {"nNF= ", I(ide.nNF)},
                {"dEmi= ", Data(ide.dEmi)},     {"dSaiEnt= ", Data(ide.dSaiEnt)},
                {"hSaiEnt= ", Data(ide.hSaiEnt)}, {"tpNF= ", tpNFToStr(ide.tpNF)},
                {"finNFe= ", FinNFeToStr(ide.finNFe)}, {"verProc= ", ide.verProc},
                {"cUF= ", I(ide.cUF)},          {"cMunFG= ", I(ide.cMunFG)},
                {"tpImp= ", TpImpToStr(ide.tpImp)}, {"tpEmis= ", TpEmisToStr(ide.tpEmis)},
                {"cDV= ", I(ide.cDV)},          {"tpAmb= ", TpAmbToStr(ide.tpAmb)},
                {"finNFe= ", FinNFeToStr(ide.finNFe)}, {"procEmi= ", procEmiToStr(ide.procEmi)},
                {"verProc= ", ide.verProc},     {"dhCont= ", DataHora(ide.dhCont)},
                {"xJust= ", ide.xJust}});
    // Each reference hangs under the reference node added before it.
    QTreeWidgetItem *pai = no;
    // pai moves down with each node added, so the references form a chain and not a list: two
    // referenced keys give Ide, then NFRef001 inside it, then NFRef002 inside NFRef001. One entry
    // with both a key and a COO adds two levels with the same number. An entry with neither adds
    // nothing and leaves pai where it was, but its position still counts in the numbering.
    for (int i = 0; i < ide.NFref.Count(); ++i) {
        const TNFrefCollectionItem &r = *ide.NFref.Items(i);
        if (!r.refNFe.isEmpty()) {
            pai = No(pai, "NFRef", i + 1);
            Folhas(pai, {{"refNFe= ", r.refNFe},
                         {"cUF= ", I(r.RefNF.cUF)},
                         {"AAMM= ", r.RefNF.AAMM},
                         {"CNPJ= ", r.RefNF.CNPJ},
                         {"modelo= ", I(r.RefNF.modelo)},
                         {"serie= ", I(r.RefNF.serie)},
                         {"nNF= ", I(r.RefNF.nNF)}});
        }
        if (!r.RefECF.nCOO.isEmpty()) {
            pai = No(pai, "refECF", i + 1);
            Folhas(pai, {{"mod= ", ECFModRefToStr(r.RefECF.modelo)},
                         {"nECF= ", r.RefECF.nECF},
                         {"nCOO= ", r.RefECF.nCOO}});
        }
    }
}

// igualEmTodos affects one label here: with it the state row starts with "UF=", without it with
// "UF" directly followed by the value. Code that searches the tree for row texts depends on this
// choice.
void Emitente(QTreeWidgetItem *raiz, const TEmit &e, bool igualEmTodos)
{
    QTreeWidgetItem *no = No(raiz, QStringLiteral("Emit"));
    Folhas(no, {{"CNPJCPF= ", e.CNPJCPF}, {"IE=", e.IE}, {"xNome=", e.xNome}, {"xFant=", e.xFant},
                {"IEST=", e.IEST}, {"IM=", e.IM}, {"CNAE=", e.CNAE}, {"CRT=", CRTToStr(e.CRT)}});
    const TenderEmit &a = e.EnderEmit;
    Folhas(No(no, QStringLiteral("EnderEmit")),
           {{"Fone=", a.fone}, {"CEP=", I(a.CEP)}, {"xLgr=", a.xLgr}, {"nro=", a.nro}, {"xCpl=", a.xCpl},
            {"xBairro=", a.xBairro}, {"cMun=", I(a.cMun)}, {"xMun=", a.xMun}, {igualEmTodos ? "UF=" : "UF", a.UF},
            {"cPais=", I(a.cPais)}, {"xPais=", a.xPais}});
}

void Avulsa(QTreeWidgetItem *raiz, const TAvulsa &a)
{
    // The CNPJ decides whether the group exists; without it the branch is left out and not shown
    // empty.
    if (a.CNPJ.isEmpty())
        return;
    Folhas(No(raiz, QStringLiteral("Avulsa")),
           {{"CNPJ=", a.CNPJ}, {"xOrgao=", a.xOrgao}, {"matr=", a.matr}, {"xAgente=", a.xAgente},
            {"fone=", a.fone}, {"UF=", a.UF}, {"nDAR=", a.nDAR}, {"dEmi=", Data(a.dEmi)},
            {"vDAR=", N(a.vDAR)}, {"repEmi=", a.repEmi}, {"dPag=", Data(a.dPag)}});
}

// Has no presence test, so a note without a recipient shows the branch and its address with empty
// values.
void Destinatario(QTreeWidgetItem *raiz, const TDest &d)
{
    QTreeWidgetItem *no = No(raiz, QStringLiteral("Dest"));
    Folhas(no, {{"CNPJCPF= ", d.CNPJCPF}, {"IE=", d.IE}, {"ISUF=", d.ISUF}, {"xNome=", d.xNome},
                {"email=", d.Email}});
    const TenderDest &a = d.EnderDest;
    Folhas(No(no, QStringLiteral("EnderDest")),
           {{"Fone=", a.fone}, {"CEP=", I(a.CEP)}, {"xLgr=", a.xLgr}, {"nro=", a.nro}, {"xCpl=", a.xCpl},
            {"xBairro=", a.xBairro}, {"cMun=", I(a.cMun)}, {"xMun=", a.xMun}, {"UF=", a.UF},
            {"cPais=", I(a.cPais)}, {"xPais=", a.xPais}});
}

// Fills the product branch that Monta created; the taxes are added to that same branch afterwards.
void Produto(QTreeWidgetItem *no, const TDetCollectionItem &det, bool mostraCEST)
{
    const TProd &p = det.Prod;
    Folhas(no, {{"nItem=", I(p.nItem)}, {"cProd=", p.cProd}, {"cEAN=", p.cEAN}, {"xProd=", p.xProd},
                {"NCM=", p.NCM}});
    // The rows are written in separate calls so that CEST can fall between NCM and EXTIPI. Without
    // mostraCEST the row is missing altogether, which moves the later rows up by one.
    if (mostraCEST)
        Folhas(no, {{"CEST=", p.CEST}});
    Folhas(no, {{"EXTIPI=", p.EXTIPI},  {"CFOP=", p.CFOP},         {"uCom=", p.uCom},
                {"qCom=", N(p.qCom)},   {"vUnCom=", N(p.vUnCom)},  {"vProd=", N(p.vProd)},
                {"cEANTrib=", p.cEANTrib}, {"uTrib=", p.uTrib},    {"qTrib=", N(p.qTrib)},
                {"vUnTrib=", N(p.vUnTrib)}, {"vFrete=", N(p.vFrete)}, {"vSeg=", N(p.vSeg)},
                {"vDesc=", N(p.vDesc)}, {"vOutro=", N(p.vOutro)},  {"indTot=", indTotToStr(p.IndTot)},
                {"xPed=", p.xPed},      {"nItemPedido=", p.nItemPed}, {"infAdProd=", det.infAdProd}});
    // The loop ends at the first import declaration without a number, so with three declarations
    // and the second one unnumbered just the first is shown.
    for (int i = 0; i < p.DI.Count() && !p.DI.Items(i)->nDi.isEmpty(); ++i) {
        const TDICollectionItem &di = *p.DI.Items(i);
        QTreeWidgetItem *noDI = No(no, "DI", i + 1);
        Folhas(noDI, {{"nDi=", di.nDi}, {"dDi=", Data(di.dDi)}, {"xLocDesemb=", di.xLocDesemb},
                      {"UFDesemb=", di.UFDesemb}, {"dDesemb=", Data(di.dDesemb)},
                      {"cExportador=", di.cExportador}});
        // The additions hang under their own declaration, and their numbering restarts at 1 for
        // each.
        for (int j = 0; j < di.adi.Count(); ++j) {
            const TAdiCollectionItem &a = *di.adi.Items(j);
            Folhas(No(noDI, "LADI", j + 1), {{"nAdicao=", I(a.nAdicao)}, {"nSeqAdi=", I(a.nSeqAdi)},
                                             {"cFabricante=", a.cFabricante}, {"vDescDI=", N(a.vDescDI)}});
        }
    }
}

// PIS and COFINS share the lines by CST; the rate and value labels differ.
void Contribuicao(QTreeWidgetItem *no, const QString &cst, const char *rotuloAliq, const char *rotuloValor,
                  Currency vBC, Currency aliq, Currency qBCProd, Currency vAliqProd, Currency valor)
{
    // The CST row comes first for every code; the code then decides which rows follow.
    Folhas(no, {{"CST=", cst}});
    // Codes 01 and 02 are taxed on a value, 03 on a quantity, and 99 shows both sets. PIS with CST
    // 01, base 200, rate 1.65 and value 3.30 gives the rows CST, vBC, pPIS and vPIS. A code
    // outside these four, such as 07, leaves the CST row alone. The amounts are shown as stored;
    // nothing is calculated.
    if (cst == u"01" || cst == u"02")
        Folhas(no, {{"vBC=", N(vBC)}, {rotuloAliq, N(aliq)}, {rotuloValor, N(valor)}});
    else if (cst == u"03")
        Folhas(no, {{"qBCProd=", N(qBCProd)}, {"vAliqProd=", N(vAliqProd)}, {rotuloValor, N(valor)}});
    else if (cst == u"99")
        Folhas(no, {{"vBC=", N(vBC)}, {rotuloAliq, N(aliq)}, {"qBCProd=", N(qBCProd)},
                    {"vAliqProd=", N(vAliqProd)}, {rotuloValor, N(valor)}});
}

// Adds the item's taxes in a fixed order. PIS and COFINS appear for each item; the other groups
// depend on the tests below.
void Impostos(QTreeWidgetItem *no, const TImposto &t)
{
    // An item shows either ISSQN or ICMS. A filled service tax situation selects ISSQN, and then
    // neither the ICMS branch nor the one for the destination state is added.
    if (t.ISSQN.cSitTrib != ISSQNcSitTribVazio) {
        const TISSQN &s = t.ISSQN;
        Folhas(No(no, QStringLiteral("ISSQN")), {{"vBC=", N(s.vBC)}, {"vAliq=", N(s.vAliq)},
                                                 {"vISSQN=", N(s.vISSQN)}, {"cMunFG=", I(s.cMunFG)},
                                                 {"cListServ=", s.cListServ}});
    } else {
        const TICMS &c = t.ICMS;
        // All the fields are listed whatever the CST or CSOSN, so those that do not apply to the
        // item show their stored value, often zero.
        Folhas(No(no, QStringLiteral("ICMS")),
               {{"CST=", CSTICMSToStr(c.CST)},     {"CSOSN=", CSOSNIcmsToStr(c.CSOSN)},
                {"orig=", OrigToStr(c.orig)},      {"modBC=", modBCToStr(c.modBC)},
                {"pRedBC=", N(c.pRedBC)},          {"vBC=", N(c.vBC)},
                {"pICMS=", N(c.pICMS)},            {"vICMS=", N(c.vICMS)},
                {"modBCST=", modBCSTToStr(c.modBCST)}, {"pMVAST=", N(c.pMVAST)},
                {"pRedBCST=", N(c.pRedBCST)},      {"vBCST=", N(c.vBCST)},
                {"pICMSST=", N(c.pICMSST)},        {"vICMSST=", N(c.vICMSST)},
                {"vBCSTRet=", N(c.vBCSTRet)},      {"vICMSSTRet=", N(c.vICMSSTRet)},
                {"pCredSN=", N(c.pCredSN)},        {"vCredICMSSN=", N(c.vCredICMSSN)}});
        // Belongs to the ICMS case and has no test of its own, so it also appears on items where
        // its values are zero.
        const TICMSUFDest &u = t.ICMSUFDest;
        Folhas(No(no, QStringLiteral("ICMSUFDest")),
               {{"vBCUFDest=", N(u.vBCUFDest)}, {"pFCPUFDest=", N(u.pFCPUFDest)},
                {"pICMSUFDest=", N(u.pICMSUFDest)}, {"pICMSInter=", N(u.pICMSInter)},
                {"pICMSInterPart=", N(u.pICMSInterPart)}, {"vFCPUFDest=", N(u.vFCPUFDest)},
                {"vICMSUFDest=", N(u.vICMSUFDest)}, {"vICMSUFRemet=", N(u.vICMSUFRemet)}});
    }
    // The base decides whether the group is shown: with a base of 0 there is no IPI branch, even
    // if other IPI fields are filled. II, PISST and COFINSST follow the same rule with their own
    // bases.
    if (t.IPI.vBC > Currency(0)) {
        const TIPI &i = t.IPI;
        Folhas(No(no, QStringLiteral("IPI")),
               {{"CST=", CSTIPIToStr(i.CST)}, {"clEnq=", i.clEnq}, {"CNPJProd=", i.CNPJProd},
                {"cSelo=", i.cSelo}, {"qSelo=", I(i.qSelo)}, {"cEnq=", i.cEnq}, {"vBC=", N(i.vBC)},
                {"qUnid=", N(i.qUnid)}, {"vUnid=", N(i.vUnid)}, {"pIPI=", N(i.pIPI)}, {"vIPI=", N(i.vIPI)}});
    }
    if (t.II.vBc > Currency(0))
        Folhas(No(no, QStringLiteral("II")), {{"vBc=", N(t.II.vBc)}, {"vDespAdu=", N(t.II.vDespAdu)},
                                              {"vII=", N(t.II.vII)}, {"vIOF=", N(t.II.vIOF)}});
    // The five amounts after the labels have the same type, so the compiler will not notice a
    // swap. Their order is base, percentage rate, quantity, rate per unit, value.
    Contribuicao(No(no, QStringLiteral("PIS")), CSTPISToStr(t.PIS.CST), "pPIS=", "vPIS=", t.PIS.vBC, t.PIS.pPIS,
                 t.PIS.qBCProd, t.PIS.vAliqProd, t.PIS.vPIS);
    if (t.PISST.vBc > Currency(0)) {
        const TPISST &s = t.PISST;
        Folhas(No(no, QStringLiteral("PISST")), {{"vBc=", N(s.vBc)}, {"pPis=", N(s.pPis)},
                                                 {"qBCProd=", N(s.qBCProd)}, {"vAliqProd=", N(s.vAliqProd)},
                                                 {"vPIS=", N(s.vPIS)}});
    }
    Contribuicao(No(no, QStringLiteral("COFINS")), CSTCOFINSToStr(t.COFINS.CST), "pCOFINS=", "vCOFINS=",
                 t.COFINS.vBC, t.COFINS.pCOFINS, t.COFINS.qBCProd, t.COFINS.vAliqProd, t.COFINS.vCOFINS);
    if (t.COFINSST.vBC > Currency(0)) {
        const TCOFINSST &s = t.COFINSST;
        Folhas(No(no, QStringLiteral("COFINSST")), {{"vBC=", N(s.vBC)}, {"pCOFINS=", N(s.pCOFINS)},
                                                    {"qBCProd=", N(s.qBCProd)}, {"vAliqProd=", N(s.vAliqProd)},
                                                    {"vCOFINS=", N(s.vCOFINS)}});
    }
}

// Shows the document's own totals as they were read; they are not compared with the sum of the
// items.
void Totais(QTreeWidgetItem *raiz, const TTotal &t)
{
    QTreeWidgetItem *no = No(raiz, QStringLiteral("Total"));
    const TICMSTot &i = t.ICMSTot;
    Folhas(No(no, QStringLiteral("ICMSTot")),
           {{"vBC=", N(i.vBC)},     {"vICMS=", N(i.vICMS)},   {"vBCST=", N(i.vBCST)},
            {"vST=", N(i.vST)},     {"vProd=", N(i.vProd)},   {"vFrete=", N(i.vFrete)},
            {"vSeg=", N(i.vSeg)},   {"vDesc=", N(i.vDesc)},   {"vII=", N(i.vII)},
            {"vIPI=", N(i.vIPI)},   {"vPIS=", N(i.vPIS)},     {"vCOFINS=", N(i.vCOFINS)},
            {"vOutro=", N(i.vOutro)}, {"vNF=", N(i.vNF)},     {"vFCPUFDest=", N(i.vFCPUFDest)},
            {"vICMSUFDest=", N(i.vICMSUFDest)}, {"vICMSUFRemet=", N(i.vICMSUFRemet)}});
    const TISSQNtot &s = t.ISSQNtot;
    // The service totals appear only when the value of services is positive, so a note of goods
    // alone has no such branch.
    if (s.vServ > Currency(0))
        Folhas(No(no, QStringLiteral("ISSQNtot")), {{"vServ=", N(s.vServ)}, {"vBC=", N(s.vBC)},
                                                    {"vISS=", N(s.vISS)}, {"vPIS=", N(s.vPIS)},
                                                    {"vCOFINS=", N(s.vCOFINS)}});
    // The withheld taxes are added without a test, unlike the service totals above.
    const TretTrib &r = t.retTrib;
    Folhas(No(no, QStringLiteral("retTrib")),
           {{"vRetPIS=", N(r.vRetPIS)}, {"vRetCOFINS=", N(r.vRetCOFINS)}, {"vRetCSLL=", N(r.vRetCSLL)},
            {"vBCIRRF=", N(r.vBCIRRF)}, {"vIRRF=", N(r.vIRRF)}, {"vBCRetPrev=", N(r.vBCRetPrev)},
            {"vRetPrev=", N(r.vRetPrev)}});
}

// Returns its branch because Volumes adds to it later. Monta runs a hook between the two, so they
// cannot simply be merged into one function without moving that hook.
QTreeWidgetItem *Transporte(QTreeWidgetItem *raiz, const TTransp &t)
{
    QTreeWidgetItem *no = No(raiz, QStringLiteral("Transp"));
    const TTransporta &c = t.Transporta;
    // modFrete is a field of the transport group itself, but its row is shown with the carrier's.
    Folhas(No(no, QStringLiteral("Transporta")),
           {{"modFrete=", modFreteToStr(t.modFrete)}, {"CNPJCPF=", c.CNPJCPF}, {"xNome=", c.xNome},
            {"IE=", c.IE}, {"xEnder=", c.xEnder}, {"xMun=", c.xMun}, {"UF=", c.UF}});
    const TretTransp &r = t.retTransp;
    Folhas(No(no, QStringLiteral("retTransp")),
           {{"vServ=", N(r.vServ)}, {"vBCRet=", N(r.vBCRet)}, {"pICMSRet=", N(r.pICMSRet)},
            {"vICMSRet=", N(r.vICMSRet)}, {"CFOP=", r.CFOP}, {"cMunFG=", I(r.cMunFG)}});
    Folhas(No(no, QStringLiteral("veicTransp")),
           {{"placa=", t.veicTransp.placa}, {"UF=", t.veicTransp.UF}, {"RNTC=", t.veicTransp.RNTC}});
    return no;
}

// Completes the branch made by Transporte with the trailers and the volumes; empty lists add
// nothing.
void Volumes(QTreeWidgetItem *no, const TTransp &t, bool igualEmTodos)
{
    for (int i = 0; i < t.Reboque.Count(); ++i) {
        const TreboqueCollectionItem &r = *t.Reboque.Items(i);
        Folhas(No(no, "Reboque", i + 1), {{"placa=", r.placa}, {"UF=", r.UF}, {"RNTC=", r.RNTC}});
    }
    for (int i = 0; i < t.Vol.Count(); ++i) {
        const TVolCollectionItem &v = *t.Vol.Items(i);
        QTreeWidgetItem *noVol = No(no, "Volume", i + 1);
        // igualEmTodos decides whether the gross weight's label ends in "=", as it does for the
        // issuer's state.
        Folhas(noVol, {{"qVol=", I(v.qVol)}, {"esp=", v.esp}, {"marca=", v.marca}, {"nVol=", v.nVol},
                       {"pesoL=", N(v.pesoL)}, {igualEmTodos ? "pesoB=" : "pesoB", N(v.pesoB)}});
        // Each seal hangs under the seal before it.
        QTreeWidgetItem *pai = noVol;
        for (int j = 0; j < v.Lacres.Count(); ++j) {
            // The name joins the volume's number and the seal's, each in three digits, so the
            // third seal of volume 2 is Lacre002003 and names do not repeat between volumes.
            pai = No(pai, QStringLiteral("Lacre") + pcnAuxiliar::IntToStrZero(i + 1, 3) +
                              pcnAuxiliar::IntToStrZero(j + 1, 3));
            Folhas(pai, {{"nLacre=", v.Lacres.Items(j)->nLacre}});
        }
    }
}

// Adds the last branches of the document: payments, billing, additional information and, when
// present, export and purchase data.
void Fechamento(QTreeWidgetItem *raiz, const TNFe &nfe)
{
    QTreeWidgetItem *pag = No(raiz, QStringLiteral("Pag"));
    // The Pag branch exists even when there are no payments, and the same holds for Cobr and its
    // invoice branch below. The numbered children depend on the lists.
    for (int i = 0; i < nfe.pag.Count(); ++i) {
        const TpagCollectionItem &p = *nfe.pag.Items(i);
        Folhas(No(pag, "pag", i + 1), {{"tPag=", FormaPagamentoToStr(p.tPag)}, {"vPag=", N(p.vPag)}});
    }
    QTreeWidgetItem *cobr = No(raiz, QStringLiteral("Cobr"));
    const TFat &f = nfe.Cobr.Fat;
    Folhas(No(cobr, QStringLiteral("Fat")),
           {{"nFat=", f.nFat}, {"vOrig=", N(f.vOrig)}, {"vDesc=", N(f.vDesc)}, {"vLiq=", N(f.vLiq)}});
    for (int i = 0; i < nfe.Cobr.Dup.Count(); ++i) {
        const TDupCollectionItem &d = *nfe.Cobr.Dup.Items(i);
        Folhas(No(cobr, "Duplicata", i + 1), {{"nDup=", d.nDup}, {"dVenc=", Data(d.dVenc)}, {"vDup=", N(d.vDup)}});
    }
    const TInfAdic &a = nfe.InfAdic;
    QTreeWidgetItem *inf = No(raiz, QStringLiteral("InfAdic"));
    // The two free texts come before the numbered remarks and processes, which share this branch;
    // each of those lists counts from 1 on its own.
    Folhas(inf, {{"infCpl=", a.infCpl}, {"infAdFisco=", a.infAdFisco}});
    for (int i = 0; i < a.obsCont.Count(); ++i)
        Folhas(No(inf, "obsCont", i + 1), {{"xCampo=", a.obsCont.Items(i)->xCampo},
                                           {"xTexto=", a.obsCont.Items(i)->xTexto}});
    for (int i = 0; i < a.obsFisco.Count(); ++i)
        Folhas(No(inf, "obsFisco", i + 1), {{"xCampo=", a.obsFisco.Items(i)->xCampo},
                                            {"xTexto=", a.obsFisco.Items(i)->xTexto}});
    for (int i = 0; i < a.procRef.Count(); ++i)
        Folhas(No(inf, "procRef", i + 1), {{"nProc=", a.procRef.Items(i)->nProc},
                                           {"indProc=", indProcToStr(a.procRef.Items(i)->indProc)}});
    // The state of embarkation decides whether the export branch is shown, and xNEmp does the same
    // for the purchase branch. The other fields of each group do not make it appear.
    if (!nfe.exporta.UFembarq.isEmpty())
        Folhas(No(raiz, QStringLiteral("exporta")),
               {{"UFembarq=", nfe.exporta.UFembarq}, {"xLocEmbarq=", nfe.exporta.xLocEmbarq}});
    if (!nfe.compra.xNEmp.isEmpty())
        Folhas(No(raiz, QStringLiteral("compra")),
               {{"xNEmp=", nfe.compra.xNEmp}, {"xPed=", nfe.compra.xPed}, {"xCont=", nfe.compra.xCont}});
}

} // namespace

// Adds one top-level item to the view and does not clear it, so calls for several documents place
// them one after another; a caller that wants a single document empties the view first.
void TArvoreNFe::Monta(const TNFe &nfe, QTreeWidget &arvore) const
{
    // Takes the place of Etapas when none was set, so the hook calls below need no null test. The
    // reference avoids copying the caller's object.
    TArvoreNFeEtapas nenhuma;
    TArvoreNFeEtapas &etapas = Etapas ? *Etapas : nenhuma;

    // Built apart and added whole: one insertion into the view per document.
    auto dono = std::make_unique<QTreeWidgetItem>(QStringList{nfe.infNFe.ID});
    // A plain pointer for the section functions, while dono keeps ownership. If a section or a
    // hook throws, dono deletes the partial tree and the view stays as it was.
    QTreeWidgetItem *raiz = dono.get();
    Folhas(raiz, {{"ID= ", nfe.infNFe.ID}});
    Protocolo(raiz, nfe.procNFe);
    // Each hook runs when the rows of its section are complete, and the root is not in the view
    // yet. Moving a section also changes what is built at the time its hook is called.
    etapas.AposProtocolo(nfe);
    Identificacao(raiz, nfe.Ide);
    etapas.AposIdentificacao(nfe);
    Emitente(raiz, nfe.Emit, IgualEmTodos);
    etapas.AposEnderecoEmitente(nfe);
    Avulsa(raiz, nfe.Avulsa);
    Destinatario(raiz, nfe.Dest);
    for (int i = 0; i < nfe.Det.Count(); ++i) {
        const TDetCollectionItem &det = *nfe.Det.Items(i);
        QTreeWidgetItem *no = No(raiz, "Produto", i + 1);
        Produto(no, det, MostraCEST);
        Impostos(No(no, QStringLiteral("Imposto")), det.Imposto);
        // Called once per item, after both the product rows and its taxes.
        etapas.AposItem(det);
    }
    Totais(raiz, nfe.Total);
    etapas.AposTotais(nfe);
    QTreeWidgetItem *transp = Transporte(raiz, nfe.Transp);
    // Runs before the trailers and volumes are added, although they belong to the same branch.
    etapas.AposTransporte(nfe);
    Volumes(transp, nfe.Transp, IgualEmTodos);
    Fechamento(raiz, nfe);
    // The view takes ownership of the root and deletes it later, so dono has to let go of it;
    // otherwise the item would be destroyed twice.
    arvore.addTopLevelItem(dono.release());
}
