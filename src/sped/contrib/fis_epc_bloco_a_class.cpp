// The record tables of block A and the writer that runs them.
#include "sped/contrib/fis_epc_bloco_a_class.h"

#include "fiscal/txtfile/fis_txt_checks.h"
#include "sped/common/sped_code_table.h"
#include "sped/common/sped_short_tables.h"
#include "sped/contrib/fis_epc_incremental.h"

#include <optional>

namespace FisEPCBloco_A_Class {

using namespace SpedRecords;
using namespace FisEPCFieldValues;
using namespace FisEPCIncremental;

namespace {

using W = TBloco_A;

// --- Values the field tables refer to ---

constexpr QStringView IndPgto[] = {u"0", u"1", u"9", u""};

// The period plays no part, hence the unnamed writer parameter. The codes are tpVista "0", tpPrazo
// "1", tpSemPagamento "9" and tpNenhum an empty text.
QString IndPgtoA100(const W &, const TRegistroA100 &r) { return CodeOf(IndPgto, r.IND_PGTO); }

// The test is made on the written code and not on the enumerator, so it follows whatever
// CodSitToStr returns: sdfCancelado gives "02" and passes, sdfRegular gives "00" and does not.
bool Cancelado(const TRegistroA100 &r) { return CodSitToStr(r.COD_SIT).contains(u"02"); }

// The amount as a number, an empty Variant as 0; a zero of a cancelled document empty.
template <auto M>
std::optional<double> ValorA100(const W &w, const TRegistroA100 &r)
{
    // Numero turns an empty Variant into 0 first, so from here on an amount left unset and an
    // amount set to 0 are treated alike.
    const double v = Numero<M>(w, r);
    // On a cancelled document VL_DOC 100.0 is still written as 100,00, while an unset VL_PIS gives
    // an empty column. On any other document that VL_PIS gives 0,00.
    if (v == 0 && Cancelado(r))
        return std::nullopt;
    return v;
}

// A cancelled document loses its key, its dates and its payment indicator.
void EsvaziaCancelado(W &, TRegistroA100 &r)
{
    // This runs as the Prepare step of the A100 table and changes the caller's record itself, not
    // a copy. The amounts are left alone; ValorA100 deals with their zeros.
    if (!Cancelado(r))
        return;
    r.CHV_NFSE.clear();
    r.DT_DOC = TDateTime();
    r.DT_EXE_SERV = TDateTime();
    // tpNenhum is the value whose code is empty. A record left at its default would otherwise
    // print 0, the code of tpVista.
    r.IND_PGTO = tpNenhum;
}

// --- The tables, in the order of the block ---

namespace rA010 {
using R = TRegistroA010;
// A failed check reports and does not stop the line: "123" yields the message with the text as
// entered, and the A010 is still written, padded to fourteen digits.
constexpr TSpedCheck<W, R> Checks[] = {
    SPED_CHECK(funChecaCNPJ(r.CNPJ), "(A-010) ESTABELECIMENTO: O CNPJ \"%s\" digitado é inválido!", r.CNPJ)};
constexpr TSpedField<W, R> Fields[] = {FIS_EPC_A010_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedChild<W, R> Children[] = {SPED_CHILD_ROW(A100)};
// RegistroA010Count is set by the establishment step.
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"A010", .Parent = u"A001", .Checks = Checks, .Fields = Fields, .Children = Children};
} // namespace rA010

namespace rA100 {
using R = TRegistroA100;
constexpr TSpedField<W, R> Fields[] = {FIS_EPC_A100_FIELDS(SPED_FIELD_ROW)};
// This order is the order of the lines after each A100: its A110s, A111s, A120s, then A170s.
constexpr TSpedChild<W, R> Children[] = {SPED_CHILD_ROW(A110), SPED_CHILD_ROW(A111), SPED_CHILD_ROW(A120),
                                         SPED_CHILD_ROW(A170)};
constexpr TSpedRecordTable<W, R> Table{.Code = u"A100", .Parent = u"A010", .Counter = &W::RegistroA100Count,
                                       .Prepare = EsvaziaCancelado, .Fields = Fields, .Children = Children};
} // namespace rA100

// Each of these supplies the namespace and Table, such as rA110::Table, that DEFINE_WRITER looks
// up by record code further down.
SPED_LIST_TABLE(FIS_EPC, A110, A100)
SPED_LIST_TABLE(FIS_EPC, A111, A100)
SPED_LIST_TABLE(FIS_EPC, A120, A100)
SPED_LIST_TABLE(FIS_EPC, A170, A100)

namespace rA001 {
using R = TRegistroA001;
// IND_MOV is inherited from TOpenBlocos and not generated from a list in the header, so its
// one-entry list is defined here and dropped after use.
#define FIS_EPC_A001_FIELDS(F) F(TFisIndMov, IND_MOV, "i", nullptr, nullptr)
constexpr TSpedField<W, R> Fields[] = {FIS_EPC_A001_FIELDS(SPED_FIELD_ROW)};
#undef FIS_EPC_A001_FIELDS
constexpr TSpedChild<W, R> Children[] = {SPED_CHILD_ROW(A010)};
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"A001", .Parent = u"", .List = false, .Fields = Fields, .Children = Children};
} // namespace rA001

namespace rA990 {
using R = TRegistroA990;
constexpr TSpedField<W, R> Fields[] = {FIS_EPC_A990_FIELDS(SPED_FIELD_ROW)};
// The number printed includes the A990 line itself even though CountsLine is false: a block of
// A001 and A990 gives |A990|2|.
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"A990", .Parent = u"", .List = false, .Fields = Fields, .CountsLine = false};
} // namespace rA990

} // namespace

