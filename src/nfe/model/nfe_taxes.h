// The taxes of an item (`TImposto`): one ICMS record for every tax
// situation, IPI, II, PIS, PIS-ST, COFINS, COFINS-ST, ISSQN and the
// interstate ICMS of final consumers.
//
//   TImposto &t = nfe.Det.New()->Imposto;
//   t.ICMS.CST = pcnConversao::cst00;
//   t.ICMS.vBC = Currency(100);
//   t.PIS.CST = pcnConversao::pis01;
#pragma once

#include "nfe/model/nfe_ibscbs.h"

#include "fiscal/codes/codes_tax_situation.h"
#include "fiscal/core/currency.h"

#include <QString>

// ICMS: the writer picks the group from CST or CSOSN and writes its fields.
struct TICMS {
    pcnConversao::TpcnOrigemMercadoria orig = pcnConversao::oeNacional;
    pcnConversao::TpcnCSTIcms CST = pcnConversao::cst00;
    pcnConversao::TpcnCSOSNIcms CSOSN = pcnConversao::csosnVazio;
    pcnConversao::TpcnDeterminacaoBaseIcms modBC = pcnConversao::dbiMargemValorAgregado;
    pcnConversao::TpcnDeterminacaoBaseIcmsST modBCST = pcnConversao::dbisPrecoTabelado;
    pcnConversao::TpcnMotivoDesoneracaoICMS motDesICMS = pcnConversao::mdiTaxi;
    QString UFST;        // state owed the ST
    Currency pRedBC;
    Currency vBC;
    Currency pICMS;
    Currency vICMS;
    Currency pMVAST;
    Currency pRedBCST;
    Currency vBCST;
    Currency pICMSST;
    Currency vICMSST;
    Currency pBCOp;
    Currency vBCSTRet;
    Currency vICMSSTRet;
    Currency pCredSN;
    Currency vCredICMSSN;
    Currency vBCSTDest;
    Currency vICMSSTDest;
    Currency vICMSDeson;
    Currency vICMSOp;
    Currency pDif;
    Currency vICMSDif;
    Currency vBCFCP;
    Currency pFCP;
    Currency vFCP;
    Currency vBCFCPST;
    Currency pFCPST;
    Currency vFCPST;
    Currency vBCFCPSTRet;
    Currency pFCPSTRet;
    Currency vFCPSTRet;
    Currency pST;
    Currency pRedBCEfet;
    Currency vBCEfet;
    Currency pICMSEfet;
    Currency vICMSEfet;
    Currency vICMSSubstituto;
};

struct TIPI {
    QString clEnq;
    QString CNPJProd;
    QString cSelo;
    int qSelo = 0;
    QString cEnq;
    pcnConversao::TpcnCstIpi CST = pcnConversao::ipi00;
    Currency vBC;
    Currency qUnid;
    Currency vUnid;
    Currency pIPI;
    Currency vIPI;
};

struct TII {
    Currency vBc;
    Currency vDespAdu;
    Currency vII;
    Currency vIOF;
};

struct TPIS {
    pcnConversao::TpcnCstPis CST = pcnConversao::pis01;
    Currency vBC;
    Currency pPIS;
    Currency vPIS;
    Currency qBCProd;
    Currency vAliqProd;
};

struct TPISST {
    Currency vBc;
    Currency pPis;
    Currency qBCProd;
    Currency vAliqProd;
    Currency vPIS;
};

struct TCOFINS {
    pcnConversao::TpcnCstCofins CST = pcnConversao::cof01;
    Currency vBC;
    Currency pCOFINS;
    Currency vCOFINS;
    Currency vBCProd;
    Currency vAliqProd;
    Currency qBCProd;
};

struct TCOFINSST {
    Currency vBC;
    Currency pCOFINS;
    Currency qBCProd;
    Currency vAliqProd;
    Currency vCOFINS;
};

struct TISSQN {
    Currency vBC;
    Currency vAliq;
    Currency vISSQN;
    int cMunFG = 0;
    QString cListServ;
    pcnConversao::TpcnISSQNcSitTrib cSitTrib = pcnConversao::ISSQNcSitTribVazio;
    Currency vDeducao;
    Currency vOutro;
    Currency vDescIncond;
    Currency vDescCond;
    pcnConversao::TpcnindISSRet indISSRet = pcnConversao::iirSim;
    Currency vISSRet;
    pcnConversao::TpcnindISS indISS = pcnConversao::iiExigivel;
    QString cServico;
    int cMun = 0;
    int cPais = 0;
    QString nProcesso;
    pcnConversao::TpcnindIncentivo indIncentivo = pcnConversao::iiSim;
};

// Interstate ICMS of final consumers (ICMSUFDest).
struct TICMSUFDest {
    Currency vBCUFDest;
    Currency vBCFCPUFDest;
    Currency pFCPUFDest;
    Currency pICMSUFDest;
    Currency pICMSInter;
    Currency pICMSInterPart;
    Currency vFCPUFDest;
    Currency vICMSUFDest;
    Currency vICMSUFRemet;
};

// The taxes of an item (imposto).
struct TImposto {
    Currency vTotTrib;   // approximate total of taxes
    TICMS ICMS;
    TIPI IPI;
    TII II;
    TPIS PIS;
    TPISST PISST;
    TCOFINS COFINS;
    TCOFINSST COFINSST;
    TISSQN ISSQN;
    TICMSUFDest ICMSUFDest;
    std::optional<TIBSCBS> IBSCBS;   // absent: no IBSCBS group
};
