// The record tables of block 1 and the writer that runs them.
#include "sped/fiscal/fis_efd_bloco_1_class.h"

#include "fiscal/core/text_trim.h"
#include "fiscal/util/fis_util_text.h"
#include "sped/fiscal/fis_efd_tables.h"

#include <iterator>

namespace FisEFDBloco_1_Class {

using namespace SpedRecords;
using FisEFDTables::UltimoDe;

namespace {

using W = TBloco_1;

// The gates below read the layout version and the state through here, so block 0 has to be set
// before anything gated is written.
const FisEFDBloco_0::TRegistro0000 &Registro0000(const W &w)
{
    // Bloco_0 stays null until SetBloco_0 is called. Testing it first turns a missing block into a
    // readable exception instead of a null dereference one line below.
    if (!w.Bloco_0())
        throw EFisSPEDFiscalException(QStringLiteral("O bloco 1 precisa do bloco 0 (Bloco_0) para ser gerado!"));
    return *w.Bloco_0()->Registro0000();
}

// --- Gates ---

bool Desde013(const W &w) { return Registro0000(w).COD_VER >= vlVersao112; }
// The enumerator's number runs one behind the layout's: vlVersao113 is layout "014". The
// comparison relies on the enumerators being declared in ascending version order.
bool Desde014(const W &w) { return Registro0000(w).COD_VER >= vlVersao113; }
bool Desde016(const W &w) { return Registro0000(w).COD_VER >= vlVersao115; }
// Defined as the exact negation of Desde016, so for a given version either 1600 or 1601 passes its
// gate, never both.
bool Ate015(const W &w) { return !Desde016(w); }
bool Desde020(const W &w) { return Registro0000(w).COD_VER >= vlVersao119; }
// The GIAF records: from layout "013" for Pernambuco ("PE" exactly).
bool GiafPE(const W &w) { return Desde013(w) && Registro0000(w).UF == u"PE"; }

// --- Values ---

QString TpChc1100(const W &, const TRegistro1100 &r)
{
    // Indexed by the enumerator's ordinal, so the entries must stay in the enum's order. A table
    // is needed because the codes have gaps: ordinal 3 is "04", ordinal 4 is "06" and ordinal 21,
    // the last, is "99".
    static constexpr QStringView codes[] = {u"01", u"02", u"03", u"04", u"06", u"07", u"08", u"09",
                                            u"10", u"11", u"12", u"13", u"14", u"16", u"17", u"18",
                                            u"19", u"20", u"91", u"92", u"93", u"99"};
    const int i = int(r.TP_CHC);
    // An ordinal outside 0 to 21 gives an empty string rather than a read past the table.
    return i >= 0 && i < int(std::size(codes)) ? codes[i].toString() : QString();
}

// The value functions share the signature (writer, record) even where the writer is not needed, as
// here.
QString CodSit1500(const W &, const TRegistro1500 &r) { return CodSitToStr(r.COD_SIT); }
// "01" to "08" in order.
QString CodCons1500(const W &, const TRegistro1500 &r)
{
    // The code is the ordinal plus one, padded to two digits: ccResidencial has ordinal 5 and
    // gives "06". Reordering the enum would change the codes written.
    return QStringLiteral("%1").arg(int(r.COD_CONS) + 1, 2, 10, QChar(u'0'));
}
// tlNenhum is written 1 as the single-phase connection.
int TpLigacao1500(const W &, const TRegistro1500 &r)
{
    return r.TP_LIGACAO == tlNenhum ? 1 : TipoLigacaoToInt(r.TP_LIGACAO);
}
QString GrupoTensao1500(const W &, const TRegistro1500 &r) { return GrupoTensaoToStr(r.COD_GRUPO_TENSAO); }

// A number of digits only, once trimmed.
bool Numeracao(const QString &numero)
{
    // Only a local copy is trimmed and the record keeps its text. " 15 " passes, while "", "-" and
    // "12A" fail.
    const QString n = Trim(numero);
    return !n.isEmpty() && FisUtil::StrIsNumber(n);
}

// --- The tables ---

namespace r1001 {
using R = TRegistro1001;
#define FIS_EFD_1001_FIELDS(F) F(TFisIndMov, IND_MOV, "i", nullptr, nullptr)
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_1001_FIELDS(SPED_FIELD_ROW)};
#undef FIS_EFD_1001_FIELDS
// The order here is the order of the lines in the file, whatever the order of creation. Both 1600
// and 1601 are listed, and their gates decide which one appears.
constexpr TSpedChild<W, R> Children[] = {
    {u"1010", &W::WriteRegistro1010}, {u"1100", &W::WriteRegistro1100}, {u"1200", &W::WriteRegistro1200},
    {u"1250", &W::WriteRegistro1250}, {u"1300", &W::WriteRegistro1300}, {u"1350", &W::WriteRegistro1350},
    {u"1390", &W::WriteRegistro1390}, {u"1400", &W::WriteRegistro1400}, {u"1500", &W::WriteRegistro1500},
    {u"1600", &W::WriteRegistro1600}, {u"1601", &W::WriteRegistro1601}, {u"1700", &W::WriteRegistro1700},
    {u"1800", &W::WriteRegistro1800}, {u"1900", &W::WriteRegistro1900}, {u"1960", &W::WriteRegistro1960},
    {u"1970", &W::WriteRegistro1970}, {u"1980", &W::WriteRegistro1980}};
// The opener is a single record and not a list, hence List = false, and it has no parent and no
// counter. Designated initializers must follow the declaration order of the struct's members.
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"1001", .Parent = u"", .List = false, .Fields = Fields, .Children = Children};
} // namespace r1001

