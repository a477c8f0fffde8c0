// The IBS and CBS groups of the NF-e writer.
#include "nfe/model/nfe_writer_ibscbs.h"

#include "nfe/model/nfe_ibscbs.h"
#include "nfe/model/nfe_writer.h"

#include "fiscal/xml/xml_writer.h"

#include <QString>
#include <QStringView>

using namespace Qt::Literals::StringLiterals;
using namespace pcnConversao;

namespace pcnNFeW {
namespace {

// Fixes the format, sizes and occurrence of each kind of field, so the functions below give only
// ID, tag, value and description. It keeps no position or open-tag state of its own: the output
// order is simply the order of the calls, and each Abrir needs a Fechar with the same tag once its
// children are written.
class TEscritor {
public:
    explicit TEscritor(pcnGerador::TGerador &g) : g(g) {}

    // Takes the tag first and the ID second, the reverse of Valor, Percentual and Texto. Both are
    // QStringView, so swapped arguments still compile.
    void Abrir(QStringView tag, QStringView id) { g.wGrupo(tag.toString(), id.toString()); }
    void Fechar(QStringView tag) { g.wFecharGrupo(tag); }
    // 13v2. A number's text passes the XML text filter unchanged: not filtered.
    void Valor(QStringView id, QStringView tag, Currency v, QStringView descricao)
    {
        // The 1 after the two sizes is the occurrence. It is fixed here, so presence is decided by
        // the callers for whole groups and not for single fields.
        g.wCampo(tcDe2, id, tag, 1, 15, 1, v, descricao, false);
    }
    // 3v2-4 and 11v0-4: four places
    void Percentual(QStringView id, QStringView tag, Currency v, QStringView descricao)
    {
        // One position longer than Valor to hold the two extra decimals. GerarMono also sends
        // quantities and ad rem rates through here, because they need the four places too.
        g.wCampo(tcDe4, id, tag, 1, 16, 1, v, descricao, false);
    }
    void Texto(QStringView id, QStringView tag, int min, int max, const QString &v, QStringView descricao)
    {
        // Built once and used twice: as the value to write and as the input to DispensaFiltro. The
        // result is negated because the last argument of wCampo asks for the filter, while
        // DispensaFiltro tells that it can be skipped.
        const FieldValue valor(v);
        g.wCampo(tcStr, id, tag, min, max, 1, valor, descricao, !DispensaFiltro(valor));
    }
    // More than one group of a choice: the first is written.
    void Escolha(int presentes, QStringView id, QStringView tag)
    {
        // Only raises the alert; the choice itself is made by the if/else chain that follows each
        // call. A count of 0 or 1 passes silently, so an absent choice is not reported here.
        if (presentes > 1)
            g.wAlerta(id.toString(), tag.toString(), u"Grupos do IBS/CBS mutuamente exclusivos"_s,
                      u"Informado mais de um grupo da escolha; somente o primeiro é gerado"_s);
    }

private:
    // A reference, so the generator must outlive this object. The two public functions each build
    // one on the stack for a single call.
    pcnGerador::TGerador &g;
};

// The IDs of one tax's gDif, gDevTrib and gRed (gIBSUF, gIBSMun and gCBS
// number them apart).
struct TIdsDaParcela {
    // The tables below fill these by position, so a new ID must be added at the same place in all
    // three of them.
    QStringView gDif, pDif, vDif, gDevTrib, vDevTrib, gRed, pRedAliq, pAliqEfet;
};

// The same field gets its ID from the table passed in: pRedAliq goes out as UB27 for the UF, UB46
// for the Município and UB65 for the CBS.
constexpr TIdsDaParcela kIdsUF{u"UB21", u"UB22", u"UB23", u"UB24", u"UB25", u"UB26", u"UB27", u"UB28"};
constexpr TIdsDaParcela kIdsMun{u"UB40", u"UB41", u"UB42", u"UB43", u"UB44", u"UB45", u"UB46", u"UB47"};
constexpr TIdsDaParcela kIdsCBS{u"UB59", u"UB60", u"UB61", u"UB62", u"UB63", u"UB64", u"UB65", u"UB66"};

// Writes the part that the three taxes have in common. GerarGIBSCBS calls it between a tax's rate
// and its value, because the layout puts these groups there. The three groups are independent: any
// mix can be present, and with none of them the call writes nothing.
void GerarParcela(TEscritor &e, const TIdsDaParcela &ids, const std::optional<TIBSCBSDif> &gDif,
                  const std::optional<TIBSCBSDevTrib> &gDevTrib, const std::optional<TIBSCBSRed> &gRed)
{
    if (gDif) {
        e.Abrir(u"gDif", ids.gDif);
        e.Percentual(ids.pDif, u"pDif", gDif->pDif, u"Percentual do diferimento");
        e.Valor(ids.vDif, u"vDif", gDif->vDif, u"Valor do Diferimento");
        e.Fechar(u"gDif");
    }
    if (gDevTrib) {
        e.Abrir(u"gDevTrib", ids.gDevTrib);
        e.Valor(ids.vDevTrib, u"vDevTrib", gDevTrib->vDevTrib, u"Valor do tributo devolvido");
        e.Fechar(u"gDevTrib");
    }
    // pAliqEfet is taken from the model as it stands; it is not worked out here from the rate and
    // pRedAliq.
    if (gRed) {
        e.Abrir(u"gRed", ids.gRed);
        e.Percentual(ids.pRedAliq, u"pRedAliq", gRed->pRedAliq, u"Percentual da redução de alíquota do cClassTrib");
        e.Percentual(ids.pAliqEfet, u"pAliqEfet", gRed->pAliqEfet, u"Alíquota Efetiva");
        e.Fechar(u"gRed");
    }
}

// Writes the regular taxation group from amounts already calculated. Nothing is summed or checked:
// vIBS comes from its own field and not from vIBSUF plus vIBSMun, so whoever fills the model must
// keep the three consistent.
void GerarGIBSCBS(TEscritor &e, const TCIBS &c)
{
    e.Abrir(u"gIBSCBS", u"UB15");
    e.Valor(u"UB16", u"vBC", c.vBC, u"Base de cálculo do IBS e CBS");

    // gIBSUF, gIBSMun and gCBS are plain members and not optionals, so all three groups go out
    // even when their rates and values are zero.
    e.Abrir(u"gIBSUF", u"UB17");
    e.Percentual(u"UB18", u"pIBSUF", c.gIBSUF.pIBSUF, u"Alíquota do IBS de competência das UF (em percentual)");
    GerarParcela(e, kIdsUF, c.gIBSUF.gDif, c.gIBSUF.gDevTrib, c.gIBSUF.gRed);
    e.Valor(u"UB35", u"vIBSUF", c.gIBSUF.vIBSUF, u"Valor do IBS de competência da UF");
    e.Fechar(u"gIBSUF");

    e.Abrir(u"gIBSMun", u"UB36");
    e.Percentual(u"UB37", u"pIBSMun", c.gIBSMun.pIBSMun, u"Alíquota do IBS de competência do Município (em percentual)");
    GerarParcela(e, kIdsMun, c.gIBSMun.gDif, c.gIBSMun.gDevTrib, c.gIBSMun.gRed);
    e.Valor(u"UB54", u"vIBSMun", c.gIBSMun.vIBSMun, u"Valor do IBS de competência do Município");
    e.Fechar(u"gIBSMun");

    // Belongs to gIBSCBS itself and covers both IBS shares, so it must come after gIBSMun is
    // closed and before gCBS is opened.
    e.Valor(u"UB54a", u"vIBS", c.vIBS, u"Valor do IBS");

    e.Abrir(u"gCBS", u"UB55");
    e.Percentual(u"UB56", u"pCBS", c.gCBS.pCBS, u"Alíquota da CBS (em percentual)");
    GerarParcela(e, kIdsCBS, c.gCBS.gDif, c.gCBS.gDevTrib, c.gCBS.gRed);
    e.Valor(u"UB67", u"vCBS", c.gCBS.vCBS, u"Valor da CBS");
    e.Fechar(u"gCBS");

    // Binds a reference to the optional and tests its presence in one step, without copying the
    // group. The same form is used for the other optional groups in these functions.
    if (const auto &r = c.gTribRegular) {
        e.Abrir(u"gTribRegular", u"UB68");
        e.Texto(u"UB69", u"CSTReg", 3, 3, r->CSTReg, u"Código de Situação Tributária do IBS e CBS");
        e.Texto(u"UB70", u"cClassTribReg", 6, 6, r->cClassTribReg, u"Código de Classificação Tributária do IBS e CBS");
        e.Percentual(u"UB71", u"pAliqEfetRegIBSUF", r->pAliqEfetRegIBSUF, u"Valor da alíquota do IBS da UF (em percentual)");
        e.Valor(u"UB72", u"vTribRegIBSUF", r->vTribRegIBSUF, u"Valor do Tributo do IBS da UF");
        e.Percentual(u"UB72a", u"pAliqEfetRegIBSMun", r->pAliqEfetRegIBSMun,
                     u"Valor da alíquota do IBS do Município (em percentual)");
        e.Valor(u"UB72b", u"vTribRegIBSMun", r->vTribRegIBSMun, u"Valor do Tributo do IBS do Município");
        e.Percentual(u"UB72c", u"pAliqEfetRegCBS", r->pAliqEfetRegCBS, u"Valor da alíquota da CBS (em percentual)");
        e.Valor(u"UB72d", u"vTribRegCBS", r->vTribRegCBS, u"Valor do Tributo da CBS");
        e.Fechar(u"gTribRegular");
    }
    // Not an alternative to gTribRegular: when both are present both are written, in this order.
    if (const auto &gov = c.gTribCompraGov) {
        e.Abrir(u"gTribCompraGov", u"UB82a");
        e.Percentual(u"UB82b", u"pAliqIBSUF", gov->pAliqIBSUF, u"Alíquota do IBS de competência do Estado (em percentual)");
        e.Valor(u"UB82c", u"vTribIBSUF", gov->vTribIBSUF, u"Valor do Tributo do IBS da UF calculado");
        e.Percentual(u"UB82d", u"pAliqIBSMun", gov->pAliqIBSMun,
                     u"Alíquota do IBS de competência do Município (em percentual)");
        e.Valor(u"UB82e", u"vTribIBSMun", gov->vTribIBSMun, u"Valor do Tributo do IBS do Município calculado");
        e.Percentual(u"UB82f", u"pAliqCBS", gov->pAliqCBS, u"Alíquota da CBS (em percentual)");
        e.Valor(u"UB82g", u"vTribCBS", gov->vTribCBS, u"Valor do Tributo da CBS calculado");
        e.Fechar(u"gTribCompraGov");
    }
    e.Fechar(u"gIBSCBS");
}

// Writes the single-phase taxation group. Its four subgroups are tested one by one, so an item can
// carry several of them, and their order here is their order in the XML.
void GerarMono(TEscritor &e, const TIBSCBSMono &m)
{
    e.Abrir(u"gIBSCBSMono", u"UB84");
    if (const auto &p = m.gMonoPadrao) {
        e.Abrir(u"gMonoPadrao", u"UB84a");
        // A quantity, not a percentage; it uses Percentual for the four decimals.
        e.Percentual(u"UB85", u"qBCMono", p->qBCMono, u"Quantidade tributada na monofasia");
        e.Percentual(u"UB86", u"adRemIBS", p->adRemIBS, u"Alíquota ad rem do IBS");
        e.Percentual(u"UB87", u"adRemCBS", p->adRemCBS, u"Alíquota ad rem da CBS");
        // In this subgroup both rates come before both values, while gMonoReten and gMonoRet place
        // each value right after its own rate. The difference follows the ID order, so the three
        // blocks can't be merged into one loop over tax pairs.
        e.Valor(u"UB88", u"vIBSMono", p->vIBSMono, u"Valor do IBS monofásico");
        e.Valor(u"UB89", u"vCBSMono", p->vCBSMono, u"Valor da CBS monofásica");
        e.Fechar(u"gMonoPadrao");
    }
    if (const auto &r = m.gMonoReten) {
        e.Abrir(u"gMonoReten", u"UB90");
        e.Percentual(u"UB91", u"qBCMonoReten", r->qBCMonoReten, u"Quantidade tributada sujeita à retenção");
        e.Percentual(u"UB92", u"adRemIBSReten", r->adRemIBSReten, u"Alíquota ad rem do IBS sujeito a retenção");
        e.Valor(u"UB93", u"vIBSMonoReten", r->vIBSMonoReten, u"Valor do IBS monofásico sujeito a retenção");
        e.Percentual(u"UB93a", u"adRemCBSReten", r->adRemCBSReten, u"Alíquota ad rem da CBS sujeito a retenção");
        e.Valor(u"UB93b", u"vCBSMonoReten", r->vCBSMonoReten, u"Valor da CBS monofásica sujeita a retenção");
        e.Fechar(u"gMonoReten");
    }
    if (const auto &r = m.gMonoRet) {
        e.Abrir(u"gMonoRet", u"UB94");
        e.Percentual(u"UB95", u"qBCMonoRet", r->qBCMonoRet, u"Quantidade tributada retida anteriormente");
        e.Percentual(u"UB96", u"adRemIBSRet", r->adRemIBSRet, u"Alíquota ad rem do IBS retido anteriormente");
        e.Valor(u"UB97", u"vIBSMonoRet", r->vIBSMonoRet, u"Valor do IBS retido anteriormente");
        e.Percentual(u"UB98", u"adRemCBSRet", r->adRemCBSRet, u"Alíquota ad rem da CBS retida anteriormente");
        e.Valor(u"UB98a", u"vCBSMonoRet", r->vCBSMonoRet, u"Valor da CBS retida anteriormente");
        e.Fechar(u"gMonoRet");
    }
    if (const auto &d = m.gMonoDif) {
        e.Abrir(u"gMonoDif", u"UB99");
        e.Percentual(u"UB100", u"pDifIBS", d->pDifIBS, u"Percentual do diferimento do imposto monofásico");
        e.Valor(u"UB101", u"vIBSMonoDif", d->vIBSMonoDif, u"Valor do IBS monofásico diferido");
        e.Percentual(u"UB102", u"pDifCBS", d->pDifCBS, u"Percentual do diferimento do imposto monofásico");
        e.Valor(u"UB103", u"vCBSMonoDif", d->vCBSMonoDif, u"Valor da CBS Monofásica diferida");
        e.Fechar(u"gMonoDif");
    }
    // The item totals are read from the model and not added up from the subgroups above. They are
    // written even when all four subgroups are absent.
    e.Valor(u"UB104", u"vTotIBSMonoItem", m.vTotIBSMonoItem, u"Total de IBS Monofásico");
    e.Valor(u"UB105", u"vTotCBSMonoItem", m.vTotCBSMonoItem, u"Total da CBS Monofásica");
    e.Fechar(u"gIBSCBSMono");
}

// Holds the IDs of both value tags, although one call of GerarCredPres uses just one of them.
struct TIdsDoCredito {
    QStringView grupo, pCredPres, vCredPres, vCredPresCondSus;
};

// Shared by the IBS and the CBS credit, which differ only in tag and IDs; the tag is a parameter
// so that the opening and closing names agree.
void GerarCredPres(TEscritor &e, QStringView tag, const TIdsDoCredito &ids, const TCredPres &c)
{
    e.Abrir(tag, ids.grupo);
    e.Percentual(ids.pCredPres, u"pCredPres", c.pCredPres, u"Percentual do Crédito Presumido");
    // The flag is not written as a field. It selects the tag that carries the same amount,
    // c.vCredPres: for the IBS credit that is vCredPresCondSus with UB126 when the flag is set,
    // and vCredPres with UB125 otherwise. The two tags therefore exclude each other.
    if (c.CondicaoSuspensiva)
        e.Valor(ids.vCredPresCondSus, u"vCredPresCondSus", c.vCredPres, u"Valor do Crédito Presumido em condição suspensiva");
    else
        e.Valor(ids.vCredPres, u"vCredPres", c.vCredPres, u"Valor do Crédito Presumido");
    e.Fechar(tag);
}

// Used for the item (UB116 to UB118) and for the totals (W59e to W59g), so a change in its fields
// alters both places.
void GerarEstornoCred(TEscritor &e, QStringView id, QStringView idIBS, QStringView idCBS, const TEstornoCred &c)
{
    e.Abrir(u"gEstornoCred", id);
    e.Valor(idIBS, u"vIBSEstCred", c.vIBSEstCred, u"Valor do IBS a ser estornado");
    e.Valor(idCBS, u"vCBSEstCred", c.vCBSEstCred, u"Valor da CBS a ser estornada");
    e.Fechar(u"gEstornoCred");
}

} // namespace

// Writes the classification codes first, then at most one taxation group, the credit reversal, and
// at most one presumed credit group. The two choices are independent of each other and each is
// checked by its own Escolha call.
void GerarIBSCBS(pcnGerador::TGerador &g, const TIBSCBS &t)
{
    TEscritor e(g);
    e.Abrir(u"IBSCBS", u"UB12");
    e.Texto(u"UB13", u"CST", 3, 3, t.CST, u"Código de Situação Tributária do IBS e CBS");
    e.Texto(u"UB14", u"cClassTrib", 6, 6, t.cClassTrib, u"Código de Classificação Tributária do IBS e CBS");
    // Written as "1" when the flag is set and left out otherwise; there is no "0" form.
    if (t.indDoacao)
        e.Texto(u"UB14a", u"indDoacao", 1, 1, u"1"_s, u"Indica a natureza da operação de doação");

    // Counts the groups present. With gIBSCBS and gTransfCred both filled the count is 2, the
    // alert is raised and only gIBSCBS is written. A group added to the chain below must be added
    // to this sum too, or it would be dropped without an alert.
    e.Escolha(int(t.gIBSCBS.has_value()) + int(t.gIBSCBSMono.has_value()) + int(t.gTransfCred.has_value()) +
                  int(t.gAjusteCompet.has_value()),
              u"UB14k", u"gIBSCBS");
    // The order of these tests is the priority when several groups are present. With none present
    // nothing is written for the choice.
    if (t.gIBSCBS) {
        GerarGIBSCBS(e, *t.gIBSCBS);
    } else if (t.gIBSCBSMono) {
        GerarMono(e, *t.gIBSCBSMono);
    } else if (const auto &tc = t.gTransfCred) {
        e.Abrir(u"gTransfCred", u"UB106");
        e.Valor(u"UB107", u"vIBS", tc->vIBS, u"Valor do IBS a ser transferido");
        e.Valor(u"UB108", u"vCBS", tc->vCBS, u"Valor da CBS a ser transferida");
        e.Fechar(u"gTransfCred");
    } else if (const auto &a = t.gAjusteCompet) {
        e.Abrir(u"gAjusteCompet", u"UB112");
        // The minimum and maximum sizes are equal, so the period must be a text of exactly seven
        // characters.
        e.Texto(u"UB113", u"competApur", 7, 7, a->competApur, u"Ano e mês referência do período de apuração");
        e.Valor(u"UB114", u"vIBS", a->vIBS, u"Valor do IBS");
        e.Valor(u"UB115", u"vCBS", a->vCBS, u"Valor da CBS");
        e.Fechar(u"gAjusteCompet");
    }
    // Stands outside both choices, so a reversal can accompany whichever taxation group was
    // written.
    if (t.gEstornoCred)
        GerarEstornoCred(e, u"UB116", u"UB117", u"UB118", *t.gEstornoCred);

    // The second choice of the item. The alert is raised under the tag gCredPresOper, which is
    // also the group that wins when both are filled.
    e.Escolha(int(t.gCredPresOper.has_value()) + int(t.gCredPresIBSZFM.has_value()), u"UB119", u"gCredPresOper");
    if (const auto &c = t.gCredPresOper) {
        e.Abrir(u"gCredPresOper", u"UB120");
        e.Valor(u"UB121", u"vBCCredPres", c->vBCCredPres, u"Valor da Base de Cálculo do Crédito Presumido da Operação");
        e.Texto(u"UB122", u"cCredPres", 2, 2, c->cCredPres, u"Código de Classificação do Crédito Presumido");
        // The IBS and CBS credits are each optional inside the group. The braces fill
        // TIdsDoCredito by position: group, percentage, value, value under the suspensive
        // condition.
        if (c->gIBSCredPres)
            GerarCredPres(e, u"gIBSCredPres", {u"UB123", u"UB124", u"UB125", u"UB126"}, *c->gIBSCredPres);
        if (c->gCBSCredPres)
            GerarCredPres(e, u"gCBSCredPres", {u"UB127", u"UB128", u"UB129", u"UB130"}, *c->gCBSCredPres);
        e.Fechar(u"gCredPresOper");
    } else if (const auto &z = t.gCredPresIBSZFM) {
        e.Abrir(u"gCredPresIBSZFM", u"UB131");
        e.Texto(u"UB132", u"competApur", 7, 7, z->competApur, u"Ano e mês referência do período de apuração");
        e.Texto(u"UB133", u"tpCredPresIBSZFM", 1, 1, z->tpCredPresIBSZFM, u"Tipo de classificação de acordo com o art. 450, § 1º, da LC 214/25");
        e.Valor(u"UB134", u"vCredPresIBSZFM", z->vCredPresIBSZFM,
                u"Valor do crédito presumido calculado sobre o saldo devedor apurado");
        e.Fechar(u"gCredPresIBSZFM");
    }
    e.Fechar(u"IBSCBS");
}

// Writes the totals of the whole document from amounts already summed in the model; the items are
// not visited here. vBCIBSCBS is written regardless of which of the groups below are present.
void GerarIBSCBSTot(pcnGerador::TGerador &g, const TIBSCBSTot &t)
{
    TEscritor e(g);
    e.Abrir(u"IBSCBSTot", u"W34");
    e.Valor(u"W35", u"vBCIBSCBS", t.vBCIBSCBS, u"Valor total da BC do IBS e da CBS");
    // gIBS, gCBS and gMono are not alternatives in the totals, so they are tested separately and
    // there is no Escolha call: a document can mix items of different kinds.
    if (const auto &i = t.gIBS) {
        e.Abrir(u"gIBS", u"W36");
        // Inside gIBS the UF and Município parts are plain members and go out together. Both use
        // the tags vDif and vDevTrib, told apart by the enclosing group and by their IDs.
        e.Abrir(u"gIBSUF", u"W37");
        e.Valor(u"W38", u"vDif", i->gIBSUF.vDif, u"Valor total do diferimento");
        e.Valor(u"W39", u"vDevTrib", i->gIBSUF.vDevTrib, u"Valor total de devolução de tributos");
        e.Valor(u"W41", u"vIBSUF", i->gIBSUF.vIBSUF, u"Valor total do IBS da UF");
        e.Fechar(u"gIBSUF");
        e.Abrir(u"gIBSMun", u"W42");
        e.Valor(u"W43", u"vDif", i->gIBSMun.vDif, u"Valor total do diferimento");
        e.Valor(u"W44", u"vDevTrib", i->gIBSMun.vDevTrib, u"Valor total de devolução de tributos");
        e.Valor(u"W46", u"vIBSMun", i->gIBSMun.vIBSMun, u"Valor total do IBS do Município");
        e.Fechar(u"gIBSMun");
        e.Valor(u"W47", u"vIBS", i->vIBS, u"Valor total do IBS");
        e.Valor(u"W48", u"vCredPres", i->vCredPres, u"Valor total do crédito presumido");
        e.Valor(u"W49", u"vCredPresCondSus", i->vCredPresCondSus, u"Valor total do crédito presumido em condição suspensiva");
        e.Fechar(u"gIBS");
    }
    // Here vDif and vDevTrib are direct fields of the tax. In the item they sit inside the
    // optional gDif and gDevTrib, so the two gCBS groups can't share one function.
    if (const auto &c = t.gCBS) {
        e.Abrir(u"gCBS", u"W50");
        e.Valor(u"W53", u"vDif", c->vDif, u"Valor total do diferimento");
        e.Valor(u"W54", u"vDevTrib", c->vDevTrib, u"Valor total de devolução de tributos");
        e.Valor(u"W56", u"vCBS", c->vCBS, u"Valor total da CBS");
        e.Valor(u"W56a", u"vCredPres", c->vCredPres, u"Valor total do crédito presumido");
        e.Valor(u"W56b", u"vCredPresCondSus", c->vCredPresCondSus, u"Valor total do crédito presumido em condição suspensiva");
        e.Fechar(u"gCBS");
    }
    // Groups the six amounts by kind (standard, subject to retention, retained earlier), with IBS
    // before CBS in each pair.
    if (const auto &m = t.gMono) {
        e.Abrir(u"gMono", u"W57");
        e.Valor(u"W58", u"vIBSMono", m->vIBSMono, u"Total do IBS monofásico");
        e.Valor(u"W59", u"vCBSMono", m->vCBSMono, u"Total da CBS monofásica");
        e.Valor(u"W59a", u"vIBSMonoReten", m->vIBSMonoReten, u"Total do IBS monofásico sujeito a retenção");
        e.Valor(u"W59b", u"vCBSMonoReten", m->vCBSMonoReten, u"Total da CBS monofásica sujeita a retenção");
        e.Valor(u"W59c", u"vIBSMonoRet", m->vIBSMonoRet, u"Total do IBS monofásico retido anteriormente");
        e.Valor(u"W59d", u"vCBSMonoRet", m->vCBSMonoRet, u"Total da CBS monofásica retida anteriormente");
        e.Fechar(u"gMono");
    }
    if (t.gEstornoCred)
        GerarEstornoCred(e, u"W59e", u"W59f", u"W59g", *t.gEstornoCred);
    e.Fechar(u"IBSCBSTot");
}

} // namespace pcnNFeW
