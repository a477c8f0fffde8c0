/*
 * Fills a TNFe from a note already read into plain values and its issue context. MontaNFe drives
 * the private functions in a fixed order: identification, issuer and recipient come first, because
 * the operation's destination is worked out from both addresses; then the items, whose amounts
 * gather in one TSomas; then the totals, on which the payment rests. ST and IPI amounts are copied
 * from the stored item, while the ICMS base is computed again from the shares. Failures from the
 * items onward become lines of the returned list, so one call can report several, whereas bad
 * identification data raises at once.
 */
#include "issuing/builder/nfe_document.h"

#include "fiscal/codes/codes_document.h"
#include "fiscal/codes/codes_nfe_layout.h"
#include "fiscal/codes/codes_tax_situation.h"
#include "fiscal/codes/states.h"
#include "fiscal/core/convert_error.h"
#include "issuing/builder/document_parts.h"
#include "issuing/builder/ibscbs_document.h"
#include "issuing/builder/icms_bases.h"
#include "issuing/builder/operation_destination.h"
#include "issuing/builder/nfe_item_icms.h"
#include "issuing/builder/register_checks.h"
#include "data/vehicle_plate.h"
#include "nfe/model/nfe.h"

#include <QTime>

#include <cmath>
#include <stdexcept>

using namespace pcnConversao;

const QString kJustificativaContingenciaNFe =
    QStringLiteral("TESTE AUTOMATICO: RECEITA INOPERANTE EM TESTE DE COMUNICAÇÃO NO MOMENTO DE ENVIAR");

namespace {

// Reads header text that has to be a number, with blanks around it allowed: "000123" gives 123,
// while empty or mixed text raises EConvertError naming the field, so it can't pass into the
// document as 0.
int NumeroDe(const QString &texto, const char *campo)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("%1: '%2' is not a valid integer value").arg(QLatin1String(campo), texto));
    return n;
}

TDateTime HoraDe(const QString &horas)
{
    // A blank HORAS is allowed and gives a default TDateTime; other text has to fit HH:mm, so
    // "14:30" passes and "14:30:15" raises EConvertError.
    if (horas.trimmed().isEmpty())
        return TDateTime();
    const QTime t = QTime::fromString(horas.trimmed(), QStringLiteral("HH:mm"));
    if (!t.isValid())
        throw EConvertError(QStringLiteral("HORAS: '%1' is not a valid time").arg(horas));
    return EncodeTime(t.hour(), t.minute(), 0, 0);
}

void MontaIde(const TNotaNFe &nota, const TContextoNFe &ctx, TNFe &nfe)
{
    TIde &ide = nfe.Ide;
    ide.natOp = nota.NATU.trimmed();
    ide.indPag = CodigoPrazo(nota.TIPAG.trimmed().toInt()) ? ipPrazo : ipVista;
    ide.modelo = NumeroDe(nota.MODELO, "MODELO");
    ide.serie = NumeroDe(nota.SERIE, "SERIE");
    ide.nNF = NumeroDe(nota.NR_NF, "NR_NF");
    ide.cNF = ide.nNF + 10;
    ide.dEmi = TDateTime(FromQDate(nota.DTEMI).Value + TimeOf(ctx.agora).Value); // the note's day at the time of issue
    ide.dSaiEnt = FromQDate(nota.DTENT);
    ide.hSaiEnt = HoraDe(nota.HORAS);
    ide.tpNF = tnSaida;
    // Normal issue is the starting value, which the contingency block below replaces.
    ide.tpEmis = teNormal;
    ide.tpAmb = ctx.homologacao ? taHomologacao : taProducao;
    ide.cUF = UFtoCUF(ctx.emitente.UF);
    ide.cMunFG = ctx.cMun;
    ide.finNFe = fnNormal;
    ide.tpImp = tiRetrato;
    ide.indPres = pcPresencial;
    // The time and the reason are set only together with teOffLine, because the layout ties dhCont
    // and xJust to a contingency issue.
    if (ctx.contingencia) {
        ide.dhCont = ctx.agora;
        ide.xJust = kJustificativaContingenciaNFe;
        ide.tpEmis = teOffLine;
    }
}

