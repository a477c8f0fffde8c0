/*
 * Computes the IBS and CBS of a note from plain figures, without touching the document.
 * CalculaIbsCbs first decides by regime and date whether the note carries the group, then fetches
 * the rates once and passes each item through the table checks, the base and the three taxes,
 * adding the results to the totals. Anything the tables refuse or the program cannot fill raises
 * EIbsCbs with the item's number, so no partial result is returned.
 */
#include "issuing/builder/ibscbs_item.h"

#include "fiscal/codes/ibscbs_tables.h"
#include "issuing/builder/nfe_item_icms.h"

#include <array>

namespace {

// Since when each regime's notes carry the group: the regular regime from
// 2026; the Simples Nacional's rules await a later technical note.
struct TRegimeIbsCbs {
    int crt;
    // Null when the regime's notes do not carry the group.
    QDate inicio;
};
const std::array<TRegimeIbsCbs, 4> &Regimes()
{
    static const std::array<TRegimeIbsCbs, 4> r = {{{1, {}}, {2, {}}, {3, QDate(2026, 1, 1)}, {4, {}}}};
    return r;
}

[[noreturn]] void Recusa(size_t nItem, const QString &motivo)
{
    throw EIbsCbs(QStringLiteral("Item %1: %2").arg(nItem).arg(motivo));
}

// A group the CST or the cClassTrib asks that the program does not fill.
void RecusaGruposNaoPreenchidos(size_t n, const TCstIbsCbs &c, const TClassTribIbsCbs &k)
{
    // The first flag that is set decides the message. Refusing here keeps a note from being built
    // without a group its codes require.
    const std::pair<bool, const char *> grupos[] = {
        {c.gIBSCBSMono, "gIBSCBSMono"},     {c.gDif, "gDif"},
        {c.gTransfCred, "gTransfCred"},     {c.gCredPresIBSZFM, "gCredPresIBSZFM"},
        {c.gAjusteCompet, "gAjusteCompet"}, {c.redutorBC, "o redutor da base"},
        {k.gTribRegular, "gTribRegular"},   {k.gCredPresOper, "gCredPresOper"},
        {k.gMonoPadrao, "gMonoPadrao"},     {k.gMonoReten, "gMonoReten"},
        {k.gMonoRet, "gMonoRet"},           {k.gMonoDif, "gMonoDif"},
        {k.gEstornoCred, "gEstornoCred"},
    };
    for (const auto &[exige, grupo] : grupos)
        if (exige)
            Recusa(n, QStringLiteral("CST %1 / cClassTrib %2 exige %3, que o programa não preenche")
                          .arg(c.cst, k.codigo, QString::fromUtf8(grupo)));
    // Tested only when the CST has gIBSCBS, since otherwise no rate is applied to the item.
    if (c.gIBSCBS && k.tipoAliquota != u"Padrão")
        Recusa(n, QStringLiteral("cClassTrib %1 tem alíquota do tipo \"%2\", que o programa não calcula")
                      .arg(k.codigo, k.tipoAliquota));
}

// pAliqEfet = p x (1 - pRedAliq / 100), to four places (UB28-10, UB47-10).
Currency AliquotaEfetiva(Currency p, Currency pRed)
{
    // Both factors are scaled, hence Scale twice in the divisor, and the product is taken in 128
    // bits because it can outgrow 64. A rate of 0.90 reduced by 40 gives 0.90 x 60 / 100 = 0.54.
    return Currency::FromQuotient(__int128{p.Raw()} * (int64_t{100} * Currency::Scale - pRed.Raw()),
                                  __int128{100} * Currency::Scale * Currency::Scale, 4);
}

// A tax of the item: the reduction when the CST asks it and the rate is
// above zero (UB26-20, UB45-20, UB64-20), the value base x rate to the cent
// (UB35-10, UB54-10), nothing deferred or returned.
TTributoItemIbsCbs Tributo(Currency vBC, Currency aliquota, bool cstReduz, Currency pRed)
{
    TTributoItemIbsCbs t;
    t.aliquota = aliquota;
    Currency efetiva = aliquota;
    if (cstReduz && aliquota > Currency()) {
        t.gRed = true;
        t.pRedAliq = pRed;
        t.pAliqEfet = efetiva = AliquotaEfetiva(aliquota, pRed);
    }
    // Rounding is per tax and per item: 7.79 x 0.90 % = 0.07011 gives 0.07.
    t.valor = ValorIcmsItem(vBC, efetiva) - t.vDif - t.vDevTrib;
    return t;
}

TIbsCbsItem Item(const TNotaIbsCbsEntrada &nota, size_t n, const TItemIbsCbsEntrada &e, const TAliquotasIbsCbs &a)
{
    // The order matters: each pointer is used only after its null case has been refused, and
    // Recusa does not return.
    const TCstIbsCbs *c = CstIbsCbs(e.cst);
    if (!c)
        Recusa(n, QStringLiteral("CST do IBS/CBS %1 inexistente").arg(e.cst));
    const TClassTribIbsCbs *k = ClassTribIbsCbs(e.cClassTrib);
    if (!k)
        Recusa(n, QStringLiteral("cClassTrib %1 inexistente").arg(e.cClassTrib));
    if (k->cst != c->cst)
        Recusa(n, QStringLiteral("cClassTrib %1 incompatível com o CST %2").arg(k->codigo, c->cst));
    if (!k->PermitidoNoModelo(nota.modelo))
        Recusa(n, QStringLiteral("cClassTrib %1 não permitido na %2")
                      .arg(k->codigo, nota.modelo == 65 ? QStringLiteral("NFC-e") : QStringLiteral("NF-e")));
    if (!k->ValidoEm(nota.emissao))
        Recusa(n, QStringLiteral("cClassTrib %1 fora de vigência em %2")
                      .arg(k->codigo, nota.emissao.toString(QStringLiteral("dd/MM/yyyy"))));
    RecusaGruposNaoPreenchidos(n, *c, *k);

    TIbsCbsItem i;
    i.grupo = true;
    i.cst = c->cst;
    i.cClassTrib = k->codigo;
    i.gIBSCBS = c->gIBSCBS;
    // The item still counts as carrying the group, with its CST and cClassTrib, but has no base or
    // tax.
    if (!i.gIBSCBS)
        return i;
    i.vBC = BaseIbsCbs(e.valores);
    // State and municipal IBS share one reduction; the CBS has its own.
    i.uf = Tributo(i.vBC, a.ibsUf, c->gRed, k->pRedIBS);
    i.mun = Tributo(i.vBC, a.ibsMun, c->gRed, k->pRedIBS);
    i.cbs = Tributo(i.vBC, a.cbs, c->gRed, k->pRedCBS);
    i.vIBS = i.uf.valor + i.mun.valor;
    return i;
}

} // namespace

