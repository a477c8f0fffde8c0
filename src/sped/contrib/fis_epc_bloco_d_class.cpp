// The record tables of block D's frame and transport records and the
// writer that runs them; the communication records are in
// fis_epc_bloco_d_comunicacao.cpp.
#include "sped/contrib/fis_epc_bloco_d_class.h"

#include "fiscal/txtfile/fis_txt_checks.h"
#include "sped/common/sped_code_table.h"
#include "sped/common/sped_short_tables.h"

#include <optional>

namespace FisEPCBloco_D_Class {

using namespace SpedRecords;
using namespace FisEPCFieldValues;

namespace {

using W = TBloco_D;

// --- Values the field tables refer to ---

constexpr QStringView ModelosTransporte = u"07 08 8B 09 10 11 26 27 57";
// The blanks keep a two-character code from matching across two neighbours: "31" is not found in
// "13 14", because the text there reads "3 1".
constexpr QStringView ModelosD300 = u"13 14 15 16 18";
constexpr QStringView ModelosD350 = u"2E 13 14 15 16";

// "0" to "5", "9".
constexpr QStringView NaturezaFrt[] = {u"0", u"1", u"2", u"3", u"4", u"5", u"9"};
// For a period before 2012-07-01.
constexpr QStringView IndFrtAte201206[] = {u"1", u"2", u"0", u"1", u"2", u"9", u""};

// M is a pointer to a member and OwnerOf<M> its record, so one template serves both D101 and D105.
// The code is taken from the array and not from the number of the value, because the codes jump
// from "5" to "9".
template <auto M>
QString IndNatFrt(const TFisTXTClass &, const OwnerOf<M> &r)
{
    return CodeOf(NaturezaFrt, r.*M);
}

QString IndFrtD100(const W &w, const TRegistroD100 &r)
{
    // Block 0 has priority, because the period of the file is kept there; the block's own DT_INI
    // counts only while Bloco_0 is null.
    const TDateTime inicio = w.Bloco_0 ? w.Bloco_0->DT_INI() : w.DT_INI();
    // The comparison is strict: a period starting on 2012-06-30 takes the old codes, one starting
    // on 2012-07-01 the current ones. In the old array "1" and "2" occur twice and the last entry
    // is empty, so the enum value cannot be recovered from the written code.
    return inicio < EncodeDate(2012, 7, 1) ? CodeOf(IndFrtAte201206, r.IND_FRT) : IndFrtToStr(r.IND_FRT);
}

bool SemValores(TFisCodSit s)
{
    return s == sdfCancelado || s == sdfExtCancelado || s == sdfDenegado || s == sdfInutilizado;
}

// The amount; a zero of a cancelled, denied or voided document empty.
template <auto M>
std::optional<double> ValorD100(const W &, const TRegistroD100 &r)
{
    const double v = (r.*M).ToDouble();
    // Both conditions are needed: an amount other than zero is kept even in a cancelled document,
    // and a zero is kept in a regular one.
    if (v == 0 && SemValores(r.COD_SIT))
        return std::nullopt;
    return v;
}

// --- The tables, in the order of the block ---

namespace rD010 {
using R = TRegistroD010;
// The first argument is the condition that must hold; the last one fills the %s of the message.
constexpr TSpedCheck<W, R> Checks[] = {
    SPED_CHECK(funChecaCNPJ(r.CNPJ), "(D-010) ESTABELECIMENTO: O CNPJ \"%s\" digitado é inválido!", r.CNPJ)};
constexpr TSpedField<W, R> Fields[] = {FIS_EPC_D010_FIELDS(SPED_FIELD_ROW)};
// The comma is inside the macro because the X list puts only blanks between its entries.
#define CHILD_OF_D010(code) SPED_CHILD_ROW(code),
constexpr TSpedChild<W, R> Children[] = {FIS_EPC_BLOCO_D_LISTS(CHILD_OF_D010)};
#undef CHILD_OF_D010
constexpr TSpedRecordTable<W, R> Table{.Code = u"D010", .Parent = u"D001", .Counter = &W::RegistroD010Count,
                                       .Checks = Checks, .Fields = Fields, .Children = Children};
} // namespace rD010

// These stand before the tables because each one defines the ModeloCheck constant that a table
// names in .Checks.
FIS_EPC_D_MODEL_CHECK(D100, 100, ModelosTransporte)
FIS_EPC_D_MODEL_CHECK(D200, 200, ModelosTransporte)
FIS_EPC_D_MODEL_CHECK(D300, 300, ModelosD300)
FIS_EPC_D_MODEL_CHECK(D350, 350, ModelosD350)

SPED_TABLE_WITH_CHILDREN(FIS_EPC, D100, D010, true, (SPED_CHILD_ROW(D101), SPED_CHILD_ROW(D105), SPED_CHILD_ROW(D111)),
                         .Checks = ModeloCheckD100)
SPED_LIST_TABLE(FIS_EPC, D101, D100)
SPED_LIST_TABLE(FIS_EPC, D105, D100)
SPED_LIST_TABLE(FIS_EPC, D111, D100)
SPED_TABLE_WITH_CHILDREN(FIS_EPC, D200, D010, true, (SPED_CHILD_ROW(D201), SPED_CHILD_ROW(D205), SPED_CHILD_ROW(D209)),
                         .Checks = ModeloCheckD200)
SPED_LIST_TABLE(FIS_EPC, D201, D200)
SPED_LIST_TABLE(FIS_EPC, D205, D200)
SPED_LIST_TABLE(FIS_EPC, D209, D200)
SPED_PARENT_TABLE(FIS_EPC, D300, D010, D309, .Checks = ModeloCheckD300)
SPED_LIST_TABLE(FIS_EPC, D309, D300)
SPED_PARENT_TABLE(FIS_EPC, D350, D010, D359, .Checks = ModeloCheckD350)
SPED_LIST_TABLE(FIS_EPC, D359, D350)

namespace rD001 {
using R = TRegistroD001;
// The list is local because IND_MOV is inherited from TOpenBlocos, so no struct is generated from
// it.
#define FIS_EPC_D001_FIELDS(F) F(TFisIndMov, IND_MOV, "i", nullptr, nullptr)
constexpr TSpedField<W, R> Fields[] = {FIS_EPC_D001_FIELDS(SPED_FIELD_ROW)};
#undef FIS_EPC_D001_FIELDS
constexpr TSpedChild<W, R> Children[] = {SPED_CHILD_ROW(D010)};
// D001 occurs once, so it has no list and no counter.
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"D001", .Parent = u"", .List = false, .Fields = Fields, .Children = Children};
} // namespace rD001

namespace rD990 {
using R = TRegistroD990;
constexpr TSpedField<W, R> Fields[] = {FIS_EPC_D990_FIELDS(SPED_FIELD_ROW)};
// The D990 line is left out of the usual line counting, since the count is itself the field being
// written.
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"D990", .Parent = u"", .List = false, .Fields = Fields, .CountsLine = false};
} // namespace rD990

} // namespace