void MontaDestinatario(const TNotaNFe &nota, TNFe &nfe)
{
    const QString doc = nota.CGC1.trimmed();
    // Without a document number there is no recipient: Dest and indFinal stay as the model set
    // them.
    if (doc.isEmpty())
        return;
    TDest &d = nfe.Dest;
    d.CNPJCPF = doc;
    d.ISUF.clear();
    // The name and address come only from the customer register; a note without that record still
    // sends the document number and the country.
    if (nota.cliente) {
        const TClienteNFe &c = *nota.cliente;
        d.xNome = c.COMERC;
        d.EnderDest.fone = c.FONE;
        d.EnderDest.CEP = CEPDoDocumento(c.CEP);
        d.EnderDest.xLgr = c.ENDERECO;
        d.EnderDest.nro = c.NUMERO;
        d.EnderDest.xCpl = c.COMPL;
        d.EnderDest.xBairro = c.BAIRRO;
        d.EnderDest.cMun = c.cMun;
        d.EnderDest.xMun = c.MUN;
        d.EnderDest.UF = c.UF;
    }
    d.EnderDest.cPais = 1058;
    d.EnderDest.xPais = QStringLiteral("BRASIL");
    // The length tells a person from a company: a CPF has 11 digits and falls under 12, a CNPJ has
    // 14. A person goes out as a final consumer with no state registration, so the function ends
    // here.
    if (doc.size() < 12) {
        d.indIEDest = inNaoContribuinte;
        nfe.Ide.indFinal = cfConsumidorFinal;
        return;
    }
    d.IE = nota.cliente ? nota.cliente->IESTA : QString();
    d.indIEDest = d.IE.trimmed() == u"ISENTO" ? inIsento : inContribuinte;
    nfe.Ide.indFinal = cfNao;
}

// The running sums of the document.
struct TSomas {
    // A new sum needs two more places: MontaItem has to add to it and MontaNFe has to copy it into
    // ICMSTot.
    Currency vTotProd, vTotBCIcms, vTotIcms, vTotBCST, vTotST, vTotIPI, vTotPis, vTotCofins, vLeiTrans;
    Currency vTotFrete, vTotSeg, vTotDesc, vTotOutro;
};

// The item's IPI as the window computed it: a taxed group with the item's
// CST ("50", taxed exit, when it has none) when it has an IPI value.
void IpiItem(const TItemNotaNFe &it, TIPI &ipi)
{
    if (it.ipi.IsZero())
        return;
    bool ok = false;
    const TpcnCstIpi cst = StrToCSTIPI(ok, it.cstipi);
    ipi.CST = ok ? cst : ipi50;
    ipi.vBC = it.baipi;
    ipi.pIPI = it.aliqip;
    ipi.vIPI = it.ipi;
}

// The item's tax situation: its CST in the normal regime; in the Simples
// Nacional the CSOSN typed in the window, else the register's.
QString SituacaoIcmsItem(const TItemNotaNFe &it, const TProdutoCadastro &prod, const QString &crt)
{
    if (crt != u"1")
        return it.CST;
    // The isEmpty test works for a blank column because LerNotaNFe trims CSTS when it reads the
    // item.
    return it.CSTS.isEmpty() ? prod.CSTS : it.CSTS;
}

