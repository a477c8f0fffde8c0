#include "issuing/builder/nfce_document.h"

#include "data/shared_routines.h"
#include "fiscal/codes/codes_document.h"
#include "fiscal/codes/codes_nfe_layout.h"
#include "fiscal/codes/codes_payment_transport.h"
#include "fiscal/codes/codes_tax_situation.h"
#include "fiscal/codes/states.h"
#include "fiscal/core/convert_error.h"
#include "issuing/builder/rounding.h"
#include "issuing/frm_conf_fis.h"
#include "nfe/model/nfe.h"

#include <cmath>

using namespace pcnConversao;

namespace {

// The payment form of each NFCE_PGTO code, and whether it is a card paid
// outside an integrated terminal; a code not listed adds no payment.
struct TFormaPgto {
    int codigo;
    TpcnFormaPagamento tPag;
    bool cartao;
};
constexpr TFormaPgto kFormas[] = {
    {1, fpDinheiro, false},          {2, fpCheque, false},           {3, fpCartaoCredito, true},
    {4, fpCartaoDebito, true},       {5, fpCreditoLoja, false},      {10, fpValeAlimentacao, false},
    {11, fpValeRefeicao, false},     {12, fpValePresente, false},    {13, fpValeCombustivel, false},
    {14, fpDuplicataMercantil, false}, {15, fpBoletoBancario, false}, {90, fpSemPagamento, false},
    {99, fpOutro, false},
};
// Payment codes that make the sale a term sale.
constexpr int kCodigosPrazo[] = {2, 3, 5, 14, 15};

const TFormaPgto *FormaDe(int codigo)
{
    for (const TFormaPgto &f : kFormas)
        if (f.codigo == codigo)
            return &f;
    return nullptr;
}

Currency Moeda(double v) { return Currency::FromDouble(v); }
int64_t Centavos(double v) { return std::llround(v * 100); }

// A parameter typed as a number, with "," or "." as decimal separator.
double NumeroDoTexto(const QString &texto)
{
    bool ok = false;
    const double v = QString(texto).trimmed().replace(u',', u'.').toDouble(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(texto));
    return v;
}

// A CST of PIS or COFINS from the product's number; nullopt for a number
// that is not a code. Raises EConvertError for a text that is no number.
template <class Cst, Cst (*Conv)(bool &, const QString &)>
std::optional<Cst> CstDoNumero(const QString &texto)
{
    const int n = StrToInt(texto.trimmed());
    bool ok = false;
    const Cst cst = Conv(ok, QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
    return ok ? std::optional<Cst>(cst) : std::nullopt;
}

// The fields of a contribution group: the member pointers of PIS or COFINS.
template <class G, class Cst>
struct TCamposContribuicao {
    Cst G::*CST;
    Currency G::*Valor;
    Currency G::*Aliquota;
};

// A PIS or COFINS group from the product's CST text and the parameters'
// rate: nothing without a CST; the value adds to the sale's total.
template <class G, class Cst, Cst (*Conv)(bool &, const QString &)>
void Contribuicao(G &g, const TCamposContribuicao<G, Cst> &campos, const QString &cstTexto, bool calcular,
                  double aliquota, double base, Currency &total)
{
    if (cstTexto.isEmpty())
        return;
    if (auto cst = CstDoNumero<Cst, Conv>(cstTexto))
        g.*campos.CST = *cst;
    if (!calcular)
        return;
    if (aliquota > 0) {
        g.vBC = Moeda(base);
        g.*campos.Valor = Moeda(ArredondaCentavoPar(base * aliquota / 100));
    }
    g.*campos.Aliquota = Moeda(aliquota);
    total += g.*campos.Valor;
}

// The running sums of the document.
struct TSomas {
    Currency vTotProd, vTotBCIcms, vTotIcms, vTotPis, vTotCofins, vLeiTrans;
    double vTotDescCalc = 0;
    int vCountItens = 0;
};

// The item's discount share: spread by value, the last item taking what
// makes the shares add up to the header's discount to the cent.
double ParteDoDesconto(const TVendaNFCe &venda, double vlrTotal, TSomas &s)
{
    const double descVlr = venda.DESC_VLR;
    if (Centavos(descVlr) == Centavos(s.vTotDescCalc))
        return 0;
    double pDesc = TfrmConfFIS::fCalculaRateio(venda.SUBTOTAL, vlrTotal, descVlr);
    s.vTotDescCalc += pDesc;
    if (int(venda.itens.size()) == s.vCountItens) {
        const QString dado = QString::number(s.vTotDescCalc, 'f', 2);
        const QString cabecalho = QString::number(descVlr, 'f', 2);
        if (dado != cabecalho)
            pDesc -= dado.toDouble() - cabecalho.toDouble();
    }
    return pDesc;
}

// ICMS of the item: CST and origin (regime other than "1") or CSOSN, the
// base and the value at the rate. Raises EConvertError for an origin that
// is no digit.
void Icms(TICMS &icms, const QString &crt, const QString &pCstProd, double aliq, double base)
{
    bool ok = false;
    if (crt != u"1") {
        icms.CST = StrToCSTICMS(ok, pCstProd.mid(1, 2));
        const QChar origem = pCstProd.isEmpty() ? QChar() : pCstProd[0];
        if (!origem.isDigit())
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(pCstProd.left(1)));
        const TpcnOrigemMercadoria orig = StrToOrig(ok, QString(origem));
        if (ok)  // a 9 leaves the initial value
            icms.orig = orig;
    } else {
        icms.CSOSN = StrToCSOSNIcms(ok, pCstProd);
        icms.orig = oeNacional;
    }
    icms.modBC = dbiValorOperacao;
    if (aliq > 0) {
        icms.vBC = Moeda(base);
        icms.vICMS = Moeda(ArredondaCentavoPar(base * aliq / 100));
    }
    icms.pICMS = Moeda(aliq);
    icms.modBCST = dbisMargemValorAgregado;
}

// One item into det, its figures for NFCE_ITENS returned. Raises what fails the item.
TFigurasItemNFCe Item(const TItemVendaNFCe &it, const TProdutoCadastro &prod, const TVendaNFCe &venda,
                      const TContextoNFCe &ctx, TDetCollectionItem &item, TSomas &s)
{
    const TIssuingService::TParametrosPrincipal &principal = ctx.principal;
    const double vlrTotal = it.VLR_TOTAL;

    TProd &p = item.Prod;
    p.nItem = it.SEQ;
    p.cProd = it.COD_PROD;
    p.cEAN = QStringLiteral("SEM GTIN");
    p.cEANTrib = QStringLiteral("SEM GTIN");
    p.xProd = it.NOME_PROD;
    p.NCM = prod.CLFISCAL;
    p.EXTIPI.clear();
    p.CFOP = principal.cfop_Padrao.trimmed().isEmpty() ? prod.CFOP : principal.cfop_Padrao;
    p.uCom = prod.UNITA.trimmed();
    p.qCom = Moeda(it.QUANT_VEND);
    p.qTrib = p.qCom;
    p.vUnCom = it.PR_VENDA;
    p.vUnTrib = p.vUnCom;
    p.vProd = Moeda(vlrTotal);
    p.uTrib = it.UN_PROD;
    p.CEST = prod.CEST;

    const double pDesc = ParteDoDesconto(venda, vlrTotal, s);
    p.vDesc = Moeda(pDesc);
    const double base = vlrTotal - pDesc;

    s.vTotProd += Moeda(vlrTotal);
    item.Imposto.vTotTrib = Moeda(ArredondaCentavoPar(base));
    s.vLeiTrans += item.Imposto.vTotTrib;

    const QString &crt = ctx.emitente.CRT;
    const double aliq = principal.edIcmsVisible                     ? it.ALIQICMS
                        : !principal.aliq_Padrao.trimmed().isEmpty() ? NumeroDoTexto(principal.aliq_Padrao)
                                                                     : prod.ICMG;
    const QString pCstProd = !principal.cstProd_Padrao.trimmed().isEmpty() ? principal.cstProd_Padrao
                             : crt != u"1"                                 ? prod.CST
                                                                           : prod.CSTS;
    TICMS &icms = item.Imposto.ICMS;
    Icms(icms, crt, pCstProd, aliq, base);
    s.vTotBCIcms += icms.vBC;
    s.vTotIcms += icms.vICMS;

    TPIS &pis = item.Imposto.PIS;
    TCOFINS &cofins = item.Imposto.COFINS;
    Contribuicao<TPIS, TpcnCstPis, StrToCSTPIS>(pis, {&TPIS::CST, &TPIS::vPIS, &TPIS::pPIS}, prod.CSTPIS,
                                                principal.calcPisCofins, principal.aliqPis, base, s.vTotPis);
    Contribuicao<TCOFINS, TpcnCstCofins, StrToCSTCOFINS>(
        cofins, {&TCOFINS::CST, &TCOFINS::vCOFINS, &TCOFINS::pCOFINS}, prod.CSTCOFINS, principal.calcPisCofins,
        principal.aliqCofins, base, s.vTotCofins);

    return {p.nItem,
            p.CFOP,
            p.CEST,
            p.NCM,
            pCstProd,
            prod.CSTPIS,
            prod.CSTCOFINS,
            icms.vBC.ToDouble(),
            aliq,
            icms.vICMS.ToDouble(),
            pis.vBC.ToDouble(),
            pis.pPIS.ToDouble(),
            pis.vPIS.ToDouble(),
            cofins.vBC.ToDouble(),
            cofins.pCOFINS.ToDouble(),
            cofins.vCOFINS.ToDouble(),
            pDesc};
}

} // namespace