// A virtual call in a constructor or destructor runs this class's own version, so a class derived
// from TBloco_A could not hook in here.
TBloco_A::TBloco_A() { CriaRegistros(); }

TBloco_A::~TBloco_A() { LiberaRegistros(); }

// The counters are reset together with the tree because RegistroA010Count marks how many
// establishments are written; left at 2 over a fresh list, it would no longer match the records.
void TBloco_A::CriaRegistros()
{
    fRegistroA001 = std::make_unique<TRegistroA001>();
    fRegistroA990 = std::make_unique<TRegistroA990>();
#define RESET_COUNTER(code) Registro##code##Count = 0;
    FIS_EPC_BLOCO_A_COUNTERS(RESET_COUNTER)
#undef RESET_COUNTER
}

void TBloco_A::LiberaRegistros()
{
    // From here until CriaRegistros runs again the accessors return null, and QtdLin() and the
    // creators would dereference a null pointer.
    fRegistroA001.reset();
    fRegistroA990.reset();
}

TRegistroA010 *TBloco_A::RegistroA010New() { return fRegistroA001->RegistroA010.New(); }

// The last A010 may already be written; the new A100 then goes out under it at the next
// WriteRegistroA001. The returned pointer is good until that step empties the list.
TRegistroA100 *TBloco_A::RegistroA100New() { return fRegistroA001->RegistroA010.Last()->RegistroA100.New(); }

// Writing empties the A100 list, so after a step a new A100 is needed before any of these creators
// works again.
#define DEFINE_A100_CHILD_NEW(code)                                                         \
    TRegistro##code *TBloco_A::Registro##code##New()                                        \
    {                                                                                       \
        return fRegistroA001->RegistroA010.Last()->RegistroA100.Last()->Registro##code.New(); \
    }
DEFINE_A100_CHILD_NEW(A110)
DEFINE_A100_CHILD_NEW(A111)
DEFINE_A100_CHILD_NEW(A120)
DEFINE_A100_CHILD_NEW(A170)
#undef DEFINE_A100_CHILD_NEW

void TBloco_A::WriteRegistroA001()
{
    // IND_MOV is read at each call. With imSemDados the records in the tree stay unwritten and
    // uncounted.
    WriteOpenerInSteps(*this, *fRegistroA001, rA001::Table, fRegistroA001->IND_MOV == imComDados);
}

void TBloco_A::WriteRegistroA990() { WriteCloser(*this, *fRegistroA990, rA990::Table); }

void TBloco_A::WriteRegistroA010(TRegistroA001 &AParent)
{
    // RegistroA010Count goes in as the boundary between written and new establishments and comes
    // out advanced. If nothing lies beyond it, the step turns to the A100s added under the last
    // one.
    WriteEstablishments(*this, AParent.RegistroA010, RegistroA010Count, rA010::Table);
}

// WriteGroup also empties the list afterwards, which keeps a later step from writing the same
// documents twice.
void TBloco_A::WriteRegistroA100(TRegistroA010 &AParent) { WriteGroup(*this, AParent.RegistroA100, rA100::Table); }

#define DEFINE_WRITER(code)                                             \
    void TBloco_A::WriteRegistro##code(TRegistroA100 &AParent)          \
    {                                                                   \
        WriteRecords(*this, AParent.Registro##code, r##code::Table);    \
    }
DEFINE_WRITER(A110)
DEFINE_WRITER(A111)
DEFINE_WRITER(A120)
DEFINE_WRITER(A170)
#undef DEFINE_WRITER

} // namespace FisEPCBloco_A_Class
