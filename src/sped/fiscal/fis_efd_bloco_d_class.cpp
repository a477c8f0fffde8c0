// The record tables of block D and the writer that runs them.
#include "sped/fiscal/fis_efd_bloco_d_class.h"

#include "sped/fiscal/fis_efd_tables.h"

#include <optional>

namespace FisEFDBloco_D_Class {

using namespace SpedRecords;

namespace {

using W = TBloco_D;

// --- Values and gates the field tables refer to ---

bool Desde(const W &w, int year, int month, int day) { return w.DT_INI() >= EncodeDate(year, month, day); }
// Only DT_INI is compared, and inclusively: a DT_INI of 2018-01-01 passes and 2017-12-31 does not,
// wherever the period ends.
bool Desde2018(const W &w) { return Desde(w, 2018, 1, 1); }

// A template, so it fits every record type that has a COD_SIT. The writer is unused but keeps the
// (writer, record) shape that the other value functions here share.
template <class R>
QString CodSit(const W &, const R &r)
{
    return CodSitToStr(r.COD_SIT);
}

// A document cancelled, denied or of a voided number ("02" to "05").
bool Cancelado(TFisCodSit codSit) { return codSit >= sdCancelado && codSit <= sdDoctoNumInutilizada; }

// Left undefined on purpose: only the specialization for pointers to members has a Type, so
// SeCancelado with anything else as Member does not compile.
template <class M>
struct TRecordOf;
// Splits a pointer to member into its class and value type. SeCancelado gets its record type this
// way, so a table names just the member and not the record as well.
template <class R, class V>
struct TRecordOf<V R::*> {
    using Type = R;
};

// The amounts of such a document are empty when zero.
template <auto Member>
std::optional<Currency> SeCancelado(const W &, const typename TRecordOf<decltype(Member)>::Type &r)
{
    // Both conditions are needed. A sdCancelado document with 0 gives nullopt, the same document
    // with 150.00 still gives 150.00, and a document outside the range with 0 gives 0.
    if (Cancelado(r.COD_SIT) && (r.*Member).IsZero())
        return std::nullopt;
    return r.*Member;
}

// From 017 a document of situation 04 or 05 has no line (nor its children).
bool EscreveD100(W &w, TRegistroD100 &r)
{
    // Has to come before COD_VER is read below, since that goes through the Bloco_0 pointer.
    if (!w.Bloco_0())
        throw EFisSPEDFiscalException(QStringLiteral("O bloco D precisa do bloco 0 (Bloco_0) para ser gerado!"));
    // One string serves as verdict and message: empty means that the layout version accepts the
    // situation, otherwise it holds the text to report.
    const QString fora =
        SituacaoForaDoLeiaute(w.Bloco_0()->Registro0000()->COD_VER, r.COD_SIT, u"D-D100", r.NUM_DOC, r.SER);
    // The problem is reported through Check first; the return value then separately decides
    // whether the document is written, so both lines must test the same string.
    w.Check(fora.isEmpty(), fora);
    return fora.isEmpty();
}

QString ChvCteD100(const W &, const TRegistroD100 &r)
{
    // A voided number gets an empty key even when the caller filled in CHV_CTE.
    return r.COD_SIT == sdDoctoNumInutilizada ? QString() : r.CHV_CTE;
}

// IND_FRT by the period: before 2012-07-01, and from then on.
QString IndFrtD100(const W &w, const TRegistroD100 &r)
{
    // The row is the enumeration's ordinal, so rows must stay in declaration order, starting at
    // tfPorContaEmitente. Column 0 holds the codes before 2012-07-01 and column 1 the later ones:
    // tfPorContaTerceiros gives "0" for a DT_INI of 2012-06-01 and "2" for 2012-07-01.
    static constexpr QStringView codes[][2] = {
        {u"1", u"0"}, // tfPorContaEmitente
        {u"2", u"1"}, // tfPorContaDestinatario
        {u"0", u"2"}, // tfPorContaTerceiros
        {u"1", u"0"}, // tfProprioPorContaRemetente
        {u"2", u"1"}, // tfProprioPorContaDestinatario
        {u"9", u"9"}, // tfSemCobrancaFrete
    };
    // This range test keeps the index inside the table; a value outside it gives an empty field.
    // An enumerator added after tfSemCobrancaFrete needs a new row and a new upper bound here.
    if (r.IND_FRT < tfPorContaEmitente || r.IND_FRT > tfSemCobrancaFrete)
        return QString();
    return codes[r.IND_FRT][Desde(w, 2012, 7, 1) ? 1 : 0].toString();
}

QString IndFrtRedD130(const W &, const TRegistroD130 &r)
{
    // Spelled out because the codes jump from 2 to 9, so the ordinal can't be written directly.
    // Any other value leaves the field empty.
    switch (r.IND_FRT_RED) {
    case frSemRedespacho:
        return QStringLiteral("0");
    case frPorContaEmitente:
        return QStringLiteral("1");
    case frPorContaDestinatario:
        return QStringLiteral("2");
    case frOutros:
        return QStringLiteral("9");
    default:
        return QString();
    }
}

// The ordinal, 9 for the enumeration's last value ("others").
template <class E>
int NoveNoFim(E value, E last)
{
    // With a last value of ordinal 4, 4 becomes 9 while 2 stays 2. The callers below name that
    // last enumerator themselves, so one added after it would come out as its plain ordinal until
    // they are changed.
    return value == last ? 9 : int(value);
}
int IndTfaD150(const W &, const TRegistroD150 &r) { return NoveNoFim(r.IND_TFA, tipOutra); }
int IndCargaD161(const W &, const TRegistroD161 &r) { return NoveNoFim(r.IND_CARGA, ttOutros); }
int IndRecD510(const W &, const TRegistroD510 &r) { return NoveNoFim(r.IND_REC, recTerceiroOutras); }
int IndServD530(const W &, const TRegistroD530 &r) { return NoveNoFim(r.IND_SERV, spOutros); }

// D600 is not written under profile A.
bool ForaDoPerfilA(const W &w)
{
    // Tested here as well as in EscreveD100, because D600 hangs directly from D001 and can be
    // reached in a block that has no D100.
    if (!w.Bloco_0())
        throw EFisSPEDFiscalException(QStringLiteral("O bloco D precisa do bloco 0 (Bloco_0) para ser gerado!"));
    // True means that D600 may be written; the Checks entry of rD600 relies on this sense.
    return w.Bloco_0()->Registro0000()->IND_PERFIL != pfPerfilA;
}

// A plain function, so that a constexpr table can hold it as its Raise hook and a failed check
// surfaces as the fiscal exception type.
[[noreturn]] void LevantaEFD(const QString &message) { throw EFisSPEDFiscalException(message); }

// Hands out the addresses of the writer's three event members, not copies, so a handler assigned
// later is still seen. The result must not outlive the writer.
#define EVENTS_OF(code)                                                                                    \
    TSpedEvents Eventos##code(const W &w)                                                                  \
    {                                                                                                      \
        return {&w.OnBeforeWriteRegistro##code, &w.OnWriteRegistro##code, &w.OnAfterWriteRegistro##code}; \
    }
// The tables below refer to functions made here, such as EventosD100 and EventosD510, so this
// expansion has to precede them.
FIS_EFD_BLOCO_D_EVENTS(EVENTS_OF)
#undef EVENTS_OF

// --- The tables, in the order of the block ---

namespace rD001 {
using R = TRegistroD001;
#define FIS_EFD_D001_FIELDS(F) F(TFisIndMov, IND_MOV, "i", nullptr, nullptr)
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_D001_FIELDS(SPED_FIELD_ROW)};
#undef FIS_EFD_D001_FIELDS
// Holds just the records whose parent is D001; deeper ones are listed by their own parent. A new
// record of this level must be added here to be reached from D001.
constexpr TSpedChild<W, R> Children[] = {
    {u"D100", &W::WriteRegistroD100}, {u"D300", &W::WriteRegistroD300}, {u"D350", &W::WriteRegistroD350},
    {u"D400", &W::WriteRegistroD400}, {u"D500", &W::WriteRegistroD500}, {u"D600", &W::WriteRegistroD600},
    {u"D695", &W::WriteRegistroD695}};
// List is false and there is no Counter because D001 is the single object made by CriaRegistros,
// not an item of a list.
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"D001", .Parent = u"", .List = false, .Fields = Fields, .Children = Children};
} // namespace rD001

namespace rD100 {
using R = TRegistroD100;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_D100_FIELDS(SPED_FIELD_ROW)};
// D110 before D101.
constexpr TSpedChild<W, R> Children[] = {
    {u"D110", &W::WriteRegistroD110}, {u"D101", &W::WriteRegistroD101}, {u"D130", &W::WriteRegistroD130},
    {u"D140", &W::WriteRegistroD140}, {u"D150", &W::WriteRegistroD150}, {u"D160", &W::WriteRegistroD160},
    {u"D170", &W::WriteRegistroD170}, {u"D180", &W::WriteRegistroD180}, {u"D190", &W::WriteRegistroD190},
    {u"D195", &W::WriteRegistroD195}};
// Writes attaches EscreveD100, which can turn down a single document after looking at its
// situation.
constexpr TSpedRecordTable<W, R> Table{.Code = u"D100", .Parent = u"D001", .Counter = &W::RegistroD100Count,
                                       .Writes = EscreveD100, .Fields = Fields, .Children = Children,
                                       .Events = EventosD100};
} // namespace rD100

