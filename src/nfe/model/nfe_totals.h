// The document totals (`Total`): ICMS totals, ISSQN totals and retained
// taxes. The model computes nothing: whoever fills the items sets them.
//
//   nfe.Total.ICMSTot.vProd = Currency(150);
//   nfe.Total.ICMSTot.vNF = Currency(150);
#pragma once

#include "nfe/model/nfe_ibscbs.h"

#include "fiscal/codes/codes_tax_situation.h"
#include "fiscal/core/currency.h"
#include "fiscal/core/date_time.h"

struct TICMSTot {
    Currency vBC;
    Currency vICMS;
    Currency vICMSDeson;
    Currency vFCPUFDest;
    Currency vICMSUFDest;
    Currency vICMSUFRemet;
    Currency vFCP;
    Currency vBCST;
    Currency vST;
    Currency vFCPST;
    Currency vFCPSTRet;
    Currency vProd;
    Currency vFrete;
    Currency vSeg;
    Currency vDesc;
    Currency vII;
    Currency vIPI;
    Currency vIPIDevol;
    Currency vPIS;
    Currency vCOFINS;
    Currency vOutro;
    Currency vNF;
    Currency vTotTrib;
};

struct TISSQNtot {
    Currency vServ;
    Currency vBC;
    Currency vISS;
    Currency vPIS;
    Currency vCOFINS;
    TDateTime dCompet;
    Currency vDeducao;
    Currency vOutro;
    Currency vDescIncond;
    Currency vDescCond;
    Currency vISSRet;
    pcnConversao::TpcnRegTribISSQN cRegTrib = pcnConversao::RTISSMicroempresaMunicipal;
};

struct TretTrib {
    Currency vRetPIS;
    Currency vRetCOFINS;
    Currency vRetCSLL;
    Currency vBCIRRF;
    Currency vIRRF;
    Currency vBCRetPrev;
    Currency vRetPrev;
};

struct TTotal {
    TICMSTot ICMSTot;
    TISSQNtot ISSQNtot;
    TretTrib retTrib;
    std::optional<TIBSCBSTot> IBSCBSTot;   // absent: no IBSCBSTot group
    std::optional<Currency> vNFTot;        // W60; absent: not written
};