// The arguments are the record type, its parent and then its children in writing order; extra
// designators such as .Gate go last. Each table is reached as r<code>::Table. Records with checks,
// or with more than two children, are spelled out by hand instead.
FIS_EFD_LIST_TABLE(1010, 1001)
FIS_EFD_PARENT_TABLE(1100, 1001, 1105)
FIS_EFD_PARENT_TABLE(1105, 1100, 1110)
FIS_EFD_LIST_TABLE(1110, 1105)
FIS_EFD_PARENT_TABLE(1200, 1001, 1210)
FIS_EFD_LIST_TABLE(1210, 1200)
FIS_EFD_PARENT_TABLE(1250, 1001, 1255)
FIS_EFD_LIST_TABLE(1255, 1250)
FIS_EFD_PARENT_TABLE(1300, 1001, 1310)
FIS_EFD_PARENT_TABLE(1310, 1300, 1320)
FIS_EFD_LIST_TABLE(1320, 1310)
FIS_EFD_PARENT2_TABLE(1350, 1001, 1360, 1370)
FIS_EFD_LIST_TABLE(1360, 1350)
FIS_EFD_LIST_TABLE(1370, 1350)
FIS_EFD_PARENT_TABLE(1390, 1001, 1391)
FIS_EFD_LIST_TABLE(1391, 1390)
FIS_EFD_LIST_TABLE(1400, 1001)
FIS_EFD_PARENT_TABLE(1500, 1001, 1510)
FIS_EFD_LIST_TABLE(1510, 1500)
FIS_EFD_LIST_TABLE(1600, 1001, .Gate = Ate015)
FIS_EFD_LIST_TABLE(1601, 1001, .Gate = Desde016)

namespace r1700 {
using R = TRegistro1700;
// A failed check only reports its message; the line is written all the same. Messages come in the
// order of this array. SPED_CHECK brings its own separator, so no comma goes between entries.
constexpr TSpedCheck<W, R> Checks[] = {
    SPED_CHECK(Numeracao(r.NUM_DOC_INI),
               "(1-1700) Documento Fiscal: Numeração incorreta \"%s\" para Documento Inicial", r.NUM_DOC_INI)
    SPED_CHECK(Numeracao(r.NUM_DOC_FIN),
               "(1-1700) Documento Fiscal: Numeração incorreta \"%s\" para Documento Final", r.NUM_DOC_FIN)
    SPED_CHECK(Numeracao(r.NUM_AUT),
               "(1-1700) Documento Fiscal: Numeração incorreta \"%s\" para Número Autorização", r.NUM_AUT)};
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_1700_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedChild<W, R> Children[] = {{u"1710", &W::WriteRegistro1710}};
constexpr TSpedRecordTable<W, R> Table{.Code = u"1700", .Parent = u"1001", .Counter = &W::Registro1700Count,
                                       .Checks = Checks, .Fields = Fields, .Children = Children};
} // namespace r1700

