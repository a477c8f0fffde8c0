// The record tables of block G and the writer that runs them.
#include "sped/fiscal/fis_efd_bloco_g_class.h"

#include "sped/fiscal/fis_efd_tables.h"

namespace FisEFDBloco_G_Class {

using namespace SpedRecords;
using FisEFDTables::UltimoDe;

namespace {

using W = TBloco_G;

// The layout gates below all come through here, so block 0 must be set, with its COD_VER filled
// in, before a record with a gate is written. Without block 0 the exception stops the writing
// instead of letting a layout be assumed.
TFisCodVer CodVer(const W &w)
{
    if (!w.Bloco_0())
        throw EFisSPEDFiscalException(QStringLiteral("O bloco G precisa do bloco 0 (Bloco_0) para ser gerado!"));
    return w.Bloco_0()->Registro0000()->COD_VER;
}

// The record argument is ignored: each G110 of the block shows the writer's own period.
TDateTime DtIniBloco(const W &w, const TRegistroG110 &) { return w.DT_INI(); }
TDateTime DtFinBloco(const W &w, const TRegistroG110 &) { return w.DT_FIN(); }
QString TipoMovG125(const W &, const TRegistroG125 &r) { return MovimentoBensToStr(r.TIPO_MOV); }

// G110 and G125 have a line from layout "003"; the fields of "003" alone.
bool ComLayout(const W &w) { return CodVer(w) >= vlVersao102; }
// This tests only the upper bound and is true for vlVersao101 too. That is enough for G110 and
// G125, whose ComLayout supplies the lower bound; a record without it would need its own.
bool Layout003(const W &w) { return CodVer(w) < vlVersao103; }
// The gates are named by layout code and the enumerators by version, so 004 starts at vlVersao103
// and 014 at vlVersao113.
bool Desde004(const W &w) { return CodVer(w) >= vlVersao103; }
bool Desde014(const W &w) { return CodVer(w) >= vlVersao113; }

namespace rG001 {
using R = TRegistroG001;
// IND_MOV is inherited from TOpenBlocos, so this list has no members to generate and is needed
// only for the table row.
#define FIS_EFD_G001_FIELDS(F) F(TFisIndMov, IND_MOV, "i", nullptr, nullptr)
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_G001_FIELDS(SPED_FIELD_ROW)};
#undef FIS_EFD_G001_FIELDS
constexpr TSpedChild<W, R> Children[] = {{u"G110", &W::WriteRegistroG110}};
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"G001", .Parent = u"", .List = false, .Fields = Fields, .Children = Children};
} // namespace rG001

namespace rG110 {
using R = TRegistroG110;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_G110_FIELDS(SPED_FIELD_ROW, SPED_VALUE_ROW)};
constexpr TSpedChild<W, R> Children[] = {{u"G125", &W::WriteRegistroG125}};
// HasLine and Gate act differently. When HasLine is false the record loses its line and its count,
// but its children are still visited, so at vlVersao101 the G130 and G140 under a G110 are written
// all the same.
constexpr TSpedRecordTable<W, R> Table{.Code = u"G110", .Parent = u"G001", .Counter = &W::RegistroG110Count,
                                       .HasLine = ComLayout, .Fields = Fields, .Children = Children};
} // namespace rG110

namespace rG125 {
using R = TRegistroG125;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_G125_FIELDS(SPED_FIELD_ROW)};
// This order is the order in the file: the instalments of a movement come before its documents.
constexpr TSpedChild<W, R> Children[] = {{u"G126", &W::WriteRegistroG126}, {u"G130", &W::WriteRegistroG130}};
constexpr TSpedRecordTable<W, R> Table{.Code = u"G125", .Parent = u"G110", .Counter = &W::RegistroG125Count,
                                       .HasLine = ComLayout, .Fields = Fields, .Children = Children};
} // namespace rG125

namespace rG126 {
using R = TRegistroG126;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_G126_FIELDS(SPED_FIELD_ROW)};
// With the gate false, G126 records held in the tree give neither a line nor a count, so callers
// may fill them for any version.
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"G126", .Parent = u"G125", .Counter = &W::RegistroG126Count, .Gate = Desde004, .Fields = Fields};
} // namespace rG126

// The arguments are the record, its parent and its child. FieldNames builds the name rG130::Table
// by token pasting, so the table must be reachable under that name.
FIS_EFD_PARENT_TABLE(G130, G125, G140)

