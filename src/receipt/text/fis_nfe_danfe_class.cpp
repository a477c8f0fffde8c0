/*
 * Builds the texts and figures that a DANFE shows for an item, its references, contingency and
 * payments. ManterinfAdProd assembles an item's text from the base's text, the approximate-tax
 * line and the optional detail lines, while ManterDocreferenciados folds all references into one
 * string through MontaLadoALado. ManterVDesc and ManterVTribPerc return numbers instead of text.
 * The builders read the options without changing them, and a part that is switched off or has no
 * data comes back as an empty string. The percentage mode has to be set before the custom
 * percentage, which is kept only in ptPersonalizado.
 */
#include "receipt/text/fis_nfe_danfe_class.h"

#include "fiscal/validation/access_key.h"
#include "fiscal/codes/codes_payment_transport.h"
#include "fiscal/core/date_format.h"
#include "fiscal/util/fis_util_number.h"
#include "fiscal/codes/states.h"
#include "fiscal/validation/tax_id_format.h"
#include "nfe/model/nfe.h"

using namespace pcnConversao;

namespace {

// Joins pieces of one kind under one prefix: "P(a), (b), Q(c)".
QString MontaLadoALado(bool condicao, const QString &acumulado, const QString &prefixo, const QString &info)
{
    // Arguments are evaluated before this test, so callers format the text even for a kind the
    // reference lacks; the result is simply dropped here.
    if (!condicao)
        return acumulado;
    const QString peca = u'(' + info + u')';
    if (acumulado.isEmpty())
        return prefixo + peca;
    if (acumulado.contains(prefixo))
        return acumulado + QStringLiteral(", ") + peca;
    return acumulado + QStringLiteral(", ") + prefixo + peca;
}

// Characters 21 and 22 of an access key hold the document model, after state (2), year and month
// (4) and CNPJ (14). A key starting 35240311222333000181 65 therefore gives "NFCe Ref.:". An empty
// or short key converts to 0 and takes the default.
QString PrefixoRefNFe(const QString &chave)
{
    switch (chave.mid(20, 2).toInt()) {
    case 59:
        return QStringLiteral("CFe-SAT Ref.:");
    case 65:
        return QStringLiteral("NFCe Ref.:");
    default:
        return QStringLiteral("NFe Ref.:");
    }
}

} // namespace

TFisNFeDANFEClass::TFisNFeDANFEClass(TComponent *AOwner) : TFisDFeDANFeReport(AOwner) {}

void TFisNFeDANFEClass::SetTributosPercentual(TpcnPercentualTributos AValue)
{
    FTributosPercentual = AValue;
    if (AValue != ptPersonalizado)
        FTributosPercentualPersonalizado = 0;
}

void TFisNFeDANFEClass::SetTributosPercentualPersonalizado(double AValue)
{
    // A value given in another mode is discarded, not remembered: setting 12 and then switching to
    // ptPersonalizado leaves 0.
    FTributosPercentualPersonalizado = FTributosPercentual == ptPersonalizado ? AValue : 0;
}

QString TFisNFeDANFEClass::ManterinfAdProd(const TNFe &aNFE, int inItem)
{
    // ManterValAprox adds no trailing separator because the detail texts bring their own leading
    // one; with no details, the text ends right after the taxes. The calls are virtual, so a
    // subclass can replace a single part.
    QString texto = TFisDFeDANFeReport::ManterinfAdProd(aNFE, inItem) + ManterValAprox(aNFE, inItem);
    if (ImprimeDetalhamentoEspecifico)
        texto += ManterVeiculos(aNFE, inItem) + ManterMedicamentos(aNFE, inItem) + ManterRastro(aNFE, inItem) +
                 ManterArma(aNFE, inItem) + ManterCombustivel(aNFE, inItem);
    return texto;
}

