// The record tables of block F's frame and other operations and the writer
// that runs them; the presumed-profit records are in
// fis_epc_bloco_f_presumido.cpp.
#include "sped/contrib/fis_epc_bloco_f_class.h"

#include "fiscal/txtfile/fis_txt_checks.h"
#include "sped/common/sped_code_table.h"
#include "sped/common/sped_short_tables.h"

namespace FisEPCBloco_F_Class {

using namespace SpedRecords;
using namespace FisEPCFieldValues;

namespace {

using W = TBloco_F;

// --- Values and gates the field tables refer to ---

constexpr QStringView IndNatRet[] = {u"01", u"02", u"03", u"04", u"05", u"99"};
// The codes jump from 04 to 99, so the text is taken from this table through CodeOf;
// indOutrasDeducoes comes out as "99".
constexpr QStringView IndOriDed[] = {u"01", u"02", u"03", u"04", u"99"};
// The three hundreds have gaps (no 107, no 207) and end in 99, so a code cannot be worked out by
// counting. The F800 row takes its text from here: ccREPreAgroindustriaPCR gives "307".
constexpr QStringView CodCred[] = {u"101", u"102", u"103", u"104", u"105", u"106", u"108", u"109", u"199",
                                   u"201", u"202", u"203", u"204", u"205", u"206", u"208", u"299",
                                   u"301", u"302", u"303", u"304", u"305", u"306", u"307", u"308", u"399"};

QString IndNatRetF600(const W &, const TRegistroF600 &r) { return CodeOf(IndNatRet, r.IND_NAT_RET); }

// "0", "1"; inrNenhum empty.
QString IndNatRecF600(const W &, const TRegistroF600 &r)
{
    // inrNenhum has to be caught first, or its own number would land in the line. inrCumulativa
    // gives "1".
    return r.IND_NAT_REC == inrNenhum ? QString() : QString::number(int(r.IND_NAT_REC));
}

QString IndOriDedF700(const W &, const TRegistroF700 &r) { return CodeOf(IndOriDed, r.IND_ORI_DED); }
QString CodCredF800(const W &, const TRegistroF800 &r) { return CodeOf(CodCred, r.COD_CRED); }

// Gate of the F205 table: false leaves the record out of both the file and its counter.
bool ForaDoCumulativo(const W &w)
{
    // A missing Bloco_0 counts as outside the cumulative regime, so F205 is then written. The null
    // test must stay first, because the right side dereferences the pointer.
    return !w.Bloco_0 || w.Bloco_0->Registro0001()->Registro0110.COD_INC_TRIB != codEscrOpIncCumulativo;
}

// --- The tables, in the order of the block ---

namespace rF010 {
using R = TRegistroF010;
// The condition is the valid case, and the last argument fills the %s of the message.
constexpr TSpedCheck<W, R> Checks[] = {
    SPED_CHECK(funChecaCNPJ(r.CNPJ), "(F-010) ESTABELECIMENTO: O CNPJ \"%s\" digitado é inválido!", r.CNPJ)};
constexpr TSpedField<W, R> Fields[] = {FIS_EPC_F010_FIELDS(SPED_FIELD_ROW)};
// The list macro puts nothing between its entries, so the comma that separates the array elements
// has to come from here.
#define CHILD_OF_F010(code) SPED_CHILD_ROW(code),
// The order of the rows is the order of the lines under an F010. It comes from
// FIS_EPC_BLOCO_F_LISTS, which also declares the creators and writers, so a list added there needs
// a writer defined as well.
constexpr TSpedChild<W, R> Children[] = {FIS_EPC_BLOCO_F_LISTS(CHILD_OF_F010)};
#undef CHILD_OF_F010
constexpr TSpedRecordTable<W, R> Table{.Code = u"F010", .Parent = u"F001", .Counter = &W::RegistroF010Count,
                                       .Checks = Checks, .Fields = Fields, .Children = Children};
} // namespace rF010

// The arguments are the record, its parent and, for a parent table, the child list that follows
// each of its lines. F200 has three children, with F205 ahead of F210 and F211, and F205 alone in
// this group carries a gate.
SPED_PARENT_TABLE(FIS_EPC, F100, F010, F111)
SPED_LIST_TABLE(FIS_EPC, F111, F100)
SPED_PARENT_TABLE(FIS_EPC, F120, F010, F129)
SPED_LIST_TABLE(FIS_EPC, F129, F120)
SPED_PARENT_TABLE(FIS_EPC, F130, F010, F139)
SPED_LIST_TABLE(FIS_EPC, F139, F130)
SPED_LIST_TABLE(FIS_EPC, F150, F010)
SPED_TABLE_WITH_CHILDREN(FIS_EPC, F200, F010, true,
                         (SPED_CHILD_ROW(F205), SPED_CHILD_ROW(F210), SPED_CHILD_ROW(F211)))
SPED_SINGLE_TABLE(FIS_EPC, F205, F200, .Gate = ForaDoCumulativo)
SPED_LIST_TABLE(FIS_EPC, F210, F200)
SPED_LIST_TABLE(FIS_EPC, F211, F200)
SPED_LIST_TABLE(FIS_EPC, F600, F010)
SPED_LIST_TABLE(FIS_EPC, F700, F010)
SPED_LIST_TABLE(FIS_EPC, F800, F010)

namespace rF001 {
using R = TRegistroF001;
// The opener has a single field, written as a number: imComDados gives "|F001|0|" and imSemDados
// "|F001|1|".
#define FIS_EPC_F001_FIELDS(F) F(TFisIndMov, IND_MOV, "i", nullptr, nullptr)
constexpr TSpedField<W, R> Fields[] = {FIS_EPC_F001_FIELDS(SPED_FIELD_ROW)};
#undef FIS_EPC_F001_FIELDS
constexpr TSpedChild<W, R> Children[] = {SPED_CHILD_ROW(F010)};
// The opener is one object and not a list, hence List = false and the empty parent.
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"F001", .Parent = u"", .List = false, .Fields = Fields, .Children = Children};
} // namespace rF001

namespace rF990 {
using R = TRegistroF990;
constexpr TSpedField<W, R> Fields[] = {FIS_EPC_F990_FIELDS(SPED_FIELD_ROW)};
// CountsLine is off for the closer's own table, yet the total it prints includes its line: a block
// with nothing but its opener ends in "|F990|2|".
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"F990", .Parent = u"", .List = false, .Fields = Fields, .CountsLine = false};
} // namespace rF990

} // namespace