// Fills one item and adds its amounts to s as it goes. The register supplies NCM, CEST and the PIS
// and COFINS data, the stored item the rest. If a step throws, what was already added stays in s,
// so the totals hold only when MontaNFe returns no failures.
void MontaItem(const TItemNotaNFe &it, const TProdutoCadastro &prod, const TContextoNFe &ctx,
               const TParcelasItemNFe &parcelas, TDetCollectionItem &item, TSomas &s)
{
    TProd &p = item.Prod;
    p.nItem = it.SEQ;
    p.cProd = it.CODIG;
    p.cEAN = QStringLiteral("SEM GTIN");
    p.cEANTrib = QStringLiteral("SEM GTIN");
    p.xProd = it.DESCR.trimmed();
    p.NCM = prod.CLFISCAL.trimmed();
    p.EXTIPI.clear();
    p.CFOP = it.CFOP;
    p.uCom = it.UNI.trimmed();
    // The taxable unit is the commercial one, so quantity and unit price below are plain copies
    // and the two sets can't differ.
    p.uTrib = p.uCom;
    p.qCom = it.QTD;
    p.qTrib = p.qCom;
    p.vUnCom = it.UNITARIO.ToDouble();
    p.vUnTrib = p.vUnCom;
    // The stored total is taken as it is, not multiplied again from quantity and price, so it is
    // the same figure the shares were spread by.
    p.vProd = it.TOTAL;
    p.CEST = prod.CEST.trimmed();
    p.vOutro = parcelas.Outro();
    p.vFrete = parcelas.frete;
    p.vSeg = parcelas.seguro;
    p.vDesc = parcelas.desconto;
    s.vTotProd += p.vProd;
    s.vTotFrete += p.vFrete;
    s.vTotSeg += p.vSeg;
    s.vTotDesc += p.vDesc;
    s.vTotOutro += p.vOutro;

    const Currency base = BaseIcmsNFe(it.TOTAL, parcelas, it.REDUCAO);

    const QString &crt = ctx.emitente.CRT;
    const QString situacao = SituacaoIcmsItem(it, prod, crt);
    TICMS &icms = item.Imposto.ICMS;
    IcmsItem(icms, crt, situacao, it.aliqic, base, it.REDUCAO);
    // ST goes out only when the tax situation carries it and the stored base is above zero. The
    // figures are the stored ones, not a new StItemNFe calculation.
    if (BasesIcmsDaSituacao(crt, situacao).st && it.basest > Currency()) {
        icms.pRedBCST = it.REDUCAOST;
        icms.pMVAST = it.MVA;
        icms.vBCST = it.basest;
        icms.pICMSST = it.ALIQST;
        icms.vICMSST = it.ICMSST;
    }
    // The sums read the filled group rather than the stored item, so a base or tax that the
    // situation left out isn't counted in the totals. This has to follow the ST block above.
    s.vTotBCIcms += icms.vBC;
    s.vTotIcms += icms.vICMS;
    s.vTotBCST += icms.vBCST;
    s.vTotST += icms.vICMSST;
    IpiItem(it, item.Imposto.IPI);
    s.vTotIPI += item.Imposto.IPI.vIPI;
    // PIS and COFINS on the item's value less its discount.
    PisCofinsItem(item.Imposto.PIS, item.Imposto.COFINS, prod, ctx.principal, it.TOTAL - parcelas.desconto,
                  s.vTotPis, s.vTotCofins);

    // The item's part of the note total, with the same terms as ValorTotalNFe except import duty:
    // goods 100, discount 5, ST 9.72, freight 10, insurance 2, other 1.50 and IPI 10 give 128.22.
    const Currency valor = p.vProd - p.vDesc + icms.vICMSST + p.vFrete + p.vSeg + p.vOutro + item.Imposto.IPI.vIPI;
    // Comes last because TributosDoItem is handed the whole Imposto, so ICMS, IPI, PIS and COFINS
    // must already be in it.
    item.Imposto.vTotTrib = TributosDoItem(item.Imposto, valor);
    s.vLeiTrans += item.Imposto.vTotTrib;
}