QString TFisNFeDANFEClass::ManterValAprox(const TNFe &aNFE, int inItem)
{
    // Must come before Items, whose result is dereferenced unchecked. Count itself is already out
    // of range.
    if (inItem < 0 || inItem >= aNFE.Det.Count())
        return QString();
    const TDetCollectionItem &item = *aNFE.Det.Items(inItem);
    const Currency vTotTrib = item.Imposto.vTotTrib;
    if (!ExibeTotalTributosItem || vTotTrib.IsZero())
        return QString();
    const TProd &prod = item.Prod;
    // Only ptValorNF widens the base with the item's charges; ptPersonalizado uses vProd too and
    // its custom percentage plays no part here. With vProd 100, freight 10, IPI 5 and ICMS-ST 5
    // the base is 120, so a tax of 12 prints as 10,00%.
    const Currency base = FTributosPercentual == ptValorNF
                              ? prod.vProd + prod.vFrete + prod.vOutro + prod.vSeg + item.Imposto.IPI.vIPI +
                                    item.Imposto.ICMS.vICMSST
                              : prod.vProd;
    QString texto = SeparadorDetalhamentos() + QStringLiteral("Val Aprox Tributos: ") +
                    FisUtil::FormatFloatBr(vTotTrib);
    // A zero base would divide by zero, so the value is printed without a percentage.
    if (!base.IsZero())
        texto += QStringLiteral(" (") + FisUtil::FormatFloatBr(vTotTrib.ToDouble() * 100 / base.ToDouble()) +
                 QStringLiteral("%)");
    return texto;
}

double TFisNFeDANFEClass::ManterVDesc(Currency dvDesc, double dVUnCom, double dQCom)
{
    if (!ImprimeDescPorPercentual)
        return dvDesc.ToDouble();
    // A discount of 5 on 2 units at 10 gives 5 * 100 / 20 = 25. A zero or negative operand gives
    // 0, which also avoids dividing by zero; in money mode the discount passes through whatever
    // its sign.
    if (dvDesc > Currency(0) && dVUnCom > 0 && dQCom > 0)
        return dvDesc.ToDouble() * 100 / (dVUnCom * dQCom);
    return 0;
}

double TFisNFeDANFEClass::ManterVTribPerc(double dVTotTrib, double dVProd, double dVNF)
{
    // A tax of 30 gives 30 on products of 100 and 15 on a document of 200. Only the total of the
    // chosen mode is checked, and ptPersonalizado ignores all three arguments.
    switch (FTributosPercentual) {
    case ptValorProdutos:
        return dVProd > 0 ? dVTotTrib * 100 / dVProd : 0;
    case ptValorNF:
        return dVNF > 0 ? dVTotTrib * 100 / dVNF : 0;
    case ptPersonalizado:
        return FTributosPercentualPersonalizado;
    }
    // Reached only with a value outside the three enumerators.
    return 0;
}

