/*
 * Turns the plain values of a sale and its context into the NFC-e document: the header, then the
 * items, totals and payments. MontaItensNFCe works out the discount shares for the whole sale,
 * then has Item fill one det entry at a time while TSomas gathers the totals. What fails one item
 * is kept as text in its TItemMontado and the loop goes on, whereas a product missing from the
 * sale's register data ends it at once. The caller gets the figures to write back in TMontagemNFCe
 * and has to look at its failures before using the document.
 */
#include "issuing/builder/nfce_document.h"

#include "data/record_codes.h"
#include "fiscal/codes/codes_document.h"
#include "fiscal/codes/codes_nfe_layout.h"
#include "fiscal/codes/codes_payment_transport.h"
#include "fiscal/codes/codes_tax_situation.h"
#include "fiscal/codes/states.h"
#include "fiscal/core/convert_error.h"
#include "fiscal/core/currency_shares.h"
#include "fiscal/core/plain_decimal.h"
#include "issuing/builder/document_parts.h"
#include "issuing/builder/ibscbs_document.h"
#include "issuing/builder/icms_bases.h"
#include "issuing/builder/nfe_item_icms.h"
#include "issuing/builder/nfe_operation_checks.h"
#include "issuing/builder/register_checks.h"
#include "nfe/model/nfe.h"

#include <stdexcept>
#include <vector>

using namespace pcnConversao;

namespace {

// A parameter typed as a number, with "," or "." as decimal separator.
Currency NumeroDoTexto(const QString &texto)
{
    // So "12,5" and "12.5" both read as 12.5.
    const QString plano = texto.trimmed().replace(u',', u'.');
    if (const std::optional<TPlainDecimal> d = ParsePlainDecimal({QStringView(plano).utf16(), size_t(plano.size())}))
        if (const std::optional<Currency> v = Currency::FromDecimal(*d))
            return *v;
    // Reached both by text that is no decimal and by a number that Currency cannot hold. Called
    // from Item, it fails that item alone.
    throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(texto));
}

// The running sums of the document.
struct TSomas {
    // Item adds to these as it goes, so an item that raises halfway may already have added its
    // product value. The totals count only when no item failed.
    Currency vTotProd, vTotBCIcms, vTotIcms, vTotPis, vTotCofins, vLeiTrans;
};

// The items' discount shares: spread by value over the subtotal, the last
// item taking what makes them add up to the header's discount to the cent.
// Where that would give an item more than its value (a cheap last item) or
// less than nothing, the shares are spread so that none does.
std::vector<Currency> PartesDoDesconto(const TVendaNFCe &venda)
{
    // In cents, like the shares, so that the running sum can meet it exactly.
    const Currency descVlr = venda.DESC_VLR.Rounded(2);
    std::vector<Currency> partes;
    std::vector<Currency> valores;
    Currency soma;
    bool cabem = true;
    for (const TItemVendaNFCe &it : venda.itens) {
        Currency pDesc;
        // False from the start for a sale without discount, and once the shares given out already
        // reach it; the items that follow then get zero.
        if (descVlr != soma) {
            pDesc = CurrencyShare(venda.SUBTOTAL, it.VLR_TOTAL, venda.DESC_VLR);
            soma += pDesc;
            // True for the last item, as its share is not yet in the list. With 10 over three
            // items of 10 the sum is 9.99, so 3.33 - (9.99 - 10) gives 3.34.
            if (partes.size() + 1 == venda.itens.size())
                pDesc -= soma - descVlr;
        }
        // Six items of 10 and one of 0.01 with a discount of 10 show why: six shares of 1.67 make
        // 10.02, and the last item would be left with -0.02.
        cabem = cabem && pDesc >= Currency() && pDesc <= it.VLR_TOTAL;
        partes.push_back(pDesc);
        valores.push_back(it.VLR_TOTAL);
    }
    return cabem ? partes : CurrencyShares(descVlr, valores);
}

