// The block-C writer: creation, creators, the opener and closer, and the
// tables of the document C100 with its analytic and observation records.
#include "sped/fiscal/fis_efd_bloco_c_class.h"

#include "fiscal/core/date_format.h"
#include "fiscal/core/text_trim.h"
#include "sped/fiscal/fis_efd_bloco_c_tables.h"

#include <optional>

namespace FisEFDBloco_C_Class {

using namespace SpedRecords;

// Reads the layout version afresh from the block-0 writer at each call, so a version changed
// between two writing steps takes effect in the next one.
TFisCodVer CodVer(const W &w) { return Registro0000(w).COD_VER; }

const TRegistro0000 &Registro0000(const W &w)
{
    // The layout version comes from record 0000, so without a block-0 writer this raises instead
    // of following a null pointer. SetBloco_0 must have been called before a document is written,
    // because Escreve asks for the version.
    if (!w.Bloco_0())
        throw EFisSPEDFiscalException(QStringLiteral("O bloco C precisa do bloco 0 (Bloco_0) para ser gerado!"));
    return *w.Bloco_0()->Registro0000();
}

// Picks up to three hooks out of the owner's events by pointer to member. A null member pointer
// gives a null hook in that place.
TSpedEvents Eventos(const W &w, TWriteRegistroEvent TEventsBloco_C::*before, TWriteRegistroEvent TEventsBloco_C::*line,
                    TWriteRegistroEvent TEventsBloco_C::*after)
{
    // A writer built without an owner, or an owner without events, is allowed: the result is an
    // empty set of hooks.
    TBloco_COwner *owner = TBlocoCAccess::Owner(w);
    TEventsBloco_C *e = owner ? owner->EventsBloco_C() : nullptr;
    if (!e)
        return {};
    // These are addresses of the fields inside the owner's events object, so that object must
    // outlive the returned set.
    return {before ? &(e->*before) : nullptr, line ? &(e->*line) : nullptr, after ? &(e->*after) : nullptr};
}

void Movimentacao(W &w, bool falha, QStringView code, QStringView movimentacao)
{
    // falha is true when the record is forbidden, while Check takes the condition that should
    // hold, hence the constant false. The two-argument arg() fills %1 and %2 and leaves both %s
    // for the list given to Check: code C120 with "saída" reads "O RegistroC120, ... movimentações
    // de saída, no PerfilA e no PerfilB, ...".
    if (falha)
        w.Check(false,
                QStringLiteral("O Registro%1, não deve ser gerado em movimentações de %2, no %s e no %s, conforme "
                               "ATO COTEPE 09/08")
                    .arg(code, movimentacao),
                {QStringLiteral("PerfilA"), QStringLiteral("PerfilB")});
}

namespace {

// --- The document's values ---

// A document whose situation code is one of "02, 03, 04, 05".
bool Cancelado(const TRegistroC100 &r) { return QStringLiteral("02, 03, 04, 05").contains(CodSitToStr(r.COD_SIT)); }

// Amounts of a cancelled document are empty when zero.
template <auto Member>
std::optional<Currency> SeCancelado(const W &, const TRegistroC100 &r)
{
    // nullopt gives an empty field, which differs from a written 0,00. A denied document with
    // VL_DOC 1.5 and the rest zero shows 1,50 and leaves its other amounts empty.
    if (Cancelado(r) && (r.*Member).IsZero())
        return std::nullopt;
    return r.*Member;
}

// The ST and IPI amounts of an NFC-e are empty when zero, cancelled or not.
template <auto Member>
std::optional<Currency> SeCanceladoOuNFCe(const W &, const TRegistroC100 &r)
{
    // With a zero ST amount, model 65 gives an empty field even in a regular document, where a
    // regular model 55 gives 0,00.
    if ((Cancelado(r) || r.COD_MOD == u"65") && (r.*Member).IsZero())
        return std::nullopt;
    return r.*Member;
}

QString CodSitC100(const W &, const TRegistroC100 &r) { return CodSitToStr(r.COD_SIT); }

// Chooses the payment code by the writer's period, not by the layout version. tpNenhum, which
// CancelaC100 sets, falls to the default and leaves the field empty.
QString IndPgtoC100(const W &w, const TRegistroC100 &r)
{
    // The codes 2 and 9 change places on this day: in June 2012 tpSemPagamento gives 9 and
    // tpOutros nothing, in July tpOutros gives 2 and tpSemPagamento nothing.
    const bool desde201207 = DesdeDia(w, 2012, 7, 1);
    switch (r.IND_PGTO) {
    case tpVista:
        return QStringLiteral("0");
    case tpPrazo:
        return QStringLiteral("1");
    case tpOutros:
        return desde201207 ? QStringLiteral("2") : QString();
    case tpSemPagamento:
        return desde201207 ? QString() : QStringLiteral("9");
    default:
        return QString();
    }
}

// IND_FRT by the period: before 2012, 2012 to 2017, from 2018.
QString IndFrtC100(const W &w, const TRegistroC100 &r)
{
    // Rows are indexed by the enum's value and columns by the period, so the row order must follow
    // the enum. A new freight value needs a row here and a wider range test below. For example,
    // tfProprioPorContaRemetente gives 1 in 2011, 0 in 2015 and 3 in 2019.
    static constexpr QStringView codes[][3] = {
        {u"1", u"0", u"0"}, // tfPorContaEmitente
        {u"2", u"1", u"1"}, // tfPorContaDestinatario
        {u"0", u"2", u"2"}, // tfPorContaTerceiros
        {u"1", u"0", u"3"}, // tfProprioPorContaRemetente
        {u"2", u"1", u"4"}, // tfProprioPorContaDestinatario
        {u"9", u"9", u"9"}, // tfSemCobrancaFrete
    };
    // Keeps the index inside the table. tfNenhum lies outside the range and gives an empty field,
    // which is what a cancelled document relies on.
    if (r.IND_FRT < tfPorContaEmitente || r.IND_FRT > tfSemCobrancaFrete)
        return QString();
    const int periodo = !DesdeDia(w, 2012, 1, 1) ? 0 : !DesdeDia(w, 2018, 1, 1) ? 1 : 2;
    return codes[r.IND_FRT][periodo].toString();
}

// The document's check event; once it sets the abort flag, the rest of the list is skipped.
bool NaoAbortado(W &w, TRegistroC100 &r)
{
    // A reference to the writer's own flag, so a value set for one document still holds for the
    // next. WriteRegistroC100 resets it before each list.
    bool &abortar = TBlocoCAccess::Abortar(w);
    TBloco_COwner *owner = TBlocoCAccess::Owner(w);
    TChecksBloco_C *checks = owner ? owner->ChecksBloco_C() : nullptr;
    // The event still runs for the documents after an abort, and it receives the current flag, not
    // a fresh false.
    if (checks && checks->OnCheckRegistroC100)
        checks->OnCheckRegistroC100(r, abortar);
    return !abortar;
}

// From 017 a document of situation 04 or 05 has no line (nor its children).
bool Escreve(W &w, TRegistroC100 &r)
{
    // The abort test comes first: an aborted document is dropped without a message about its
    // situation.
    if (!NaoAbortado(w, r))
        return false;
    // An empty text means that the situation exists in this layout. The same string serves as
    // condition and as message, so a document is left out exactly when an error is reported for
    // it.
    const QString fora = SituacaoForaDoLeiaute(CodVer(w), r.COD_SIT, u"C-C100", r.NUM_DOC, r.SER);
    w.Check(fora.isEmpty(), fora);
    return fora.isEmpty();
}

// A cancelled document loses its dates, IND_FRT and IND_PGTO (the record itself).
void CancelaC100(W &w, TRegistroC100 &r)
{
    // Done before the early return, for cancelled and regular documents alike: the C180 and C181
    // writers of the items dereference the current document.
    TBlocoCAccess::SetDocumento(w, &r);
    if (!Cancelado(r))
        return;
    // This changes the caller's record, not a copy, so the hooks of the child records see the
    // cleared dates too. The line is built afterwards and shows these four fields empty.
    r.DT_DOC = TDateTime();
    r.DT_E_S = TDateTime();
    r.IND_FRT = tfNenhum;
    r.IND_PGTO = tpNenhum;
}

// Date form for the check message, 05/01/2021, unlike the 05012021 of the line.
QString DataDoc(TDateTime d) { return FormatDateTime(QStringLiteral("dd/mm/yyyy"), d); }

// The constant's number is one below the layout's: vlVersao112 stands for layout 013.
bool Desde013(const W &w) { return DesdeVersao(w, vlVersao112); }

// --- The tables ---

namespace rC001 {
using R = TRegistroC001;
#define FIS_EFD_C001_FIELDS(F) F(TFisIndMov, IND_MOV, "i", nullptr, nullptr)
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_C001_FIELDS(SPED_FIELD_ROW)};
#undef FIS_EFD_C001_FIELDS
// The opener is a single record without a counter of its own. WriteRegistroC001 adds its line and
// counts it by hand.
constexpr TSpedRecordTable<W, R> Table{.Code = u"C001", .Parent = u"", .List = false, .Fields = Fields};
} // namespace rC001

namespace rC100 {
using R = TRegistroC100;
// Passes for other models, for a voided number, or when the key is more than blanks. The values
// fill the %s marks in order, so both lists must change together. The message shows the key
// untrimmed, and a failed check does not keep the document out.
constexpr TSpedCheck<W, R> Checks[] = {SPED_CHECK(
    r.COD_MOD != u"55" || r.COD_SIT == sdDoctoNumInutilizada || !Trim(r.CHV_NFE).isEmpty(),
    "(C-C100) Nota: %s\r\n         Série: %s\r\n         Emitida no dia: %s\r\n         Modelo: %s\r\n         "
    "ChaveNF: %s\r\n",
    r.NUM_DOC, r.SER, DataDoc(r.DT_DOC), r.COD_MOD, r.CHV_NFE)};
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_C100_FIELDS(SPED_FIELD_ROW)};
// The order here is the order of the child lines under each C100. C180 and C181 are missing on
// purpose of the tree: they hang from C170.
constexpr TSpedChild<W, R> Children[] = {
    {u"C101", &W::WriteRegistroC101}, {u"C105", &W::WriteRegistroC105}, {u"C110", &W::WriteRegistroC110},
    {u"C120", &W::WriteRegistroC120}, {u"C130", &W::WriteRegistroC130}, {u"C140", &W::WriteRegistroC140},
    {u"C160", &W::WriteRegistroC160}, {u"C165", &W::WriteRegistroC165}, {u"C170", &W::WriteRegistroC170},
    {u"C185", &W::WriteRegistroC185}, {u"C186", &W::WriteRegistroC186}, {u"C190", &W::WriteRegistroC190},
    {u"C195", &W::WriteRegistroC195}};
// Escreve decides whether the document and its children are written at all, and CancelaC100
// adjusts the record before its line. The counter follows the lines written, so a document refused
// by Escreve does not count.
constexpr TSpedRecordTable<W, R> Table{.Code = u"C100", .Parent = u"C001", .Counter = &W::RegistroC100Count,
                                       .Writes = Escreve, .BeforeLine = CancelaC100, .Checks = Checks,
                                       .Fields = Fields, .Children = Children};
} // namespace rC100