QString TFisNFeDANFEClass::ManterDocreferenciados(const TNFe &aNFE)
{
    const TNFrefCollection &refs = aNFE.Ide.NFref;
    if (!ExibeDadosDocReferenciados || refs.Count() == 0)
        return QString();
    QString texto;
    for (int i = 0; i < refs.Count(); ++i) {
        const TNFrefCollectionItem &ref = *refs.Items(i);
        // Each kind is recognised by its own key field being filled, and the tests are
        // independent, so one entry could add several pieces. Passing texto in and assigning it
        // back keeps pieces in list order.
        texto = MontaLadoALado(!ref.refNFe.isEmpty(), texto, PrefixoRefNFe(ref.refNFe),
                               FisDFeUtil::FormatarChaveAcesso(ref.refNFe));
        texto = MontaLadoALado(!ref.refCTe.isEmpty(), texto, QStringLiteral("CTe Ref.:"),
                               FisDFeUtil::FormatarChaveAcesso(ref.refCTe));
        texto = MontaLadoALado(ref.RefECF.modelo != ECFModRefVazio, texto, QStringLiteral("ECF Ref.:"),
                               QStringLiteral("modelo: ") + ECFModRefToStr(ref.RefECF.modelo) +
                                   QStringLiteral(" ECF: ") + ref.RefECF.nECF + QStringLiteral(" COO: ") +
                                   ref.RefECF.nCOO);
        texto = MontaLadoALado(!ref.RefNF.CNPJ.isEmpty(), texto, QStringLiteral("NF Ref.:"),
                               QStringLiteral("série: ") + QString::number(ref.RefNF.serie) +
                                   QStringLiteral(" número: ") + QString::number(ref.RefNF.nNF) +
                                   QStringLiteral(" emit: ") + FisValidador::FormatarCNPJouCPF(ref.RefNF.CNPJ) +
                                   QStringLiteral(" modelo: ") + QString::number(ref.RefNF.modelo));
        // Recognised by its number, unlike RefNF above, which is recognised by its CNPJ.
        texto = MontaLadoALado(ref.RefNFP.nNF > 0, texto, QStringLiteral("NFP Ref.:"),
                               QStringLiteral("série: ") + QString::number(ref.RefNFP.serie) +
                                   QStringLiteral(" número: ") + QString::number(ref.RefNFP.nNF) +
                                   QStringLiteral(" modelo: ") + ref.RefNFP.modelo + QStringLiteral(" emit: ") +
                                   FisValidador::FormatarCNPJouCPF(ref.RefNFP.CNPJCPF) + QStringLiteral(" IE: ") +
                                   ref.RefNFP.IE + QStringLiteral(" UF: ") + CUFtoUF(ref.RefNFP.cUF));
    }
    // Entries with no recognised kind add nothing, so a list of only such entries yields an empty
    // string and no stray separator.
    if (!texto.isEmpty())
        texto += SeparadorDetalhamentos();
    return texto;
}

QString TFisNFeDANFEClass::ManterContingencia(const TNFe &aNFE)
{
    switch (aNFE.Ide.tpEmis) {
    case teNormal:
        return QString();
    case teDPEC: {
        // A missing start or reason becomes one space, so both labels are still printed and the
        // note keeps its shape.
        const QString inicio = aNFE.Ide.dhCont.IsZero() ? QStringLiteral(" ") : FormatDateTime(QString(), aNFE.Ide.dhCont);
        const QString motivo = aNFE.Ide.xJust.isEmpty() ? QStringLiteral(" ") : aNFE.Ide.xJust;
        return QStringLiteral("DANFE IMPRESSO EM CONTINGÊNCIA - DPEC REGULARMENTE RECEBIDA PELA RECEITA FEDERAL "
                              "DO BRASIL;") +
               QStringLiteral("DATA/HORA INÍCIO: ") + inicio + u';' + QStringLiteral("MOTIVO CONTINGÊNCIA: ") +
               motivo + u';';
    }
    // Catches every other emission type, so a newly added enumerator gets this general note unless
    // it has its own case.
    default:
        return QStringLiteral("DANFE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS;");
    }
}

QString TFisNFeDANFEClass::ManterPagamentos(const TNFe &aNFE)
{
    // eipQuadro also returns empty here, since this text is only for the additional information.
    // The count check ensures the loop opens the parenthesis that the return closes.
    if (ExibeCampoDePagamento != eipAdicionais || aNFE.pag.Count() == 0)
        return QString();
    QString texto;
    for (int i = 0; i < aNFE.pag.Count(); ++i) {
        const TpagCollectionItem &pag = *aNFE.pag.Items(i);
        texto += (i == 0 ? QStringLiteral("Pagamento(s): (") : QStringLiteral(", ")) +
                 FormaPagamentoToDescricao(pag.tPag) + QStringLiteral(" R$") + FisUtil::FormatFloatBr(pag.vPag);
    }
    return texto + u')' + SeparadorDetalhamentos();
}