// The arguments are the record and its parent; the PARENT and PARENT2 forms below add one or two
// child records. Each use must yield a namespace such as rD101 with a Table in it, since
// FieldNames looks tables up by that name.
FIS_EFD_LIST_TABLE(D101, D100)

namespace rD110 {
using R = TRegistroD110;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_D110_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedChild<W, R> Children[] = {{u"D120", &W::WriteRegistroD120}};
constexpr TSpedRecordTable<W, R> Table{.Code = u"D110", .Parent = u"D100", .Counter = &W::RegistroD110Count,
                                       .Fields = Fields, .Children = Children, .Events = EventosD110};
} // namespace rD110

FIS_EFD_LIST_TABLE(D120, D110)
FIS_EFD_LIST_TABLE(D130, D100)
FIS_EFD_LIST_TABLE(D140, D100)
FIS_EFD_LIST_TABLE(D150, D100)
FIS_EFD_PARENT2_TABLE(D160, D100, D161, D162)
FIS_EFD_LIST_TABLE(D161, D160)
FIS_EFD_LIST_TABLE(D162, D160)
FIS_EFD_LIST_TABLE(D170, D100)
FIS_EFD_LIST_TABLE(D180, D100)
FIS_EFD_LIST_TABLE(D190, D100)
FIS_EFD_PARENT_TABLE(D195, D100, D197)
FIS_EFD_LIST_TABLE(D197, D195)