namespace rC190 {
using R = TRegistroC190;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_C190_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedChild<W, R> Children[] = {{u"C191", &W::WriteRegistroC191}};
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"C190", .Parent = u"C100", .Counter = &W::RegistroC190Count, .Fields = Fields, .Children = Children};
} // namespace rC190

namespace rC191 {
using R = TRegistroC191;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_C191_FIELDS(SPED_FIELD_ROW)};
// Under layout 012 the gate is closed: C191 records given by the caller produce no line and leave
// the counter at 0.
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"C191", .Parent = u"C190", .Counter = &W::RegistroC191Count, .Gate = Desde013, .Fields = Fields};
} // namespace rC191

namespace rC195 {
using R = TRegistroC195;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_C195_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedChild<W, R> Children[] = {{u"C197", &W::WriteRegistroC197}};
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"C195", .Parent = u"C100", .Counter = &W::RegistroC195Count, .Fields = Fields, .Children = Children};
} // namespace rC195

namespace rC197 {
using R = TRegistroC197;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_C197_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"C197", .Parent = u"C195", .Counter = &W::RegistroC197Count, .Fields = Fields};
} // namespace rC197

namespace rC990 {
using R = TRegistroC990;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_C990_FIELDS(SPED_FIELD_ROW)};
// The line is left out of the usual counting, yet the total includes it: a block without data,
// C001 and C990, closes with |C990|2|.
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"C990", .Parent = u"", .List = false, .Fields = Fields, .CountsLine = false};
} // namespace rC990