bool ModeloValido(QStringView modelos, const QString &modelo)
{
    // The test for empty is needed because contains() is true for an empty string.
    return !modelo.isEmpty() && modelos.contains(modelo);
}

// A virtual call in a constructor runs this class's version, even when a derived class overrides
// it.
TBloco_D::TBloco_D() { CriaRegistros(); }

TBloco_D::~TBloco_D() { LiberaRegistros(); }

void TBloco_D::CriaRegistros()
{
    // Calling this again frees the old tree, so record pointers handed out earlier become invalid.
    fRegistroD001 = std::make_unique<TRegistroD001>();
    fRegistroD990 = std::make_unique<TRegistroD990>();
#define RESET_COUNTER(code) Registro##code##Count = 0;
    FIS_EPC_BLOCO_D_COUNTERS(RESET_COUNTER)
#undef RESET_COUNTER
}

void TBloco_D::LiberaRegistros()
{
    // The counters keep their values, but RegistroD001() and RegistroD990() return null until
    // CriaRegistros runs again.
    fRegistroD001.reset();
    fRegistroD990.reset();
}

TRegistroD010 *TBloco_D::RegistroD010New() { return fRegistroD001->RegistroD010.New(); }

// Last() picks the newest D010, so the order of calls decides the parent: after a second
// RegistroD010New(), new documents go to the second establishment. The child version below does
// the same one level deeper.
#define DEFINE_LIST_NEW(code)                                                               \
    TRegistro##code *TBloco_D::Registro##code##New()                                        \
    {                                                                                       \
        return fRegistroD001->RegistroD010.Last()->Registro##code.New();                       \
    }
FIS_EPC_BLOCO_D_LISTS(DEFINE_LIST_NEW)
#undef DEFINE_LIST_NEW

#define DEFINE_CHILD_NEW(code, parent)                                                      \
    TRegistro##code *TBloco_D::Registro##code##New()                                        \
    {                                                                                       \
        return fRegistroD001->RegistroD010.Last()->Registro##parent.Last()->Registro##code.New(); \
    }
FIS_EPC_BLOCO_D_CHILDREN(DEFINE_CHILD_NEW)
#undef DEFINE_CHILD_NEW

void TBloco_D::WriteRegistroD001()
{
    // The last argument decides whether the tree follows: with IND_MOV at imSemDados, records
    // already created are not written.
    WriteOpener(*this, *fRegistroD001, rD001::Table, fRegistroD001->IND_MOV == imComDados);
}

// Call it after the rest of the block, as its line carries the count of the lines before it.
void TBloco_D::WriteRegistroD990() { WriteCloser(*this, *fRegistroD990, rD990::Table); }

void TBloco_D::WriteRegistroD010(TRegistroD001 &AParent) { WriteRecords(*this, AParent.RegistroD010, rD010::Table); }

#define DEFINE_WRITER(code, parent) SPED_CHILD_WRITER(TBloco_D, code, parent)
// D500, D600 and their children are missing here because their writers are defined with the
// communication tables; a row for them would define the same method twice.
DEFINE_WRITER(D100, D010)
DEFINE_WRITER(D200, D010)
DEFINE_WRITER(D300, D010)
DEFINE_WRITER(D350, D010)
DEFINE_WRITER(D101, D100)
DEFINE_WRITER(D105, D100)
DEFINE_WRITER(D111, D100)
DEFINE_WRITER(D201, D200)
DEFINE_WRITER(D205, D200)
DEFINE_WRITER(D209, D200)
DEFINE_WRITER(D309, D300)
DEFINE_WRITER(D359, D350)
#undef DEFINE_WRITER

} // namespace FisEPCBloco_D_Class
