// The text layout reader: the closing records (totals, transport, billing,
// payment, additional information, export, purchase, sugar cane and the
// technical responsible).
#include "nfe/model/nfe_txt_reader.h"

#include "nfe/model/nfe.h"

#include "fiscal/core/convert_error.h"

using namespace pcnConversao;

std::span<const TNFeRTXT::Entrada> TNFeRTXT::RegistrosFechamento()
{
    static constexpr Entrada registros[] = {
        // Every version reads all twenty; what the template lacks becomes 0.
        {u"W02",
         [](TNFeRTXT &r) {
             TICMSTot &t = r.Alvo().Total.ICMSTot;
             t.vBC = r.Valor(u"vBC");
             t.vICMS = r.Valor(u"vICMS");
             t.vICMSDeson = r.Valor(u"vICMSDeson");
             t.vFCP = r.Valor(u"vFCP");
             t.vBCST = r.Valor(u"vBCST");
             t.vST = r.Valor(u"vST");
             t.vFCPST = r.Valor(u"vFCPST");
             t.vFCPSTRet = r.Valor(u"vFCPSTRet");
             t.vProd = r.Valor(u"vProd");
             t.vFrete = r.Valor(u"vFrete");
             t.vSeg = r.Valor(u"vSeg");
             t.vDesc = r.Valor(u"vDesc");
             t.vII = r.Valor(u"vII");
             t.vIPI = r.Valor(u"vIPI");
             t.vIPIDevol = r.Valor(u"vIPIDevol");
             t.vPIS = r.Valor(u"vPIS");
             t.vCOFINS = r.Valor(u"vCOFINS");
             t.vOutro = r.Valor(u"vOutro");
             t.vNF = r.Valor(u"vNF");
             t.vTotTrib = r.Valor(u"vTotTrib");
         }},
        {u"W04C", [](TNFeRTXT &r) { r.Alvo().Total.ICMSTot.vFCPUFDest = r.Valor(u"vFCPUFDest"); }},
        {u"W04E", [](TNFeRTXT &r) { r.Alvo().Total.ICMSTot.vICMSUFDest = r.Valor(u"vICMSUFDest"); }},
        {u"W04G", [](TNFeRTXT &r) { r.Alvo().Total.ICMSTot.vICMSUFRemet = r.Valor(u"vICMSUFRemet"); }},
        {u"W17",
         [](TNFeRTXT &r) {
             TISSQNtot &t = r.Alvo().Total.ISSQNtot;
             t.vServ = r.Valor(u"vServ");
             t.vBC = r.Valor(u"vBC");
             t.vISS = r.Valor(u"vISS");
             t.vPIS = r.Valor(u"vPIS");
             t.vCOFINS = r.Valor(u"vCOFINS");
             t.dCompet = r.Data(u"dCompet");
             t.vDeducao = r.Valor(u"vDeducao");
             t.vOutro = r.Valor(u"vOutro");
             t.vDescIncond = r.Valor(u"vDescIncond");
             t.vDescCond = r.Valor(u"vDescCond");
             t.vISSRet = r.Valor(u"vISSRet");
             t.cRegTrib = r.Codigo(StrToRegTribISSQN, u"cRegTrib");
         }},
        {u"W23",
         [](TNFeRTXT &r) {
             TretTrib &t = r.Alvo().Total.retTrib;
             t.vRetPIS = r.Valor(u"vRetPIS");
             t.vRetCOFINS = r.Valor(u"vRetCOFINS");
             t.vRetCSLL = r.Valor(u"vRetCSLL");
             t.vBCIRRF = r.Valor(u"vBCIRRF");
             t.vIRRF = r.Valor(u"vIRRF");
             t.vBCRetPrev = r.Valor(u"vBCRetPrev");
             t.vRetPrev = r.Valor(u"vRetPrev");
         }},
        {u"X", [](TNFeRTXT &r) { r.Alvo().Transp.modFrete = r.Codigo(StrTomodFrete, u"modFrete"); }},
        {u"X03",
         [](TNFeRTXT &r) {
             TTransporta &t = r.Alvo().Transp.Transporta;
             t.xNome = r.Texto(u"xNome");
             t.IE = r.Texto(u"IE");
             t.xEnder = r.Texto(u"xEnder");
             t.xMun = r.Texto(u"xMun");
             t.UF = r.Texto(u"UF");
         }},
        {u"X04", [](TNFeRTXT &r) { r.Alvo().Transp.Transporta.CNPJCPF = r.Texto(u"CNPJ"); }},
        {u"X05", [](TNFeRTXT &r) { r.Alvo().Transp.Transporta.CNPJCPF = r.Texto(u"CPF"); }},
        {u"X11",
         [](TNFeRTXT &r) {
             TretTransp &t = r.Alvo().Transp.retTransp;
             t.vServ = r.Valor(u"vServ");
             t.vBCRet = r.Valor(u"vBCRet");
             t.pICMSRet = r.Valor(u"pICMSRet");
             t.vICMSRet = r.Valor(u"vICMSRet");
             t.CFOP = r.Esp(u"CFOP");
             t.cMunFG = StrToInt(r.Texto(u"cMunFG"));   // EConvertError when empty or not a number
         }},
        {u"X18",
         [](TNFeRTXT &r) {
             TveicTransp &v = r.Alvo().Transp.veicTransp;
             v.placa = r.Texto(u"placa");
             v.UF = r.Texto(u"UF");
             v.RNTC = r.Texto(u"RNTC");
         }},
        // The Vagao and Balsa of a 3.10 X22 are not read: they come from X25A, X25B.
        {u"X22",
         [](TNFeRTXT &r) {
             TreboqueCollectionItem &v = *r.Alvo().Transp.Reboque.New();
             v.placa = r.Texto(u"placa");
             v.UF = r.Texto(u"UF");
             v.RNTC = r.Texto(u"RNTC");
         }},
        {u"X25A", [](TNFeRTXT &r) { r.Alvo().Transp.vagao = r.Texto(u"vagao"); }},
        {u"X25B", [](TNFeRTXT &r) { r.Alvo().Transp.balsa = r.Texto(u"balsa"); }},
        {u"X26",
         [](TNFeRTXT &r) {
             TVolCollectionItem &v = *r.Alvo().Transp.Vol.New();
             v.qVol = r.Inteiro(u"qVol");
             v.esp = r.Texto(u"esp");
             v.marca = r.Texto(u"marca");
             v.nVol = r.Texto(u"nVol");
             v.pesoL = r.Valor(u"pesoL");
             v.pesoB = r.Valor(u"pesoB");
         }},
        {u"X33", [](TNFeRTXT &r) { Ultimo(r.Alvo().Transp.Vol).Lacres.New()->nLacre = r.Texto(u"nLacre"); }},
        {u"Y02",
         [](TNFeRTXT &r) {
             TFat &f = r.Alvo().Cobr.Fat;
             f.nFat = r.Texto(u"nFat");
             f.vOrig = r.Valor(u"vOrig");
             f.vDesc = r.Valor(u"vDesc");
             f.vLiq = r.Valor(u"vLiq");
         }},
        {u"Y07",
         [](TNFeRTXT &r) {
             TDupCollectionItem &d = *r.Alvo().Cobr.Dup.New();
             d.nDup = r.Texto(u"nDup");
             d.dVenc = r.Data(u"dVenc");
             d.vDup = r.Valor(u"vDup");
         }},
        {u"YA01",
         [](TNFeRTXT &r) {
             TpagCollectionItem &p = *r.Alvo().pag.New();
             p.indPag = r.Codigo(StrToIndpag, u"indPag");
             p.tPag = r.Codigo(StrToFormaPagamento, u"tPag");
             p.vPag = r.Valor(u"vPag");
         }},
        // Card data of the last payment: always an integrated payment.
        {u"YA04",
         [](TNFeRTXT &r) {
             TpagCollectionItem &p = Ultimo(r.Alvo().pag);
             bool ok = false;
             p.tpIntegra = StrTotpIntegra(ok, QStringLiteral("1"));
             p.CNPJ = r.Texto(u"CNPJ");
             p.tBand = r.Codigo(StrToBandeiraCartao, u"tBand");
             p.cAut = r.Texto(u"cAut");
         }},
        // One payment below 4.00; in 4.00 the payments marker.
        {u"YA",
         [](TNFeRTXT &r) {
             if (r.Versao() >= kVersao400)
                 return;
             TpagCollectionItem &p = *r.Alvo().pag.New();
             p.tPag = r.Codigo(StrToFormaPagamento, u"tPag");
             p.vPag = r.Valor(u"vPag");
             p.tpIntegra = r.Codigo(StrTotpIntegra, u"card");
             p.CNPJ = r.Texto(u"CNPJ");
             p.tBand = r.Codigo(StrToBandeiraCartao, u"tBand");
             p.cAut = r.Texto(u"cAut");
         }},
        {u"YA09", [](TNFeRTXT &r) { r.Alvo().pag.vTroco = r.Valor(u"vTroco"); }},
        {u"Z",
         [](TNFeRTXT &r) {
             TInfAdic &i = r.Alvo().InfAdic;
             i.infAdFisco = r.Texto(u"infAdFisco");
             i.infCpl = r.Texto(u"infCpl");
         }},
        {u"Z04",
         [](TNFeRTXT &r) {
             TobsContCollectionItem &o = *r.Alvo().InfAdic.obsCont.New();
             o.xCampo = r.Texto(u"xCampo");
             o.xTexto = r.Texto(u"xTexto");
         }},
        {u"Z07",
         [](TNFeRTXT &r) {
             TobsFiscoCollectionItem &o = *r.Alvo().InfAdic.obsFisco.New();
             o.xCampo = r.Texto(u"xCampo");
             o.xTexto = r.Texto(u"xTexto");
         }},
        {u"Z10",
         [](TNFeRTXT &r) {
             TprocRefCollectionItem &p = *r.Alvo().InfAdic.procRef.New();
             p.nProc = r.Texto(u"nProc");
             p.indProc = r.Codigo(StrToindProc, u"indProc");
         }},
        // All five in every version; the other versions' fields read empty.
        {u"ZA",
         [](TNFeRTXT &r) {
             TExporta &e = r.Alvo().exporta;
             e.UFembarq = r.Texto(u"UFembarq");
             e.xLocEmbarq = r.Texto(u"xLocEmbarq");
             e.UFSaidaPais = r.Texto(u"UFSaidaPais");
             e.xLocExporta = r.Texto(u"xLocExporta");
             e.xLocDespacho = r.Texto(u"xLocDespacho");
         }},
        {u"ZB",
         [](TNFeRTXT &r) {
             TCompra &c = r.Alvo().compra;
             c.xNEmp = r.Texto(u"xNEmp");
             c.xPed = r.Texto(u"xPed");
             c.xCont = r.Texto(u"xCont");
         }},
        {u"ZC",
         [](TNFeRTXT &r) {
             TCana &c = r.Alvo().cana;
             c.safra = r.Texto(u"safra");
             c.ref = r.Texto(u"ref");
             c.qTotMes = r.Real(u"qTotMes");
             c.qTotAnt = r.Real(u"qTotAnt");
             c.qTotGer = r.Real(u"qTotGer");
             c.vFor = r.Valor(u"vFor");
             c.vTotDed = r.Valor(u"vTotDed");
             c.vLiqFor = r.Valor(u"vLiqFor");
         }},
        {u"ZC04",
         [](TNFeRTXT &r) {
             TForDiaCollectionItem &d = *r.Alvo().cana.fordia.New();
             d.dia = r.Inteiro(u"dia");
             d.qtde = r.Valor(u"qtde");
         }},
        {u"ZC10",
         [](TNFeRTXT &r) {
             TDeducCollectionItem &d = *r.Alvo().cana.deduc.New();
             d.xDed = r.Texto(u"xDed");
             d.vDed = r.Valor(u"vDed");
         }},
        {u"ZD01",
         [](TNFeRTXT &r) {
             TinfRespTec &t = r.Alvo().infRespTec;
             t.CNPJ = r.Texto(u"CNPJ");
             t.xContato = r.Texto(u"xContato");
             t.email = r.Texto(u"email");
             t.fone = r.Texto(u"fone");
         }},
        {u"ZD07",
         [](TNFeRTXT &r) {
             TinfRespTec &t = r.Alvo().infRespTec;
             t.idCSRT = r.Inteiro(u"idCSRT");
             t.hashCSRT = r.Texto(u"hashCSRT");
         }},
    };
    return registros;
}