Currency BaseIbsCbs(const TValoresItemIbsCbs &v)
{
    // The discount and the other taxes come off the base: 10.00 less 0.50 of discount and 1.71 of
    // ICMS leaves 7.79.
    Currency b = v.vProd + v.vServ + v.vFrete + v.vSeg + v.vOutro + v.vII - v.vDesc - v.vPIS - v.vCOFINS - v.vICMS -
                 v.vICMSUFDest - v.vFCP - v.vFCPUFDest - v.vICMSMono - v.vISSQN + v.vIS;
    // Without the flag the PIS-ST is subtracted like the PIS; with it the base is left alone. The
    // COFINS-ST below follows its own flag.
    if (!v.indSomaPISST)
        b -= v.vPISST;
    if (!v.indSomaCOFINSST)
        b -= v.vCOFINSST;
    return b;
}

QDate InicioIbsCbsDoRegime(int crt)
{
    for (const TRegimeIbsCbs &r : Regimes())
        if (r.crt == crt)
            return r.inicio;
    return {};
}

TIbsCbsNota CalculaIbsCbs(const TNotaIbsCbsEntrada &nota, std::span<const TItemIbsCbsEntrada> itens)
{
    TIbsCbsNota n;
    // Sized before the early return, so the result has one entry per item even when the note
    // carries no group.
    n.itens.resize(itens.size());
    const QDate inicio = InicioIbsCbsDoRegime(nota.crt);
    // Returns before the rates are looked up, so a year without a published rate does not refuse a
    // note that has no group.
    if (itens.empty() || inicio.isNull() || nota.emissao < inicio)
        return n;
    const TAliquotasIbsCbs aliquotas = AliquotasIbsCbs(nota.emissao, nota.aliquotasPublicadas);
    TIbsCbsTotal &t = n.total;
    t.grupo = true;
    for (size_t i = 0; i < itens.size(); ++i) {
        const TIbsCbsItem &it = n.itens[i] = Item(nota, i + 1, itens[i], aliquotas);
        if (!it.gIBSCBS)
            continue;
        // The totals add item values already rounded, so they match the groups written: CBS of
        // 0.07 and 0.04 gives 0.11.
        t.vBCIBSCBS += it.vBC;
        t.vDifUF += it.uf.vDif;
        t.vDevTribUF += it.uf.vDevTrib;
        t.vIBSUF += it.uf.valor;
        t.vDifMun += it.mun.vDif;
        t.vDevTribMun += it.mun.vDevTrib;
        t.vIBSMun += it.mun.valor;
        t.vIBS += it.vIBS;
        t.vDifCBS += it.cbs.vDif;
        t.vDevTribCBS += it.cbs.vDevTrib;
        t.vCBS += it.cbs.valor;
    }
    return n;
}

Currency ValorItemIbsCbs(Currency vItemSemIbsCbs, const TIbsCbsItem &item, QDate emissao)
{
    // Up to 2026 the item's value stays as it came; from 2027 on, 10.00 with IBS 0.01 and CBS 0.07
    // becomes 10.08.
    return emissao.year() <= 2026 ? vItemSemIbsCbs : vItemSemIbsCbs + item.vIBS + item.cbs.valor;
}