// A virtual call made in a constructor or destructor runs this class's version, so an override in
// a derived class would not take part here.
TBloco_F::TBloco_F() { CriaRegistros(); }

TBloco_F::~TBloco_F() { LiberaRegistros(); }

// Replaces the whole tree, so pointers handed out earlier by the creators dangle afterwards. The
// counters go back to zero along with it; Bloco_0 keeps its value.
void TBloco_F::CriaRegistros()
{
    fRegistroF001 = std::make_unique<TRegistroF001>();
    fRegistroF990 = std::make_unique<TRegistroF990>();
#define RESET_COUNTER(code) Registro##code##Count = 0;
    FIS_EPC_BLOCO_F_COUNTERS(RESET_COUNTER)
#undef RESET_COUNTER
}

// Leaves both pointers null. The creators and QtdLin dereference them, so CriaRegistros has to run
// before the block is used again.
void TBloco_F::LiberaRegistros()
{
    fRegistroF001.reset();
    fRegistroF990.reset();
}

// The new F010 becomes the last one, and the creators below attach their records to it until the
// next call.
TRegistroF010 *TBloco_F::RegistroF010New() { return fRegistroF001->RegistroF010.New(); }

// Last() on an empty F010 list raises the index error, so RegistroF010New must come first.
#define DEFINE_LIST_NEW(code)                                                               \
    TRegistro##code *TBloco_F::Registro##code##New()                                        \
    {                                                                                       \
        return fRegistroF001->RegistroF010.Last()->Registro##code.New();                       \
    }
FIS_EPC_BLOCO_F_LISTS(DEFINE_LIST_NEW)
#undef DEFINE_LIST_NEW

#define DEFINE_CHILD_NEW(code, parent)                                                      \
    TRegistro##code *TBloco_F::Registro##code##New()                                        \
    {                                                                                       \
        return fRegistroF001->RegistroF010.Last()->Registro##parent.Last()->Registro##code.New(); \
    }
FIS_EPC_BLOCO_F_CHILDREN(DEFINE_CHILD_NEW)
#undef DEFINE_CHILD_NEW

TRegistroF205 *TBloco_F::RegistroF205New()
{
    // F205 is a member of F200, so this returns the address of an object that already exists; a
    // second call without a new F200 gives the same one.
    return &fRegistroF001->RegistroF010.Last()->RegistroF200.Last()->RegistroF205;
}

void TBloco_F::WriteRegistroF001()
{
    // With any other IND_MOV the records stay in memory but are neither written nor counted.
    WriteOpener(*this, *fRegistroF001, rF001::Table, fRegistroF001->IND_MOV == imComDados);
}

void TBloco_F::WriteRegistroF990() { WriteCloser(*this, *fRegistroF990, rF990::Table); }

void TBloco_F::WriteRegistroF010(TRegistroF001 &AParent) { WriteRecords(*this, AParent.RegistroF010, rF010::Table); }

// Written out by hand because F205 is a single member of its parent, where SPED_CHILD_WRITER
// serves the lists.
void TBloco_F::WriteRegistroF205(TRegistroF200 &AParent) { WriteRecords(*this, AParent.RegistroF205, rF205::Table); }

#define DEFINE_WRITER(code, parent) SPED_CHILD_WRITER(TBloco_F, code, parent)
// The order of these definitions has no effect on the file, which follows the children rows of the
// tables.
DEFINE_WRITER(F100, F010)
DEFINE_WRITER(F120, F010)
DEFINE_WRITER(F130, F010)
DEFINE_WRITER(F150, F010)
DEFINE_WRITER(F200, F010)
DEFINE_WRITER(F600, F010)
DEFINE_WRITER(F700, F010)
DEFINE_WRITER(F800, F010)
DEFINE_WRITER(F111, F100)
DEFINE_WRITER(F129, F120)
DEFINE_WRITER(F139, F130)
DEFINE_WRITER(F210, F200)
DEFINE_WRITER(F211, F200)
#undef DEFINE_WRITER

} // namespace FisEPCBloco_F_Class