QString PaiInexistente(QStringView code)
{
    return QStringLiteral("O registro %1 deve ser filho do registro C100, e não existe nenhum C100 pai!").arg(code);
}

} // namespace

bool FieldNamesDocumento(const W &w, const QString &code_, QStringList &names)
{
    // Each macro adds a term with its trailing operator, and the final false closes the chain. It
    // is also the answer for a code whose table is not here.
    return FIS_EFD_BLOCO_C_FIELD_NAMES(C001)
           FIS_EFD_BLOCO_C_FIELD_NAMES(C100)
           FIS_EFD_BLOCO_C_WRITERS_DOCUMENTO(FIS_EFD_BLOCO_C_FIELD_NAMES)
           FIS_EFD_BLOCO_C_FIELD_NAMES(C990)
           false;
}

// The owner is not owned and may be null. The virtual call inside the constructor runs this
// class's own CriaRegistros.
TBloco_C::TBloco_C(TBloco_COwner *AOwner) : FOwner(AOwner) { CriaRegistros(); }

TBloco_C::~TBloco_C()
{
    FOwner = nullptr;
    LiberaRegistros();
}

void TBloco_C::CriaRegistros()
{
    // Replacing the root C001 discards the whole old tree, so pointers handed out by the creators
    // before this call are no longer valid.
    fRegistroC001 = std::make_unique<TRegistroC001>();
    fRegistroC990 = std::make_unique<TRegistroC990>();
#define RESET_COUNTER(code) Registro##code##Count = 0;
    // The counters come from the same list that declares them, so a record type added there is
    // reset here too.
    FIS_EFD_BLOCO_C_COUNTERS(RESET_COUNTER)
#undef RESET_COUNTER
}

