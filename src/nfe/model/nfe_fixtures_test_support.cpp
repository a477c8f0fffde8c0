/*
 * Builds complete NF-e and NFC-e documents in memory from fixed values, and checks written XML by
 * running xmllint on a temporary file. The steps have an order: Base sets the model and parties,
 * NovoItem appends products, a tax function fills each item from its value, and Fechar comes last
 * to sum, pay and sign. The model number stored by Base steers the later steps, choosing the CFOP
 * form, the transport mode and the QR-Code. No clock or random source feeds the documents, so the
 * same call gives the same one.
 */
#include "nfe/model/nfe_fixtures_test_support.h"

#include "nfe/model/nfe.h"

#include "fiscal/validation/access_key.h"
#include "testing/test_paths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryFile>

#include <cmath>

using namespace pcnConversao;
using namespace Qt::StringLiterals;

namespace NFeFixtures {

namespace {

// Must agree with the municipalities below: the first two digits of 3550308 and 3509502 are this
// state code.
constexpr int kCUF = 35;             // SP
constexpr int kMunicipioSP = 3550308; // São Paulo
constexpr int kMunicipioCampinas = 3509502;
const QString kCNPJEmitente = u"11222333000181"_s;
const QString kCNPJDestinatario = u"12345678000195"_s;
const QString kCNPJTransportadora = u"98765432000198"_s;
const QString kCNPJCredenciadora = u"44556677000186"_s;
const QString kCNPJRespTec = u"06123456000125"_s;
// Each ends in its GTIN-13 check digit: for 7890000000017, 7 + 3*8 + 9 + 3*1 = 43, so 7 completes
// the ten. NovoItem cycles with a literal 5, which must change with the size of this list.
const QString kGTINs[] = {u"7891000315507"_s, u"7896024610010"_s, u"7894567890128"_s, u"7890000000017"_s,
                          u"7890000000024"_s};

Currency Valor(double v) { return Currency::FromDouble(v); }

// The key the writer will build for the document as it stands.
QString ChaveDoDocumento(const TNFe &nfe)
{
    // Changing one of these fields after Fechar leaves the QR-Code with the old key. The emission
    // type goes through its text code because the enum's own value need not be that code.
    const TIde &ide = nfe.Ide;
    return FisDFeUtil::GerarChaveAcesso(ide.cUF, ide.dEmi, nfe.Emit.CNPJCPF, ide.serie, ide.nNF,
                                        TpEmisToStr(ide.tpEmis).toInt(), ide.cNF, ide.modelo);
}

void Itens(TNFe &nfe, int itens, bool normal)
{
    for (int i = 0; i < itens; ++i) {
        // Quantities cycle through 1, 2, 3 and prices from 2.50 to 10.00 in steps of 1.25, so a
        // pair repeats after 21 items. The first three give 1 x 2.50, 2 x 3.75 and 3 x 5.00, 25.00
        // in all.
        TDetCollectionItem &item = NovoItem(nfe, 1 + i % 3, 2.5 + (i % 7) * 1.25);
        if (normal)
            ImpostosNormal(item);
        else
            ImpostosSimples(item);
    }
}

} // namespace

TDateTime DataEmissao() { return EncodeDateTime(2024, 3, 15, 10, 30, 0, 0); }

// Clears nothing, so pass a new document: old items and payments would stay. Any model but 65
// takes the NF-e branches.
void Base(TNFe &nfe, int modelo)
{
    const bool nfce = modelo == 65;
    nfe.infNFe.Versao = 4.00;

    TIde &ide = nfe.Ide;
    ide.cUF = kCUF;
    ide.cNF = 20240315;
    ide.natOp = u"VENDA DE MERCADORIA"_s;
    ide.modelo = modelo;
    ide.serie = 1;
    ide.nNF = nfce ? 1523 : 874;
    ide.dEmi = DataEmissao();
    if (!nfce)
        ide.dSaiEnt = EncodeDateTime(2024, 3, 15, 14, 0, 0, 0);
    ide.tpNF = tnSaida;
    // True only while issuer and recipient share a state; the 5102 of NovoItem is likewise an
    // in-state CFOP.
    ide.idDest = doInterna;
    ide.cMunFG = kMunicipioSP;
    ide.tpImp = nfce ? tiNFCe : tiRetrato;
    ide.tpEmis = teNormal;
    // The NFC-e's test environment matches the homologacao addresses that Fechar writes.
    ide.tpAmb = nfce ? taHomologacao : taProducao;
    ide.finNFe = fnNormal;
    ide.indFinal = nfce ? cfConsumidorFinal : cfNao;
    ide.indPres = nfce ? pcPresencial : pcTeleatendimento;
    ide.indIntermed = iiOperacaoSemIntermediador;
    ide.procEmi = peAplicativoContribuinte;
    ide.verProc = u"vnFiscor 1.0"_s;

    TEmit &e = nfe.Emit;
    e.CNPJCPF = kCNPJEmitente;
    e.xNome = u"MERCADO BOM PRECO LTDA"_s;
    e.xFant = u"BOM PRECO"_s;
    e.EnderEmit.xLgr = u"AVENIDA PAULISTA"_s;
    e.EnderEmit.nro = u"1000"_s;
    e.EnderEmit.xCpl = u"LOJA 2"_s;
    e.EnderEmit.xBairro = u"BELA VISTA"_s;
    e.EnderEmit.cMun = kMunicipioSP;
    e.EnderEmit.xMun = u"SAO PAULO"_s;
    e.EnderEmit.UF = u"SP"_s;
    // Held as a number, so the leading zero is lost: this is 01310-100.
    e.EnderEmit.CEP = 1310100;
    e.EnderEmit.fone = u"(11) 3251-4000"_s;
    e.IE = u"110.042.490.114"_s;
    // Must match the item taxes: ImpostosSimples fills a CSOSN, ImpostosNormal a CST.
    e.CRT = nfce ? crtSimplesNacional : crtRegimeNormal;

    nfe.infRespTec.CNPJ = kCNPJRespTec;
    nfe.infRespTec.xContato = u"SUPORTE VNFISCOR"_s;
    nfe.infRespTec.email = u"suporte@vnfiscor.com.br"_s;
    nfe.infRespTec.fone = u"1140028922"_s;

    if (nfce)
        return;
    TDest &d = nfe.Dest;
    d.CNPJCPF = kCNPJDestinatario;
    d.xNome = u"COMERCIAL CAMPINAS DISTRIBUIDORA LTDA"_s;
    d.EnderDest.xLgr = u"RUA BARAO DE JAGUARA"_s;
    d.EnderDest.nro = u"455"_s;
    d.EnderDest.xBairro = u"CENTRO"_s;
    d.EnderDest.cMun = kMunicipioCampinas;
    d.EnderDest.xMun = u"CAMPINAS"_s;
    d.EnderDest.UF = u"SP"_s;
    d.EnderDest.CEP = 13015002;
    d.EnderDest.fone = u"19 3232-1000"_s;
    d.indIEDest = inContribuinte;
    d.IE = u"244.144.019.114"_s;
    d.Email = u"compras@campinasdistribuidora.com.br"_s;
}

// Needs the model from Base. The item belongs to the document's collection; the reference is for
// adding taxes or changing fields.
TDetCollectionItem &NovoItem(TNFe &nfe, int quantidade, double valorUnitario)
{
    TDetCollectionItem &item = *nfe.Det.New();
    // Counted after the append, so numbering starts at 1. Item 6 gets code 1006 and, with (6 - 1)
    // % 5 = 0, the first GTIN again.
    const int n = nfe.Det.Count();
    TProd &p = item.Prod;
    p.nItem = n;
    p.cProd = QString::number(1000 + n);
    p.cEAN = kGTINs[(n - 1) % 5];
    p.xProd = u"PRODUTO DE TESTE NUMERO "_s + QString::number(n);
    p.NCM = u"22021000"_s;
    p.CFOP = nfe.Ide.modelo == 65 ? u"5102"_s : u"5.102"_s;
    p.uCom = u"UN"_s;
    p.qCom = Currency(quantidade);
    p.vUnCom = valorUnitario;
    p.vProd = Valor(quantidade * valorUnitario);
    p.cEANTrib = p.cEAN;
    p.uTrib = p.uCom;
    p.qTrib = p.qCom;
    p.vUnTrib = p.vUnCom;
    p.IndTot = itSomaTotalNFe;
    item.Imposto.vTotTrib = p.vProd * 3 / 10;
    return item;
}

// Sets codes only, no bases or amounts.
void ImpostosSimples(TDetCollectionItem &item)
{
    TImposto &t = item.Imposto;
    t.ICMS.orig = oeNacional;
    t.ICMS.CSOSN = csosn102;
    t.PIS.CST = pis07;
    t.COFINS.CST = cof07;
}

// Reads vProd at the time of the call, so set the product's value first and call again if it
// changes. A base of 15.00 gives ICMS 2.70, IPI 0.75 and COFINS 1.14.
void ImpostosNormal(TDetCollectionItem &item)
{
    TImposto &t = item.Imposto;
    const Currency base = item.Prod.vProd;
    t.ICMS.orig = oeNacional;
    t.ICMS.CST = cst00;
    t.ICMS.modBC = dbiValorOperacao;
    t.ICMS.vBC = base;
    t.ICMS.pICMS = Currency(18);
    t.ICMS.vICMS = base * 18 / 100;
    t.IPI.cEnq = u"999"_s;
    t.IPI.CST = ipi50;
    t.IPI.vBC = base;
    t.IPI.pIPI = Currency(5);
    t.IPI.vIPI = base * 5 / 100;
    t.PIS.CST = pis01;
    t.PIS.vBC = base;
    t.PIS.pPIS = Valor(1.65);
    t.PIS.vPIS = base * Valor(1.65) / 100;
    t.COFINS.CST = cof01;
    t.COFINS.vBC = base;
    t.COFINS.pCOFINS = Valor(7.6);
    t.COFINS.vCOFINS = base * Valor(7.6) / 100;
}

// Weights and measures are texts in the model, so their trailing zeros stay as typed.
void Veiculo(TveicProd &veic)
{
    veic.chassi = u"9BWZZZ377VT004251"_s;
    veic.Cilin = u"1600"_s;
    veic.pesoL = u"1200.000"_s;
    veic.pesoB = u"1300.000"_s;
    veic.nSerie = u"123456789"_s;
    veic.tpComb = u"16"_s;
    veic.nMotor = u"CFZ123456"_s;
    veic.CMT = u"1800.0000"_s;
    veic.dist = u"2.65"_s;
    veic.anoMod = 2024;
    veic.anoFab = 2023;
    veic.tpPint = u"S"_s;
    veic.tpVeic = 6;
    veic.espVeic = 1;
    veic.VIN = u"N"_s;
    veic.condVeic = cvAcabado;
    veic.cMod = u"123456"_s;
    veic.cCorDENATRAN = u"16"_s;
    veic.lota = 5;
}

// The figures agree with each other: 60.5 + 39.5 is 100 percent, 13 x 0.1 is the CIDE of 1.3, and
// the meter moves by 1013.5 - 1000.5 = 13.
void Combustivel(TComb &comb)
{
    comb.cProdANP = 210203001;
    comb.descANP = u"GLP"_s;
    comb.pGLP = Valor(60.5);
    comb.pGNn = Valor(39.5);
    comb.vPart = Valor(4.75);
    comb.CODIF = u"123456789"_s;
    comb.qTemp = Valor(13);
    comb.UFcons = u"SP"_s;
    comb.CIDE.qBCProd = Valor(13);
    comb.CIDE.vAliqProd = Valor(0.1);
    comb.CIDE.vCIDE = Valor(1.3);
    comb.encerrante.nBico = 1;
    comb.encerrante.nBomba = 2;
    comb.encerrante.nTanque = 3;
    comb.encerrante.vEncIni = Valor(1000.5);
    comb.encerrante.vEncFin = Valor(1013.5);
}

// Nothing is signed. The lengths, 28, 344 and 1204 characters, are multiples of four as Base64
// needs.
void AssinaturaFicticia(TNFe &nfe)
{
    nfe.signature.DigestValue = u"q1KT8bV2hV8rU5m3u2b6Yx0pZ1A="_s;
    nfe.signature.SignatureValue = QString(340, u'A') + u"AAAA"_s;
    nfe.signature.X509Certificate = u"MIIB"_s + QString(1200, u'Q');
}

void SomarTotais(TNFe &nfe)
{
    TICMSTot &t = nfe.Total.ICMSTot;
    // Starting afresh lets the sum run twice, as NFCeDinheiroCartao does, without doubling; totals
    // set by hand are lost.
    t = TICMSTot();
    for (int i = 0; i < nfe.Det.Count(); ++i) {
        const TDetCollectionItem &item = nfe.Det[i];
        t.vProd = t.vProd + item.Prod.vProd;
        t.vBC = t.vBC + item.Imposto.ICMS.vBC;
        t.vICMS = t.vICMS + item.Imposto.ICMS.vICMS;
        t.vIPI = t.vIPI + item.Imposto.IPI.vIPI;
        t.vPIS = t.vPIS + item.Imposto.PIS.vPIS;
        t.vCOFINS = t.vCOFINS + item.Imposto.COFINS.vCOFINS;
        t.vTotTrib = t.vTotTrib + item.Imposto.vTotTrib;
    }
    // IPI is charged on top of the price, while ICMS, PIS and COFINS are already within it: 15.00
    // with 0.75 of IPI gives 15.75.
    t.vNF = t.vProd + t.vIPI;
}

void Fechar(TNFe &nfe)
{
    SomarTotais(nfe);
    const TICMSTot &t = nfe.Total.ICMSTot;
    if (nfe.Ide.modelo == 65)
        nfe.Transp.modFrete = mfSemFrete;
    // Payments added beforehand are kept, so their amounts must already fit the total.
    if (nfe.pag.Count() == 0) {
        TpagCollectionItem &p = *nfe.pag.New();
        p.tPag = fpDinheiro;
        p.vPag = t.vNF;
    }
    AssinaturaFicticia(nfe);

    if (nfe.Ide.modelo == 65) {
        const QString base = u"https://www.homologacao.nfce.fazenda.sp.gov.br/NFCeConsultaPublica/Paginas/"
                             u"ConsultaQRCode.aspx"_s;
        // Built last because the key reads the finished identification; the closing field is a
        // fixed text, not computed from the document.
        nfe.infNFeSupl.qrCode = base + u"?p="_s + ChaveDoDocumento(nfe) + u"|2|2|1|"_s +
                                u"3A1B2C3D4E5F60718293A4B5C6D7E8F901234567"_s;
        nfe.infNFeSupl.urlChave = u"https://www.homologacao.nfce.fazenda.sp.gov.br/consulta"_s;
    }
}

void NFCeDinheiroCartao(TNFe &nfe)
{
    Base(nfe, 65);
    Itens(nfe, 3, false);
    nfe.Det[1].infAdProd = u"Validade 30 dias"_s;

    // The card amount depends on vNF, so the totals are needed before Fechar sums them again.
    SomarTotais(nfe);
    const Currency vNF = nfe.Total.ICMSTot.vNF;

    TpagCollectionItem &dinheiro = *nfe.pag.New();
    dinheiro.tPag = fpDinheiro;
    dinheiro.vPag = Currency(10);
    TpagCollectionItem &cartao = *nfe.pag.New();
    cartao.tPag = fpCartaoCredito;
    // With a total of 25.00 the card pays 25 - 10 + 5 = 20.00; cash and card make 30.00, less 5.00
    // of change.
    cartao.vPag = vNF - Currency(10) + Currency(5);
    cartao.tpIntegra = tiPagNaoIntegrado;
    cartao.CNPJ = kCNPJCredenciadora;
    cartao.tBand = bcMasterCard;
    cartao.cAut = u"A1B2C3"_s;
    nfe.pag.vTroco = Currency(5);

    nfe.InfAdic.infCpl = u"Obrigado pela preferencia"_s;
    Fechar(nfe);
}

void NFeCompleta(TNFe &nfe)
{
    NFeItens(nfe, 4);
}

void NFCeItens(TNFe &nfe, int itens)
{
    Base(nfe, 65);
    Itens(nfe, itens, false);
    Fechar(nfe);
}

void NFeItens(TNFe &nfe, int itens)
{
    Base(nfe, 55);
    Itens(nfe, itens, true);

    TTransp &tr = nfe.Transp;
    tr.modFrete = mfContaEmitente;
    tr.Transporta.CNPJCPF = kCNPJTransportadora;
    tr.Transporta.xNome = u"TRANSPORTES RAPIDOS LTDA"_s;
    tr.Transporta.IE = u"ISENTO"_s;
    tr.Transporta.xEnder = u"RODOVIA ANHANGUERA KM 20"_s;
    tr.Transporta.xMun = u"SAO PAULO"_s;
    tr.Transporta.UF = u"SP"_s;
    tr.veicTransp.placa = u"ABC1D23"_s;
    tr.veicTransp.UF = u"SP"_s;
    tr.veicTransp.RNTC = u"12345678"_s;
    TVolCollectionItem &vol = *tr.Vol.New();
    vol.qVol = 3;
    vol.esp = u"CAIXA"_s;
    vol.marca = u"BOM PRECO"_s;
    vol.nVol = u"1-3"_s;
    vol.pesoL = Valor(42.5);
    vol.pesoB = Valor(45.125);
    vol.Lacres.New()->nLacre = u"L0001"_s;
    vol.Lacres.New()->nLacre = u"L0002"_s;

    // Must precede the billing, which needs vNF, and the lines on pag[0], which change the cash
    // payment added here into a bank slip on terms.
    Fechar(nfe);
    const Currency vNF = nfe.Total.ICMSTot.vNF;

    TFat &fat = nfe.Cobr.Fat;
    fat.nFat = u"874"_s;
    fat.vOrig = vNF;
    fat.vLiq = vNF;
    // Two instalments are rounded to cents and the third takes the rest, so they add up to vNF:
    // 100.00 gives 33.33, 33.33 and 33.34.
    const Currency parcela = Currency::FromDouble(std::round(vNF.ToDouble() * 100 / 3) / 100);
    for (int i = 1; i <= 3; ++i) {
        TDupCollectionItem &dup = *nfe.Cobr.Dup.New();
        dup.nDup = u"00"_s + QString::number(i);
        dup.dVenc = EncodeDate(2024, 3 + i, 15);
        dup.vDup = i < 3 ? parcela : vNF - parcela - parcela;
    }
    nfe.pag[0].indPag = ipPrazo;
    nfe.pag[0].tPag = fpBoletoBancario;

    nfe.autXML.New()->CNPJCPF = u"12345678909"_s;
    nfe.InfAdic.infCpl = u"Pedido 4521.\nEntrega no horario comercial"_s;
    TobsContCollectionItem &obs = *nfe.InfAdic.obsCont.New();
    obs.xCampo = u"Vendedor"_s;
    obs.xTexto = u"MARIA"_s;
    nfe.compra.xPed = u"4521"_s;
}

QString ValidateWithXsd(const QString &xml) { return ValidateWithXsd(xml, u"PL_009_V4"_s); }

// Needs xmllint on the path. An empty answer means valid, so each failure returns some text.
QString ValidateWithXsd(const QString &xml, const QString &pacote)
{
    const QString pasta = vnftest::TestTmp();
    QDir().mkpath(pasta);
    QTemporaryFile arquivo(pasta + u"/nfe_XXXXXX.xml"_s);
    if (!arquivo.open())
        return u"cannot create a temporary file in "_s + pasta;
    arquivo.write(xml.toUtf8());
    // Flushes the content before the other process reads it; the file itself is removed when
    // arquivo goes out of scope.
    arquivo.close();

    const QString esquema = vnftest::SharedDir() + u"/schemas/"_s + pacote + u"/nfe_v4.00.xsd"_s;
    QProcess xmllint;
    // xmllint reports errors on stderr, which readAll would otherwise miss.
    xmllint.setProcessChannelMode(QProcess::MergedChannels);
    xmllint.start(u"xmllint"_s, {u"--noout"_s, u"--nonet"_s, u"--schema"_s, esquema, arquivo.fileName()});
    // Also false when the program could not start or takes over 60 seconds.
    if (!xmllint.waitForFinished(60000))
        return u"xmllint did not run: "_s + xmllint.errorString();
    const QString saida = QString::fromUtf8(xmllint.readAll());
    // After a crash the exit code means nothing, so both are checked.
    if (xmllint.exitStatus() == QProcess::NormalExit && xmllint.exitCode() == 0)
        return QString();
    return saida.isEmpty() ? u"xmllint failed"_s : saida;
}

} // namespace NFeFixtures
