// The record tables of block M and the writer that runs them.
#include "sped/contrib/fis_epc_bloco_m_class.h"

#include "sped/common/sped_short_tables.h"

namespace FisEPCBloco_M_Class {

using namespace SpedRecords;
using namespace FisEPCFieldValues;

namespace {

using W = TBloco_M;

// --- Codes of the block ---

// Two digits from a one-based position.
QString DoisDigitos(int n) { return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0')); }

// "01" to "06"; the CPRB adjustments have no code in this block: empty.
QString CodAjToStr(TFisCodAj v) { return v <= codAjEstorno ? DoisDigitos(int(v) + 1) : QString(); }

// "01" to "04".
QString NatCredDescToStr(TFisNatCredDesc v) { return DoisDigitos(int(v) + 1); }

// --- Values the field tables refer to ---

template <class R> QString CodAjText(const W &, const R &r) { return CodAjToStr(r.COD_AJ); }
// Serves M210, M610, M300 and M700, whose structs share no base but each have a COD_CONT. The
// block parameter is unused; it keeps the signature common to the value functions.
template <class R> QString CodContText(const W &, const R &r) { return CodContToStr(r.COD_CONT); }
template <class R> QString IndTipCoopText(const W &, const R &r) { return IndTipCoopToStr(r.IND_TIP_COOP); }
template <class R> QString IndAjBcText(const W &, const R &r) { return IndAJToStr(r.IND_AJ_BC); }
template <class R> QString CodAjBcText(const W &, const R &r) { return TabCodAjBaseCalcToStr(r.COD_AJ_BC); }
template <class R> QString NatCredDescText(const W &, const R &r) { return NatCredDescToStr(r.NAT_CRED_DESC); }

// --- Gates ---

// The longer M210/M610 layout, from 3.1.0 on.
bool Desde310(const W &w) { return w.Bloco_0->Registro0000()->COD_VER >= vlVersao310; }
// M211/M611: cooperatives only.
bool Cooperativa(const W &w) { return w.Bloco_0->Registro0000()->IND_NAT_PJ == indNatPJSocCooperativa; }
// M350: only with a payroll above 0.
bool ComFolha(W &, TRegistroM350 &r) { return r.VL_TOT_FOL > Currency(); }

// --- The tables: each PIS record, then its COFINS twin ---

#define FIS_EPC_M_TABLE(code, parent, list, children, ...) \
    SPED_TABLE_WITH_CHILDREN(FIS_EPC, code, parent, list, children __VA_OPT__(, ) __VA_ARGS__)

// Children are named in the order they follow their parent: after an M100 its M105s, then its
// M110s. The two kinds of condition below see different things: .Gate gets the block (Cooperativa
// for M211 and M611), .Writes gets the record too (ComFolha for M350). Desde310 and Cooperativa
// read the 0000 record through Bloco_0, so that pointer has to be set before an M210 or M610 is
// written.
SPED_PARENT2_TABLE(FIS_EPC, M100, M001, M105, M110)
SPED_PARENT2_TABLE(FIS_EPC, M500, M001, M505, M510)
SPED_LIST_TABLE(FIS_EPC, M105, M100)
SPED_LIST_TABLE(FIS_EPC, M505, M500)
SPED_PARENT_TABLE(FIS_EPC, M110, M100, M115)
SPED_PARENT_TABLE(FIS_EPC, M510, M500, M515)
SPED_LIST_TABLE(FIS_EPC, M115, M110)
SPED_LIST_TABLE(FIS_EPC, M515, M510)
FIS_EPC_M_TABLE(M200, M001, false, (SPED_CHILD_ROW(M205), SPED_CHILD_ROW(M210)))
FIS_EPC_M_TABLE(M600, M001, false, (SPED_CHILD_ROW(M605), SPED_CHILD_ROW(M610)))
SPED_LIST_TABLE(FIS_EPC, M205, M200)
SPED_LIST_TABLE(FIS_EPC, M605, M600)
FIS_EPC_M_TABLE(M210, M200, true,
                (SPED_CHILD_ROW(M211), SPED_CHILD_ROW(M215), SPED_CHILD_ROW(M220), SPED_CHILD_ROW(M230)))
FIS_EPC_M_TABLE(M610, M600, true,
                (SPED_CHILD_ROW(M611), SPED_CHILD_ROW(M615), SPED_CHILD_ROW(M620), SPED_CHILD_ROW(M630)))
SPED_SINGLE_TABLE(FIS_EPC, M211, M210, .Gate = Cooperativa)
SPED_SINGLE_TABLE(FIS_EPC, M611, M610, .Gate = Cooperativa)
SPED_LIST_TABLE(FIS_EPC, M215, M210)
SPED_LIST_TABLE(FIS_EPC, M615, M610)
SPED_PARENT_TABLE(FIS_EPC, M220, M210, M225)
SPED_PARENT_TABLE(FIS_EPC, M620, M610, M625)
SPED_LIST_TABLE(FIS_EPC, M225, M220)
SPED_LIST_TABLE(FIS_EPC, M625, M620)
SPED_LIST_TABLE(FIS_EPC, M230, M210)
SPED_LIST_TABLE(FIS_EPC, M630, M610)
SPED_LIST_TABLE(FIS_EPC, M300, M001)
SPED_LIST_TABLE(FIS_EPC, M700, M001)
SPED_SINGLE_TABLE(FIS_EPC, M350, M001, .Writes = ComFolha)
SPED_PARENT_TABLE(FIS_EPC, M400, M001, M410)
SPED_PARENT_TABLE(FIS_EPC, M800, M001, M810)
SPED_LIST_TABLE(FIS_EPC, M410, M400)
SPED_LIST_TABLE(FIS_EPC, M810, M800)

#undef FIS_EPC_M_TABLE

namespace rM001 {
using R = TRegistroM001;
// IND_MOV is inherited from TOpenBlocos and not declared through SPED_MEMBER, so this list is
// needed for the table alone and can be dropped right after it.
#define FIS_EPC_M001_FIELDS(F) F(TFisIndMov, IND_MOV, "i", nullptr, nullptr)
constexpr TSpedField<W, R> Fields[] = {FIS_EPC_M001_FIELDS(SPED_FIELD_ROW)};
#undef FIS_EPC_M001_FIELDS
// This is the order in the file: the PIS/PASEP records M100 to M400, then the COFINS records M500
// to M800. Lists and single records stand side by side.
constexpr TSpedChild<W, R> Children[] = {
    SPED_CHILD_ROW(M100), SPED_CHILD_ROW(M200), SPED_CHILD_ROW(M300), SPED_CHILD_ROW(M350),
    SPED_CHILD_ROW(M400), SPED_CHILD_ROW(M500), SPED_CHILD_ROW(M600), SPED_CHILD_ROW(M700),
    SPED_CHILD_ROW(M800),
};
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"M001", .Parent = u"", .List = false, .Fields = Fields, .Children = Children};
} // namespace rM001

namespace rM990 {
using R = TRegistroM990;
constexpr TSpedField<W, R> Fields[] = {FIS_EPC_M990_FIELDS(SPED_FIELD_ROW)};
// The closer prints the number of lines, so that number has to be settled before its own line is
// built; CountsLine = false takes this record out of the usual count.
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"M990", .Parent = u"", .List = false, .Fields = Fields, .CountsLine = false};
} // namespace rM990

} // namespace

