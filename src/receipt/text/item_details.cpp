// The detail lines under an item: vehicle, medicine, batch, weapon, fuel.
#include "receipt/text/fis_nfe_danfe_class.h"

#include "fiscal/codes/codes_product_detail.h"
#include "fiscal/core/date_format.h"
#include "fiscal/util/fis_util_date.h"
#include "fiscal/util/fis_util_number.h"
#include "nfe/model/nfe.h"

using namespace pcnConversao;

namespace {

// Gives null for an index outside 0 to Count - 1, so the builders below treat a bad index like an
// item without their group and return an empty string. The pointer leads into the invoice's own
// item and must not outlive it.
const TProd *ProdDe(const TNFe &nfe, int inItem)
{
    return inItem >= 0 && inItem < nfe.Det.Count() ? &nfe.Det.Items(inItem)->Prod : nullptr;
}

// Serves the medicine dates; "ddddd" is Delphi's picture for the short date format, so the result
// follows the regional settings instead of a fixed pattern.
QString DataCurta(TDateTime d)
{
    return FormatDateTime(QStringLiteral("ddddd"), d);
}

} // namespace

// The text opens with the separator and each line ends with one, a layout the other builders
// share. A vehicle with none of its lines selected therefore gives a lone separator, not an empty
// string.
QString TFisNFeDANFEClass::ManterVeiculos(const TNFe &aNFE, int inItem)
{
    const TProd *prod = ProdDe(aNFE, inItem);
    // A filled chassis is what marks the item as a vehicle, even when dv_chassi itself is not
    // among the selected lines.
    if (!prod || prod->veicProd.chassi.isEmpty())
        return QString();
    const TveicProd &v = prod->veicProd;
    const QString sep = SeparadorDetalhamentos();
    QString texto = sep;
// Expanded once per row of FIS_DET_VEICULOS, whose value expressions name the local `v`, so that
// variable must keep its name. With dv_xCor selected and a colour AZUL, the row adds "NOME DA COR:
// AZUL" and the separator. An empty value still leaves its label in the text.
#define FIS_LINHA_VEICULO(member, label, value)                                                                    \
    if (DetVeiculos.Contains(member)) {                                                                            \
        texto += QStringView(label);                                                                               \
        texto += (value) + sep;                                                                                    \
    }
    FIS_DET_VEICULOS(FIS_LINHA_VEICULO)
#undef FIS_LINHA_VEICULO
    return texto;
}

// Writes one block per medicine. The layout version picks between batch lines and the ANVISA code,
// and the maximum price can follow either.
QString TFisNFeDANFEClass::ManterMedicamentos(const TNFe &aNFE, int inItem)
{
    const TProd *prod = ProdDe(aNFE, inItem);
    if (!prod || prod->med.Count() == 0)
        return QString();
    const QString sep = SeparadorDetalhamentos();
    // Exactly 4.00 already counts as new. From that layout on, batch data belongs to the item's
    // rastro group, which ManterRastro writes.
    const bool antigo = aNFE.infNFe.GetVersao() < 4.00;
    QString texto = sep;
    for (int i = 0; i < prod->med.Count(); ++i) {
        const TmedCollectionItem &med = *prod->med.Items(i);
        if (antigo) {
            if (DetMedicamentos.Contains(dm_nLote))
                texto += QStringLiteral("LOTE: ") + med.nLote + sep;
            if (DetMedicamentos.Contains(dm_qLote))
                texto += QStringLiteral("QTD: ") + FisUtil::FormatFloatBr(med.qLote, FisUtil::FloatMask(3)) + sep;
            if (DetMedicamentos.Contains(dm_dFab))
                texto += QStringLiteral("FAB: ") + DataCurta(med.dFab) + sep;
            if (DetMedicamentos.Contains(dm_dVal))
                texto += QStringLiteral("VAL: ") + DataCurta(med.dVal) + sep;
        } else {
            // Not governed by DetMedicamentos: in layout 4.00 a set holding just dm_nLote still
            // gives the ANVISA line and no batch line.
            texto += QStringLiteral("C.P. ANVISA ") + med.cProdANVISA + sep;
        }
        // A zero price is left out even when dm_vPMC is selected.
        if (DetMedicamentos.Contains(dm_vPMC) && med.vPMC > Currency(0))
            texto += QStringLiteral("PMC: R$") + FisUtil::FormatFloatBr(med.vPMC) + sep;
    }
    return texto;
}

// An empty option set ends here with an empty string, where the other builders would return a lone
// separator.
QString TFisNFeDANFEClass::ManterRastro(const TNFe &aNFE, int inItem)
{
    const TProd *prod = ProdDe(aNFE, inItem);
    if (!prod || DetRastros.IsEmpty() || prod->rastro.Count() == 0)
        return QString();
    const QString sep = SeparadorDetalhamentos();
    QString texto = sep;
    for (int i = 0; i < prod->rastro.Count(); ++i) {
        const TRastroCollectionItem &r = *prod->rastro.Items(i);
        if (DetRastros.Contains(dr_nLote))
            texto += QStringLiteral("LOTE: ") + r.nLote + sep;
        if (DetRastros.Contains(dr_qLote))
            texto += QStringLiteral("QTD: ") + FisUtil::FormatFloatBr(r.qLote) + sep;
        if (DetRastros.Contains(dr_dFab))
            texto += QStringLiteral("FAB: ") + FisUtil::FormatDateBrOrEmpty(r.dFab) + sep;
        if (DetRastros.Contains(dr_dVal))
            texto += QStringLiteral("VAL: ") + FisUtil::FormatDateBrOrEmpty(r.dVal) + sep;
        // The aggregation code needs both the option and a value; the four lines above write their
        // label whatever the value holds.
        if (DetRastros.Contains(dr_cAgreg) && !r.cAgreg.isEmpty())
            texto += QStringLiteral("C.AGREGAÇÃO: ") + r.cAgreg + sep;
    }
    return texto;
}