bool TMontagemNFCe::ItensOk() const
{
    if (!produtoAusente.isEmpty())
        return false;
    for (const TItemMontado &i : itens)
        if (!i.figuras)
            return false;
    return true;
}

int TipoPagamentoNFCe(const std::vector<TPagamentoVendaNFCe> &pagamentos)
{
    for (const TPagamentoVendaNFCe &p : pagamentos)
        for (int c : kCodigosPrazo)
            if (p.COD_FORMA == c)
                return 1;
    return 0;
}

void MontaCabecalhoNFCe(const TVendaNFCe &venda, const TContextoNFCe &ctx, TNFe &nfe)
{
    nfe.Ide.natOp = QStringLiteral("VENDA DE MERCADORIA");
    nfe.Ide.indPag = TipoPagamentoNFCe(venda.pagamentos) == 0 ? ipVista : ipPrazo;
    nfe.Ide.modelo = ctx.numero.modelo;
    nfe.Ide.serie = ctx.numero.serie;
    nfe.Ide.nNF = ctx.numero.numero;
    nfe.Ide.cNF = ctx.numero.numero + 9;

    const TEmitenteNFCe &em = ctx.emitente;
    nfe.Ide.dEmi = ctx.agora;
    nfe.Ide.dSaiEnt = ctx.agora;
    nfe.Ide.hSaiEnt = ctx.agora;
    nfe.Ide.tpNF = tnSaida;
    nfe.Ide.tpEmis = teNormal;
    nfe.Ide.tpAmb = ctx.homologacao ? taHomologacao : taProducao;
    nfe.Ide.cUF = UFtoCUF(em.UF);
    nfe.Ide.cMunFG = ctx.cMun;
    nfe.Ide.finNFe = fnNormal;
    nfe.Ide.tpImp = tiNFCe;
    nfe.Ide.indFinal = cfConsumidorFinal;
    nfe.Ide.indPres = pcPresencial;
    if (ctx.contingencia) {
        nfe.Ide.dhCont = ctx.agora;
        nfe.Ide.xJust = QStringLiteral("RECEITA INOPERANTE EM TESTE DE COMUNICAÇÃO NO MOMENTO DE ENVIAR");
        nfe.Ide.tpEmis = teOffLine;
    }

    TEmit &e = nfe.Emit;
    e.CNPJCPF = em.CNPJ;
    e.IE = em.IE;
    e.xNome = em.Razao;
    e.xFant = em.Fantasia;
    e.EnderEmit.fone = em.Fone;
    e.EnderEmit.CEP = StrToInt(QString(em.CEP).remove(u'-'));
    e.EnderEmit.xLgr = em.Logradouro;
    e.EnderEmit.nro = em.Numero;
    e.EnderEmit.xCpl = em.Comp;
    e.EnderEmit.xBairro = em.Bairro;
    e.EnderEmit.cMun = ctx.cMun;
    e.EnderEmit.xMun = em.Cidade;
    e.EnderEmit.UF = em.UF;
    e.EnderEmit.cPais = 1058;
    e.EnderEmit.xPais = QStringLiteral("BRASIL");
    e.IEST.clear();
    switch (StrToInt(em.CRT)) {
    case 1: e.CRT = crtSimplesNacional; break;
    case 2: e.CRT = crtSimplesExcessoReceita; break;
    case 3: e.CRT = crtRegimeNormal; break;
    default: break;
    }

    if (!venda.DEST_CPF_CNPJ.isEmpty()) {
        TDest &d = nfe.Dest;
        d.CNPJCPF = venda.DEST_CPF_CNPJ;
        d.ISUF.clear();
        d.xNome = venda.DEST_NOME;
        d.EnderDest.fone = venda.DEST_FONE;
        d.EnderDest.CEP = StrToInt(QString(venda.DEST_CEP).remove(u'-').trimmed());
        d.EnderDest.xLgr = venda.DEST_ENDERECO;
        d.EnderDest.nro = venda.DEST_NUM;
        d.EnderDest.xCpl = venda.DEST_COMPL;
        d.EnderDest.xBairro = venda.DEST_BAIRRO;
        d.EnderDest.cMun = venda.DEST_CODCID;
        d.EnderDest.xMun = venda.DEST_CIDADE;
        d.EnderDest.UF = venda.DEST_UF;
        d.EnderDest.cPais = 1058;
        d.EnderDest.xPais = QStringLiteral("BRASIL");
        d.indIEDest = inNaoContribuinte;
    }
}

