// The record tables of block P and the writer that runs them.
#include "sped/contrib/fis_epc_bloco_p_class.h"

#include "fiscal/txtfile/fis_txt_checks.h"
#include "sped/common/sped_short_tables.h"

namespace FisEPCBloco_P_Class {

using namespace SpedRecords;

namespace {

using W = TBloco_P;

namespace rP010 {
using R = TRegistroP010;
// The condition is the valid case; the message, with the CNPJ put in for %s, belongs to its
// failure. This table is spelled out because the short forms below have no argument for a check.
constexpr TSpedCheck<W, R> Checks[] = {
    SPED_CHECK(funChecaCNPJ(r.CNPJ), "(P-010) ESTABELECIMENTO: O CNPJ \"%s\" digitado é inválido!", r.CNPJ)};
constexpr TSpedField<W, R> Fields[] = {FIS_EPC_P010_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedChild<W, R> Children[] = {SPED_CHILD_ROW(P100)};
constexpr TSpedRecordTable<W, R> Table{.Code = u"P010", .Parent = u"P001", .Counter = &W::RegistroP010Count,
                                       .Checks = Checks, .Fields = Fields, .Children = Children};
} // namespace rP010

// The children are named in the order their lines follow the parent: P110 before P199.
SPED_PARENT2_TABLE(FIS_EPC, P100, P010, P110, P199)
SPED_LIST_TABLE(FIS_EPC, P110, P100)
SPED_LIST_TABLE(FIS_EPC, P199, P100)
SPED_PARENT_TABLE(FIS_EPC, P200, P001, P210)
SPED_LIST_TABLE(FIS_EPC, P210, P200)

namespace rP001 {
using R = TRegistroP001;
#define FIS_EPC_P001_FIELDS(F) F(TFisIndMov, IND_MOV, "i", nullptr, nullptr)
constexpr TSpedField<W, R> Fields[] = {FIS_EPC_P001_FIELDS(SPED_FIELD_ROW)};
#undef FIS_EPC_P001_FIELDS
// Order matters here too: all establishments come before the period totals.
constexpr TSpedChild<W, R> Children[] = {SPED_CHILD_ROW(P010), SPED_CHILD_ROW(P200)};
// A single record with no parent list, and no Counter, since P001 is not among the counted types.
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"P001", .Parent = u"", .List = false, .Fields = Fields, .Children = Children};
} // namespace rP001

namespace rP990 {
using R = TRegistroP990;
constexpr TSpedField<W, R> Fields[] = {FIS_EPC_P990_FIELDS(SPED_FIELD_ROW)};
// The closer's own line is already part of the total it prints: P001, P010, P100 and P990 give 4.
// Counting it here as well would add it twice.
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"P990", .Parent = u"", .List = false, .Fields = Fields, .CountsLine = false};
} // namespace rP990

} // namespace

// A virtual call inside a constructor or destructor runs this class's own version, so an override
// in a derived class would not take part.
TBloco_P::TBloco_P() { CriaRegistros(); }

TBloco_P::~TBloco_P() { LiberaRegistros(); }

// Replaces both trees, so record pointers handed out earlier become invalid.
void TBloco_P::CriaRegistros()
{
    fRegistroP001 = std::make_unique<TRegistroP001>();
    fRegistroP990 = std::make_unique<TRegistroP990>();
#define RESET_COUNTER(code) Registro##code##Count = 0;
    FIS_EPC_BLOCO_P_COUNTERS(RESET_COUNTER)
#undef RESET_COUNTER
}

// Afterwards the accessors return null and the creators have no tree to work on until
// CriaRegistros runs again; the two public writers without a parent argument then do nothing.
void TBloco_P::LiberaRegistros()
{
    fRegistroP001.reset();
    fRegistroP990.reset();
}

TRegistroP010 *TBloco_P::RegistroP010New() { return fRegistroP001->RegistroP010.New(); }

// Only the last P010 can receive records, so finish one establishment before creating the next.
TRegistroP100 *TBloco_P::RegistroP100New() { return fRegistroP001->RegistroP010.Last()->RegistroP100.New(); }

TRegistroP110 *TBloco_P::RegistroP110New()
{
    return fRegistroP001->RegistroP010.Last()->RegistroP100.Last()->RegistroP110.New();
}

TRegistroP199 *TBloco_P::RegistroP199New()
{
    return fRegistroP001->RegistroP010.Last()->RegistroP100.Last()->RegistroP199.New();
}

TRegistroP200 *TBloco_P::RegistroP200New() { return fRegistroP001->RegistroP200.New(); }

TRegistroP210 *TBloco_P::RegistroP210New() { return fRegistroP001->RegistroP200.Last()->RegistroP210.New(); }

void TBloco_P::WriteRegistroP001()
{
    // IND_MOV is read at the moment of writing: records created under an opener without data stay
    // in memory and are not written.
    if (fRegistroP001)
        WriteOpener(*this, *fRegistroP001, rP001::Table, fRegistroP001->IND_MOV == imComDados);
}

void TBloco_P::WriteRegistroP990()
{
    if (fRegistroP990)
        WriteCloser(*this, *fRegistroP990, rP990::Table);
}

#define DEFINE_WRITER(code, parent) SPED_CHILD_WRITER(TBloco_P, code, parent)
FIS_EPC_BLOCO_P_WRITERS(DEFINE_WRITER)
#undef DEFINE_WRITER

} // namespace FisEPCBloco_P_Class
