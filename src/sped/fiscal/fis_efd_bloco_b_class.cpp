// The record tables of block B and the writer that runs them.
#include "sped/fiscal/fis_efd_bloco_b_class.h"

#include "sped/fiscal/fis_efd_tables.h"

namespace FisEFDBloco_B_Class {

using namespace SpedRecords;

namespace {

using W = TBloco_B;

// These functions fill the value column of the field lists. Each takes the writer as well, though
// none uses it, because every value function of a table has the same form. They stand before the
// tables, whose rows name them.
QString CodSitB020(const W &, const TRegistroB020 &r) { return CodSitToStr(r.COD_SIT); }
QString IndOperB440(const W &, const TRegistroB440 &r) { return IndOperToStr(r.IND_OPER); }
QString IndDedB460(const W &, const TRegistroB460 &r) { return IndicadorDeducaoToStr(r.IND_DED); }
QString IndProcB460(const W &, const TRegistroB460 &r) { return IndicadorProcessoToStr(r.IND_PROC); }
QString IndObrB460(const W &, const TRegistroB460 &r) { return IndicadorObrigacaoToStr(r.IND_OBR); }

// The arguments are the record, its parent and, for a parent table, its child type. They must
// agree with the lists nested in the structs, as B025 within B020.
FIS_EFD_PARENT_TABLE(B020, B001, B025)
FIS_EFD_LIST_TABLE(B025, B020)
FIS_EFD_PARENT_TABLE(B030, B001, B035)
FIS_EFD_LIST_TABLE(B035, B030)
FIS_EFD_LIST_TABLE(B350, B001)
FIS_EFD_LIST_TABLE(B420, B001)
FIS_EFD_LIST_TABLE(B440, B001)
FIS_EFD_LIST_TABLE(B460, B001)
FIS_EFD_LIST_TABLE(B470, B001)
FIS_EFD_PARENT_TABLE(B500, B001, B510)
FIS_EFD_LIST_TABLE(B510, B500)

namespace rB001 {
using R = TRegistroB001;
#define FIS_EFD_B001_FIELDS(F) F(TFisIndMov, IND_MOV, "i", nullptr, nullptr)
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_B001_FIELDS(SPED_FIELD_ROW)};
#undef FIS_EFD_B001_FIELDS
constexpr TSpedRecordTable<W, R> Table{.Code = u"B001", .Parent = u"", .List = false, .Fields = Fields};
} // namespace rB001

namespace rB990 {
using R = TRegistroB990;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_B990_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"B990", .Parent = u"", .List = false, .Fields = Fields, .CountsLine = false};
} // namespace rB990

} // namespace

TBloco_B::TBloco_B() { CriaRegistros(); }

TBloco_B::~TBloco_B() { LiberaRegistros(); }

// Also sets the public counters of all eleven record types back to 0, so that none survives from
// an earlier set of records.
void TBloco_B::CriaRegistros()
{
    fRegistroB001 = std::make_unique<TRegistroB001>();
    fRegistroB990 = std::make_unique<TRegistroB990>();
#define RESET_COUNTER(code) Registro##code##Count = 0;
    FIS_EFD_BLOCO_B_COUNTERS(RESET_COUNTER)
#undef RESET_COUNTER
}

void TBloco_B::LiberaRegistros()
{
    // Dropping the opener drops all its lists and their child records too. Until CriaRegistros
    // runs again, RegistroB001() returns null and QtdLin() must not be called.
    fRegistroB001.reset();
    fRegistroB990.reset();
}

// A child's New goes through Last() of the parent list, so it always joins the newest parent:
// B020, B025, B020, B025 gives each B020 one B025.
#define DEFINE_LIST_NEW(code) \
    TRegistro##code *TBloco_B::Registro##code##New() { return fRegistroB001->Registro##code.New(); }
FIS_EFD_BLOCO_B_LISTS(DEFINE_LIST_NEW)
#undef DEFINE_LIST_NEW

#define DEFINE_CHILD_NEW(code, parent) \
    TRegistro##code *TBloco_B::Registro##code##New() { return fRegistroB001->Registro##parent.Last()->Registro##code.New(); }
FIS_EFD_BLOCO_B_CHILDREN(DEFINE_CHILD_NEW)
#undef DEFINE_CHILD_NEW

void TBloco_B::WriteRegistroB001()
{
    // A later call finds the count above 0 and does not repeat the opener, but still goes on to
    // the checks and lists below.
    if (QtdLin() == 0) {
        Add(BuildLine(*this, *fRegistroB001, rB001::Table));
        // The line is built and added directly here, so the count is raised by hand.
        ++QtdLin();
    }
    // Records only for the Federal District, exactly "DF".
    if (!fBloco_0 || fBloco_0->Registro0000()->UF != u"DF") {
        // A missing block-0 writer is treated like any UF other than "DF". The lists keep their
        // records; only the indicator changes.
        fRegistroB001->IND_MOV = imSemDados;
        return;
    }
    if (fRegistroB001->IND_MOV != imComDados)
        return;
#define WRITE_LIST(code) WriteRegistro##code(*fRegistroB001);
    FIS_EFD_BLOCO_B_LISTS(WRITE_LIST)
#undef WRITE_LIST
}

void TBloco_B::WriteRegistroB990() { WriteCloser(*this, *fRegistroB990, rB990::Table); }

// B020 and B030 are emptied once written; the other lists keep their records.
void TBloco_B::WriteRegistroB020(TRegistroB001 &AParent)
{
    WriteRecords(*this, AParent.RegistroB020, rB020::Table);
    // Clearing is handed over as a callback to run once the records are written. It holds AParent
    // by reference, so the opener must live until then. Clearing the B020 records also discards
    // the B025 lists inside them.
    WhenWritten(*this, [&AParent] { AParent.RegistroB020.Clear(); });
}

void TBloco_B::WriteRegistroB030(TRegistroB001 &AParent)
{
    WriteRecords(*this, AParent.RegistroB030, rB030::Table);
    WhenWritten(*this, [&AParent] { AParent.RegistroB030.Clear(); });
}

// The second argument sets the parameter type of the writer: B350 takes the opener, while B025
// takes one B020 record.
#define DEFINE_WRITER(code, parent) SPED_CHILD_WRITER(TBloco_B, code, parent)
DEFINE_WRITER(B350, B001)
DEFINE_WRITER(B420, B001)
DEFINE_WRITER(B440, B001)
DEFINE_WRITER(B460, B001)
DEFINE_WRITER(B470, B001)
DEFINE_WRITER(B500, B001)
FIS_EFD_BLOCO_B_CHILDREN(DEFINE_WRITER)
#undef DEFINE_WRITER

} // namespace FisEFDBloco_B_Class