// One block per weapon, as an item may carry several. Each selected line is written even when its
// value is empty.
QString TFisNFeDANFEClass::ManterArma(const TNFe &aNFE, int inItem)
{
    const TProd *prod = ProdDe(aNFE, inItem);
    if (!prod || prod->arma.Count() == 0)
        return QString();
    const QString sep = SeparadorDetalhamentos();
    QString texto = sep;
    for (int i = 0; i < prod->arma.Count(); ++i) {
        const TarmaCollectionItem &a = *prod->arma.Items(i);
        if (DetArmamentos.Contains(da_tpArma))
            texto += QStringLiteral("TIPO DE ARMA: ") + ArmaTipoStr(a.tpArma) + sep;
        if (DetArmamentos.Contains(da_nSerie))
            texto += QStringLiteral("No. SÉRIE ARMA: ") + a.nSerie + sep;
        if (DetArmamentos.Contains(da_nCano))
            texto += QStringLiteral("No. SÉRIE CANO: ") + a.nCano + sep;
        if (DetArmamentos.Contains(da_descr))
            texto += QStringLiteral("DESCRIÇÃO ARMA: ") + a.descr + sep;
    }
    return texto;
}

// A positive ANP product code marks the item as fuel; with zero or less, nothing is written, not
// even the pump readings.
QString TFisNFeDANFEClass::ManterCombustivel(const TNFe &aNFE, int inItem)
{
    const TProd *prod = ProdDe(aNFE, inItem);
    if (!prod || prod->comb.cProdANP <= 0)
        return QString();
    const TComb &c = prod->comb;
    const QString sep = SeparadorDetalhamentos();
    // mask3 formats the pump readings, mask4 the quantity and the CIDE base and rate; the CIDE
    // value goes without a mask and takes the formatter's default.
    const QString mask3 = FisUtil::FloatMask(3), mask4 = FisUtil::FloatMask(4);
    QString texto = sep;
    if (DetCombustiveis.Contains(dc_cProdANP))
        texto += QStringLiteral("CÓD. PRODUTO ANP: ") + QString::number(c.cProdANP) + sep;
    if (DetCombustiveis.Contains(dc_CODIF) && !c.CODIF.isEmpty())
        texto += QStringLiteral("AUTORIZAÇÃO/CODIF: ") + c.CODIF + sep;
    if (DetCombustiveis.Contains(dc_qTemp) && c.qTemp > Currency(0))
        texto += QStringLiteral("QTD. FATURADA TEMP. AMBIENTE: ") + FisUtil::FormatFloatBr(c.qTemp, mask4) + sep;
    if (DetCombustiveis.Contains(dc_UFCons))
        texto += QStringLiteral("UF DE CONSUMO: ") + c.UFcons + sep;
    // The base decides for all three CIDE lines: with a base of 0, a filled rate or value is not
    // written either.
    if (c.CIDE.qBCProd > Currency(0)) {
        if (DetCombustiveis.Contains(dc_qBCProd))
            texto += QStringLiteral("BASE DE CÁLCULO CIDE: ") + FisUtil::FormatFloatBr(c.CIDE.qBCProd, mask4) + sep;
        if (DetCombustiveis.Contains(dc_vAliqProd))
            texto += QStringLiteral("ALÍQUOTA CIDE: ") + FisUtil::FormatFloatBr(c.CIDE.vAliqProd, mask4) + sep;
        if (DetCombustiveis.Contains(dc_vCIDE))
            texto += QStringLiteral("VALOR CIDE: ") + FisUtil::FormatFloatBr(c.CIDE.vCIDE) + sep;
    }
    // The pump block depends on the nozzle number, not on DetCombustiveis. Nozzle 2, pump 0 and
    // tank 1 give ENCERRANTE, BICO: 2, TANQUE: 1 and the two readings, with the pump line left
    // out.
    if (c.encerrante.nBico > 0) {
        const Tencerrante &e = c.encerrante;
        texto += QStringLiteral("ENCERRANTE") + sep + QStringLiteral("BICO: ") + QString::number(e.nBico) + sep;
        if (e.nBomba > 0)
            texto += QStringLiteral("BOMBA: ") + QString::number(e.nBomba) + sep;
        texto += QStringLiteral("TANQUE: ") + QString::number(e.nTanque) + sep + QStringLiteral("NO INÍCIO: ") +
                 FisUtil::FormatFloatBr(e.vEncIni, mask3) + sep + QStringLiteral("NO FINAL: ") +
                 FisUtil::FormatFloatBr(e.vEncFin, mask3) + sep;
    }
    return texto;
}