FIS_EFD_PARENT2_TABLE(D300, D001, D301, D310)
FIS_EFD_LIST_TABLE(D301, D300)
FIS_EFD_LIST_TABLE(D310, D300)
FIS_EFD_PARENT_TABLE(D350, D001, D355)

namespace rD355 {
using R = TRegistroD355;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_D355_FIELDS(SPED_FIELD_ROW)};
// Three children, one more than the PARENT2 form takes, so this table is written out.
constexpr TSpedChild<W, R> Children[] = {
    {u"D360", &W::WriteRegistroD360}, {u"D365", &W::WriteRegistroD365}, {u"D390", &W::WriteRegistroD390}};
constexpr TSpedRecordTable<W, R> Table{.Code = u"D355", .Parent = u"D350", .Counter = &W::RegistroD355Count,
                                       .Fields = Fields, .Children = Children};
} // namespace rD355

FIS_EFD_LIST_TABLE(D360, D355)
FIS_EFD_PARENT_TABLE(D365, D355, D370)
FIS_EFD_LIST_TABLE(D370, D365)
FIS_EFD_LIST_TABLE(D390, D355)
FIS_EFD_PARENT2_TABLE(D400, D001, D410, D420)
FIS_EFD_PARENT_TABLE(D410, D400, D411)
FIS_EFD_LIST_TABLE(D411, D410)
FIS_EFD_LIST_TABLE(D420, D400)

namespace rD500 {
using R = TRegistroD500;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_D500_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedChild<W, R> Children[] = {
    {u"D510", &W::WriteRegistroD510}, {u"D530", &W::WriteRegistroD530}, {u"D590", &W::WriteRegistroD590}};
constexpr TSpedRecordTable<W, R> Table{.Code = u"D500", .Parent = u"D001", .Counter = &W::RegistroD500Count,
                                       .Fields = Fields, .Children = Children};
} // namespace rD500

namespace rD510 {
using R = TRegistroD510;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_D510_FIELDS(SPED_FIELD_ROW)};
// A record without children, written out in full to attach EventosD510.
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"D510", .Parent = u"D500", .Counter = &W::RegistroD510Count, .Fields = Fields, .Events = EventosD510};
} // namespace rD510

FIS_EFD_LIST_TABLE(D530, D500)
FIS_EFD_LIST_TABLE(D590, D500)

// The code alone on the line; the profile check raises before the first D600.
namespace rD600 {
using R = TRegistroD600;
// The condition states what must hold: under pfPerfilA ForaDoPerfilA is false and this message is
// raised.
constexpr TSpedCheck<W, R> Checks[] = {SPED_CHECK(
    ForaDoPerfilA(w), "O RegistroD600, não deve ser gerado em movimentações de entrada nem saída, no PerfilA")};
constexpr TSpedChild<W, R> Children[] = {{u"D610", &W::WriteRegistroD610}, {u"D690", &W::WriteRegistroD690}};
constexpr TSpedRecordTable<W, R> Table{.Code = u"D600", .Parent = u"D001", .Counter = &W::RegistroD600Count,
                                       .Checks = Checks, .Raise = LevantaEFD, .Children = Children};
} // namespace rD600

namespace rD610 {
using R = TRegistroD610;
// Neither Fields nor Children, so, as with D600, the line has nothing but its code.
constexpr TSpedRecordTable<W, R> Table{.Code = u"D610", .Parent = u"D600", .Counter = &W::RegistroD610Count};
} // namespace rD610

