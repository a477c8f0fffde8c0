/*
 * Carries figures between a built document and the IBS/CBS computation. The NFC-e and NF-e entry
 * points pick one classification per item, have the settings' default checked if an item took it,
 * and hand over to MontaIbsCbs, which reads the dets, computes, and writes the groups back. The
 * dets must already hold their values and other taxes, as the base is drawn from them, and the
 * classifications must be in det order.
 */
#include "issuing/builder/ibscbs_document.h"

#include "issuing/builder/nfce_document.h"
#include "issuing/builder/nfe_document.h"
#include "issuing/builder/nfe_note.h"
#include "data/record_codes.h"
#include "nfe/model/nfe.h"

namespace {

std::optional<TIBSCBSRed> Reducao(const TTributoItemIbsCbs &t)
{
    // An absent optional keeps gRed out of the group, as happens for a municipal rate of zero.
    if (!t.gRed)
        return std::nullopt;
    return TIBSCBSRed{t.pRedAliq, t.pAliqEfet};
}

TIBSCBS Grupo(const TIbsCbsItem &i)
{
    TIBSCBS g;
    g.CST = i.cst;
    g.cClassTrib = i.cClassTrib;
    // A CST without gIBSCBS yields only the CST and cClassTrib; the values stay absent rather than
    // zero.
    if (!i.gIBSCBS)
        return g;
    TCIBS &c = g.gIBSCBS.emplace();
    c.vBC = i.vBC;
    c.gIBSUF.pIBSUF = i.uf.aliquota;
    c.gIBSUF.gRed = Reducao(i.uf);
    c.gIBSUF.vIBSUF = i.uf.valor;
    c.gIBSMun.pIBSMun = i.mun.aliquota;
    c.gIBSMun.gRed = Reducao(i.mun);
    c.gIBSMun.vIBSMun = i.mun.valor;
    c.vIBS = i.vIBS;
    c.gCBS.pCBS = i.cbs.aliquota;
    c.gCBS.gRed = Reducao(i.cbs);
    c.gCBS.vCBS = i.cbs.valor;
    return g;
}

TIBSCBSTot Totais(const TIbsCbsTotal &t)
{
    TIBSCBSTot g;
    g.vBCIBSCBS = t.vBCIBSCBS;
    TIBSTot &ibs = g.gIBS.emplace();
    ibs.gIBSUF = {t.vDifUF, t.vDevTribUF, t.vIBSUF};
    ibs.gIBSMun = {t.vDifMun, t.vDevTribMun, t.vIBSMun};
    ibs.vIBS = t.vIBS;
    ibs.vCredPres = t.vCredPres;
    ibs.vCredPresCondSus = t.vCredPresCondSus;
    g.gCBS = TCBSTot{t.vDifCBS, t.vDevTribCBS, t.vCBS, t.vCredPresCBS, t.vCredPresCondSusCBS};
    return g;
}

} // namespace

TClassificacaoIbsCbs ClassificacaoIbsCbs(const QString &cst, const QString &cClassTrib, const TClassificacaoIbsCbs &padrao)
{
    // The default replaces the pair as a whole: a product with only one of the two filled keeps it
    // with the other blank, and is not completed from the settings.
    if (cst.trimmed().isEmpty() && cClassTrib.trimmed().isEmpty())
        return padrao;
    return {cst.trimmed(), cClassTrib.trimmed()};
}

TClassificacaoIbsCbs ClassificacaoDoProduto(const TProdutoCadastro &p, const TClassificacaoIbsCbs &padrao,
                                            bool &padraoUsado)
{
    // Or-ed in, so a later product with its own classification does not clear what an earlier one
    // set.
    padraoUsado |= p.CST_IBSCBS.trimmed().isEmpty() && p.CCLASSTRIB.trimmed().isEmpty();
    return ClassificacaoIbsCbs(p.CST_IBSCBS, p.CCLASSTRIB, padrao);
}