TMontagemNFCe MontaItensNFCe(const TVendaNFCe &venda, const TContextoNFCe &ctx, TNFe &nfe)
{
    TMontagemNFCe m;
    TSomas s;
    for (const TItemVendaNFCe &it : venda.itens) {
        ++s.vCountItens;
        TDetCollectionItem &item = *nfe.Det.New();
        TItemMontado montado{it.COD_PROD, false, {}, std::nullopt, ctx.falhaItens};
        if (montado.falha.isEmpty()) {
            const auto achado = venda.produtos.constFind(
                SharedRoutines::fGeraEspacoCodigo(it.COD_PROD, 13, QStringLiteral(" ")) + it.COD_PROD);
            if (achado == venda.produtos.constEnd()) {
                m.produtoAusente = it.COD_PROD;
                return m;
            }
            montado.cadastrado = true;
            montado.CEST = achado->CEST;
            try {
                montado.figuras = Item(it, *achado, venda, ctx, item, s);
            } catch (const std::exception &e) {
                montado.falha = QString::fromUtf8(e.what());
            }
        }
        m.itens.push_back(std::move(montado));
    }

    TICMSTot &tot = nfe.Total.ICMSTot;
    tot.vBC = s.vTotBCIcms;
    tot.vICMS = s.vTotIcms;
    tot.vProd = s.vTotProd;
    tot.vDesc = Moeda(venda.DESC_VLR);
    tot.vPIS = s.vTotPis;
    tot.vCOFINS = s.vTotCofins;
    tot.vNF = tot.vST + tot.vFrete + tot.vSeg + tot.vOutro + tot.vIPI + tot.vProd - tot.vDesc;
    tot.vTotTrib = s.vLeiTrans;
    nfe.Transp.modFrete = mfSemFrete;

    for (const TPagamentoVendaNFCe &pg : venda.pagamentos) {
        const TFormaPgto *forma = FormaDe(pg.COD_FORMA);
        if (!forma)
            continue;
        TpagCollectionItem &pag = *nfe.pag.New();
        pag.tPag = forma->tPag;
        pag.vPag = Moeda(pg.VLR_FORMA);
        if (forma->cartao)
            pag.tpIntegra = tiPagNaoIntegrado;
    }
    nfe.InfAdic.infCpl.clear();
    nfe.InfAdic.infAdFisco.clear();
    if (venda.VLR_TROCO > 0)
        nfe.pag.vTroco = Moeda(venda.VLR_TROCO);
    return m;
}

TMontagemNFCe MontaNFCe(const TVendaNFCe &venda, const TContextoNFCe &ctx, TNFe &nfe)
{
    MontaCabecalhoNFCe(venda, ctx, nfe);
    return MontaItensNFCe(venda, ctx, nfe);
}
