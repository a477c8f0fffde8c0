// The block-C writer: creation, creators, the opener, the establishment
// step and the closer with their tables.
#include "sped/contrib/fis_epc_bloco_c_class.h"

#include "fiscal/txtfile/fis_txt_checks.h"
#include "sped/common/sped_code_table.h"
#include "sped/common/sped_short_tables.h"
#include "sped/contrib/fis_epc_bloco_c_tables.h"
#include "sped/contrib/fis_epc_incremental.h"

namespace FisEPCBloco_C_Class {

using namespace SpedRecords;

namespace {

// Kept in the order of TFisIndEscrituracao, whose value picks the text: IndEscriIndividualizado
// gives "2", and a record left at its default gives "1".
constexpr QStringView IndEscri[] = {u"1", u"2"}; // consolidated, per document

QString IndEscriC010(const W &, const TRegistroC010 &r) { return CodeOf(IndEscri, r.IND_ESCRI); }

namespace rC001 {
using R = TRegistroC001;
// IND_MOV comes from TOpenBlocos, so this list builds the table row and declares no member;
// imComDados is written as 0, imSemDados as 1.
#define FIS_EPC_C001_FIELDS(F) F(TFisIndMov, IND_MOV, "i", nullptr, nullptr)
constexpr TSpedField<W, R> Fields[] = {FIS_EPC_C001_FIELDS(SPED_FIELD_ROW)};
#undef FIS_EPC_C001_FIELDS
constexpr TSpedChild<W, R> Children[] = {SPED_CHILD_ROW(C010)};
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"C001", .Parent = u"", .List = false, .Fields = Fields, .Children = Children};
} // namespace rC001

namespace rC010 {
using R = TRegistroC010;
// A wrong CNPJ is reported and its line still written; an empty one brings no message and goes out
// as fourteen zeros.
constexpr TSpedCheck<W, R> Checks[] = {
    SPED_CHECK(funChecaCNPJ(r.CNPJ), "(C-010) ESTABELECIMENTO: O CNPJ \"%s\" digitado é inválido!", r.CNPJ)};
constexpr TSpedField<W, R> Fields[] = {FIS_EPC_C010_FIELDS(SPED_FIELD_ROW)};
#define CHILD_OF_C010(code) SPED_CHILD_ROW(code),
// The order of the macro is the order of the lines below each C010.
constexpr TSpedChild<W, R> Children[] = {FIS_EPC_BLOCO_C_GROUPS(CHILD_OF_C010)};
#undef CHILD_OF_C010
// RegistroC010Count is set by the establishment step.
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"C010", .Parent = u"C001", .Checks = Checks, .Fields = Fields, .Children = Children};
} // namespace rC010

namespace rC990 {
using R = TRegistroC990;
constexpr TSpedField<W, R> Fields[] = {FIS_EPC_C990_FIELDS(SPED_FIELD_ROW)};
// The total printed already includes the closer's own line: after a lone C001 it reads 2.
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"C990", .Parent = u"", .List = false, .Fields = Fields, .CountsLine = false};
} // namespace rC990

} // namespace

// Inside a constructor the virtual call reaches this class's version, not a subclass's override.
TBloco_C::TBloco_C() { CriaRegistros(); }

TBloco_C::~TBloco_C() { LiberaRegistros(); }

void TBloco_C::CriaRegistros()
{
    // Replacing the opener frees every establishment below it, so record pointers handed out
    // earlier dangle from here on. Handlers and Bloco_0 stay as they were.
    fRegistroC001 = std::make_unique<TRegistroC001>();
    fRegistroC990 = std::make_unique<TRegistroC990>();
#define RESET_COUNTER(code) Registro##code##Count = 0;
    FIS_EPC_BLOCO_C_COUNTERS(RESET_COUNTER)
#undef RESET_COUNTER
}

void TBloco_C::LiberaRegistros()
{
    fRegistroC001.reset();
    fRegistroC990.reset();
}

TRegistroC010 *TBloco_C::RegistroC010New() { return fRegistroC001->RegistroC010.New(); }

TRegistroC010 *TBloco_C::UltimoC010() const { return fRegistroC001->RegistroC010.Last(); }

// Each step takes the last record of its parent's list: UltimoC405 goes from the last C010 to its
// last C400 to that one's last C405.
#define DEFINE_LAST(code, parent) \
    TRegistro##code *TBloco_C::Ultimo##code() const { return Ultimo##parent()->Registro##code.Last(); }
// Every parent named in FIS_EPC_BLOCO_C_CREATORS needs a line here, except C010, defined above.
DEFINE_LAST(C100, C010)
DEFINE_LAST(C180, C010)
DEFINE_LAST(C190, C010)
DEFINE_LAST(C380, C010)
DEFINE_LAST(C395, C010)
DEFINE_LAST(C400, C010)
DEFINE_LAST(C405, C400)
DEFINE_LAST(C490, C010)
DEFINE_LAST(C500, C010)
DEFINE_LAST(C600, C010)
DEFINE_LAST(C800, C010)
DEFINE_LAST(C860, C010)
#undef DEFINE_LAST

#define DEFINE_NEW(code, parent) \
    TRegistro##code *TBloco_C::Registro##code##New() { return Ultimo##parent()->Registro##code.New(); }
FIS_EPC_BLOCO_C_CREATORS(DEFINE_NEW)
#undef DEFINE_NEW

void TBloco_C::WriteRegistroC001()
{
    // With imSemDados the opener's line goes out alone, even when establishments were added.
    FisEPCIncremental::WriteOpenerInSteps(*this, *fRegistroC001, rC001::Table, fRegistroC001->IND_MOV == imComDados);
}

void TBloco_C::WriteRegistroC010(TRegistroC001 &AParent)
{
    FisEPCIncremental::WriteEstablishments(*this, AParent.RegistroC010, RegistroC010Count, rC010::Table);
}

void TBloco_C::WriteRegistroC990() { WriteCloser(*this, *fRegistroC990, rC990::Table); }

} // namespace FisEPCBloco_C_Class
