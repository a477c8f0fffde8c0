// The groups after the items: totals, transport, billing, payment,
// intermediary, additional information, export, purchase, sugar cane,
// technical responsible, signature, NFC-e supplement and protocol.
#include "nfe/model/nfe_reader.h"

#include "nfe/model/nfe.h"
#include "nfe/model/nfe_reader_fields.h"

#include "fiscal/core/convert_error.h"

using namespace pcnConversao;
using namespace pcnNFeR::campos;
using pcnLeitor::TLeitor;

namespace pcnNFeR {

namespace {

constexpr CampoValor<TICMSTot> kICMSTotValores[] = {
    {u"vBC", &TICMSTot::vBC},           {u"vICMS", &TICMSTot::vICMS},
    {u"vICMSDeson", &TICMSTot::vICMSDeson}, {u"vFCPUFDest", &TICMSTot::vFCPUFDest},
    {u"vICMSUFDest", &TICMSTot::vICMSUFDest}, {u"vICMSUFRemet", &TICMSTot::vICMSUFRemet},
    {u"vFCP", &TICMSTot::vFCP},         {u"vBCST", &TICMSTot::vBCST},
    {u"vST", &TICMSTot::vST},           {u"vFCPST", &TICMSTot::vFCPST},
    {u"vFCPSTRet", &TICMSTot::vFCPSTRet}, {u"vProd", &TICMSTot::vProd},
    {u"vFrete", &TICMSTot::vFrete},     {u"vSeg", &TICMSTot::vSeg},
    {u"vDesc", &TICMSTot::vDesc},       {u"vII", &TICMSTot::vII},
    {u"vIPI", &TICMSTot::vIPI},         {u"vIPIDevol", &TICMSTot::vIPIDevol},
    {u"vPIS", &TICMSTot::vPIS},         {u"vCOFINS", &TICMSTot::vCOFINS},
    {u"vOutro", &TICMSTot::vOutro},     {u"vNF", &TICMSTot::vNF},
    {u"vTotTrib", &TICMSTot::vTotTrib},
};

constexpr CampoValor<TISSQNtot> kISSQNtotValores[] = {
    {u"vServ", &TISSQNtot::vServ}, {u"vBC", &TISSQNtot::vBC},         {u"vISS", &TISSQNtot::vISS},
    {u"vPIS", &TISSQNtot::vPIS},   {u"vCOFINS", &TISSQNtot::vCOFINS},
};
// From layout 3.10 on.
constexpr CampoValor<TISSQNtot> kISSQNtotValores3[] = {
    {u"vDeducao", &TISSQNtot::vDeducao},   {u"vOutro", &TISSQNtot::vOutro},
    {u"vDescIncond", &TISSQNtot::vDescIncond}, {u"vDescCond", &TISSQNtot::vDescCond},
    {u"vISSRet", &TISSQNtot::vISSRet},
};

constexpr CampoValor<TretTrib> kRetTribValores[] = {
    {u"vRetPIS", &TretTrib::vRetPIS}, {u"vRetCOFINS", &TretTrib::vRetCOFINS}, {u"vRetCSLL", &TretTrib::vRetCSLL},
    {u"vBCIRRF", &TretTrib::vBCIRRF}, {u"vIRRF", &TretTrib::vIRRF},           {u"vBCRetPrev", &TretTrib::vBCRetPrev},
    {u"vRetPrev", &TretTrib::vRetPrev},
};

constexpr CampoTexto<TTransporta> kTransportaTextos[] = {
    {u"xNome", &TTransporta::xNome}, {u"IE", &TTransporta::IE}, {u"xEnder", &TTransporta::xEnder},
    {u"xMun", &TTransporta::xMun},   {u"UF", &TTransporta::UF},
};
constexpr CampoValor<TretTransp> kRetTranspValores[] = {
    {u"vServ", &TretTransp::vServ}, {u"vBCRet", &TretTransp::vBCRet},
    {u"pICMSRet", &TretTransp::pICMSRet}, {u"vICMSRet", &TretTransp::vICMSRet},
};
constexpr CampoTexto<TveicTransp> kVeicTranspTextos[] = {
    {u"placa", &TveicTransp::placa}, {u"UF", &TveicTransp::UF}, {u"RNTC", &TveicTransp::RNTC},
};
constexpr CampoTexto<TreboqueCollectionItem> kReboqueTextos[] = {
    {u"placa", &TreboqueCollectionItem::placa}, {u"UF", &TreboqueCollectionItem::UF},
    {u"RNTC", &TreboqueCollectionItem::RNTC},
};

constexpr CampoTexto<TExporta> kExportaTextos[] = {
    {u"UFEmbarq", &TExporta::UFembarq},     {u"xLocEmbarq", &TExporta::xLocEmbarq},
    {u"UFSaidaPais", &TExporta::UFSaidaPais}, {u"xLocExporta", &TExporta::xLocExporta},
    {u"xLocDespacho", &TExporta::xLocDespacho},
};
constexpr CampoTexto<TCompra> kCompraTextos[] = {
    {u"xNEmp", &TCompra::xNEmp}, {u"xPed", &TCompra::xPed}, {u"xCont", &TCompra::xCont},
};
constexpr CampoTexto<TinfRespTec> kRespTecTextos[] = {
    {u"CNPJ", &TinfRespTec::CNPJ},   {u"xContato", &TinfRespTec::xContato}, {u"email", &TinfRespTec::email},
    {u"fone", &TinfRespTec::fone},   {u"hashCSRT", &TinfRespTec::hashCSRT},
};

// obsCont and obsFisco: the xCampo attribute and xTexto.
template <class Lista>
void LerObservacoes(TLeitor &l, const QString &tag, Lista &lista)
{
    lista.Clear();
    ParaCadaOcorrencia(l, 2, tag, [&] {
        auto &obs = *lista.New();
        obs.xCampo = l.rAtributo(QStringLiteral("xCampo")).AsString();
        obs.xTexto = Texto(l, u"xTexto");
    });
}

// Removes the first occurrence of `marca` from `texto`.
void RemoverPrimeira(QString &texto, const QString &marca)
{
    const qsizetype p = texto.indexOf(marca);
    if (p >= 0)
        texto.remove(p, marca.size());
}

} // namespace

void TNFeR::LerTotal()
{
    TLeitor &l = Leitor;
    if (l.rExtrai(1, QStringLiteral("total")).isEmpty())
        return;
    TTotal &total = NFe.Total;
    if (!l.rExtrai(2, QStringLiteral("ICMSTot")).isEmpty())
        LerValores(l, total.ICMSTot, kICMSTotValores);
    if (!l.rExtrai(2, QStringLiteral("ISSQNtot")).isEmpty()) {
        LerValores(l, total.ISSQNtot, kISSQNtotValores);
        if (Versao() >= 3) {
            total.ISSQNtot.dCompet = Data(l, u"dCompet");
            LerValores(l, total.ISSQNtot, kISSQNtotValores3);
            total.ISSQNtot.cRegTrib = Codigo(l, u"cRegTrib", StrToRegTribISSQN);
        }
    }
    if (!l.rExtrai(2, QStringLiteral("retTrib")).isEmpty())
        LerValores(l, total.retTrib, kRetTribValores);
}

void TNFeR::LerTransp()
{
    TLeitor &l = Leitor;
    if (l.rExtrai(1, QStringLiteral("transp")).isEmpty())
        return;
    TTransp &transp = NFe.Transp;
    transp.modFrete = Codigo(l, u"modFrete", StrTomodFrete);
    transp.vagao = Texto(l, u"vagao");
    transp.balsa = Texto(l, u"balsa");

    if (!l.rExtrai(2, QStringLiteral("transporta")).isEmpty()) {
        transp.Transporta.CNPJCPF = l.rCampoCNPJCPF();
        LerTextos(l, transp.Transporta, kTransportaTextos);
    }
    if (!l.rExtrai(2, QStringLiteral("retTransp")).isEmpty()) {
        LerValores(l, transp.retTransp, kRetTranspValores);
        transp.retTransp.CFOP = Bruto(l, u"CFOP");
        // Unlike the other integers, an absent or non-numeric code raises.
        transp.retTransp.cMunFG = StrToInt(Texto(l, u"cMunFG"));
    }
    if (!l.rExtrai(2, QStringLiteral("veicTransp")).isEmpty())
        LerTextos(l, transp.veicTransp, kVeicTranspTextos);

    transp.Reboque.Clear();
    ParaCadaOcorrencia(l, 2, QStringLiteral("reboque"),
                       [&] { LerTextos(l, *transp.Reboque.New(), kReboqueTextos); });

    transp.Vol.Clear();
    ParaCadaOcorrencia(l, 2, QStringLiteral("vol"), [&] {
        TVolCollectionItem &vol = *transp.Vol.New();
        vol.qVol = Inteiro(l, u"qVol");
        vol.esp = Texto(l, u"esp");
        vol.marca = Texto(l, u"marca");
        vol.nVol = Texto(l, u"nVol");
        vol.pesoL = Valor(l, u"pesoL");
        vol.pesoB = Valor(l, u"pesoB");
        ParaCadaOcorrencia(l, 3, QStringLiteral("lacres"),
                           [&] { vol.Lacres.New()->nLacre = Texto(l, u"nLacre"); });
    });
}

void TNFeR::LerCobr()
{
    TLeitor &l = Leitor;
    if (l.rExtrai(1, QStringLiteral("cobr")).isEmpty())
        return;
    // fat and dup are taken anywhere in the document.
    if (!l.rExtrai(1, QStringLiteral("fat")).isEmpty()) {
        TFat &fat = NFe.Cobr.Fat;
        fat.nFat = Texto(l, u"nFat");
        fat.vOrig = Valor(l, u"vOrig");
        fat.vDesc = Valor(l, u"vDesc");
        fat.vLiq = Valor(l, u"vLiq");
    }
    NFe.Cobr.Dup.Clear();
    ParaCadaOcorrencia(l, 1, QStringLiteral("dup"), [&] {
        TDupCollectionItem &dup = *NFe.Cobr.Dup.New();
        dup.nDup = Texto(l, u"nDup");
        dup.dVenc = Data(l, u"dVenc");
        dup.vDup = Valor(l, u"vDup");
    });
}

void TNFeR::Lerpag()
{
    // A 2.00 document has no payment group and keeps the list as it was.
    if (Versao() < 3)
        return;
    TLeitor &l = Leitor;
    NFe.pag.Clear();

    // 3.10: one pag element per payment; 4.00: one pag holding detPag elements.
    QString tag = QStringLiteral("pag");
    if (Versao() >= 4) {
        if (!l.rExtrai(1, QStringLiteral("pag")).isEmpty())
            NFe.pag.vTroco = Valor(l, u"vTroco");
        tag = QStringLiteral("detPag");
    }
    ParaCadaOcorrencia(l, 1, tag, [&] {
        TpagCollectionItem &pag = *NFe.pag.New();
        pag.indPag = Codigo(l, u"indPag", StrToIndpag);
        pag.tPag = Codigo(l, u"tPag", StrToFormaPagamento);
        pag.xPag = Texto(l, u"xPag");
        pag.vPag = Valor(l, u"vPag");
        if (!l.rExtrai(2, QStringLiteral("card")).isEmpty()) {
            pag.tpIntegra = Codigo(l, u"tpIntegra", StrTotpIntegra);
            pag.CNPJ = Texto(l, u"CNPJ");
            pag.tBand = Codigo(l, u"tBand", StrToBandeiraCartao);
            pag.cAut = Texto(l, u"cAut");
        }
    });
}

void TNFeR::LerInfIntermed()
{
    TLeitor &l = Leitor;
    if (l.rExtrai(1, QStringLiteral("infIntermed")).isEmpty())
        return;
    NFe.infIntermed.CNPJ = Texto(l, u"CNPJ");
    NFe.infIntermed.idCadIntTran = Texto(l, u"idCadIntTran");
}

void TNFeR::LerInfAdic()
{
    TLeitor &l = Leitor;
    if (l.rExtrai(1, QStringLiteral("infAdic")).isEmpty())
        return;
    TInfAdic &inf = NFe.InfAdic;
    inf.infAdFisco = Texto(l, u"infAdFisco");
    inf.infCpl = Texto(l, u"infCpl");
    LerObservacoes(l, QStringLiteral("obsCont"), inf.obsCont);
    LerObservacoes(l, QStringLiteral("obsFisco"), inf.obsFisco);
    inf.procRef.Clear();
    ParaCadaOcorrencia(l, 2, QStringLiteral("procRef"), [&] {
        TprocRefCollectionItem &p = *inf.procRef.New();
        p.nProc = Texto(l, u"nProc");
        p.indProc = Codigo(l, u"indProc", StrToindProc);
    });
}

void TNFeR::LerExporta()
{
    if (!Leitor.rExtrai(1, QStringLiteral("exporta")).isEmpty())
        LerTextos(Leitor, NFe.exporta, kExportaTextos);
}

void TNFeR::LerCompra()
{
    if (!Leitor.rExtrai(1, QStringLiteral("compra")).isEmpty())
        LerTextos(Leitor, NFe.compra, kCompraTextos);
}

void TNFeR::LerCana()
{
    TLeitor &l = Leitor;
    if (l.rExtrai(1, QStringLiteral("cana")).isEmpty())
        return;
    TCana &cana = NFe.cana;
    cana.safra = Texto(l, u"safra");
    cana.ref = Texto(l, u"ref");
    cana.qTotMes = Real(l, u"qTotMes");
    cana.qTotAnt = Real(l, u"qTotAnt");
    cana.qTotGer = Real(l, u"qTotGer");
    cana.vFor = Valor(l, u"vFor");
    cana.vTotDed = Valor(l, u"vTotDed");
    cana.vLiqFor = Valor(l, u"vLiqFor");

    cana.fordia.Clear();
    ParaCadaOcorrencia(l, 2, QStringLiteral("forDia"), [&] {
        TForDiaCollectionItem &dia = *cana.fordia.New();
        // An absent or non-numeric day raises.
        dia.dia = StrToInt(l.rAtributo(QStringLiteral("dia")).AsString());
        dia.qtde = Valor(l, u"qtde");
    });
    cana.deduc.Clear();
    ParaCadaOcorrencia(l, 2, QStringLiteral("deduc"), [&] {
        TDeducCollectionItem &d = *cana.deduc.New();
        d.xDed = Texto(l, u"xDed");
        d.vDed = Valor(l, u"vDed");
    });
}

void TNFeR::LerinfRespTec()
{
    TLeitor &l = Leitor;
    if (l.rExtrai(1, QStringLiteral("infRespTec")).isEmpty())
        return;
    LerTextos(l, NFe.infRespTec, kRespTecTextos);
    NFe.infRespTec.idCSRT = Inteiro(l, u"idCSRT");
}

void TNFeR::LerSignature()
{
    // Always read, from the whole text: a document without a signature
    // empties the four values. In nfeProc the document's comes first.
    TLeitor &l = Leitor;
    l.Grupo = l.Arquivo;
    pcnSignature::TSignature &s = NFe.signature;
    s.URI = l.rAtributo(QStringLiteral("Reference URI=")).AsString();
    s.DigestValue = Texto(l, u"DigestValue");
    s.SignatureValue = Texto(l, u"SignatureValue");
    s.X509Certificate = Texto(l, u"X509Certificate");
}

void TNFeR::LerInfNFeSupl()
{
    TLeitor &l = Leitor;
    if (l.rExtrai(1, QStringLiteral("infNFeSupl")).isEmpty())
        return;
    // The text conversion drops one pair of CDATA markers; a second goes here.
    QString qrCode = Texto(l, u"qrCode");
    RemoverPrimeira(qrCode, QStringLiteral("<![CDATA["));
    RemoverPrimeira(qrCode, QStringLiteral("]]>"));
    NFe.infNFeSupl.qrCode = qrCode;
    NFe.infNFeSupl.urlChave = Texto(l, u"urlChave");
}

void TNFeR::LerProtNFe()
{
    TLeitor &l = Leitor;
    // A bare document keeps the protocol the model had.
    if (l.rExtrai(1, QStringLiteral("protNFe")).isEmpty())
        return;
    TProcNFe &p = NFe.procNFe;
    p.tpAmb = Codigo(l, u"tpAmb", StrToTpAmb);
    p.verAplic = Texto(l, u"verAplic");
    p.chNFe = Texto(l, u"chNFe");
    p.dhRecbto = DataHora(l, u"dhRecbto");
    p.nProt = Texto(l, u"nProt");
    p.digVal = Texto(l, u"digVal");
    p.cStat = Inteiro(l, u"cStat");
    p.xMotivo = Texto(l, u"xMotivo");
    p.cMsg = Inteiro(l, u"cMsg");
    p.xMsg = Texto(l, u"xMsg");
}

} // namespace pcnNFeR