TValoresItemIbsCbs ValoresIbsCbsDoItem(const TDetCollectionItem &item)
{
    const TProd &p = item.Prod;
    const TImposto &t = item.Imposto;
    // vServ, vICMSMono, vIS and the two indSoma flags are not named here and keep their defaults
    // in the base.
    return {.vProd = p.vProd,
            .vFrete = p.vFrete,
            .vSeg = p.vSeg,
            .vOutro = p.vOutro,
            .vII = t.II.vII,
            .vDesc = p.vDesc,
            .vPIS = t.PIS.vPIS,
            .vCOFINS = t.COFINS.vCOFINS,
            .vICMS = t.ICMS.vICMS,
            .vICMSUFDest = t.ICMSUFDest.vICMSUFDest,
            .vFCP = t.ICMS.vFCP,
            .vFCPUFDest = t.ICMSUFDest.vFCPUFDest,
            .vISSQN = t.ISSQN.vISSQN,
            .vPISST = t.PISST.vPIS,
            .vCOFINSST = t.COFINSST.vCOFINS};
}

TIbsCbsNota MontaIbsCbs(TNFe &nfe, const TNotaIbsCbsEntrada &nota, std::span<const TClassificacaoIbsCbs> classes)
{
    // The loop below indexes classes by det, so a shorter list would be read past its end.
    if (classes.size() != size_t(nfe.Det.Count()))
        throw std::invalid_argument("MontaIbsCbs: one classification per item");
    std::vector<TItemIbsCbsEntrada> itens;
    for (int i = 0; i < nfe.Det.Count(); ++i) {
        const TClassificacaoIbsCbs &c = classes[size_t(i)];
        itens.push_back({c.cst, c.cClassTrib, ValoresIbsCbsDoItem(nfe.Det[i])});
    }
    // The whole note is computed before the first write, so an exception leaves the document
    // unchanged.
    const TIbsCbsNota n = CalculaIbsCbs(nota, itens);
    if (!n.total.grupo)
        return n;
    for (size_t i = 0; i < n.itens.size(); ++i)
        nfe.Det[int(i)].Imposto.IBSCBS = Grupo(n.itens[i]);
    nfe.Total.IBSCBSTot = Totais(n.total);
    return n;
}

void ConferePadraoUsado(const TClassificacaoIbsCbs &padrao, bool usado, const TNotaIbsCbsEntrada &nota)
{
    // A null date means the regime has no group. The default is then left unchecked, so a wrong
    // setting does not stop a note that would not use it.
    const QDate inicio = InicioIbsCbsDoRegime(nota.crt);
    if (usado && !inicio.isNull() && nota.emissao >= inicio)
        ConfereClassificacaoPadraoIbsCbs(padrao, nota.emissao, nota.modelo);
}

TIbsCbsNota MontaIbsCbsNFCe(const TVendaNFCe &venda, const TContextoNFCe &ctx, TNFe &nfe)
{
    std::vector<TClassificacaoIbsCbs> classes;
    bool padrao = false;
    for (const TItemVendaNFCe &it : venda.itens)
        classes.push_back(
            ClassificacaoDoProduto(venda.produtos.value(CodigoProduto(it.COD_PROD)), ctx.classeIbsCbsPadrao, padrao));
    // Only the first character of the trimmed CRT counts; blank text gives 0, a regime with no
    // start date, so no group.
    const TNotaIbsCbsEntrada nota{.crt = ctx.emitente.CRT.trimmed().left(1).toInt(), .modelo = ctx.numero.modelo,
                                  .emissao = ToQDateTime(ctx.agora).date(), .aliquotasPublicadas = ctx.aliquotasIbsCbs};
    // Comes before MontaIbsCbs so that a bad default is reported by its settings keys and not as
    // the fault of a numbered item.
    ConferePadraoUsado(ctx.classeIbsCbsPadrao, padrao, nota);
    return MontaIbsCbs(nfe, nota, classes);
}

void MontaIbsCbsNFe(const TNotaNFe &nota, const TContextoNFe &ctx, TNFe &nfe)
{
    std::vector<TClassificacaoIbsCbs> classes;
    bool padrao = false;
    for (const TItemNotaNFe &it : nota.itens)
        classes.push_back(ClassificacaoDoProduto(nota.produtos.value(it.CODIG), ctx.classeIbsCbsPadrao, padrao));
    // Rates and validity follow the stored note's date of issue, not the day of the build.
    const TNotaIbsCbsEntrada entrada{.crt = ctx.emitente.CRT.trimmed().left(1).toInt(), .modelo = 55,
                                     .emissao = nota.DTEMI, .aliquotasPublicadas = ctx.aliquotasIbsCbs};
    ConferePadraoUsado(ctx.classeIbsCbsPadrao, padrao, entrada);
    MontaIbsCbs(nfe, entrada, classes);
}