namespace rD690 {
using R = TRegistroD690;
constexpr TSpedRecordTable<W, R> Table{.Code = u"D690", .Parent = u"D600", .Counter = &W::RegistroD690Count};
} // namespace rD690

FIS_EFD_PARENT_TABLE(D695, D001, D696)
FIS_EFD_PARENT_TABLE(D696, D695, D697)
FIS_EFD_LIST_TABLE(D697, D696)

namespace rD990 {
using R = TRegistroD990;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_D990_FIELDS(SPED_FIELD_ROW)};
// D990 is in no Children array, so writing D001 does not bring it out; WriteRegistroD990 has to be
// called for it.
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"D990", .Parent = u"", .List = false, .Fields = Fields, .CountsLine = false};
} // namespace rD990

} // namespace

TBloco_D::TBloco_D() { CriaRegistros(); }

TBloco_D::~TBloco_D() { LiberaRegistros(); }

void TBloco_D::CriaRegistros()
{
    // D001 holds the lists of the whole block, so replacing it discards every record added before.
    // Pointers obtained earlier from the New methods must not be used after this.
    fRegistroD001 = std::make_unique<TRegistroD001>();
    fRegistroD990 = std::make_unique<TRegistroD990>();
// Counters go back to zero together with the records, so that a second run does not add to the
// totals of the first. LiberaRegistros leaves them alone.
#define RESET_COUNTER(code) Registro##code##Count = 0;
    FIS_EFD_BLOCO_D_COUNTERS(RESET_COUNTER)
#undef RESET_COUNTER
}

void TBloco_D::LiberaRegistros()
{
    // Both pointers are null from here on, and the New and Write methods use them without a test;
    // CriaRegistros must run before the block is used again.
    fRegistroD001.reset();
    fRegistroD990.reset();
}

// Covers the lists held directly by D001, which need no parent lookup.
#define DEFINE_LIST_NEW(code) \
    TRegistro##code *TBloco_D::Registro##code##New() { return fRegistroD001->Registro##code.New(); }
FIS_EFD_BLOCO_D_LISTS(DEFINE_LIST_NEW)
#undef DEFINE_LIST_NEW

TRegistroD100 *TBloco_D::UltimoD100(QStringView code) const
{
    return UltimoDe(fRegistroD001->RegistroD100, code, u"D100");
}

// The parent argument is an expression evaluated inside the method, where it may use c, the code
// of the record being added. For D130, u"" #code joins into u"D130". Expressions that don't need c
// are why it is marked maybe_unused.
#define DEFINE_CHILD_NEW(code, parent)                    \
    TRegistro##code *TBloco_D::Registro##code##New()      \
    {                                                     \
        [[maybe_unused]] const QStringView c = u"" #code; \
        return parent->Registro##code.New();              \
    }
FIS_EFD_BLOCO_D_CHILDREN(DEFINE_CHILD_NEW)
#undef DEFINE_CHILD_NEW

TRegistroD110 *TBloco_D::RegistroD110New()
{
    // D110 does its own test for a missing parent, so the error names both D110 and D100, and the
    // call below can leave out the code.
    if (fRegistroD001->RegistroD100.Count() == 0)
        throw EFisSPEDFiscalException(SpedRecords::PaiInexistenteMsg(u"D110", u"D100"));
    return UltimoD100()->RegistroD110.New();
}

void TBloco_D::WriteRegistroD001()
{
    // The last argument depends on IND_MOV alone, not on whether the lists hold records, so
    // IND_MOV must be set to imComDados before this call when the block has data.
    WriteOpener(*this, *fRegistroD001, rD001::Table, fRegistroD001->IND_MOV == imComDados);
}

void TBloco_D::WriteRegistroD990() { WriteCloser(*this, *fRegistroD990, rD990::Table); }

// The same list of records also drives FieldNames, so an entry added there gets its writer and its
// field lookup together, and needs a matching table namespace.
#define DEFINE_WRITER(code, parent) SPED_CHILD_WRITER(TBloco_D, code, parent)
FIS_EFD_BLOCO_D_WRITERS(DEFINE_WRITER)
#undef DEFINE_WRITER

QStringList TBloco_D::FieldNames(const QString &code) const
{
    QStringList names;
// Each expansion ends in ||, so the lookups form one expression that stops at the first table
// returning true; the final false closes it. The variadic part swallows the parent that the
// writers' list passes along, and lets D001 and D990 be given without one.
#define FIELDS_OF(c, ...) SpedRecords::FieldNamesIf(*this, code, r##c::Table, names) ||
    (void)(FIELDS_OF(D001)
    FIS_EFD_BLOCO_D_WRITERS(FIELDS_OF)
    FIELDS_OF(D990)
           false);
#undef FIELDS_OF
    return names;
}

} // namespace FisEFDBloco_D_Class
