// The text layout templates: the 4.00 set as one table, and each older set
// as the list of its differences from the next newer one.
#include "nfe/model/nfe_txt_templates.h"

#include <QList>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cassert>
#include <span>
#include <vector>

namespace {

// One template as data: fields comma-separated; literal fields are written
// as they stand (header and record A), the others as "name¨".
struct Modelo {
    // Several templates may share one layout ID: G01 stands on G, G02, G02a, G02b, GA02 and GA03.
    // That is why no lookup goes by this field; it is just written out between the angle brackets.
    QStringView id;
    // The record code is the key by which the difference lists find a template, so within one set
    // it has to be unique even when case is ignored.
    QStringView registro;
    // Field order here is output order. An empty text means a record with no fields at all, such
    // as N or W. Blanks around the commas would become part of the names, since the split does not
    // trim.
    QStringView campos;
    bool literal = false;
};

// The 4.00 layout, in layout order.
constexpr Modelo kLayout400[] = {
    {u"B", u"NOTA FISCAL", u"1", true},
    {u"B01", u"A", u"4.00,^id^", true},
    {u"B01", u"B", u"cUF,cNF,NatOp,mod,serie,nNF,dhEmi,dhSaiEnt,tpNF,idDest,cMunFG,tpImp,tpEmis,CDV,tpAmb,"
                   u"finNFe,indFinal,indPres,procEmi,verProc,dhCont,xJust"},
    {u"BA", u"BA02", u"refNFe"},
    {u"BA03", u"BA03", u"cUF,AAMM,CNPJ,Mod,serie,nNF"},
    {u"BA10", u"BA10", u"cUF,AAMM,IE,Mod,serie,nNF,refCTe"},
    {u"BA13", u"BA13", u"CNPJ"},
    {u"BA14", u"BA14", u"CPF"},
    {u"BA20", u"BA20", u"mod,nECF,nCOO"},
    {u"C01", u"C", u"XNome,XFant,IE,IEST,IM,CNAE,CRT"},
    {u"C01", u"C02", u"CNPJ"},
    {u"C01", u"C02a", u"CPF"},
    {u"C05", u"C05", u"XLgr,Nro,xCpl,xBairro,CMun,XMun,UF,CEP,CPais,XPais,Fone"},
    {u"D01", u"D", u"CNPJ,XOrgao,Matr,XAgente,Fone,UF,NDAR,DEmi,VDAR,RepEmi,DPag"},
    {u"E01", u"E", u"XNome,indIEDest,IE,ISUF,IM,EMAIL"},
    {u"E01", u"E02", u"CNPJ"},
    {u"E01", u"E03", u"CPF"},
    {u"E01", u"E03a", u"idEstrangeiro"},
    {u"E05", u"E05", u"XLgr,Nro,XCpl,XBairro,CMun,XMun,UF,CEP,CPais,XPais,Fone"},
    {u"F01", u"F", u"XLgr,Nro,XCpl,XBairro,CMun,XMun,UF,CEP,CPais,XPais,Fone,Email,IE"},
    {u"F01", u"F02", u"CNPJ"},
    {u"F01", u"F02a", u"CPF"},
    {u"F01", u"F02b", u"XNome"},
    {u"G01", u"G", u"XLgr,Nro,XCpl,XBairro,CMun,XMun,UF,CEP,CPais,XPais,Fone,Email,IE"},
    {u"G01", u"G02", u"CNPJ"},
    {u"G01", u"G02a", u"CPF"},
    {u"G01", u"G02b", u"XNome"},
    {u"G01", u"GA02", u"CNPJ"},
    {u"G01", u"GA03", u"CPF"},
    {u"H01", u"H", u"NItem,InfAdProd"},
    {u"I01", u"I", u"CProd,CEAN,XProd,NCM,EXTIPI,CFOP,UCom,QCom,VUnCom,VProd,CEANTrib,UTrib,QTrib,VUnTrib,"
                   u"VFrete,VSeg,VDesc,VOutro,indTot,xPed,nItemPed,nFCI,indEscala,CNPJFab,cBenef"},
    {u"I05A", u"I05a", u"NVE"},
    {u"I05c", u"I05c", u"CEST"},
    {u"I18", u"I18", u"NDI,DDI,XLocDesemb,UFDesemb,DDesemb,tpViaTransp,vAFRMM,tpIntermedio,CNPJ,UFTerceiro,"
                     u"CExportador"},
    {u"I25", u"I25", u"NAdicao,NSeqAdic,CFabricante,VDescDI,nDraw"},
    {u"I50", u"I50", u"nDraw"},
    {u"I52", u"I52", u"nRE,chNFe,qExport"},
    {u"I80", u"I80", u"nLote,qLote,dFab,dVal,cAgreg"},
    {u"J01", u"JA", u"tpOp,chassi,cCor,xCor,pot,Cilin,pesoL,pesoB,NSerie,TpComb,NMotor,CMT,Dist,AnoMod,AnoFab,"
                    u"TpPint,TpVeic,EspVeic,VIN,CondVeic,CMod,cCorDENATRAN,lota,tpRest"},
    {u"K01", u"K", u"cProdANVISA,xMotivoIsencao,vPMC"},
    {u"L01", u"L", u"TpArma,NSerie,NCano,Descr"},
    {u"LA", u"LA", u"cProdANP,descANP,pGLP,pGNn,pGNi,vPart,CODIF,qTemp,UFCons"},
    {u"LA07", u"LA07", u"QBCProd,VAliqProd,VCIDE"},
    {u"LA11", u"LA11", u"nBico,nBomba,nTanque,vEncIni,vEncFin"},
    {u"LB", u"LB", u"nRECOPI"},
    {u"M01", u"M", u"VTotTrib"},
    {u"N01", u"N", u""},
    {u"N02", u"N02", u"Orig,CST,ModBC,VBC,PICMS,VICMS,pFCP,vFCP"},
    {u"N03", u"N03", u"Orig,CST,ModBC,VBC,PICMS,VICMS,vBCFCP,pFCP,vFCP,ModBCST,PMVAST,PRedBCST,VBCST,PICMSST,"
                     u"VICMSST,vBCFCPST,pFCPST,vFCPST"},
    {u"N04", u"N04", u"Orig,CST,ModBC,PRedBC,VBC,PICMS,VICMS,vBCFCP,pFCP,vFCP,VICMSDeson,MotDesICMS"},
    {u"N05", u"N05", u"Orig,CST,ModBCST,PMVAST,PRedBCST,VBCST,PICMSST,VICMSST,vBCFCPST,pFCPST,vFCPST,"
                     u"VICMSDeson,MotDesICMS"},
    {u"N06", u"N06", u"Orig,CST,vICMSDeson,MotDesICMS"},
    {u"N07", u"N07", u"Orig,CST,ModBC,PRedBC,VBC,PICMS,VICMSOp,PDif,VICMSDif,VICMS,vBCFCP,pFCP,vFCP"},
    {u"N08", u"N08", u"Orig,CST,VBCSTRet,pST,vICMSSubstituto,vICMSSTRet,vBCFCPSTRet,pFCPSTRet,vFCPSTRet,"
                     u"pRedBCEfet,vBCEfet,pICMSEfet,vICMSEfet"},
    {u"N09", u"N09", u"Orig,CST,ModBC,PRedBC,VBC,PICMS,VICMS,vBCFCP,pFCP,vFCP,ModBCST,PMVAST,PRedBCST,VBCST,"
                     u"PICMSST,VICMSST,vBCFCPST,pFCPST,vFCPST,VICMSDeson,MotDesICMS"},
    {u"N10", u"N10", u"Orig,CST,ModBC,VBC,PRedBC,PICMS,VICMS,vBCFCP,pFCP,vFCP,ModBCST,PMVAST,PRedBCST,VBCST,"
                     u"PICMSST,VICMSST,vBCFCPST,pFCPST,vFCPST,VICMSDeson,MotDesICMS"},
    {u"N10a", u"N10a", u"Orig,CST,ModBC,VBC,PRedBC,PICMS,VICMS,ModBCST,PMVAST,PRedBCST,VBCST,PICMSST,VICMSST,"
                       u"pBCOp,UFST"},
    {u"N10b", u"N10b", u"Orig,CST,vBCSTRet,pST,vICMSSubstituto,vICMSSTRet,vBCFCPSTRet,pFCPSTRet,vFCPSTRet,"
                       u"vBCSTDest,vICMSSTDest,pRedBCEfet,vBCEfet,pICMSEfet,vICMSEfet"},
    {u"N10c", u"N10c", u"Orig,CSOSN,pCredSN,vCredICMSSN"},
    {u"N10d", u"N10d", u"Orig,CSOSN"},
    {u"N10e", u"N10e", u"Orig,CSOSN,modBCST,pMVAST,pRedBCST,vBCST,pICMSST,vICMSST,vBCFCPST,pFCPST,vFCPST,"
                       u"pCredSN,vCredICMSSN"},
    {u"N10f", u"N10f", u"Orig,CSOSN,modBCST,pMVAST,pRedBCST,vBCST,pICMSST,vICMSST,vBCFCPST,pFCPST,vFCPST"},
    {u"N10g", u"N10g", u"Orig,CSOSN,vBCSTRet,pST,vICMSSubstituto,vICMSSTRet,vBCFCPSTRet,pFCPSTRet,vFCPSTRet,"
                       u"pRedBCEfet,vBCEfet,pICMSEfet,vICMSEfet"},
    {u"N10h", u"N10h", u"Orig,CSOSN,modBC,vBC,pRedBC,pICMS,vICMS,modBCST,pMVAST,pRedBCST,vBCST,pICMSST,vICMSST,"
                       u"vBCFCPST,pFCPST,vFCPST,pCredSN,vCredICMSSN"},
    {u"NA", u"NA", u"vBCUFDest,vBCFCPUFDest,pFCPUFDest,pICMSUFDest,pICMSInter,pICMSInterPart,vFCPUFDest,"
                   u"vICMSUFDest,vICMSUFRemet"},
    {u"O01", u"O", u"CNPJProd,CSelo,QSelo,CEnq"},
    {u"O07", u"O07", u"CST,VIPI"},
    {u"O07", u"O10", u"VBC,PIPI,VIPI"},
    {u"O07", u"O11", u"QUnid,VUnid,VIPI"},
    {u"O08", u"O08", u"CST"},
    {u"P01", u"P", u"VBC,VDespAdu,VII,VIOF"},
    {u"Q01", u"Q", u""},
    {u"Q02", u"Q02", u"CST,VBC,PPIS,VPIS"},
    {u"Q03", u"Q03", u"CST,QBCProd,VAliqProd,VPIS"},
    {u"Q04", u"Q04", u"CST"},
    {u"Q05", u"Q05", u"CST,VPIS"},
    {u"Q05", u"Q07", u"VBC,PPIS,VPIS"},
    {u"Q05", u"Q10", u"QBCProd,VAliqProd"},
    {u"R01", u"R", u"VPIS"},
    {u"R01", u"R02", u"VBC,PPIS,VPIS"},
    {u"R01", u"R04", u"QBCProd,VAliqProd,VPIS"},
    {u"S01", u"S", u""},
    {u"S02", u"S02", u"CST,VBC,PCOFINS,VCOFINS"},
    {u"S03", u"S03", u"CST,QBCProd,VAliqProd,VCOFINS"},
    {u"S04", u"S04", u"CST"},
    {u"S05", u"S05", u"CST,VCOFINS"},
    {u"S05", u"S07", u"VBC,PCOFINS"},
    {u"S05", u"S09", u"QBCProd,VAliqProd"},
    {u"T01", u"T", u"VCOFINS"},
    {u"T01", u"T02", u"VBC,PCOFINS"},
    {u"T01", u"T04", u"QBCProd,VAliqProd"},
    {u"U01", u"U", u"VBC,VAliq,VISSQN,CMunFG,CListServ,VDeducao,VOutro,VDescIncond,VDescCond,VISSRet,IndISS,"
                   u"CServico,CMun,CPais,NProcesso,IndIncentivo"},
    {u"U50", u"UA", u"PDevol"},
    {u"U60", u"UA3", u"vIPIDevol"},
    {u"W01", u"W", u""},
    {u"W02", u"W02", u"vBC,vICMS,vICMSDeson,vFCP,vBCST,vST,vFCPST,vFCPSTRet,vProd,vFrete,vSeg,vDesc,vII,vIPI,"
                     u"vIPIDevol,vPIS,vCOFINS,vOutro,vNF,vTotTrib"},
    {u"W04c", u"W04c", u"vFCPUFDest"},
    {u"W04e", u"W04e", u"vICMSUFDest"},
    {u"W04g", u"W04g", u"vICMSUFRemet"},
    {u"W17", u"W17", u"VServ,VBC,VISS,VPIS,VCOFINS,dCompet,vDeducao,vOutro,vDescIncond,vDescCond,vISSRet,"
                     u"cRegTrib"},
    {u"W23", u"W23", u"VRetPIS,VRetCOFINS,VRetCSLL,VBCIRRF,VIRRF,VBCRetPrev,VRetPrev"},
    {u"X01", u"X", u"ModFrete"},
    {u"X03", u"X03", u"XNome,IE,XEnder,XMun,UF"},
    {u"X03", u"X04", u"CNPJ"},
    {u"X03", u"X05", u"CPF"},
    {u"X11", u"X11", u"VServ,VBCRet,PICMSRet,VICMSRet,CFOP,CMunFG"},
    {u"X18", u"X18", u"Placa,UF,RNTC"},
    {u"X22", u"X22", u"Placa,UF,RNTC"},
    {u"X25a", u"X25a", u"Vagao"},
    {u"X25b", u"X25b", u"Balsa"},
    {u"X26", u"X26", u"QVol,Esp,Marca,NVol,PesoL,PesoB"},
    {u"X26", u"X33", u"NLacre"},
    {u"Y01", u"Y", u""},
    {u"Y02", u"Y02", u"NFat,VOrig,VDesc,VLiq"},
    {u"Y07", u"Y07", u"NDup,DVenc,VDup"},
    {u"YA01", u"YA", u""},
    {u"YA01a", u"YA01", u"indPag,tPag,vPag"},
    {u"YA04", u"YA04", u"CNPJ,tBand,cAut"},
    {u"YA09", u"YA09", u"vTroco"},
    {u"Z01", u"Z", u"InfAdFisco,InfCpl"},
    {u"Z04", u"Z04", u"XCampo,XTexto"},
    {u"Z07", u"Z07", u"XCampo,XTexto"},
    {u"Z10", u"Z10", u"NProc,IndProc"},
    {u"ZA", u"ZA", u"UFSaidaPais,XLocExporta,XLocDespacho"},
    {u"ZB", u"ZB", u"XNEmp,XPed,XCont"},
    {u"ZC", u"ZC", u"Safra,Ref,QTotMes,QTotAnt,QTotGer,VFor,VTotDed,VLiqFor"},
    {u"ZC04", u"ZC04", u"Dia,Qtde"},
    {u"ZC10", u"ZC10", u"XDed,VDed"},
    {u"ZD01", u"ZD01", u"CNPJ,xContato,email,fone"},
    {u"ZD07", u"ZD07", u"idCSRT,hashCSRT"},
};

// One difference of a version from the next newer one. `registros` names
// one or more records (comma-separated) of the newer set.
enum class Mudanca {
    // Replaces the whole list, order included, but leaves the ID, the code and the literal flag
    // alone. Record A therefore stays literal when its fields become "3.10,^id^".
    Campos,         // the records' fields become `a`
    // Names that a record does not have are passed over, so one list of fields can serve many
    // records.
    SemCampos,      // the fields `a` are dropped
    CampoAntes,     // field `a` (moved, or added when absent) goes before field `b`
    // Field `a` itself is kept as the last one.
    TerminaEm,      // the fields after `a` are dropped
    Remove,         // the records do not exist
    // They go in directly behind the record, in the order of the array.
    InsereApos,     // the templates `novos` follow the record
    // Later differences, including those of older versions, must use the new code: JA becomes J in
    // the 2.00 list, and the 1.10 list then says J.
    Renomeia,       // the record code becomes `a`
    // The code, and so the way the record is found, does not change.
    Identificador,  // the layout ID becomes `a`
};

// The meaning of `a` and `b` depends on `mudanca`: a list of fields, one field name, a record code
// or a layout ID. `novos` is read for InsereApos alone. The views and the span own nothing; they
// point at literals and constant tables that live as long as the program.
struct Diferenca {
    Mudanca mudanca;
    QStringView registros;
    QStringView a = {};
    QStringView b = {};
    std::span<const Modelo> novos = {};
};

// Put behind record B in the 2.00 set, in place of the BA records that the same list removes. The
// 1.10 set inherits them and keeps just B13 and B14, because its own list removes the five B20
// codes.
constexpr Modelo kReferencias200[] = {
    {u"B12a", u"B13", u"refNFe"},
    {u"B14", u"B14", u"cUF,AAMM,CNPJ,Mod,serie,nNF"},
    {u"B20a", u"B20a", u"cUF,AAMM,IE,Mod,serie,nNF"},
    {u"B20d", u"B20d", u"CNPJ"},
    {u"B20e", u"B20e", u"CPF"},
    {u"B20i", u"B20i", u"refCTe"},
    {u"B20j", u"B20j", u"mod,nECF,nCOO"},
};

// Put behind record L in the 2.00 set, where LA, LA07 and LB are removed. L gives up the ID L01
// for L00, and the first template here takes L01 as both ID and code. The 1.10 list goes on to
// edit that L01, so it relies on this insertion.
constexpr Modelo kCombustivel200[] = {
    {u"L01", u"L01", u"CProdANP,CODIF,QTemp,UFCons"},
    {u"L105", u"L105", u"QBCProd,VAliqProd,VCIDE"},
    {u"L109", u"L109", u"VBCICMS,VICMS,VBCICMSST,VICMSST"},
    {u"L114", u"L114", u"VBCICMSSTDest,VICMSSTDest"},
    {u"L117", u"L117", u"VBCICMSSTCons,VICMSSTCons,UFCons"},
};

// 3.10 against 4.00.
constexpr Diferenca kDiferencas310[] = {
    {Mudanca::Campos, u"A", u"3.10,^id^"},
    {Mudanca::CampoAntes, u"B", u"indPag", u"mod"},
    {Mudanca::TerminaEm, u"F,G", u"UF"},
    {Mudanca::Remove, u"F02b,G02b"},
    {Mudanca::TerminaEm, u"I", u"nFCI"},
    {Mudanca::Remove, u"I80"},
    {Mudanca::Campos, u"K", u"NLote,QLote,DFab,DVal,VPMC"},
    {Mudanca::Campos, u"LA", u"CProdANP,pMixGN,CODIF,QTemp,UFCons"},
    {Mudanca::Remove, u"LA11"},
    {Mudanca::SemCampos, u"N02,N03,N04,N05,N06,N07,N08,N09,N10,N10a,N10b,N10c,N10d,N10e,N10f,N10g,N10h",
     u"vBCFCP,pFCP,vFCP,vBCFCPST,pFCPST,vFCPST"},
    {Mudanca::Campos, u"N08", u"Orig,CST,VBCSTRet,VICMSSTRet"},
    {Mudanca::Campos, u"N10b", u"Orig,CST,vBCSTRet,vICMSSTRet,vBCSTDest,vICMSSTDest"},
    {Mudanca::Campos, u"N10g", u"Orig,CSOSN,vBCSTRet,vICMSSTRet"},
    {Mudanca::SemCampos, u"NA", u"vBCFCPUFDest"},
    {Mudanca::CampoAntes, u"O", u"ClEnq", u"CNPJProd"},
    {Mudanca::SemCampos, u"R02,R04", u"VPIS"},
    {Mudanca::Identificador, u"UA", u"UA"},
    {Mudanca::Campos, u"UA", u"ImpostoDevol,PDevol,IPI,VIPIDevol"},
    {Mudanca::Remove, u"UA3"},
    {Mudanca::Campos, u"W02", u"vBC,vICMS,vICMSDeson,vBCST,vST,vProd,vFrete,vSeg,vDesc,vII,vIPI,vPIS,vCOFINS,"
                              u"vOutro,vNF,vTotTrib"},
    {Mudanca::Campos, u"X22", u"Placa,UF,RNTC,Vagao,Balsa"},
    {Mudanca::Remove, u"X25a,X25b"},
    {Mudanca::Identificador, u"YA", u"YA"},
    {Mudanca::Campos, u"YA", u"TPag,VPag,Card,CNPJ,TBand,CAut"},
    {Mudanca::Remove, u"YA01,YA04,YA09,ZD01,ZD07"},
};

// 2.00 against 3.10.
constexpr Diferenca kDiferencas200[] = {
    {Mudanca::Identificador, u"NOTA FISCAL", u"B01"},
    {Mudanca::Campos, u"A", u"2.00,^id^"},
    {Mudanca::Remove, u"BA02,BA03,BA10,BA13,BA14,BA20"},
    {Mudanca::InsereApos, u"B", {}, {}, kReferencias200},
    {Mudanca::Campos, u"B", u"cUF,cNF,NatOp,indPag,mod,serie,nNF,dEmi,dSaiEnt,hSaiEnt,tpNF,cMunFG,TpImp,TpEmis,"
                            u"CDV,TpAmb,FinNFe,ProcEmi,VerProc,dhCont,xJust"},
    {Mudanca::Campos, u"E", u"XNome,IE,ISUF,EMAIL"},
    {Mudanca::Remove, u"E03a,GA02,GA03,I05a,I05c,I50,I52"},
    {Mudanca::Campos, u"I18", u"NDI,DDI,XLocDesemb,UFDesemb,DDesemb,CExportador"},
    {Mudanca::SemCampos, u"I25", u"nDraw"},
    {Mudanca::Renomeia, u"JA", u"J"},
    {Mudanca::Identificador, u"L", u"L00"},
    {Mudanca::Remove, u"LA,LA07,LB"},
    {Mudanca::InsereApos, u"L", {}, {}, kCombustivel200},
    {Mudanca::SemCampos, u"N04,N05,N09,N10", u"VICMSDeson,MotDesICMS"},
    {Mudanca::Campos, u"N06", u"Orig,CST"},
    {Mudanca::Campos, u"N07", u"Orig,CST,ModBC,PRedBC,VBC,PICMS,VICMS"},
    {Mudanca::CampoAntes, u"N10,N10a", u"PRedBC", u"VBC"},
    {Mudanca::Campos, u"N10g", u"Orig,CSOSN,modBCST,vBCSTRet,vICMSSTRet"},
    {Mudanca::Remove, u"NA"},
    {Mudanca::SemCampos, u"O10,O11", u"VIPI"},
    {Mudanca::SemCampos, u"Q07", u"VPIS"},
    {Mudanca::Campos, u"U", u"VBC,VAliq,VISSQN,CMunFG,CListServ,CSitTrib"},
    {Mudanca::Remove, u"UA,W04c,W04e,W04g"},
    {Mudanca::SemCampos, u"W02", u"vICMSDeson"},
    {Mudanca::Campos, u"W17", u"VServ,VBC,VISS,VPIS,VCOFINS"},
    {Mudanca::CampoAntes, u"X03", u"UF", u"XMun"},
    {Mudanca::TerminaEm, u"X22", u"RNTC"},
    {Mudanca::Identificador, u"X33", u"X33"},
    {Mudanca::Remove, u"YA"},
    {Mudanca::Identificador, u"ZA", u"ZA01"},
    {Mudanca::Campos, u"ZA", u"UFEmbarq,XLocEmbarq"},
    {Mudanca::Identificador, u"ZB", u"ZB01"},
    {Mudanca::Remove, u"ZC,ZC04,ZC10"},
};

// 1.10 against 2.00.
constexpr Diferenca kDiferencas110[] = {
    {Mudanca::Campos, u"A", u"1.10,^id^"},
    {Mudanca::SemCampos, u"B", u"hSaiEnt,dhCont,xJust"},
    {Mudanca::Remove, u"B20a,B20d,B20e,B20i,B20j"},
    {Mudanca::SemCampos, u"C", u"CRT"},
    {Mudanca::Campos, u"E", u"XNome,IE,ISUF"},
    {Mudanca::CampoAntes, u"F,G", u"CNPJ", u"XLgr"},
    {Mudanca::Remove, u"F02,F02a,G02,G02a"},
    {Mudanca::Campos, u"I", u"CProd,CEAN,XProd,NCM,EXTIPI,Genero,CFOP,UCom,QCom,VUnCom,VProd,CEANTrib,UTrib,"
                            u"QTrib,VUnTrib,VFrete,VSeg,VDesc"},
    {Mudanca::Campos, u"J", u"TpOp,Chassi,CCor,XCor,Pot,CM3,PesoL,PesoB,NSerie,TpComb,NMotor,CMKG,Dist,RENAVAM,"
                            u"AnoMod,AnoFab,TpPint,TpVeic,EspVeic,VIN,CondVeic,CMod"},
    {Mudanca::SemCampos, u"L01", u"UFCons"},
    {Mudanca::Remove, u"N10a,N10b,N10c,N10d,N10e,N10f,N10g,N10h"},
    {Mudanca::Campos, u"N08", u"Orig,CST,VBCST,VICMSST"},
    {Mudanca::CampoAntes, u"N10", u"VBC", u"PRedBC"},
    {Mudanca::SemCampos, u"U", u"CSitTrib"},
    {Mudanca::Remove, u"Z07"},
};

// A template being derived.
struct Registro {
    QString id;
    // Looked up by Localizar; a Renomeia changes it for all the differences applied afterwards.
    QString codigo;
    // Holds the fields one by one so that a difference can drop, move or add a single field; Texto
    // writes them in this order.
    QStringList campos;
    bool literal = false;
};

using Layout = std::vector<Registro>;

// Splits a comma-separated table text into owned strings. It serves field lists and record lists
// alike, and keeps the order and spelling of the parts.
QStringList Lista(QStringView texto)
{
    QStringList r;
    // Splitting an empty text would give one empty part, not none. Record N would then come out
    // with a stray "|¨" in place of just its code.
    if (texto.isEmpty())
        return r;
    for (QStringView parte : texto.split(u','))
        r.append(parte.toString());
    return r;
}

// Copies the views into owned strings, so that the differences can edit the working layout while
// the constant tables stay as they are.
Registro DeModelo(const Modelo &m)
{
    return {m.id.toString(), m.registro.toString(), Lista(m.campos), m.literal};
}

// Gives the first position of a field, or -1 when it is absent. Case is ignored because the tables
// write both VBC and vBC and the output is upper-cased anyway. The whole name has to match: VBC
// does not find VBCST.
qsizetype IndiceCampo(const QStringList &campos, const QString &nome)
{
    for (qsizetype i = 0; i < campos.size(); ++i)
        if (campos[i].compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Finds a template by record code, ignoring case, and returns an iterator through which the caller
// edits, erases or inserts. With NDEBUG defined the assertion is gone and an unknown code yields
// end(), which Aplicar skips.
Layout::iterator Localizar(Layout &layout, const QString &codigo)
{
    auto it = layout.begin();
    while (it != layout.end() && it->codigo.compare(codigo, Qt::CaseInsensitive) != 0)
        ++it;
    // Every difference names records of the newer set.
    assert(it != layout.end());
    return it;
}

// Applies one difference in place to each record it names, one after the other. The layout must
// already be in the state left by all earlier differences, since codes and fields are looked up as
// they stand now.
void Aplicar(Layout &layout, const Diferenca &d)
{
    const QString a = d.a.toString();
    const QString b = d.b.toString();
    for (const QString &codigo : Lista(d.registros)) {
        // Looked up afresh for every code, because erasing from the vector or inserting into it in
        // an earlier pass invalidates iterators.
        auto it = Localizar(layout, codigo);
        if (it == layout.end())
            continue;
        QStringList &campos = it->campos;
        switch (d.mudanca) {
        case Mudanca::Campos:
            campos = Lista(d.a);
            break;
        case Mudanca::SemCampos:
            // The position is searched again for each name, so a removal cannot shift the next
            // one. For N02 the 3.10 list gives six names, of which pFCP and vFCP are present; Orig
            // to VICMS remain.
            for (const QString &nome : Lista(d.a))
                if (const qsizetype i = IndiceCampo(campos, nome); i >= 0)
                    campos.removeAt(i);
            break;
        case Mudanca::CampoAntes: {
            // Taking the field out first turns a move into an insertion and prevents a duplicate.
            // When it is absent, as indPag is in the 4.00 record B, the step does nothing and the
            // field is simply added.
            if (const qsizetype i = IndiceCampo(campos, a); i >= 0)
                campos.removeAt(i);
            // Searched after the removal, which may have shifted `b`. For X03 in 2.00, UF leaves
            // XNome,IE,XEnder,XMun; XMun is at 3, and inserting there gives
            // XNome,IE,XEnder,UF,XMun.
            const qsizetype antes = IndiceCampo(campos, b);
            assert(antes >= 0);
            campos.insert(antes, a);
            break;
        }
        case Mudanca::TerminaEm: {
            const qsizetype fim = IndiceCampo(campos, a);
            assert(fim >= 0);
            // The + 1 keeps the named field. Record F has 13 fields with UF at index 6, so the
            // first 7 stay, XLgr to UF.
            campos = campos.mid(0, fim + 1);
            break;
        }
        case Mudanca::Remove:
            // From here on `it` and `campos` no longer refer to this record and must not be used;
            // the break goes straight to the next code.
            layout.erase(it);
            break;
        case Mudanca::InsereApos: {
            std::vector<Registro> novos;
            for (const Modelo &m : d.novos)
                novos.push_back(DeModelo(m));
            // Inserting before the element after `it` puts the new templates right behind the
            // record, and also works when it is the last one. The insertion may reallocate the
            // vector, so `it` and `campos` are not used again.
            layout.insert(it + 1, novos.begin(), novos.end());
            break;
        }
        case Mudanca::Renomeia:
            it->codigo = a;
            break;
        case Mudanca::Identificador:
            it->id = a;
            break;
        }
    }
}

// "<ID>" padded with blanks, the record code and its fields, in upper case.
QString Texto(const Layout &layout)
{
    // Zero-based column where the record code starts when the bracketed ID is short enough.
    constexpr qsizetype kColunaRegistro = 10;
    QString r;
    for (const Registro &t : layout) {
        QString linha = u'<' + t.id + u'>';
        // "<YA01a>" has 7 characters and gets 3 blanks. An ID too long for the column would still
        // get one blank, so it could never run into the record code.
        linha = linha.leftJustified(std::max(kColunaRegistro, linha.size() + 1), u' ');
        linha += t.codigo;
        for (const QString &campo : t.campos) {
            linha += u'|';
            linha += campo;
            // Literal fields go without the mark: record A of 4.00 ends in "A|4.00|^ID^", while
            // YA09 ends in "YA09|VTROCO¨".
            if (!t.literal)
                linha += u'\u00A8';
        }
        // Upper-casing the finished line covers ID, code and fields at once, so the mixed spelling
        // in the tables never reaches the reader.
        r += linha.toUpper();
        // The last line gets its line end too, so the text ends in CR LF.
        r += u"\r\n";
    }
    return r;
}

// The four sets, newest first, derived once.
const std::array<QString, 4> &Layouts()
{
    // A local static is initialised on the first call, once even if several threads arrive
    // together. The returned reference stays valid until the program ends.
    static const std::array<QString, 4> layouts = [] {
        Layout layout;
        for (const Modelo &m : kLayout400)
            layout.push_back(DeModelo(m));
        std::array<QString, 4> r;
        r[0] = Texto(layout);
        // The order is binding: each list is written against the result of the one before it.
        // Spans let tables of different lengths share one array.
        const std::span<const Diferenca> diferencas[] = {kDiferencas310, kDiferencas200, kDiferencas110};
        for (int v = 0; v < 3; ++v) {
            // The layout is never reset, so changes add up. N10 has VBC,PRedBC in 4.00 and 3.10;
            // the 2.00 list swaps them, and the 1.10 list has to swap them back.
            for (const Diferenca &d : diferencas[v])
                Aplicar(layout, d);
            // Rendered before the next list alters the layout; index 1 is 3.10, 2 is 2.00 and 3 is
            // 1.10.
            r[v + 1] = Texto(layout);
        }
        return r;
    }();
    return layouts;
}

} // namespace

// Compares the version exactly, with case and trailing zeros counting. The first call with a known
// version builds all four texts; later calls just pick one. An unknown version builds nothing.
QString CarregarLayoutTXT(const QString &versao)
{
    // Oldest first, the reverse of Layouts(), hence the index 3 - i: "2.00" is at 1 here and at 2
    // there. A new version has to be added to both sequences.
    static constexpr QStringView kVersoes[] = {u"1.10", u"2.00", u"3.10", u"4.00"};
    for (int i = 0; i < 4; ++i)
        if (versao == kVersoes[i])
            return Layouts()[3 - i];
    return QString();
}