namespace rG140 {
using R = TRegistroG140;
// The condition states what must hold, and the message is reported when it does not. The line is
// written anyway. The lookup distinguishes case: with ITEM1 in the 0200 list, item1 is reported.
constexpr TSpedCheck<W, R> Checks[] = {
    SPED_CHECK(w.Bloco_0() && w.Bloco_0()->Registro0001()->Registro0200.LocalizaRegistro(r.COD_ITEM),
               "(G-G140) ITENS: O código do item \"%s\" não existe no registro 0200!", r.COD_ITEM)};
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_G140_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"G140", .Parent = u"G130", .Counter = &W::RegistroG140Count, .Checks = Checks, .Fields = Fields};
} // namespace rG140

namespace rG990 {
using R = TRegistroG990;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_G990_FIELDS(SPED_FIELD_ROW)};
// The number printed includes the closer itself: an opener and a closer alone give |G990|2|.
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"G990", .Parent = u"", .List = false, .Fields = Fields, .CountsLine = false};
} // namespace rG990

} // namespace

// The call is virtual, but during construction it runs this class's version; an override in a
// derived class would not be reached from here.
TBloco_G::TBloco_G() { CriaRegistros(); }

TBloco_G::~TBloco_G() { LiberaRegistros(); }

void TBloco_G::CriaRegistros()
{
    // Replacing the opener frees the whole old tree, so record pointers obtained earlier no longer
    // hold.
    fRegistroG001 = std::make_unique<TRegistroG001>();
    fRegistroG990 = std::make_unique<TRegistroG990>();
#define RESET_COUNTER(code) Registro##code##Count = 0;
    // The counter list also declares these members, so a counter added there is reset here as
    // well.
    FIS_EFD_BLOCO_G_COUNTERS(RESET_COUNTER)
#undef RESET_COUNTER
}

void TBloco_G::LiberaRegistros()
{
    // Both pointers are null afterwards, while the creators, the writers and QtdLin dereference
    // them. CriaRegistros has to run before the block is used again.
    fRegistroG001.reset();
    fRegistroG990.reset();
}

TRegistroG110 *TBloco_G::RegistroG110New() { return fRegistroG001->RegistroG110.New(); }

TRegistroG125 *TBloco_G::RegistroG125New()
{
    return UltimoDe(fRegistroG001->RegistroG110, u"G125", u"G110")->RegistroG125.New();
}

TRegistroG126 *TBloco_G::RegistroG126New()
{
    // Only the last G110 is looked at. If an earlier one has a movement and the last has none, the
    // call raises an error and does not fall back to the earlier one.
    return UltimoDe(fRegistroG001->RegistroG110.Last()->RegistroG125, u"G126", u"G125")->RegistroG126.New();
}

TRegistroG130 *TBloco_G::RegistroG130New()
{
    return UltimoDe(fRegistroG001->RegistroG110.Last()->RegistroG125, u"G130", u"G125")->RegistroG130.New();
}

TRegistroG140 *TBloco_G::RegistroG140New()
{
    // Two plain Last calls come before UltimoDe, so a missing G110 or G125 gives the index error
    // and only a missing G130 gets the message naming both records.
    TRegistroG125 *movimento = fRegistroG001->RegistroG110.Last()->RegistroG125.Last();
    return UltimoDe(movimento->RegistroG130, u"G140", u"G130")->RegistroG140.New();
}

void TBloco_G::WriteRegistroG001()
{
    // The last argument decides whether the children follow. With data, this one call writes the
    // tree down to the G140 lines.
    WriteOpener(*this, *fRegistroG001, rG001::Table, fRegistroG001->IND_MOV == imComDados);
}

// Call this after WriteRegistroG001, since the total is complete only once the tree has been
// written.
void TBloco_G::WriteRegistroG990() { WriteCloser(*this, *fRegistroG990, rG990::Table); }

#define DEFINE_WRITER(code, parent) SPED_CHILD_WRITER(TBloco_G, code, parent)
// Each pair of the list defines one writer, such as WriteRegistroG110 taking a TRegistroG001. The
// header declares them from the same list, and the Children tables point to them.
FIS_EFD_BLOCO_G_WRITERS(DEFINE_WRITER)
#undef DEFINE_WRITER

QStringList TBloco_G::FieldNames(const QString &code) const
{
    QStringList names;
// The macro is variadic because the writer list passes a code and a parent, while G001 and G990
// pass a code alone. The tables are joined by || so the search ends at the first match; the
// closing false completes the chain, and an unknown code leaves the list empty.
#define FIELDS_OF(c, ...) SpedRecords::FieldNamesIf(*this, code, r##c::Table, names) ||
    (void)(FIELDS_OF(G001)
    FIS_EFD_BLOCO_G_WRITERS(FIELDS_OF)
    FIELDS_OF(G990)
           false);
#undef FIELDS_OF
    return names;
}

} // namespace FisEFDBloco_G_Class
