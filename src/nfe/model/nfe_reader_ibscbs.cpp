// The IBS and CBS groups of the XML reader.
#include "nfe/model/nfe_reader_ibscbs.h"

#include "nfe/model/nfe_ibscbs.h"
#include "nfe/model/nfe_reader_fields.h"

#include <QString>

#include <optional>
#include <type_traits>

using namespace pcnNFeR::campos;
using namespace pcnNFeR::tabelas;
using pcnLeitor::TLeitor;

namespace pcnNFeR {
namespace {

// Every field is of layout 4.00 and of the XML only.
constexpr double kVersao = 4.00;

// These tables pair a tag with the member that receives it. Valor and Texto with a tag and a
// member pointer build a row here, while the same names with the reader as first argument read a
// field at once in the functions below; the arguments pick the overload.
constexpr TCampo<TIBSCBSDif> kDif[] = {Valor(u"pDif", &TIBSCBSDif::pDif), Valor(u"vDif", &TIBSCBSDif::vDif)};
constexpr TCampo<TIBSCBSDevTrib> kDevTrib[] = {Valor(u"vDevTrib", &TIBSCBSDevTrib::vDevTrib)};
constexpr TCampo<TIBSCBSRed> kRed[] = {Valor(u"pRedAliq", &TIBSCBSRed::pRedAliq),
                                       Valor(u"pAliqEfet", &TIBSCBSRed::pAliqEfet)};
// The two codes are rows of text, not numbers, so a code such as "000" keeps its zeros.
constexpr TCampo<TTribRegular> kTribRegular[] = {
    Texto(u"CSTReg", &TTribRegular::CSTReg),
    Texto(u"cClassTribReg", &TTribRegular::cClassTribReg),
    Valor(u"pAliqEfetRegIBSUF", &TTribRegular::pAliqEfetRegIBSUF),
    Valor(u"vTribRegIBSUF", &TTribRegular::vTribRegIBSUF),
    Valor(u"pAliqEfetRegIBSMun", &TTribRegular::pAliqEfetRegIBSMun),
    Valor(u"vTribRegIBSMun", &TTribRegular::vTribRegIBSMun),
    Valor(u"pAliqEfetRegCBS", &TTribRegular::pAliqEfetRegCBS),
    Valor(u"vTribRegCBS", &TTribRegular::vTribRegCBS),
};
constexpr TCampo<TTribCompraGov> kTribCompraGov[] = {
    Valor(u"pAliqIBSUF", &TTribCompraGov::pAliqIBSUF),   Valor(u"vTribIBSUF", &TTribCompraGov::vTribIBSUF),
    Valor(u"pAliqIBSMun", &TTribCompraGov::pAliqIBSMun), Valor(u"vTribIBSMun", &TTribCompraGov::vTribIBSMun),
    Valor(u"pAliqCBS", &TTribCompraGov::pAliqCBS),       Valor(u"vTribCBS", &TTribCompraGov::vTribCBS),
};
constexpr TCampo<TMonoPadrao> kMonoPadrao[] = {
    Valor(u"qBCMono", &TMonoPadrao::qBCMono),   Valor(u"adRemIBS", &TMonoPadrao::adRemIBS),
    Valor(u"adRemCBS", &TMonoPadrao::adRemCBS), Valor(u"vIBSMono", &TMonoPadrao::vIBSMono),
    Valor(u"vCBSMono", &TMonoPadrao::vCBSMono),
};
constexpr TCampo<TMonoReten> kMonoReten[] = {
    Valor(u"qBCMonoReten", &TMonoReten::qBCMonoReten),   Valor(u"adRemIBSReten", &TMonoReten::adRemIBSReten),
    Valor(u"vIBSMonoReten", &TMonoReten::vIBSMonoReten), Valor(u"adRemCBSReten", &TMonoReten::adRemCBSReten),
    Valor(u"vCBSMonoReten", &TMonoReten::vCBSMonoReten),
};
constexpr TCampo<TMonoRet> kMonoRet[] = {
    Valor(u"qBCMonoRet", &TMonoRet::qBCMonoRet),   Valor(u"adRemIBSRet", &TMonoRet::adRemIBSRet),
    Valor(u"vIBSMonoRet", &TMonoRet::vIBSMonoRet), Valor(u"adRemCBSRet", &TMonoRet::adRemCBSRet),
    Valor(u"vCBSMonoRet", &TMonoRet::vCBSMonoRet),
};
constexpr TCampo<TMonoDif> kMonoDif[] = {
    Valor(u"pDifIBS", &TMonoDif::pDifIBS), Valor(u"vIBSMonoDif", &TMonoDif::vIBSMonoDif),
    Valor(u"pDifCBS", &TMonoDif::pDifCBS), Valor(u"vCBSMonoDif", &TMonoDif::vCBSMonoDif),
};
constexpr TCampo<TTransfCred> kTransfCred[] = {Valor(u"vIBS", &TTransfCred::vIBS), Valor(u"vCBS", &TTransfCred::vCBS)};
// Shares the tags vIBS and vCBS with kTransfCred but needs its own table, because a row's member
// pointer belongs to one struct.
constexpr TCampo<TAjusteCompet> kAjusteCompet[] = {
    Texto(u"competApur", &TAjusteCompet::competApur), Valor(u"vIBS", &TAjusteCompet::vIBS),
    Valor(u"vCBS", &TAjusteCompet::vCBS)};
// Serves two callers: the item's gEstornoCred in LerIBSCBS and the totals' in LerIBSCBSTot. A row
// changed here changes both readings.
constexpr TCampo<TEstornoCred> kEstornoCred[] = {Valor(u"vIBSEstCred", &TEstornoCred::vIBSEstCred),
                                                 Valor(u"vCBSEstCred", &TEstornoCred::vCBSEstCred)};
constexpr TCampo<TCredPresIBSZFM> kCredPresIBSZFM[] = {
    Texto(u"competApur", &TCredPresIBSZFM::competApur),
    Texto(u"tpCredPresIBSZFM", &TCredPresIBSZFM::tpCredPresIBSZFM),
    Valor(u"vCredPresIBSZFM", &TCredPresIBSZFM::vCredPresIBSZFM),
};
constexpr TCampo<TIBSTotUF> kTotUF[] = {Valor(u"vDif", &TIBSTotUF::vDif), Valor(u"vDevTrib", &TIBSTotUF::vDevTrib),
                                        Valor(u"vIBSUF", &TIBSTotUF::vIBSUF)};
constexpr TCampo<TIBSTotMun> kTotMun[] = {Valor(u"vDif", &TIBSTotMun::vDif),
                                          Valor(u"vDevTrib", &TIBSTotMun::vDevTrib),
                                          Valor(u"vIBSMun", &TIBSTotMun::vIBSMun)};
// Holds only the fields that lie directly in TIBSTot. Its gIBSUF and gIBSMun members are filled by
// LerIBSCBSTot from kTotUF and kTotMun after further extractions.
constexpr TCampo<TIBSTot> kTotIBS[] = {Valor(u"vIBS", &TIBSTot::vIBS), Valor(u"vCredPres", &TIBSTot::vCredPres),
                                       Valor(u"vCredPresCondSus", &TIBSTot::vCredPresCondSus)};
// Here vCredPres and vCredPresCondSus go to two separate members, unlike the item's groups, where
// LerCredPres picks one of the two tags for a single member.
constexpr TCampo<TCBSTot> kTotCBS[] = {
    Valor(u"vDif", &TCBSTot::vDif),           Valor(u"vDevTrib", &TCBSTot::vDevTrib),
    Valor(u"vCBS", &TCBSTot::vCBS),           Valor(u"vCredPres", &TCBSTot::vCredPres),
    Valor(u"vCredPresCondSus", &TCBSTot::vCredPresCondSus),
};
constexpr TCampo<TMonoTot> kTotMono[] = {
    Valor(u"vIBSMono", &TMonoTot::vIBSMono),           Valor(u"vCBSMono", &TMonoTot::vCBSMono),
    Valor(u"vIBSMonoReten", &TMonoTot::vIBSMonoReten), Valor(u"vCBSMonoReten", &TMonoTot::vCBSMonoReten),
    Valor(u"vIBSMonoRet", &TMonoTot::vIBSMonoRet),     Valor(u"vCBSMonoRet", &TMonoTot::vCBSMonoRet),
};

// The group `tag` at `nivel` into `destino` by its table, when present.
template <class G>
bool LerOpcional(TLeitor &l, int nivel, const QString &tag, std::optional<G> &destino,
                 std::type_identity_t<TTabela<G>> tabela)
{
    // The extraction is both the test for presence and the step that puts the group in l.Grupo,
    // where LerCampos then reads. When the group is missing, destino is left as it was, not reset.
    if (l.rExtrai(nivel, tag).isEmpty())
        return false;
    // emplace drops any earlier value, so the table fills a newly made group.
    LerCampos(l, destino.emplace(), tabela, kVersao);
    return true;
}

// gDif, gDevTrib and gRed of one tax, whose group is at `nivel`.
template <class P>
void LerParcela(TLeitor &l, int nivel, P &p)
{
    // The caller reads the tax's own rate and amount before this call, since these extractions
    // move l.Grupo on to the subgroups. P can be any type with these three optional members, which
    // lets gIBSUF, gIBSMun and gCBS share the code.
    LerOpcional(l, nivel + 1, QStringLiteral("gDif"), p.gDif, kDif);
    LerOpcional(l, nivel + 1, QStringLiteral("gDevTrib"), p.gDevTrib, kDevTrib);
    LerOpcional(l, nivel + 1, QStringLiteral("gRed"), p.gRed, kRed);
}

// gIBSCBS, which l.Grupo holds at `nivel`.
void LerGIBSCBS(TLeitor &l, int nivel, TCIBS &c)
{
    // The group's own amounts come first, while l.Grupo still holds gIBSCBS; after the next
    // extraction the same calls would look in a subgroup. A missing amount reads as zero.
    c.vBC = Valor(l, u"vBC");
    c.vIBS = Valor(l, u"vIBS");
    // gIBSUF, gIBSMun and gCBS are plain members, not optionals, so a missing one leaves its
    // member untouched and the model does not record the absence.
    if (!l.rExtrai(nivel + 1, QStringLiteral("gIBSUF")).isEmpty()) {
        c.gIBSUF.pIBSUF = Valor(l, u"pIBSUF");
        c.gIBSUF.vIBSUF = Valor(l, u"vIBSUF");
        LerParcela(l, nivel + 1, c.gIBSUF);
    }
    // Goes back to nivel + 1 after LerParcela has worked one level deeper. The level number, not
    // the group last read, says where to search, so passing the wrong one would look inside the
    // wrong parent.
    if (!l.rExtrai(nivel + 1, QStringLiteral("gIBSMun")).isEmpty()) {
        c.gIBSMun.pIBSMun = Valor(l, u"pIBSMun");
        c.gIBSMun.vIBSMun = Valor(l, u"vIBSMun");
        LerParcela(l, nivel + 1, c.gIBSMun);
    }
    if (!l.rExtrai(nivel + 1, QStringLiteral("gCBS")).isEmpty()) {
        c.gCBS.pCBS = Valor(l, u"pCBS");
        c.gCBS.vCBS = Valor(l, u"vCBS");
        LerParcela(l, nivel + 1, c.gCBS);
    }
    LerOpcional(l, nivel + 1, QStringLiteral("gTribRegular"), c.gTribRegular, kTribRegular);
    LerOpcional(l, nivel + 1, QStringLiteral("gTribCompraGov"), c.gTribCompraGov, kTribCompraGov);
}

void LerMono(TLeitor &l, int nivel, TIBSCBSMono &m)
{
    // Both totals are read before the optional subgroups for the same reason as in LerGIBSCBS:
    // l.Grupo changes with the next extraction.
    m.vTotIBSMonoItem = Valor(l, u"vTotIBSMonoItem");
    m.vTotCBSMonoItem = Valor(l, u"vTotCBSMonoItem");
    LerOpcional(l, nivel + 1, QStringLiteral("gMonoPadrao"), m.gMonoPadrao, kMonoPadrao);
    LerOpcional(l, nivel + 1, QStringLiteral("gMonoReten"), m.gMonoReten, kMonoReten);
    LerOpcional(l, nivel + 1, QStringLiteral("gMonoRet"), m.gMonoRet, kMonoRet);
    LerOpcional(l, nivel + 1, QStringLiteral("gMonoDif"), m.gMonoDif, kMonoDif);
}

// gIBSCredPres or gCBSCredPres, when present at `nivel`.
void LerCredPres(TLeitor &l, int nivel, const QString &tag, std::optional<TCredPres> &destino)
{
    if (l.rExtrai(nivel, tag).isEmpty())
        return;
    TCredPres &c = destino.emplace();
    c.pCredPres = Valor(l, u"pCredPres");
    // The flag comes from the presence of text, not from the amount, and it selects the tag read
    // next. With vCredPresCondSus holding "5.00" the flag is true and vCredPres becomes 5.00; with
    // "0.00" the flag is still true and the amount zero. Without that text the flag is false and
    // the amount comes from the vCredPres tag.
    c.CondicaoSuspensiva = !Texto(l, u"vCredPresCondSus").isEmpty();
    c.vCredPres = Valor(l, c.CondicaoSuspensiva ? u"vCredPresCondSus" : u"vCredPres");
}

} // namespace

// Levels grow by one per nesting step. Called with nivel 3, gIBSCBS is extracted at 4, its gIBSUF
// at 5 and that group's gDif at 6. The caller must have extracted IBSCBS itself just before,
// because the first fields are read straight from l.Grupo.
void LerIBSCBS(TLeitor &l, int nivel, TIBSCBS &t)
{
    t.CST = Texto(l, u"CST");
    t.cClassTrib = Texto(l, u"cClassTrib");
    // Only the exact text "1" gives true; any other content, or none, gives false.
    t.indDoacao = Texto(l, u"indDoacao") == u"1";
    // emplace runs only once the group is found, so an absent group leaves the optional empty. The
    // check for gIBSCBSMono below is independent, and both are filled if both are present.
    if (!l.rExtrai(nivel + 1, QStringLiteral("gIBSCBS")).isEmpty())
        LerGIBSCBS(l, nivel + 1, t.gIBSCBS.emplace());
    if (!l.rExtrai(nivel + 1, QStringLiteral("gIBSCBSMono")).isEmpty())
        LerMono(l, nivel + 1, t.gIBSCBSMono.emplace());
    LerOpcional(l, nivel + 1, QStringLiteral("gTransfCred"), t.gTransfCred, kTransfCred);
    LerOpcional(l, nivel + 1, QStringLiteral("gAjusteCompet"), t.gAjusteCompet, kAjusteCompet);
    LerOpcional(l, nivel + 1, QStringLiteral("gEstornoCred"), t.gEstornoCred, kEstornoCred);
    // Read by hand rather than through LerOpcional because it nests two more groups. Those lie one
    // level deeper, hence nivel + 2, and follow the group's own two fields.
    if (!l.rExtrai(nivel + 1, QStringLiteral("gCredPresOper")).isEmpty()) {
        TCredPresOper &c = t.gCredPresOper.emplace();
        c.vBCCredPres = Valor(l, u"vBCCredPres");
        c.cCredPres = Texto(l, u"cCredPres");
        LerCredPres(l, nivel + 2, QStringLiteral("gIBSCredPres"), c.gIBSCredPres);
        LerCredPres(l, nivel + 2, QStringLiteral("gCBSCredPres"), c.gCBSCredPres);
    }
    LerOpcional(l, nivel + 1, QStringLiteral("gCredPresIBSZFM"), t.gCredPresIBSZFM, kCredPresIBSZFM);
}

void LerIBSCBSTot(TLeitor &l, int nivel, TIBSCBSTot &t)
{
    t.vBCIBSCBS = Valor(l, u"vBCIBSCBS");
    if (!l.rExtrai(nivel + 1, QStringLiteral("gIBS")).isEmpty()) {
        TIBSTot &i = t.gIBS.emplace();
        // Must precede the extraction of gIBSUF, which takes l.Grupo away from gIBS.
        LerCampos(l, i, kTotIBS, kVersao);
        // gIBSUF and gIBSMun are plain members of the totals, so when missing they keep the values
        // that emplace gave them.
        if (!l.rExtrai(nivel + 2, QStringLiteral("gIBSUF")).isEmpty())
            LerCampos(l, i.gIBSUF, kTotUF, kVersao);
        if (!l.rExtrai(nivel + 2, QStringLiteral("gIBSMun")).isEmpty())
            LerCampos(l, i.gIBSMun, kTotMun, kVersao);
    }
    // Back at nivel + 1: gCBS, gMono and gEstornoCred are siblings of gIBS and are looked for
    // whether or not gIBS was found.
    LerOpcional(l, nivel + 1, QStringLiteral("gCBS"), t.gCBS, kTotCBS);
    LerOpcional(l, nivel + 1, QStringLiteral("gMono"), t.gMono, kTotMono);
    LerOpcional(l, nivel + 1, QStringLiteral("gEstornoCred"), t.gEstornoCred, kEstornoCred);
}

} // namespace pcnNFeR