// The freight mode of FRETE (its code as the layout has it) and the
// carrier with its vehicle: the note's plate, or the register's when the
// note has none. Raises std::runtime_error for a plate of neither form.
void MontaTransporte(const TNotaNFe &nota, TNFe &nfe)
{
    bool ok = false;
    const TpcnModalidadeFrete modo = StrTomodFrete(ok, nota.FRETE.trimmed());
    // An unknown freight code raises nothing and leaves modFrete as the model set it.
    if (ok)
        nfe.Transp.modFrete = modo;
    // The vehicle belongs to the carrier here: without one, the note's plate isn't read at all.
    if (!nota.transportadora)
        return;
    const TTransportadoraNFe &t = *nota.transportadora;
    TTransporta &tr = nfe.Transp.Transporta;
    tr.xNome = t.COMERC;
    tr.CNPJCPF = t.CGC;
    tr.IE = t.IESTA;
    QStringList endereco;
    // Blank parts are dropped so that no separator is left hanging: "RUA A" and "12" give "RUA A -
    // 12", "RUA A" alone stays as it is.
    for (const QString &parte : {t.ENDERECO.trimmed(), t.NUMERO.trimmed()})
        if (!parte.isEmpty())
            endereco << parte;
    tr.xEnder = endereco.join(QStringLiteral(" - "));
    tr.xMun = t.MUN.trimmed();
    tr.UF = t.UF.trimmed();
    const QString texto = PlacaEmBranco(nota.PLACA) ? t.PLACA : nota.PLACA;
    if (PlacaEmBranco(texto))
        return;
    const std::optional<TPlacaVeiculo> placa = PlacaVeiculo(texto);
    // The carrier is already written at this point; MontaNFe catches the exception and lists it,
    // and the vehicle stays unset.
    if (!placa)
        throw std::runtime_error(
            QStringLiteral("PLACA DO VEICULO INVALIDA: %1").arg(texto.trimmed()).toStdString());
    nfe.Transp.veicTransp.placa = placa->placa;
    nfe.Transp.veicTransp.UF = placa->UF;
}

// One volume group with what the note's volume fields hold, none when they
// are all blank and the weights zero. Raises std::runtime_error for a count
// that is no whole number.
void MontaVolumes(const TNotaNFe &nota, TNFe &nfe)
{
    // These tests count on LerCabecalho having trimmed the four texts and turned unreadable
    // weights into 0.
    if (nota.ESPETRA.isEmpty() && nota.QUANTRA.isEmpty() && nota.MARCA.isEmpty() && nota.NUMERO.isEmpty() &&
        nota.BRUTO.IsZero() && nota.LIQUIDO.IsZero())
        return;
    int quantidade = 0;
    // A blank count is no error when another volume field is filled: the group then goes out with
    // qVol 0.
    if (!nota.QUANTRA.isEmpty()) {
        bool ok = false;
        quantidade = nota.QUANTRA.toInt(&ok);
        // Texts such as "2,5" or "-1" stop here, before New() is called, so a refused count adds
        // no volume group.
        if (!ok || quantidade < 0)
            throw std::runtime_error(
                QStringLiteral("QUANTIDADE DE VOLUMES INVALIDA: %1").arg(nota.QUANTRA).toStdString());
    }
    TVolCollectionItem &vol = *nfe.Transp.Vol.New();
    vol.qVol = quantidade;
    vol.esp = nota.ESPETRA;
    vol.marca = nota.MARCA;
    vol.nVol = nota.NUMERO;
    vol.pesoL = nota.LIQUIDO;
    vol.pesoB = nota.BRUTO;
}

} // namespace