// One item into det, its figures for NFCE_ITENS returned. Raises what fails the item.
TFigurasItemNFCe Item(const TItemVendaNFCe &it, const TProdutoCadastro &prod, Currency pDesc,
                      const TContextoNFCe &ctx, TDetCollectionItem &item, TSomas &s)
{
    const TIssuingService::TParametrosPrincipal &principal = ctx.principal;
    const Currency vlrTotal = it.VLR_TOTAL;

    TProd &p = item.Prod;
    p.nItem = it.SEQ;
    p.cProd = it.COD_PROD;
    p.cEAN = QStringLiteral("SEM GTIN");
    p.cEANTrib = QStringLiteral("SEM GTIN");
    p.xProd = it.NOME_PROD;
    p.NCM = prod.CLFISCAL;
    p.EXTIPI.clear();
    // A default from the main window wins over the register here, as it does for the tax code and,
    // unless the item's own rate is in use, the rate.
    p.CFOP = principal.cfop_Padrao.trimmed().isEmpty() ? prod.CFOP : principal.cfop_Padrao;
    p.uCom = prod.UNITA.trimmed();
    p.qCom = it.QUANT_VEND;
    p.qTrib = p.qCom;
    p.vUnCom = it.PR_VENDA.ToDouble();  // the model keeps unit values as doubles
    p.vUnTrib = p.vUnCom;
    p.vProd = vlrTotal;
    p.uTrib = it.UN_PROD;
    p.CEST = prod.CEST;

    p.vDesc = pDesc;
    // The taxes are charged on the value after discount, while vProd and its total stay gross; the
    // discount is taken off once in the document's total.
    const Currency base = vlrTotal - pDesc;

    s.vTotProd += vlrTotal;

    const QString &crt = ctx.emitente.CRT;
    // Order of choice: the rate stored with the sale's item when edIcmsVisible is set, then a
    // default that is not blank, then the product's rate.
    const Currency aliq = principal.edIcmsVisible                     ? it.ALIQICMS
                        : !principal.aliq_Padrao.trimmed().isEmpty() ? NumeroDoTexto(principal.aliq_Padrao)
                                                                     : prod.ICMG;
    const QString pCstProd = !principal.cstProd_Padrao.trimmed().isEmpty() ? principal.cstProd_Padrao
                             : crt != u"1"                                 ? prod.CST
                                                                           : prod.CSTS;
    // A reduced base (CST 20, 70) as the register gives it; none registered is refused.
    const Currency pRedBC = crt != u"1" && CstComReducaoDeBase(pCstProd) ? prod.PREDBC : Currency();
    // Checked before any tax is computed. The text travels as UTF-8 through the exception and is
    // read back as such in MontaItensNFCe, which keeps its accents.
    if (const QString falta = FaltaReducaoDaBase(crt, pCstProd, pRedBC, it.COD_PROD, it.NOME_PROD); !falta.isEmpty())
        throw std::runtime_error(falta.toStdString());
    TICMS &icms = item.Imposto.ICMS;
    IcmsItem(icms, crt, pCstProd, aliq, BaseIcmsNFe(base, TParcelasItemNFe{}, pRedBC), pRedBC);
    // Added from the finished group and not from base and rate, so an item whose code carries no
    // ICMS, such as CST 60, adds nothing.
    s.vTotBCIcms += icms.vBC;
    s.vTotIcms += icms.vICMS;

    TPIS &pis = item.Imposto.PIS;
    TCOFINS &cofins = item.Imposto.COFINS;
    PisCofinsItem(pis, cofins, prod, principal, base, s.vTotPis, s.vTotCofins);

    // Has to follow the ICMS, PIS and COFINS steps, since it reads the amounts they put into
    // Imposto.
    item.Imposto.vTotTrib = TributosDoItem(item.Imposto, base.Rounded(2, TRounding::HalfEven));
    s.vLeiTrans += item.Imposto.vTotTrib;

    // Filled by position: the order must be that of the fields of TFigurasItemNFCe. Two amounts
    // swapped here would still compile and land in each other's column.
    return {p.nItem,
            p.CFOP,
            p.CEST,
            p.NCM,
            pCstProd,
            prod.CSTPIS,
            prod.CSTCOFINS,
            icms.vBC,
            icms.pICMS,   // the rate the item carries: none without a base
            icms.vICMS,
            pis.vBC,
            pis.pPIS,
            pis.vPIS,
            cofins.vBC,
            cofins.pCOFINS,
            cofins.vCOFINS,
            pDesc};
}

} // namespace

// True when every item has its figures and no product was missing. An empty list also passes.
bool TMontagemNFCe::ItensOk() const
{
    if (!produtoAusente.isEmpty())
        return false;
    for (const TItemMontado &i : itens)
        if (!i.figuras)
            return false;
    return true;
}

