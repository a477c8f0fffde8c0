// The items of the NF-e reader: each det is cut out of the document as a
// text of its own and read with its product, details and taxes.
#include "nfe/model/nfe_reader.h"

#include "nfe/model/nfe.h"
#include "nfe/model/nfe_reader_fields.h"
#include "nfe/model/nfe_reader_icms.h"

#include "fiscal/core/convert_error.h"
#include "fiscal/core/text_trim.h"

using namespace pcnConversao;
using namespace pcnNFeR::campos;
using pcnLeitor::TLeitor;

namespace pcnNFeR {

namespace {

const QString kInicioItem = QStringLiteral("<det nItem=");
const QString kFimItem = QStringLiteral("</det>");

// The region's first item, from "<det nItem=" through its first "</det>";
// empty when either is missing.
QString PrimeiroItem(const QString &regiao)
{
    const qsizetype inicio = regiao.indexOf(kInicioItem);
    if (inicio < 0)
        return QString();
    const qsizetype fim = regiao.indexOf(kFimItem);
    if (fim < inicio)
        return QString();
    return regiao.mid(inicio, fim + kFimItem.size() - inicio);
}

constexpr CampoTexto<TProd> kProdTextos[] = {
    {u"cProd", &TProd::cProd},       {u"cEAN", &TProd::cEAN},   {u"xProd", &TProd::xProd},
    {u"NCM", &TProd::NCM},           {u"CEST", &TProd::CEST},   {u"EXTIPI", &TProd::EXTIPI},
    {u"uCom", &TProd::uCom},         {u"cEANTrib", &TProd::cEANTrib}, {u"uTrib", &TProd::uTrib},
    {u"xPed", &TProd::xPed},         {u"nItemPed", &TProd::nItemPed}, {u"nRECOPI", &TProd::nRECOPI},
    {u"nFCI", &TProd::nFCI},
};
constexpr CampoValor<TProd> kProdValores[] = {
    {u"qCom", &TProd::qCom},     {u"vProd", &TProd::vProd}, {u"qTrib", &TProd::qTrib},
    {u"vFrete", &TProd::vFrete}, {u"vSeg", &TProd::vSeg},   {u"vDesc", &TProd::vDesc},
    {u"vOutro", &TProd::vOutro},
};

constexpr CampoTexto<TveicProd> kVeicTextos[] = {
    {u"chassi", &TveicProd::chassi}, {u"cCor", &TveicProd::cCor},     {u"xCor", &TveicProd::xCor},
    {u"pot", &TveicProd::pot},       {u"cilin", &TveicProd::Cilin},   {u"pesoL", &TveicProd::pesoL},
    {u"pesoB", &TveicProd::pesoB},   {u"nSerie", &TveicProd::nSerie}, {u"tpComb", &TveicProd::tpComb},
    {u"nMotor", &TveicProd::nMotor}, {u"CMT", &TveicProd::CMT},       {u"dist", &TveicProd::dist},
    {u"tpPint", &TveicProd::tpPint}, {u"VIN", &TveicProd::VIN},       {u"cMod", &TveicProd::cMod},
    {u"cCorDENATRAN", &TveicProd::cCorDENATRAN},
};
constexpr CampoInteiro<TveicProd> kVeicInteiros[] = {
    {u"anoMod", &TveicProd::anoMod}, {u"anoFab", &TveicProd::anoFab}, {u"tpVeic", &TveicProd::tpVeic},
    {u"espVeic", &TveicProd::espVeic}, {u"lota", &TveicProd::lota},   {u"tpRest", &TveicProd::tpRest},
};

constexpr CampoValor<TComb> kCombValores[] = {
    {u"qMixGN", &TComb::pMixGN}, {u"pGLP", &TComb::pGLP},   {u"pGNn", &TComb::pGNn},
    {u"pGNi", &TComb::pGNi},     {u"vPart", &TComb::vPart}, {u"qTemp", &TComb::qTemp},
};
constexpr CampoValor<TCIDE> kCIDEValores[] = {
    {u"qBCProd", &TCIDE::qBCProd}, {u"vAliqProd", &TCIDE::vAliqProd}, {u"vCIDE", &TCIDE::vCIDE},
};
constexpr CampoInteiro<Tencerrante> kEncerranteInteiros[] = {
    {u"nBico", &Tencerrante::nBico}, {u"nBomba", &Tencerrante::nBomba}, {u"nTanque", &Tencerrante::nTanque},
};
constexpr CampoValor<Tencerrante> kEncerranteValores[] = {
    {u"vEncIni", &Tencerrante::vEncIni}, {u"vEncFin", &Tencerrante::vEncFin},
};
constexpr CampoValor<TICMSComb> kICMSCombValores[] = {
    {u"vBCICMS", &TICMSComb::vBCICMS}, {u"vICMS", &TICMSComb::vICMS},
    {u"vBCICMSST", &TICMSComb::vBCICMSST}, {u"vICMSST", &TICMSComb::vICMSST},
};
constexpr CampoValor<TICMSInter> kICMSInterValores[] = {
    {u"vBCICMSSTDest", &TICMSInter::vBCICMSSTDest}, {u"vICMSSTDest", &TICMSInter::vICMSSTDest},
};
constexpr CampoValor<TICMSCons> kICMSConsValores[] = {
    {u"vBCICMSSTCons", &TICMSCons::vBCICMSSTCons}, {u"vICMSSTCons", &TICMSCons::vICMSSTCons},
};

// Every amount of every ICMS situation group: the ICMS element holds one
// of them and the fields it lacks read as zero.
constexpr CampoValor<TICMS> kICMSValores[] = {
    {u"pRedBC", &TICMS::pRedBC},           {u"vBC", &TICMS::vBC},
    {u"pICMS", &TICMS::pICMS},             {u"vICMSOp", &TICMS::vICMSOp},
    {u"pDif", &TICMS::pDif},               {u"vICMSDif", &TICMS::vICMSDif},
    {u"vICMS", &TICMS::vICMS},             {u"vBCFCP", &TICMS::vBCFCP},
    {u"pFCP", &TICMS::pFCP},               {u"vFCP", &TICMS::vFCP},
    {u"pMVAST", &TICMS::pMVAST},           {u"pRedBCST", &TICMS::pRedBCST},
    {u"vBCST", &TICMS::vBCST},             {u"pICMSST", &TICMS::pICMSST},
    {u"vICMSST", &TICMS::vICMSST},         {u"vBCFCPST", &TICMS::vBCFCPST},
    {u"pFCPST", &TICMS::pFCPST},           {u"vFCPST", &TICMS::vFCPST},
    {u"pBCOp", &TICMS::pBCOp},             {u"vBCSTRet", &TICMS::vBCSTRet},
    {u"vICMSSTRet", &TICMS::vICMSSTRet},   {u"vICMSDeson", &TICMS::vICMSDeson},
    {u"vBCFCPSTRet", &TICMS::vBCFCPSTRet}, {u"pFCPSTRet", &TICMS::pFCPSTRet},
    {u"vFCPSTRet", &TICMS::vFCPSTRet},     {u"pST", &TICMS::pST},
    {u"pCredSN", &TICMS::pCredSN},         {u"vCredICMSSN", &TICMS::vCredICMSSN},
    {u"vBCSTDest", &TICMS::vBCSTDest},     {u"vICMSSTDest", &TICMS::vICMSSTDest},
    {u"pRedBCEfet", &TICMS::pRedBCEfet},   {u"vBCEfet", &TICMS::vBCEfet},
    {u"pICMSEfet", &TICMS::pICMSEfet},     {u"vICMSEfet", &TICMS::vICMSEfet},
    {u"vICMSSubstituto", &TICMS::vICMSSubstituto},
};

constexpr CampoValor<TICMSUFDest> kICMSUFDestValores[] = {
    {u"vBCUFDest", &TICMSUFDest::vBCUFDest},       {u"vBCFCPUFDest", &TICMSUFDest::vBCFCPUFDest},
    {u"pFCPUFDest", &TICMSUFDest::pFCPUFDest},     {u"pICMSUFDest", &TICMSUFDest::pICMSUFDest},
    {u"pICMSInter", &TICMSUFDest::pICMSInter},     {u"pICMSInterPart", &TICMSUFDest::pICMSInterPart},
    {u"vFCPUFDest", &TICMSUFDest::vFCPUFDest},     {u"vICMSUFDest", &TICMSUFDest::vICMSUFDest},
    {u"vICMSUFRemet", &TICMSUFDest::vICMSUFRemet},
};

constexpr CampoTexto<TIPI> kIPITextos[] = {
    {u"clEnq", &TIPI::clEnq}, {u"CNPJProd", &TIPI::CNPJProd}, {u"cSelo", &TIPI::cSelo}, {u"cEnq", &TIPI::cEnq},
};
constexpr CampoValor<TIPI> kIPITribValores[] = {
    {u"vBC", &TIPI::vBC},   {u"qUnid", &TIPI::qUnid}, {u"vUnid", &TIPI::vUnid},
    {u"pIPI", &TIPI::pIPI}, {u"vIPI", &TIPI::vIPI},
};

constexpr CampoValor<TII> kIIValores[] = {
    {u"vBC", &TII::vBc}, {u"vDespAdu", &TII::vDespAdu}, {u"vII", &TII::vII}, {u"vIOF", &TII::vIOF},
};

constexpr CampoValor<TPIS> kPISValores[] = {
    {u"vBC", &TPIS::vBC},         {u"pPIS", &TPIS::pPIS},           {u"vPIS", &TPIS::vPIS},
    {u"qBCProd", &TPIS::qBCProd}, {u"vAliqProd", &TPIS::vAliqProd},
};
constexpr CampoValor<TPISST> kPISSTValores[] = {
    {u"vBC", &TPISST::vBc},         {u"pPIS", &TPISST::pPis},           {u"qBCProd", &TPISST::qBCProd},
    {u"vAliqProd", &TPISST::vAliqProd}, {u"vPIS", &TPISST::vPIS},
};
constexpr CampoValor<TCOFINS> kCOFINSValores[] = {
    {u"vBC", &TCOFINS::vBC},             {u"pCOFINS", &TCOFINS::pCOFINS}, {u"qBCProd", &TCOFINS::qBCProd},
    {u"vAliqProd", &TCOFINS::vAliqProd}, {u"vCOFINS", &TCOFINS::vCOFINS},
};
constexpr CampoValor<TCOFINSST> kCOFINSSTValores[] = {
    {u"vBC", &TCOFINSST::vBC},             {u"pCOFINS", &TCOFINSST::pCOFINS},
    {u"qBCProd", &TCOFINSST::qBCProd},     {u"vAliqProd", &TCOFINSST::vAliqProd},
    {u"vCOFINS", &TCOFINSST::vCOFINS},
};

constexpr CampoValor<TISSQN> kISSQNValores[] = {
    {u"vBC", &TISSQN::vBC},           {u"vAliq", &TISSQN::vAliq},         {u"vISSQN", &TISSQN::vISSQN},
    {u"vDeducao", &TISSQN::vDeducao}, {u"vOutro", &TISSQN::vOutro},       {u"vDescIncond", &TISSQN::vDescIncond},
    {u"vDescCond", &TISSQN::vDescCond}, {u"vISSRet", &TISSQN::vISSRet},
};
constexpr CampoInteiro<TISSQN> kISSQNInteiros[] = {
    {u"cMunFG", &TISSQN::cMunFG}, {u"cMun", &TISSQN::cMun}, {u"cPais", &TISSQN::cPais},
};
constexpr CampoTexto<TISSQN> kISSQNTextos[] = {
    {u"cListServ", &TISSQN::cListServ}, {u"cServico", &TISSQN::cServico}, {u"nProcesso", &TISSQN::nProcesso},
};

} // namespace

void TNFeR::LerDet()
{
    const QString documento = Leitor.Arquivo;

    // The items lie between the first item start tag and the first "<total".
    const qsizetype inicio = documento.indexOf(kInicioItem);
    const qsizetype fim = documento.indexOf(QStringLiteral("<total"));
    QString regiao = inicio >= 0 && fim > inicio ? documento.mid(inicio, fim - inicio) : QString();
    regiao.remove(QStringLiteral("\r\n"));

    QString item = PrimeiroItem(regiao);
    NFe.Det.Clear();
    while (item.contains(kInicioItem)) {
        Leitor.Arquivo = QStringLiteral("Item ") + item;

        // The number runs from behind the opening quote to the document's
        // quote; another quote makes it no number.
        const qsizetype inicioNumero = item.indexOf(QStringLiteral("nItem=")) + 7;
        const qsizetype fimNumero = item.indexOf(FAspas, inicioNumero);
        const QString numero = fimNumero < 0 ? QString() : item.mid(inicioNumero, fimNumero - inicioNumero);
        const int nItem = StrToInt(numero);

        regiao.remove(regiao.indexOf(item), item.size());
        const QString atual = item;
        item = PrimeiroItem(regiao);

        // The start tag as written, so that "01" or " 1" still finds it.
        Leitor.rExtrai(1, QStringLiteral("det nItem=") + FAspas + numero + FAspas, QStringLiteral("det"));
        TDetCollectionItem &det = *NFe.Det.New();
        det.Prod.nItem = nItem;
        LerItem(det);
    }
    Leitor.Arquivo = documento;
}

void TNFeR::LerItem(TDetCollectionItem &item)
{
    TLeitor &l = Leitor;
    item.infAdProd = Texto(l, u"infAdProd");

    // prod is read even when absent: its fields then read empty.
    const bool temProd = !l.rExtrai(2, QStringLiteral("prod")).isEmpty();
    LerProd(item.Prod);
    if (temProd) {
        TProd &prod = item.Prod;
        prod.NVE.Clear();
        ParaCadaOcorrencia(l, 3, QStringLiteral("NVE"), [&] { prod.NVE.New()->NVE = Texto(l, u"NVE"); });
        LerProdDI(prod);
        LerProddetExport(prod);
        prod.rastro.Clear();
        ParaCadaOcorrencia(l, 3, QStringLiteral("rastro"), [&] {
            TRastroCollectionItem &r = *prod.rastro.New();
            r.nLote = Texto(l, u"nLote");
            r.qLote = Valor(l, u"qLote");
            r.dFab = Data(l, u"dFab");
            r.dVal = Data(l, u"dVal");
            r.cAgreg = Texto(l, u"cAgreg");
        });
        LerProdVeicProd(prod);
        prod.med.Clear();
        ParaCadaOcorrencia(l, 3, QStringLiteral("med"), [&] {
            TmedCollectionItem &m = *prod.med.New();
            m.cProdANVISA = Texto(l, u"cProdANVISA");
            m.xMotivoIsencao = Texto(l, u"xMotivoIsencao");
            m.nLote = Texto(l, u"nLote");
            m.qLote = Valor(l, u"qLote");
            m.dFab = Data(l, u"dFab");
            m.dVal = Data(l, u"dVal");
            m.vPMC = Valor(l, u"vPMC");
        });
        prod.arma.Clear();
        ParaCadaOcorrencia(l, 3, QStringLiteral("arma"), [&] {
            TarmaCollectionItem &a = *prod.arma.New();
            a.tpArma = Codigo(l, u"tpArma", StrTotpArma);
            a.nSerie = Texto(l, u"nSerie");
            a.nCano = Texto(l, u"nCano");
            a.descr = Texto(l, u"descr");
        });
        LerProdComb(prod);
    }

    // vTotTrib is read even when imposto is absent; the tax groups only
    // inside a present imposto.
    const bool temImposto = !l.rExtrai(2, QStringLiteral("imposto")).isEmpty();
    item.Imposto.vTotTrib = Valor(l, u"vTotTrib");
    if (temImposto)
        LerImposto(item.Imposto);

    if (!l.rExtrai(2, QStringLiteral("impostoDevol")).isEmpty()) {
        item.pDevol = Valor(l, u"pDevol");
        if (!l.rExtrai(3, QStringLiteral("IPI")).isEmpty())
            item.vIPIDevol = Valor(l, u"vIPIDevol");
    }
}

void TNFeR::LerProd(TProd &prod)
{
    TLeitor &l = Leitor;
    LerTextos(l, prod, kProdTextos);
    LerValores(l, prod, kProdValores);
    prod.CFOP = Bruto(l, u"CFOP");
    prod.vUnCom = Real(l, u"vUnCom");
    prod.vUnTrib = Real(l, u"vUnTrib");
    // An absent indTot reads as 0: not summed into the total.
    prod.IndTot = CodigoInteiro(l, u"indTot", StrToindTot);
    if (Versao() >= 4) {
        prod.indEscala = Codigo(l, u"indEscala", StrToIndEscala);
        prod.CNPJFab = Texto(l, u"CNPJFab");
        prod.cBenef = Texto(l, u"cBenef");
    }
}

void TNFeR::LerProdDI(TProd &prod)
{
    TLeitor &l = Leitor;
    prod.DI.Clear();
    ParaCadaOcorrencia(l, 3, QStringLiteral("DI"), [&] {
        TDICollectionItem &di = *prod.DI.New();
        di.nDi = Texto(l, u"nDI");
        di.dDi = Data(l, u"dDI");
        di.xLocDesemb = Texto(l, u"xLocDesemb");
        di.UFDesemb = Texto(l, u"UFDesemb");
        di.dDesemb = Data(l, u"dDesemb");
        di.tpViaTransp = CodigoInteiro(l, u"tpViaTransp", StrToTipoViaTransp);
        di.vAFRMM = Valor(l, u"vAFRMM");
        di.tpIntermedio = CodigoInteiro(l, u"tpIntermedio", StrToTipoIntermedio);
        di.CNPJ = l.rCampoCNPJCPF();
        di.UFTerceiro = Texto(l, u"UFTerceiro");
        di.cExportador = Texto(l, u"cExportador");
        di.adi.Clear();
        ParaCadaOcorrencia(l, 4, QStringLiteral("adi"), [&] {
            TAdiCollectionItem &adi = *di.adi.New();
            adi.nAdicao = Inteiro(l, u"nAdicao");
            adi.nSeqAdi = Inteiro(l, u"nSeqAdic");
            adi.cFabricante = Texto(l, u"cFabricante");
            adi.vDescDI = Valor(l, u"vDescDI");
            adi.nDraw = Texto(l, u"nDraw");
        });
    });
}

void TNFeR::LerProddetExport(TProd &prod)
{
    TLeitor &l = Leitor;
    prod.detExport.Clear();
    ParaCadaOcorrencia(l, 3, QStringLiteral("detExport"), [&] {
        TdetExportCollectionItem &e = *prod.detExport.New();
        e.nDraw = Texto(l, u"nDraw");
        // Without exportInd the group is empty and these read empty.
        l.rExtrai(4, QStringLiteral("exportInd"));
        e.nRE = Texto(l, u"nRE");
        e.chNFe = Texto(l, u"chNFe");
        e.qExport = Valor(l, u"qExport");
    });
}

void TNFeR::LerProdVeicProd(TProd &prod)
{
    TLeitor &l = Leitor;
    if (l.rExtrai(3, QStringLiteral("veicProd")).isEmpty())
        return;
    TveicProd &v = prod.veicProd;
    v.tpOP = Codigo(l, u"tpOp", StrTotpOP);
    LerTextos(l, v, kVeicTextos);
    LerInteiros(l, v, kVeicInteiros);
    v.condVeic = Codigo(l, u"condVeic", StrTocondVeic);
}

void TNFeR::LerProdComb(TProd &prod)
{
    TLeitor &l = Leitor;
    if (l.rExtrai(3, QStringLiteral("comb")).isEmpty())
        return;
    TComb &comb = prod.comb;
    comb.cProdANP = Inteiro(l, u"cProdANP");
    comb.descANP = Texto(l, u"descANP");
    LerValores(l, comb, kCombValores);
    comb.CODIF = Bruto(l, u"CODIF");
    // The first UFCons of comb, its own or that of an older ICMSCons.
    comb.UFcons = Texto(l, u"UFCons");
    comb.ICMSCons.UFcons = comb.UFcons;

    if (!l.rExtrai(4, QStringLiteral("CIDE")).isEmpty())
        LerValores(l, comb.CIDE, kCIDEValores);
    if (!l.rExtrai(4, QStringLiteral("encerrante")).isEmpty()) {
        LerInteiros(l, comb.encerrante, kEncerranteInteiros);
        LerValores(l, comb.encerrante, kEncerranteValores);
    }
    if (!l.rExtrai(4, QStringLiteral("ICMSComb")).isEmpty())
        LerValores(l, comb.ICMS, kICMSCombValores);
    if (!l.rExtrai(4, QStringLiteral("ICMSInter")).isEmpty())
        LerValores(l, comb.ICMSInter, kICMSInterValores);
    if (!l.rExtrai(4, QStringLiteral("ICMSCons")).isEmpty()) {
        LerValores(l, comb.ICMSCons, kICMSConsValores);
        comb.ICMSCons.UFcons = Texto(l, u"UFCons");
    }
}

void TNFeR::LerImposto(TImposto &imposto)
{
    TLeitor &l = Leitor;
    if (!l.rExtrai(3, QStringLiteral("ICMS")).isEmpty())
        LerImpostoICMS(imposto);
    if (!l.rExtrai(3, QStringLiteral("ICMSUFDest")).isEmpty())
        LerValores(l, imposto.ICMSUFDest, kICMSUFDestValores);
    if (!l.rExtrai(3, QStringLiteral("IPI")).isEmpty())
        LerImpostoIPI(imposto);
    if (!l.rExtrai(3, QStringLiteral("II")).isEmpty())
        LerValores(l, imposto.II, kIIValores);
    if (!l.rExtrai(3, QStringLiteral("PIS")).isEmpty()) {
        imposto.PIS.CST = Codigo(l, u"CST", StrToCSTPIS);
        LerValores(l, imposto.PIS, kPISValores);
    }
    if (!l.rExtrai(3, QStringLiteral("PISST")).isEmpty())
        LerValores(l, imposto.PISST, kPISSTValores);
    if (!l.rExtrai(3, QStringLiteral("COFINS")).isEmpty()) {
        imposto.COFINS.CST = Codigo(l, u"CST", StrToCSTCOFINS);
        LerValores(l, imposto.COFINS, kCOFINSValores);
    }
    if (!l.rExtrai(3, QStringLiteral("COFINSST")).isEmpty())
        LerValores(l, imposto.COFINSST, kCOFINSSTValores);
    if (!l.rExtrai(3, QStringLiteral("ISSQN")).isEmpty()) {
        TISSQN &iss = imposto.ISSQN;
        LerValores(l, iss, kISSQNValores);
        LerInteiros(l, iss, kISSQNInteiros);
        LerTextos(l, iss, kISSQNTextos);
        iss.cSitTrib = Codigo(l, u"cSitTrib", StrToISSQNcSitTrib);
        iss.indISS = Codigo(l, u"indISS", StrToindISS);
        iss.indIncentivo = Codigo(l, u"indIncentivo", StrToindIncentivo);
    }
}

void TNFeR::LerImpostoICMS(TImposto &imposto)
{
    TLeitor &l = Leitor;
    TICMS &icms = imposto.ICMS;
    icms.orig = Codigo(l, u"orig", StrToOrig);
    icms.CST = Codigo(l, u"CST", StrToCSTICMS);
    icms.CSOSN = CodigoInteiro(l, u"CSOSN", StrToCSOSNIcms);
    icms.modBC = Codigo(l, u"modBC", StrTomodBC);
    icms.modBCST = Codigo(l, u"modBCST", StrTomodBCST);
    icms.UFST = Texto(l, u"UFST");
    icms.motDesICMS = Codigo(l, u"motDesICMS", StrTomotDesICMS);
    LerValores(l, icms, kICMSValores);

    // The layout writes one CST for two situations; the group's name tells them apart.
    TGrupoICMS grupo = TGrupoICMS::Outro;
    if (!l.rExtrai(4, QStringLiteral("ICMSPart")).isEmpty())
        grupo = TGrupoICMS::Partilha;
    else if (!l.rExtrai(4, QStringLiteral("ICMSST")).isEmpty())
        grupo = TGrupoICMS::Repasse;
    icms.CST = CSTDoGrupo(icms.CST, grupo);
}

void TNFeR::LerImpostoIPI(TImposto &imposto)
{
    TLeitor &l = Leitor;
    TIPI &ipi = imposto.IPI;
    LerTextos(l, ipi, kIPITextos);
    ipi.qSelo = Inteiro(l, u"qSelo");
    // Default for a group with neither IPITrib nor IPINT, by direction as
    // it stands: 53 for an entry document, 03 for an exit document.
    ipi.CST = NFe.Ide.tpNF == tnEntrada ? ipi53 : ipi03;
    if (!l.rExtrai(3, QStringLiteral("IPITrib")).isEmpty()) {
        ipi.CST = Codigo(l, u"CST", StrToCSTIPI);
        LerValores(l, ipi, kIPITribValores);
    }
    if (!l.rExtrai(3, QStringLiteral("IPINT")).isEmpty())
        ipi.CST = Codigo(l, u"CST", StrToCSTIPI);
}

} // namespace pcnNFeR