QStringList MontaNFe(const TNotaNFe &nota, const TContextoNFe &ctx, TNFe &nfe)
{
    // These first calls stand outside the try blocks, so an EConvertError from them leaves
    // MontaNFe instead of becoming a line in falhas.
    MontaIde(nota, ctx, nfe);
    MontaEmitente(ctx.emitente, ctx.cMun, nfe.Emit);
    MontaDestinatario(nota, nfe);
    // Has to follow MontaDestinatario, which fills the recipient's state and country compared here
    // with the issuer's state.
    nfe.Ide.idDest = DestinoDaOperacao(ctx.emitente.UF, nfe.Dest.EnderDest.UF, nfe.Dest.EnderDest.cPais);

    // The item totals are the weights for the shares, in the order of nota.itens, so parcelas[n]
    // below belongs to nota.itens[n].
    std::vector<Currency> totais;
    for (const TItemNotaNFe &it : nota.itens)
        totais.push_back(it.TOTAL);
    // The shares the entry window gave the items; the other expenses typed
    // and the other values both go out as other charges.
    const std::vector<TParcelasItemNFe> parcelas =
        ParcelasNFe(totais, {.despesa = nota.DESPESA, .frete = nota.VR_FRE, .seguro = nota.SEGURO,
                             .desconto = nota.DESCONTO, .outras = nota.OUTRAS});
    QStringList falhas;
    TSomas s;
    for (size_t n = 0; n < nota.itens.size(); ++n) {
        const TItemNotaNFe &it = nota.itens[n];
        // The item is added before its product is looked up, so a failed item still has its place
        // in Det, empty or partly filled.
        TDetCollectionItem &item = *nfe.Det.New();
        const auto prod = nota.produtos.constFind(it.CODIG);
        if (prod == nota.produtos.constEnd()) {
            falhas << QStringLiteral("ITEM %1: CADASTRO DO PRODUTO NÃO ENCONTRADO! COD.: %2").arg(it.SEQ).arg(it.CODIG.trimmed());
            continue;
        }
        try {
            MontaItem(it, *prod, ctx, parcelas[n], item, s);
        } catch (const std::exception &e) {
            falhas << QStringLiteral("ITEM %1: %2").arg(it.SEQ).arg(QString::fromUtf8(e.what()));
        }
    }

    TICMSTot &tot = nfe.Total.ICMSTot;
    tot.vBC = s.vTotBCIcms;
    tot.vICMS = s.vTotIcms;
    tot.vProd = s.vTotProd;
    tot.vPIS = s.vTotPis;
    tot.vCOFINS = s.vTotCofins;
    tot.vTotTrib = s.vLeiTrans;
    // Every total the sum of its items, as the authority checks them.
    tot.vBCST = s.vTotBCST;
    tot.vST = s.vTotST;
    tot.vFrete = s.vTotFrete;
    tot.vSeg = s.vTotSeg;
    tot.vDesc = s.vTotDesc;
    tot.vOutro = s.vTotOutro;
    tot.vII = Currency();
    tot.vIPI = s.vTotIPI;
    // Reads the fields just set in tot, so it must come after them; the payment below takes its
    // amount from vNF.
    tot.vNF = ValorTotalNFe(tot);
    if (falhas.isEmpty())
        try {
            MontaIbsCbsNFe(nota, ctx, nfe);
        } catch (const std::exception &e) {
            falhas << QString::fromUtf8(e.what());
        }

    try {
        MontaTransporte(nota, nfe);
    } catch (const std::exception &e) {
        falhas << QString::fromUtf8(e.what());
    }
    try {
        MontaVolumes(nota, nfe);
    } catch (const std::exception &e) {
        falhas << QString::fromUtf8(e.what());
    }

    // A payment code without a known form adds no payment and reports no failure.
    if (const TFormaPgto *forma = FormaPagamento(nota.TIPAG.trimmed().toInt())) {
        try {
            AdicionaPagamento(nfe.pag, *forma, tot.vNF, nota.DTEMI);
        } catch (const std::exception &e) {
            falhas << QString::fromUtf8(e.what());
        }
    }
    nfe.InfAdic.infCpl = (nota.ENTRE + nota.CORPO).join(u' ');
    nfe.InfAdic.infAdFisco.clear();
    nfe.pag.vTroco = Currency();
    return falhas;
}