// The tree exists from construction on, so the creators can be used at once. Called from a
// constructor, CriaRegistros runs this class's version even if a derived class overrides it.
TBloco_M::TBloco_M() { CriaRegistros(); }

TBloco_M::~TBloco_M() { LiberaRegistros(); }

// Works as a reset too: assigning the new records destroys the old tree, and with it each record
// the creators have handed out.
void TBloco_M::CriaRegistros()
{
    fRegistroM001 = std::make_unique<TRegistroM001>();
    fRegistroM990 = std::make_unique<TRegistroM990>();
#define RESET_COUNTER(code) Registro##code##Count = 0;
    // The counters belong to the block and not to the records, so replacing the records alone
    // would leave the previous totals standing.
    FIS_EPC_BLOCO_M_COUNTERS(RESET_COUNTER)
#undef RESET_COUNTER
}

void TBloco_M::LiberaRegistros()
{
    // From here until the next CriaRegistros there is no tree; the creators and WriteRegistroM001
    // dereference this pointer and must not be called in between.
    fRegistroM001.reset();
    fRegistroM990.reset();
}

#define DEFINE_LIST_NEW(code) \
    TRegistro##code *TBloco_M::Registro##code##New() { return fRegistroM001->Registro##code.New(); }
// RegistroM100New() becomes fRegistroM001->RegistroM100.New() and needs no earlier record. The
// creators below take the last parent at each level: an M115 needs an M100 with an M110 under it.
FIS_EPC_BLOCO_M_LISTS(DEFINE_LIST_NEW)
#undef DEFINE_LIST_NEW