// 1 as soon as one payment has a term code, otherwise 0, also for a sale without payments.
int TipoPagamentoNFCe(const std::vector<TPagamentoVendaNFCe> &pagamentos)
{
    for (const TPagamentoVendaNFCe &p : pagamentos)
        if (CodigoPrazo(p.COD_FORMA))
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
    // Derived from the number, so a rebuild under the same number gives the same code: 42 gives
    // 51.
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
    // Overrides the normal emission type set above, so this block has to stay after it.
    if (ctx.contingencia) {
        nfe.Ide.dhCont = ctx.agora;
        nfe.Ide.xJust = QStringLiteral("RECEITA INOPERANTE EM TESTE DE COMUNICAÇÃO NO MOMENTO DE ENVIAR");
        nfe.Ide.tpEmis = teOffLine;
    }

    MontaEmitente(em, ctx.cMun, nfe.Emit);

    // Without a CPF or CNPJ the whole recipient group stays unfilled, even if the sale has a name
    // or an address.
    if (!venda.DEST_CPF_CNPJ.isEmpty()) {
        TDest &d = nfe.Dest;
        d.CNPJCPF = venda.DEST_CPF_CNPJ;
        d.ISUF.clear();
        d.xNome = venda.DEST_NOME;
        d.EnderDest.fone = venda.DEST_FONE;
        d.EnderDest.CEP = CEPDoDocumento(venda.DEST_CEP);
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
    // Computed for all items before the loop, because the last share depends on the others; entry
    // i belongs to item i.
    const std::vector<Currency> partesDesconto = PartesDoDesconto(venda);
    for (size_t i = 0; i < venda.itens.size(); ++i) {
        const TItemVendaNFCe &it = venda.itens[i];
        TDetCollectionItem &item = *nfe.Det.New();
        // The failure text starts as the one common to all items. When it is not empty, lookup and
        // build are skipped and each item is returned as failed.
        TItemMontado montado{it.COD_PROD, false, {}, std::nullopt, ctx.falhaItens};
        if (montado.falha.isEmpty()) {
            // The sale's code is brought to the form of the map's keys first.
            const auto achado = venda.produtos.constFind(CodigoProduto(it.COD_PROD));
            if (achado == venda.produtos.constEnd()) {
                m.produtoAusente = it.COD_PROD;
                // Leaves at once: the det entry just added stays empty, and totals and payments
                // are not filled. The items built so far are returned for writing back.
                return m;
            }
            montado.cadastrado = true;
            montado.CEST = achado->CEST;
            try {
                montado.figuras = Item(it, *achado, partesDesconto[i], ctx, item, s);
            } catch (const std::exception &e) {
                montado.falha = QString::fromUtf8(e.what());
            }
        }
        m.itens.push_back(std::move(montado));
    }
    // Skipped as soon as one item failed, since the document will not be reported as built.
    if (m.ItensOk())
        m.ibscbs = MontaIbsCbsNFCe(venda, ctx, nfe);

    TICMSTot &tot = nfe.Total.ICMSTot;
    tot.vBC = s.vTotBCIcms;
    tot.vICMS = s.vTotIcms;
    tot.vProd = s.vTotProd;
    tot.vDesc = venda.DESC_VLR;
    tot.vPIS = s.vTotPis;
    tot.vCOFINS = s.vTotCofins;
    // Reads the totals set above, so it comes after them: products of 30 less a discount of 10
    // give 20.
    tot.vNF = ValorTotalNFe(tot);
    tot.vTotTrib = s.vLeiTrans;
    nfe.Transp.modFrete = mfSemFrete;

    // A payment code without a known form adds no entry; code 7 is such a one.
    for (const TPagamentoVendaNFCe &pg : venda.pagamentos)
        if (const TFormaPgto *forma = FormaPagamento(pg.COD_FORMA))
            AdicionaPagamento(nfe.pag, *forma, pg.VLR_FORMA, ToQDateTime(ctx.agora).date());
    nfe.InfAdic.infCpl.clear();
    nfe.InfAdic.infAdFisco.clear();
    if (venda.VLR_TROCO > Currency())
        nfe.pag.vTroco = venda.VLR_TROCO;
    return m;
}

// Both halves in their required order, for callers with nothing to do between them. fMontaNFCe
// calls them apart, as it opens the legacy folder in between and passes a failure on in ctx.
TMontagemNFCe MontaNFCe(const TVendaNFCe &venda, const TContextoNFCe &ctx, TNFe &nfe)
{
    MontaCabecalhoNFCe(venda, ctx, nfe);
    return MontaItensNFCe(venda, ctx, nfe);
}