namespace r1710 {
using R = TRegistro1710;
// The same digits-only rule as in 1700, applied to the two ends of the cancelled range.
constexpr TSpedCheck<W, R> Checks[] = {
    SPED_CHECK(Numeracao(r.NUM_DOC_INI),
               "(1-1710) Documento Fiscal Cancelado: Numeração incorreta \"%s\" para Documento Inicial",
               r.NUM_DOC_INI)
    SPED_CHECK(Numeracao(r.NUM_DOC_FIN),
               "(1-1710) Documento Fiscal Cancelado: Numeração incorreta \"%s\" para Documento Final",
               r.NUM_DOC_FIN)};
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_1710_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedRecordTable<W, R> Table{.Code = u"1710", .Parent = u"1700", .Counter = &W::Registro1710Count,
                                       .Checks = Checks, .Fields = Fields};
} // namespace r1710

FIS_EFD_LIST_TABLE(1800, 1001)
FIS_EFD_PARENT_TABLE(1900, 1001, 1910)
FIS_EFD_PARENT_TABLE(1910, 1900, 1920)

// Its adjustments (each with its documents), then its additional information, then its obligations.
namespace r1920 {
using R = TRegistro1920;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_1920_FIELDS(SPED_FIELD_ROW)};
// 1922 and 1923 are missing here because they hang below 1921 and are reached through its table.
constexpr TSpedChild<W, R> Children[] = {
    {u"1921", &W::WriteRegistro1921}, {u"1925", &W::WriteRegistro1925}, {u"1926", &W::WriteRegistro1926}};
constexpr TSpedRecordTable<W, R> Table{.Code = u"1920", .Parent = u"1910", .Counter = &W::Registro1920Count,
                                       .Fields = Fields, .Children = Children};
} // namespace r1920

// Each 1921 is followed by its 1922 lines and then its 1923 lines, before the next 1921.
FIS_EFD_PARENT2_TABLE(1921, 1920, 1922, 1923)
FIS_EFD_LIST_TABLE(1922, 1921)
FIS_EFD_LIST_TABLE(1923, 1921)
FIS_EFD_LIST_TABLE(1925, 1920)
FIS_EFD_LIST_TABLE(1926, 1920)
FIS_EFD_LIST_TABLE(1960, 1001, .Gate = GiafPE)
FIS_EFD_PARENT_TABLE(1970, 1001, 1975, .Gate = GiafPE)
FIS_EFD_LIST_TABLE(1975, 1970)
FIS_EFD_LIST_TABLE(1980, 1001, .Gate = GiafPE)

namespace r1990 {
using R = TRegistro1990;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_1990_FIELDS(SPED_FIELD_ROW)};
// CountsLine is off for the closer, yet its own line is part of the total: a block of just 1001
// and 1990 gives "|1990|2|".
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"1990", .Parent = u"", .List = false, .Fields = Fields, .CountsLine = false};
} // namespace r1990

} // namespace

// The creators and writers dereference fRegistro1001 without a null test, so the tree must exist
// from construction on. A virtual call in a constructor runs this class's own version.
TBloco_1::TBloco_1() { CriaRegistros(); }

TBloco_1::~TBloco_1() { LiberaRegistros(); }

// Starts an empty tree and zeroes the counters together, so that the counts match what is written
// from it. Assigning the new records destroys the old ones, and pointers obtained from them become
// invalid. The link to block 0 is kept.
void TBloco_1::CriaRegistros()
{
    fRegistro1001 = std::make_unique<TRegistro1001>();
    fRegistro1990 = std::make_unique<TRegistro1990>();
#define RESET_COUNTER(code) Registro##code##Count = 0;
    FIS_EFD_BLOCO_1_COUNTERS(RESET_COUNTER)
#undef RESET_COUNTER
}