void TBloco_C::LiberaRegistros()
{
    // The pointer aims into the tree of C001, so it is dropped before the tree is. Afterwards the
    // creators and QtdLin have no records to work on until CriaRegistros runs again.
    fDocumento = nullptr;
    fRegistroC001.reset();
    fRegistroC990.reset();
}

// The new document belongs to the list of C001. Its pointer is good until WriteRegistroC100
// empties that list.
TRegistroC100 *TBloco_C::RegistroC100New() { return fRegistroC001->RegistroC100.New(); }

// The parent is the newest one at the time of the call, so the order of creation builds the tree:
// RegistroC191New adds to the last C190 of the last C100. An empty parent list makes Last() throw
// std::out_of_range.
#define DEFINE_CHILD_NEW(code, parent) \
    TRegistro##code *TBloco_C::Registro##code##New() { return Ultimo##parent()->Registro##code.New(); }
FIS_EFD_BLOCO_C_CHILDREN(DEFINE_CHILD_NEW)
#undef DEFINE_CHILD_NEW

#define DEFINE_CHECKED_NEW(code)                                                 \
    TRegistro##code *TBloco_C::Registro##code##New()                             \
    {                                                                            \
        if (fRegistroC001->RegistroC100.Count() == 0)                            \
            throw EFisSPEDFiscalException(PaiInexistente(u"" #code));            \
        return UltimoC100()->Registro##code.New();                               \
    }
FIS_EFD_BLOCO_C_CHECKED_CHILDREN(DEFINE_CHECKED_NEW)
#undef DEFINE_CHECKED_NEW

void TBloco_C::WriteRegistroC001()
{
    // A block total of zero marks the first step. The count rises after Add, so a later call adds
    // no second opener, and IND_MOV changed after the first step no longer reaches the line.
    if (QtdLin() == 0) {
        Add(BuildLine(*this, *fRegistroC001, rC001::Table));
        ++QtdLin();
    }
    // Without data the groups are not run, and records already created stay in their lists.
    if (fRegistroC001->IND_MOV != imComDados)
        return;
    // Each group as one piece: one that raises leaves nothing of itself and
    // keeps its records, to be mended and written again.
    for (void (TBloco_C::*group)(TRegistroC001 &) :
         {&TBloco_C::WriteRegistroC100, &TBloco_C::WriteRegistroC300, &TBloco_C::WriteRegistroC350,
          &TBloco_C::WriteRegistroC400, &TBloco_C::WriteRegistroC495, &TBloco_C::WriteRegistroC500,
          &TBloco_C::WriteRegistroC600, &TBloco_C::WriteRegistroC700, &TBloco_C::WriteRegistroC800,
          &TBloco_C::WriteRegistroC860})
        AsOnePiece(*this, QtdLin(), [&] { (this->*group)(*fRegistroC001); });
}

void TBloco_C::WriteRegistroC100(TRegistroC001 &AParent)
{
    // An abort in an earlier step must not silence the documents of this one.
    fAbortarC100 = false;
    WriteRecords(*this, AParent.RegistroC100, rC100::Table);
    // Must not outlive the documents, which are about to be cleared.
    fDocumento = nullptr;
    // Goes through WhenWritten instead of clearing at once, because a group that raises has to
    // keep its records. The lambda holds a reference, so AParent must still exist when it runs.
    WhenWritten(*this, [&AParent] { AParent.RegistroC100.Clear(); });
}

void TBloco_C::WriteRegistroC990() { WriteCloser(*this, *fRegistroC990, rC990::Table); }

// Generates the writers of C190, C191, C195 and C197. C100 is written by hand above because of its
// abort flag and current document.
FIS_EFD_BLOCO_C_WRITERS_DOCUMENTO(FIS_EFD_BLOCO_C_DEFINE_WRITER)

QStringList TBloco_C::FieldNames(const QString &code) const
{
    QStringList names;
    // The short circuit stops at the first group that knows the code, and that group has filled
    // names.
    if (FieldNamesDocumento(*this, code, names) || FieldNamesComplementos(*this, code, names) ||
        FieldNamesItens(*this, code, names) || FieldNamesConsumer(*this, code, names) ||
        FieldNamesPrinter(*this, code, names) || FieldNamesUtilities(*this, code, names) ||
        FieldNamesSat(*this, code, names))
        return names;
    return {};
}

} // namespace FisEFDBloco_C_Class
