// The record tables of block I and the writer that runs them.
#include "sped/contrib/fis_epc_bloco_i_class.h"

#include "fiscal/txtfile/fis_txt_checks.h"
#include "sped/common/sped_short_tables.h"
#include "sped/contrib/fis_epc_incremental.h"

namespace FisEPCBloco_I_Class {

using namespace SpedRecords;
using namespace FisEPCIncremental;

namespace {

using W = TBloco_I;

// --- The tables, in the order of the block ---

namespace rI010 {
using R = TRegistroI010;
// The condition is the valid case; the last argument fills the %s of the message.
constexpr TSpedCheck<W, R> Checks[] = {
    SPED_CHECK(funChecaCNPJ(r.CNPJ), "(I-010) ESTABELECIMENTO: O CNPJ \"%s\" digitado é inválido!", r.CNPJ)};
constexpr TSpedField<W, R> Fields[] = {FIS_EPC_I010_FIELDS(SPED_FIELD_ROW)};
// I100 is the one list directly under an establishment; the other records hang below it.
constexpr TSpedChild<W, R> Children[] = {SPED_CHILD_ROW(I100)};
// RegistroI010Count is set by the establishment step.
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"I010", .Parent = u"I001", .Checks = Checks, .Fields = Fields, .Children = Children};
} // namespace rI010

// The two children are written in the order given here: the I199s of an I100 come before its
// I200s, and likewise the I299s of an I200 before its I300s.
SPED_PARENT2_TABLE(FIS_EPC, I100, I010, I199, I200)
SPED_LIST_TABLE(FIS_EPC, I199, I100)
SPED_PARENT2_TABLE(FIS_EPC, I200, I100, I299, I300)
SPED_LIST_TABLE(FIS_EPC, I299, I200)
SPED_PARENT_TABLE(FIS_EPC, I300, I200, I399)
SPED_LIST_TABLE(FIS_EPC, I399, I300)

namespace rI001 {
using R = TRegistroI001;
#define FIS_EPC_I001_FIELDS(F) F(TFisIndMov, IND_MOV, "i", nullptr, nullptr)
constexpr TSpedField<W, R> Fields[] = {FIS_EPC_I001_FIELDS(SPED_FIELD_ROW)};
#undef FIS_EPC_I001_FIELDS
constexpr TSpedChild<W, R> Children[] = {SPED_CHILD_ROW(I010)};
// The opener is one object with no parent record, hence List = false and the empty parent.
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"I001", .Parent = u"", .List = false, .Fields = Fields, .Children = Children};
} // namespace rI001

namespace rI990 {
using R = TRegistroI990;
constexpr TSpedField<W, R> Fields[] = {FIS_EPC_I990_FIELDS(SPED_FIELD_ROW)};
// The closer's own line is left out of the count that its table makes.
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"I990", .Parent = u"", .List = false, .Fields = Fields, .CountsLine = false};
} // namespace rI990

} // namespace

// A virtual call in a constructor runs this class's version, so a derived class's override is not
// reached.
TBloco_I::TBloco_I() { CriaRegistros(); }

TBloco_I::~TBloco_I() { LiberaRegistros(); }

// Drops the old tree, so record pointers obtained before this call must not be used after it. The
// counters restart with the new tree.
void TBloco_I::CriaRegistros()
{
    fRegistroI001 = std::make_unique<TRegistroI001>();
    fRegistroI990 = std::make_unique<TRegistroI990>();
#define RESET_COUNTER(code) Registro##code##Count = 0;
    FIS_EPC_BLOCO_I_COUNTERS(RESET_COUNTER)
#undef RESET_COUNTER
}

// Both pointers are null afterwards, and the creators dereference the opener, so CriaRegistros
// must run before the next use.
void TBloco_I::LiberaRegistros()
{
    fRegistroI001.reset();
    fRegistroI990.reset();
}

// Starts a new establishment; later I100s go under it and no longer under the earlier ones.
TRegistroI010 *TBloco_I::RegistroI010New() { return fRegistroI001->RegistroI010.New(); }

TRegistroI100 *TBloco_I::RegistroI100New() { return fRegistroI001->RegistroI010.Last()->RegistroI100.New(); }

TRegistroI199 *TBloco_I::RegistroI199New()
{
    return fRegistroI001->RegistroI010.Last()->RegistroI100.Last()->RegistroI199.New();
}

TRegistroI200 *TBloco_I::RegistroI200New()
{
    return fRegistroI001->RegistroI010.Last()->RegistroI100.Last()->RegistroI200.New();
}

TRegistroI299 *TBloco_I::RegistroI299New()
{
    // Follows the last record at each level, so an I010, an I100 and an I200 must have been
    // created before, in that order.
    return fRegistroI001->RegistroI010.Last()->RegistroI100.Last()->RegistroI200.Last()->RegistroI299.New();
}

TRegistroI300 *TBloco_I::RegistroI300New()
{
    return fRegistroI001->RegistroI010.Last()->RegistroI100.Last()->RegistroI200.Last()->RegistroI300.New();
}

TRegistroI399 *TBloco_I::RegistroI399New()
{
    // The deepest creator: the I399 belongs to the last I300 of the last I200, so it has to be
    // created before a further I300 or I200 is started.
    return fRegistroI001->RegistroI010.Last()->RegistroI100.Last()->RegistroI200.Last()->RegistroI300.Last()
        ->RegistroI399.New();
}

void TBloco_I::WriteRegistroI001()
{
    // The establishments follow the opener when IND_MOV is imComDados.
    WriteOpenerInSteps(*this, *fRegistroI001, rI001::Table, fRegistroI001->IND_MOV == imComDados);
}

void TBloco_I::WriteRegistroI990() { WriteCloser(*this, *fRegistroI990, rI990::Table); }

void TBloco_I::WriteRegistroI010(TRegistroI001 &AParent)
{
    // Without establishments the step is skipped, and RegistroI010Count, which is passed to it to
    // be set, keeps its value.
    if (AParent.RegistroI010.Count() > 0)
        WriteEstablishments(*this, AParent.RegistroI010, RegistroI010Count, rI010::Table);
}

// The I100 list is emptied with the I300 and I399 lists below it.
void TBloco_I::WriteRegistroI100(TRegistroI010 &AParent) { WriteGroup(*this, AParent.RegistroI100, rI100::Table); }

// I010 and I100 are missing from this list because their writers above do more than run a table.
#define DEFINE_WRITER(code, parent) SPED_CHILD_WRITER(TBloco_I, code, parent)
DEFINE_WRITER(I199, I100)
DEFINE_WRITER(I200, I100)
DEFINE_WRITER(I299, I200)
DEFINE_WRITER(I300, I200)
DEFINE_WRITER(I399, I300)
#undef DEFINE_WRITER

} // namespace FisEPCBloco_I_Class