// Leaves both pointers null and the counters as they are. Creators, writers and QtdLin must not be
// used again until CriaRegistros has run.
void TBloco_1::LiberaRegistros()
{
    fRegistro1001.reset();
    fRegistro1990.reset();
}

// Direct children of the opener need no parent lookup, since the opener is a single record made by
// CriaRegistros.
#define DEFINE_LIST_NEW(code) \
    TRegistro##code *TBloco_1::Registro##code##New() { return fRegistro1001->Registro##code.New(); }
FIS_EFD_BLOCO_1_LISTS(DEFINE_LIST_NEW)
#undef DEFINE_LIST_NEW

#define DEFINE_CHECKED_NEW(code, parent, list)                                                  \
    TRegistro##code *TBloco_1::Registro##code##New()                                            \
    {                                                                                           \
        return UltimoDe(list, u"" #code, u"" #parent)->Registro##code.New();                    \
    }
FIS_EFD_BLOCO_1_CHECKED_CHILDREN(DEFINE_CHECKED_NEW)
#undef DEFINE_CHECKED_NEW

TRegistro1910 *TBloco_1::Ultimo1910(QStringView code) const
{
    // Resolved from the outside in, so the outermost empty level raises first. `code` is the
    // record being created: asking for a 1920 without any 1900 names 1920 as the child and 1900 as
    // the missing parent.
    return UltimoDe(UltimoDe(fRegistro1001->Registro1900, code, u"1900")->Registro1910, code, u"1910");
}

TRegistro1920 *TBloco_1::Ultimo1920(QStringView code) const
{
    return UltimoDe(Ultimo1910(code)->Registro1920, code, u"1920");
}

// The parent expression from the header is pasted into this body and reads the local `c`, so that
// name must not change. For 1922 it becomes UltimoDe(Ultimo1920(c)->Registro1921, c,
// u"1921")->Registro1922.New() with c = "1922".
#define DEFINE_CHAIN_NEW(code, parent)                 \
    TRegistro##code *TBloco_1::Registro##code##New()   \
    {                                                  \
        [[maybe_unused]] const QStringView c = u"" #code; \
        return parent->Registro##code.New();           \
    }
FIS_EFD_BLOCO_1_CHAIN_CHILDREN(DEFINE_CHAIN_NEW)
#undef DEFINE_CHAIN_NEW

void TBloco_1::WriteRegistro1001()
{
    // The last argument tells whether the block has data. With any other IND_MOV the records held
    // in the tree are not written and their counters stay at zero.
    WriteOpener(*this, *fRegistro1001, r1001::Table, fRegistro1001->IND_MOV == imComDados);
}

// Call it after WriteRegistro1001, because it writes the line total gathered until then.
void TBloco_1::WriteRegistro1990() { WriteCloser(*this, *fRegistro1990, r1990::Table); }

#define DEFINE_WRITER(code, parent) SPED_CHILD_WRITER(TBloco_1, code, parent)
// Defines the methods whose addresses the Children arrays hold. A new record type needs its entry
// in this list, its table and a place in its parent's children.
FIS_EFD_BLOCO_1_WRITERS(DEFINE_WRITER)
#undef DEFINE_WRITER

QStringList TBloco_1::FieldNames(const QString &code) const
{
    QStringList names;
// Each expansion ends in ||, so the records form one expression closed by the final false, and the
// search stops at the first table that matches the code. The variadic part swallows the parent
// type that the writers' list also passes.
#define FIELDS_OF(c, ...) SpedRecords::FieldNamesIf(*this, code, r##c::Table, names) ||
    (void)(FIELDS_OF(1001)
    FIS_EFD_BLOCO_1_WRITERS(FIELDS_OF)
    FIELDS_OF(1990)
           false);
#undef FIELDS_OF
    return names;
}

} // namespace FisEFDBloco_1_Class
