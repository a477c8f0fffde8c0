// The text layout reader: the tax records of the last item (ICMS, ICMS due
// to the destination state, IPI, import tax, PIS, COFINS, ISSQN and the
// returned goods).
#include "nfe/model/nfe_txt_reader.h"

#include "nfe/model/nfe.h"
#include "nfe/model/nfe_reader_icms.h"

using namespace pcnConversao;

std::span<const TNFeRTXT::Entrada> TNFeRTXT::RegistrosImposto()
{
    // Every ICMS record assigns every ICMS property: what the record's
    // template lacks becomes empty, zero or the conversion's fallback.
    static constexpr auto icms = [](TNFeRTXT &r) {
        TICMS &i = r.Item().Imposto.ICMS;
        i.orig = r.Codigo(StrToOrig, u"orig");
        using pcnNFeR::TGrupoICMS;
        i.CST = pcnNFeR::CSTDoGrupo(r.Codigo(StrToCSTICMS, u"CST"), r.ID == u"N10A"   ? TGrupoICMS::Partilha
                                                                   : r.ID == u"N10B" ? TGrupoICMS::Repasse
                                                                                     : TGrupoICMS::Outro);
        i.CSOSN = r.Codigo(StrToCSOSNIcms, u"CSOSN");
        i.modBC = r.Codigo(StrTomodBC, u"modBC");
        i.pRedBC = r.Valor(u"pRedBC");
        i.vBC = r.Valor(u"vBC");
        i.pICMS = r.Valor(u"pICMS");
        i.vICMSOp = r.Valor(u"vICMSOp");
        i.pDif = r.Valor(u"pDif");
        i.vICMSDif = r.Valor(u"vICMSDif");
        i.vICMS = r.Valor(u"vICMS");
        i.modBCST = r.Codigo(StrTomodBCST, u"modBCST");
        i.pMVAST = r.Valor(u"pMVAST");
        i.pRedBCST = r.Valor(u"pRedBCST");
        i.vBCST = r.Valor(u"vBCST");
        i.pICMSST = r.Valor(u"pICMSST");
        i.vICMSST = r.Valor(u"vICMSST");
        i.UFST = r.Texto(u"UFST");
        i.pBCOp = r.Valor(u"pBCOp");
        i.vBCSTRet = r.Valor(u"vBCSTRet");
        i.vICMSSTRet = r.Valor(u"vICMSSTRet");
        i.motDesICMS = r.Codigo(StrTomotDesICMS, u"motDesICMS");
        i.pCredSN = r.Valor(u"pCredSN");
        i.vCredICMSSN = r.Valor(u"vCredICMSSN");
        i.vBCSTDest = r.Valor(u"vBCSTDest");
        i.vICMSSTDest = r.Valor(u"vICMSSTDest");
        i.vICMSDeson = r.Valor(u"vICMSDeson");
        if (r.Versao() >= kVersao400) {
            i.pFCP = r.Valor(u"pFCP");
            i.vFCP = r.Valor(u"vFCP");
            i.vBCFCP = r.Valor(u"vBCFCP");
            i.vBCFCPST = r.Valor(u"vBCFCPST");
            i.pFCPST = r.Valor(u"pFCPST");
            i.vFCPST = r.Valor(u"vFCPST");
            i.pST = r.Valor(u"pST");
            i.vICMSSubstituto = r.Valor(u"vICMSSubstituto");
            i.vBCFCPSTRet = r.Valor(u"vBCFCPSTRet");
            i.pFCPSTRet = r.Valor(u"pFCPSTRet");
            i.vFCPSTRet = r.Valor(u"vFCPSTRet");
            i.pRedBCEfet = r.Valor(u"pRedBCEfet");
            i.vBCEfet = r.Valor(u"vBCEfet");
            i.pICMSEfet = r.Valor(u"pICMSEfet");
            i.vICMSEfet = r.Valor(u"vICMSEfet");
        }
    };
    // IPI by rate or by unit: a zero value keeps the one already read.
    static constexpr auto vIPI = [](TNFeRTXT &r) {
        const Currency v = r.Valor(u"vIPI");
        if (!v.IsZero())
            r.Item().Imposto.IPI.vIPI = v;
    };

    static constexpr Entrada registros[] = {
        {u"M", [](TNFeRTXT &r) { r.Item().Imposto.vTotTrib = r.Valor(u"vTotTrib"); }},
        {u"N02", icms},  {u"N03", icms},  {u"N04", icms},  {u"N05", icms},  {u"N06", icms},
        {u"N07", icms},  {u"N08", icms},  {u"N09", icms},  {u"N10", icms},  {u"N10A", icms},
        {u"N10B", icms}, {u"N10C", icms}, {u"N10D", icms}, {u"N10E", icms}, {u"N10F", icms},
        {u"N10G", icms}, {u"N10H", icms},
        {u"NA",
         [](TNFeRTXT &r) {
             TICMSUFDest &i = r.Item().Imposto.ICMSUFDest;
             i.vBCUFDest = r.Valor(u"vBCUFDest");
             if (r.Versao() >= kVersao400)
                 i.vBCFCPUFDest = r.Valor(u"vBCFCPUFDest");
             i.pFCPUFDest = r.Valor(u"pFCPUFDest");
             i.vFCPUFDest = r.Valor(u"vFCPUFDest");
             i.pICMSUFDest = r.Valor(u"pICMSUFDest");
             i.pICMSInter = r.Valor(u"pICMSInter");
             i.pICMSInterPart = r.Valor(u"pICMSInterPart");
             i.vICMSUFDest = r.Valor(u"vICMSUFDest");
             i.vICMSUFRemet = r.Valor(u"vICMSUFRemet");
         }},
        {u"O",
         [](TNFeRTXT &r) {
             TIPI &ipi = r.Item().Imposto.IPI;
             if (r.Versao() < kVersao400)
                 ipi.clEnq = r.Texto(u"clEnq");
             ipi.CNPJProd = r.Texto(u"CNPJProd");
             ipi.cSelo = r.Texto(u"cSelo");
             ipi.qSelo = r.Inteiro(u"qSelo");
             ipi.cEnq = r.Texto(u"cEnq");
         }},
        {u"O07",
         [](TNFeRTXT &r) {
             TIPI &ipi = r.Item().Imposto.IPI;
             ipi.CST = r.Codigo(StrToCSTIPI, u"CST");
             ipi.vIPI = r.Valor(u"vIPI");
         }},
        {u"O08", [](TNFeRTXT &r) { r.Item().Imposto.IPI.CST = r.Codigo(StrToCSTIPI, u"CST"); }},
        {u"O10",
         [](TNFeRTXT &r) {
             TIPI &ipi = r.Item().Imposto.IPI;
             ipi.vBC = r.Valor(u"vBC");
             ipi.pIPI = r.Valor(u"pIPI");
             vIPI(r);
         }},
        {u"O11",
         [](TNFeRTXT &r) {
             TIPI &ipi = r.Item().Imposto.IPI;
             ipi.qUnid = r.Valor(u"qUnid");
             ipi.vUnid = r.Valor(u"vUnid");
             vIPI(r);
         }},
        {u"P",
         [](TNFeRTXT &r) {
             TII &ii = r.Item().Imposto.II;
             ii.vBc = r.Valor(u"vBC");
             ii.vDespAdu = r.Valor(u"vDespAdu");
             ii.vII = r.Valor(u"vII");
             ii.vIOF = r.Valor(u"vIOF");
         }},
        {u"Q02",
         [](TNFeRTXT &r) {
             TPIS &pis = r.Item().Imposto.PIS;
             pis.CST = r.Codigo(StrToCSTPIS, u"CST");
             pis.vBC = r.Valor(u"vBC");
             pis.pPIS = r.Valor(u"pPIS");
             pis.vPIS = r.Valor(u"vPIS");
         }},
        {u"Q03",
         [](TNFeRTXT &r) {
             TPIS &pis = r.Item().Imposto.PIS;
             pis.CST = r.Codigo(StrToCSTPIS, u"CST");
             pis.qBCProd = r.Valor(u"qBCProd");
             pis.vAliqProd = r.Valor(u"vAliqProd");
             pis.vPIS = r.Valor(u"vPIS");
         }},
        {u"Q04", [](TNFeRTXT &r) { r.Item().Imposto.PIS.CST = r.Codigo(StrToCSTPIS, u"CST"); }},
        {u"Q05",
         [](TNFeRTXT &r) {
             TPIS &pis = r.Item().Imposto.PIS;
             pis.CST = r.Codigo(StrToCSTPIS, u"CST");
             pis.vPIS = r.Valor(u"vPIS");
         }},
        {u"Q07",
         [](TNFeRTXT &r) {
             TPIS &pis = r.Item().Imposto.PIS;
             pis.vBC = r.Valor(u"vBC");
             pis.pPIS = r.Valor(u"pPIS");
             if (r.Versao() >= kVersao310)
                 pis.vPIS = r.Valor(u"vPIS");
         }},
        {u"Q10",
         [](TNFeRTXT &r) {
             TPIS &pis = r.Item().Imposto.PIS;
             pis.qBCProd = r.Valor(u"qBCProd");
             pis.vAliqProd = r.Valor(u"vAliqProd");
         }},
        {u"R", [](TNFeRTXT &r) { r.Item().Imposto.PISST.vPIS = r.Valor(u"vPIS"); }},
        {u"R02",
         [](TNFeRTXT &r) {
             TPISST &st = r.Item().Imposto.PISST;
             st.vBc = r.Valor(u"vBC");
             st.pPis = r.Valor(u"pPIS");
         }},
        {u"R04",
         [](TNFeRTXT &r) {
             TPISST &st = r.Item().Imposto.PISST;
             st.qBCProd = r.Valor(u"qBCProd");
             st.vAliqProd = r.Valor(u"vAliqProd");
         }},
        {u"S02",
         [](TNFeRTXT &r) {
             TCOFINS &c = r.Item().Imposto.COFINS;
             c.CST = r.Codigo(StrToCSTCOFINS, u"CST");
             c.vBC = r.Valor(u"vBC");
             c.pCOFINS = r.Valor(u"pCOFINS");
             c.vCOFINS = r.Valor(u"vCOFINS");
         }},
        {u"S03",
         [](TNFeRTXT &r) {
             TCOFINS &c = r.Item().Imposto.COFINS;
             c.CST = r.Codigo(StrToCSTCOFINS, u"CST");
             c.vBC = r.Valor(u"vBC");   // no S03 template has it: 0
             c.qBCProd = r.Valor(u"qBCProd");
             c.vAliqProd = r.Valor(u"vAliqProd");
             c.vCOFINS = r.Valor(u"vCOFINS");
         }},
        {u"S04", [](TNFeRTXT &r) { r.Item().Imposto.COFINS.CST = r.Codigo(StrToCSTCOFINS, u"CST"); }},
        {u"S05",
         [](TNFeRTXT &r) {
             TCOFINS &c = r.Item().Imposto.COFINS;
             c.CST = r.Codigo(StrToCSTCOFINS, u"CST");
             c.vCOFINS = r.Valor(u"vCOFINS");
         }},
        {u"S07",
         [](TNFeRTXT &r) {
             TCOFINS &c = r.Item().Imposto.COFINS;
             c.vBC = r.Valor(u"vBC");
             c.pCOFINS = r.Valor(u"pCOFINS");
         }},
        {u"S09",
         [](TNFeRTXT &r) {
             TCOFINS &c = r.Item().Imposto.COFINS;
             c.qBCProd = r.Valor(u"qBCProd");
             c.vAliqProd = r.Valor(u"vAliqProd");
         }},
        {u"T", [](TNFeRTXT &r) { r.Item().Imposto.COFINSST.vCOFINS = r.Valor(u"vCOFINS"); }},
        {u"T02",
         [](TNFeRTXT &r) {
             TCOFINSST &st = r.Item().Imposto.COFINSST;
             st.vBC = r.Valor(u"vBC");
             st.pCOFINS = r.Valor(u"pCOFINS");
         }},
        {u"T04",
         [](TNFeRTXT &r) {
             TCOFINSST &st = r.Item().Imposto.COFINSST;
             st.qBCProd = r.Valor(u"qBCProd");
             st.vAliqProd = r.Valor(u"vAliqProd");
         }},
        {u"U",
         [](TNFeRTXT &r) {
             TISSQN &iss = r.Item().Imposto.ISSQN;
             iss.vBC = r.Valor(u"vBC");
             iss.vAliq = r.Valor(u"vAliq");
             iss.vISSQN = r.Valor(u"vISSQN");
             iss.cMunFG = r.Inteiro(u"cMunFG");
             iss.cListServ = r.Texto(u"cListServ");
             iss.vDeducao = r.Valor(u"vDeducao");
             iss.vOutro = r.Valor(u"vOutro");
             iss.vDescIncond = r.Valor(u"vDescIncond");
             iss.vDescCond = r.Valor(u"vDescCond");
             iss.vISSRet = r.Valor(u"vISSRet");
             iss.indISS = r.Codigo(StrToindISS, u"indISS");
             iss.cServico = r.Texto(u"cServico");
             iss.cMun = r.Inteiro(u"cMun");
             iss.cPais = r.Inteiro(u"cPais");
             iss.nProcesso = r.Texto(u"nProcesso");
             iss.indIncentivo = r.Codigo(StrToindIncentivo, u"indIncentivo");
             iss.cSitTrib = r.Codigo(StrToISSQNcSitTrib, u"cSitTrib");
         }},
        {u"UA", [](TNFeRTXT &r) { r.Item().pDevol = r.Valor(u"pDevol"); }},
        {u"UA3", [](TNFeRTXT &r) { r.Item().vIPIDevol = r.Valor(u"vIPIDevol"); }},
    };
    return registros;
}
