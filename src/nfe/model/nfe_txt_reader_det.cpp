// The text layout reader: the item records and the product with its details
// (NVE, import declarations, exports, batches, vehicle, medicine, weapon,
// fuel). Every record after H works on the last item.
#include "nfe/model/nfe_txt_reader.h"

#include "nfe/model/nfe.h"

using namespace pcnConversao;

TDetCollectionItem &TNFeRTXT::Item() const
{
    return Ultimo(fAlvo->Det);
}

std::span<const TNFeRTXT::Entrada> TNFeRTXT::RegistrosItem()
{
    static constexpr auto veiculo = [](TNFeRTXT &r) {
        TveicProd &v = r.Item().Prod.veicProd;
        v.tpOP = r.Codigo(StrTotpOP, u"tpOp");
        v.chassi = r.Texto(u"chassi");
        v.cCor = r.Texto(u"cCor");
        v.xCor = r.Texto(u"xCor");
        v.pot = r.Texto(u"pot");
        v.Cilin = r.Texto(u"Cilin");
        v.pesoL = r.Texto(u"pesoL");
        v.pesoB = r.Texto(u"pesoB");
        v.nSerie = r.Texto(u"nSerie");
        v.tpComb = r.Texto(u"tpComb");
        v.nMotor = r.Texto(u"nMotor");
        v.CMT = r.Texto(u"CMT");
        v.dist = r.Texto(u"dist");
        v.anoMod = r.Inteiro(u"anoMod");
        v.anoFab = r.Inteiro(u"anoFab");
        v.tpPint = r.Texto(u"tpPint");
        v.tpVeic = r.Inteiro(u"tpVeic");
        v.espVeic = r.Inteiro(u"espVeic");
        v.VIN = r.Texto(u"VIN");
        v.condVeic = r.Codigo(StrTocondVeic, u"condVeic");
        v.cMod = r.Texto(u"cMod");
        v.cCorDENATRAN = r.Texto(u"cCorDENATRAN");
        v.lota = r.Inteiro(u"lota");
        v.tpRest = r.Inteiro(u"tpRest");
    };
    static constexpr auto combustivel = [](TNFeRTXT &r) {
        TComb &c = r.Item().Prod.comb;
        c.cProdANP = r.Inteiro(u"cProdANP");
        if (r.Versao() < kVersao400) {
            c.pMixGN = r.Valor(u"pMixGN");
        } else {
            c.descANP = r.Texto(u"descANP");
            c.pGLP = r.Valor(u"pGLP");
            c.pGNn = r.Valor(u"pGNn");
            c.pGNi = r.Valor(u"pGNi");
            c.vPart = r.Valor(u"vPart");
        }
        c.CODIF = r.Esp(u"CODIF");
        c.qTemp = r.Valor(u"qTemp");
        c.UFcons = r.Texto(u"UFCons");
    };
    static constexpr auto cide = [](TNFeRTXT &r) {
        TCIDE &c = r.Item().Prod.comb.CIDE;
        c.qBCProd = r.Valor(u"qBCProd");
        c.vAliqProd = r.Valor(u"vAliqProd");
        c.vCIDE = r.Valor(u"vCIDE");
    };

    static constexpr Entrada registros[] = {
        // The item number counts the items; the record's NItem is not read.
        {u"H",
         [](TNFeRTXT &r) {
             TDetCollection &det = r.Alvo().Det;
             TDetCollectionItem &item = *det.New();
             item.Prod.nItem = det.Count();
             item.infAdProd = r.Texto(u"infAdProd");
         }},
        {u"I",
         [](TNFeRTXT &r) {
             TProd &p = r.Item().Prod;
             p.cProd = r.Texto(u"cProd");
             p.cEAN = r.Texto(u"cEAN");
             p.xProd = r.Texto(u"xProd");
             p.NCM = r.Texto(u"NCM");
             p.EXTIPI = r.Texto(u"EXTIPI");
             p.CFOP = r.Esp(u"CFOP");
             p.uCom = r.Texto(u"uCom");
             p.qCom = r.Valor(u"qCom");
             p.vUnCom = r.Real(u"vUnCom");
             p.vProd = r.Valor(u"vProd");
             p.cEANTrib = r.Texto(u"cEANTrib");
             p.uTrib = r.Texto(u"uTrib");
             p.qTrib = r.Valor(u"qTrib");
             p.vUnTrib = r.Real(u"vUnTrib");
             p.vFrete = r.Valor(u"vFrete");
             p.vSeg = r.Valor(u"vSeg");
             p.vDesc = r.Valor(u"vDesc");
             p.vOutro = r.Valor(u"vOutro");
             p.IndTot = r.Codigo(StrToindTot, u"indTot");
             p.xPed = r.Texto(u"xPed");
             p.nItemPed = r.Texto(u"nItemPed");
             p.nFCI = r.Texto(u"nFCI");
             if (r.Versao() >= kVersao400) {
                 p.indEscala = r.Codigo(StrToIndEscala, u"indEscala");
                 p.CNPJFab = r.Texto(u"CNPJFab");
                 p.cBenef = r.Texto(u"cBenef");
             }
         }},
        {u"I05A", [](TNFeRTXT &r) { r.Item().Prod.NVE.New()->NVE = r.Texto(u"NVE"); }},
        {u"I05C", [](TNFeRTXT &r) { r.Item().Prod.CEST = r.Texto(u"CEST"); }},
        {u"I18",
         [](TNFeRTXT &r) {
             TDICollectionItem &di = *r.Item().Prod.DI.New();
             di.nDi = r.Texto(u"nDI");
             di.dDi = r.Data(u"dDI");
             di.xLocDesemb = r.Texto(u"xLocDesemb");
             di.UFDesemb = r.Texto(u"UFDesemb");
             di.dDesemb = r.Data(u"dDesemb");
             di.tpViaTransp = r.Codigo(StrToTipoViaTransp, u"tpViaTransp");
             if (r.Versao() >= kVersao310) {
                 di.vAFRMM = r.Valor(u"vAFRMM");
                 di.tpIntermedio = r.Codigo(StrToTipoIntermedio, u"tpIntermedio");
                 di.CNPJ = r.Texto(u"CNPJ");
                 di.UFTerceiro = r.Texto(u"UFTerceiro");
             }
             di.cExportador = r.Texto(u"cExportador");
         }},
        {u"I25",
         [](TNFeRTXT &r) {
             TAdiCollectionItem &adi = *Ultimo(r.Item().Prod.DI).adi.New();
             adi.nAdicao = r.Inteiro(u"nAdicao");
             adi.nSeqAdi = r.Inteiro(u"nSeqAdic");
             adi.cFabricante = r.Texto(u"cFabricante");
             adi.vDescDI = r.Valor(u"vDescDI");
             adi.nDraw = r.Texto(u"nDraw");
         }},
        {u"I50", [](TNFeRTXT &r) { r.Item().Prod.detExport.New()->nDraw = r.Texto(u"nDraw"); }},
        {u"I52",
         [](TNFeRTXT &r) {
             TdetExportCollectionItem &e = Ultimo(r.Item().Prod.detExport);
             e.nRE = r.Texto(u"nRE");
             e.chNFe = r.Texto(u"chNFe");
             e.qExport = r.Valor(u"qExport");
         }},
        {u"I80",
         [](TNFeRTXT &r) {
             TRastroCollectionItem &l = *r.Item().Prod.rastro.New();
             l.nLote = r.Texto(u"nLote");
             l.qLote = r.Valor(u"qLote");
             l.dFab = r.Data(u"dFab");
             l.dVal = r.Data(u"dVal");
             l.cAgreg = r.Texto(u"cAgreg");
         }},
        {u"J", veiculo},
        {u"JA", veiculo},
        {u"K",
         [](TNFeRTXT &r) {
             TmedCollectionItem &m = *r.Item().Prod.med.New();
             if (r.Versao() < kVersao400) {
                 m.nLote = r.Texto(u"nLote");
                 m.qLote = r.Valor(u"qLote");
                 m.dFab = r.Data(u"dFab");
                 m.dVal = r.Data(u"dVal");
             } else {
                 m.cProdANVISA = r.Texto(u"cProdANVISA");
                 m.xMotivoIsencao = r.Texto(u"xMotivoIsencao");
             }
             m.vPMC = r.Valor(u"vPMC");
         }},
        // Serial numbers are texts: letters and leading zeros are kept.
        {u"L",
         [](TNFeRTXT &r) {
             TarmaCollectionItem &a = *r.Item().Prod.arma.New();
             a.tpArma = r.Codigo(StrTotpArma, u"tpArma");
             a.nSerie = r.Texto(u"nSerie");
             a.nCano = r.Texto(u"nCano");
             a.descr = r.Texto(u"descr");
         }},
        {u"L01", combustivel},
        {u"LA", combustivel},
        {u"L105", cide},
        {u"LA07", cide},
        {u"LA11",
         [](TNFeRTXT &r) {
             Tencerrante &e = r.Item().Prod.comb.encerrante;
             e.nBico = r.Inteiro(u"nBico");
             e.nBomba = r.Inteiro(u"nBomba");
             e.nTanque = r.Inteiro(u"nTanque");
             e.vEncIni = r.Valor(u"vEncIni");
             e.vEncFin = r.Valor(u"vEncFin");
         }},
        {u"LB", [](TNFeRTXT &r) { r.Item().Prod.nRECOPI = r.Texto(u"nRECOPI"); }},
        {u"L109",
         [](TNFeRTXT &r) {
             TICMSComb &i = r.Item().Prod.comb.ICMS;
             i.vBCICMS = r.Valor(u"vBCICMS");
             i.vICMS = r.Valor(u"vICMS");
             i.vBCICMSST = r.Valor(u"vBCICMSST");
             i.vICMSST = r.Valor(u"vICMSST");
         }},
        {u"L114",
         [](TNFeRTXT &r) {
             TICMSInter &i = r.Item().Prod.comb.ICMSInter;
             i.vBCICMSSTDest = r.Valor(u"vBCICMSSTDest");
             i.vICMSSTDest = r.Valor(u"vICMSSTDest");
         }},
        {u"L117",
         [](TNFeRTXT &r) {
             TICMSCons &i = r.Item().Prod.comb.ICMSCons;
             i.vBCICMSSTCons = r.Valor(u"vBCICMSSTCons");
             i.vICMSSTCons = r.Valor(u"vICMSSTCons");
             i.UFcons = r.Texto(u"UFcons");
         }},
    };
    return registros;
}