// The creators below the lists and single records, by the path to their list.
#define DEFINE_NEW(code, path) \
    TRegistro##code *TBloco_M::Registro##code##New() { return fRegistroM001->path.New(); }
DEFINE_NEW(M105, RegistroM100.Last()->RegistroM105)
DEFINE_NEW(M110, RegistroM100.Last()->RegistroM110)
DEFINE_NEW(M115, RegistroM100.Last()->RegistroM110.Last()->RegistroM115)
DEFINE_NEW(M505, RegistroM500.Last()->RegistroM505)
DEFINE_NEW(M510, RegistroM500.Last()->RegistroM510)
DEFINE_NEW(M515, RegistroM500.Last()->RegistroM510.Last()->RegistroM515)
DEFINE_NEW(M205, RegistroM200.RegistroM205)
DEFINE_NEW(M210, RegistroM200.RegistroM210)
DEFINE_NEW(M215, RegistroM200.RegistroM210.Last()->RegistroM215)
DEFINE_NEW(M220, RegistroM200.RegistroM210.Last()->RegistroM220)
DEFINE_NEW(M225, RegistroM200.RegistroM210.Last()->RegistroM220.Last()->RegistroM225)
DEFINE_NEW(M230, RegistroM200.RegistroM210.Last()->RegistroM230)
DEFINE_NEW(M605, RegistroM600.RegistroM605)
DEFINE_NEW(M610, RegistroM600.RegistroM610)
DEFINE_NEW(M615, RegistroM600.RegistroM610.Last()->RegistroM615)
DEFINE_NEW(M620, RegistroM600.RegistroM610.Last()->RegistroM620)
DEFINE_NEW(M625, RegistroM600.RegistroM610.Last()->RegistroM620.Last()->RegistroM625)
DEFINE_NEW(M630, RegistroM600.RegistroM610.Last()->RegistroM630)
DEFINE_NEW(M410, RegistroM400.Last()->RegistroM410)
DEFINE_NEW(M810, RegistroM800.Last()->RegistroM810)
#undef DEFINE_NEW

TRegistroM211 *TBloco_M::RegistroM211New() { return &fRegistroM001->RegistroM200.RegistroM210.Last()->RegistroM211; }

// Makes nothing, despite its name: it returns the M611 that is part of the last M610, so a second
// call gives the same record with its values kept. An M610 has to exist first. RegistroM211New
// works the same way.
TRegistroM611 *TBloco_M::RegistroM611New() { return &fRegistroM001->RegistroM600.RegistroM610.Last()->RegistroM611; }

void TBloco_M::WriteRegistroM001()
{
    // The last argument tells the writer whether there is data. It is worked out at the call, so
    // IND_MOV has to be set before it.
    WriteOpener(*this, *fRegistroM001, rM001::Table, fRegistroM001->IND_MOV == imComDados);
}

// Belongs after all other writers of the block, since its line carries the block's total.
void TBloco_M::WriteRegistroM990() { WriteCloser(*this, *fRegistroM990, rM990::Table); }

#define DEFINE_WRITER(code, parent) SPED_CHILD_WRITER(TBloco_M, code, parent)
// The list supplies code and parent and DEFINE_WRITER adds the class, so a record added to the
// list gets its writer here without further code.
FIS_EPC_BLOCO_M_WRITERS(DEFINE_WRITER)
#undef DEFINE_WRITER

} // namespace FisEPCBloco_M_Class

namespace FisEPCBloco_M {

TRegistroM400 *TRegistroM001::LocalizaRegistroM400(TFisCstPis ACstPis, const QString &ACodCta,
                                                   const QString &ADescCompl) const
{
    // Qt treats a null and an empty QString as equal, so a record whose DESC_COMPL was never set
    // is found with u""_s. With two equal records the earlier one is returned, and the caller can
    // change it through the pointer.
    for (TRegistroM400 &r : RegistroM400)
        if (r.CST_PIS == ACstPis && r.COD_CTA == ACodCta && r.DESC_COMPL == ADescCompl)
            return &r;
    return nullptr;
}

TRegistroM800 *TRegistroM001::LocalizaRegistroM800(TFisCstCofins ACstCofins, const QString &ACodCta,
                                                   const QString &ADescCompl) const
{
    // Same comparison as for M400, with the situation taken from CST_COFINS.
    for (TRegistroM800 &r : RegistroM800)
        if (r.CST_COFINS == ACstCofins && r.COD_CTA == ACodCta && r.DESC_COMPL == ADescCompl)
            return &r;
    return nullptr;
}

} // namespace FisEPCBloco_M
