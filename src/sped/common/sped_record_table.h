// The record machinery of the SPED writers. Each record type is one
// declarative table: its code, its parent, single or list, the counter it
// bumps, its gates, its checks with their messages, its fields with their
// formatter codes and its child types in order. One algorithm writes every
// table: gate, before hook, then per record the preparation, the checks
// (each failure to OnError, the record written all the same; or, in a table
// with Raise, the first failure raised before anything of the record), the line, the
// on-write hook, Add, the children and the block's line count, then the type
// counter and the after hook. A record condition (Writes) may skip a record.
// The counts are those of the lines written: a skipped record, or a line an
// on-write hook empties, counts nowhere. A text field's line break or other
// control character is written as a blank, and a delimiter inside it is
// taken out, each reported through OnError, as is a value cut to its fixed
// width (record, field, value), so that every line holds its fields and the
// counts hold the lines. A NaN or infinite number raises EFisTXTClassErro
// naming the record and the field; the record's line is not added.
// A block written in steps writes each step as one piece (AsOnePiece): a
// piece that raises leaves nothing of itself, the lines it added, the counts
// it bumped and the lists it was to empty being as they were before it
// (WhenWritten), so that a caller may mend the record and write again.
//
// A record's fields are one X-macro list F(type, NAME, fmt, value, gate):
// SPED_MEMBER turns it into the struct members, SPED_FIELD_ROW into the
// field rows (inside a scope that names the writer W and the record R).
// `value` is nullptr (the member itself) or a named function of (W, R)
// giving the value to format; `gate` is nullptr or a named function of W
// that says whether the field is on the line. A row is plain data (the
// member's offset, its formatter, a reader per value type), and the
// algorithm is compiled once, in sped_record_table.cpp, for every table.
//
//   #define MY_0190_FIELDS(F) F(QString, UNID, "t", nullptr, nullptr) F(QString, DESCR, "t", nullptr, nullptr)
//   struct TRegistro0190 { MY_0190_FIELDS(SPED_MEMBER) };
//   namespace r0190 {
//   using R = TRegistro0190;
//   constexpr TSpedField<W, R> Fields[] = {MY_0190_FIELDS(SPED_FIELD_ROW)};
//   constexpr TSpedRecordTable<W, R> Table{.Code = u"0190", .Parent = u"0001",
//       .Counter = &W::Registro0190Count, .Fields = Fields};
//   }
//   WriteRecords(writer, opener.Registro0190, r0190::Table);   // "|0190|UN|UNIDADE|"
//
// The writer W is a TFisTXTClass with `int &QtdLin()` (its closer's line count).
#pragma once

#include "fiscal/core/currency.h"
#include "fiscal/core/date_time.h"
#include "fiscal/core/fis_object_list.h"
#include "fiscal/txtfile/fis_sped.h"
#include "sped/common/sped_field_format.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <type_traits>

namespace SpedRecords {

using FisSped::TWriteRegistroEvent;

// An owning record list: Items, Count, New of the object list.
template <class R>
class TSpedRecordList : public TFisObjectList<R> {
public:
    // The last record, or the list's index error when there is none.
    R *Last() const { return this->Items(this->Count() - 1); }
};

// One field's value as a row reads it: a text, an integer, an amount, a
// number, a variant, a date, or none (a value function's empty optional:
// the delimiter alone). Texts and variants read from a record are referred
// to, not copied.
class TSpedValue {
public:
    enum class TKind : int { None, Text, Int, Money, Real, Variant, Date };

    TSpedValue() = default;
    TSpedValue(const TSpedValue &) = delete;
    TSpedValue &operator=(const TSpedValue &) = delete;

    void Set(const QString &v) { Kind = TKind::Text, fTextRef = &v; }
    void Set(QString &&v) { Kind = TKind::Text, fText = std::move(v), fTextRef = &fText; }
    void Set(int64_t v) { Kind = TKind::Int, Int = v; }
    void Set(Currency v) { Kind = TKind::Money, Money = v; }
    void Set(double v) { Kind = TKind::Real, Real = v; }
    void Set(const QVariant &v) { Kind = TKind::Variant, fVarRef = &v; }
    void Set(QVariant &&v) { Kind = TKind::Variant, fVar = std::move(v), fVarRef = &fVar; }
    void Set(TDateTime v) { Kind = TKind::Date, Date = v; }
    template <class V>
        requires(std::is_integral_v<V> || std::is_enum_v<V>)
    void Set(V v)
    {
        Set(int64_t(v));
    }
    // A class that reads as a text (a code held in its own form).
    template <class V>
        requires(std::is_class_v<V> && std::is_convertible_v<const V &, const QString &>)
    void Set(const V &v)
    {
        Set(static_cast<const QString &>(v));
    }
    // An optional value is never cut to a fixed width.
    template <class V>
    void Set(const std::optional<V> &v)
    {
        if (v)
            Set(V(*v));
        else
            Kind = TKind::None;
        Cuttable = false;
    }

    const QString &Text() const { return *fTextRef; }
    const QVariant &Var() const { return *fVarRef; }

    TKind Kind = TKind::None;
    bool Cuttable = true; // the cut of a fixed width (z<n>) applies to its text or integer
    int64_t Int = 0;
    Currency Money;
    double Real = 0;
    TDateTime Date;

private:
    QString fText;
    QVariant fVar;
    const QString *fTextRef = &fText;
    const QVariant *fVarRef = &fVar;
};

// A field of a record's line: its name, its formatter, and where its value
// comes from (the member at Offset, read by Member; or Value).
struct TSpedFieldRow {
    QStringView Name;
    TSpedFmt Fmt;
    std::size_t Offset = 0;
    void (*Member)(const void *member, TSpedValue &) = nullptr;
    void (*Value)(const TFisTXTClass &, const void *record, TSpedValue &) = nullptr;
    bool (*Gate)(const TFisTXTClass &) = nullptr;
};

// A check of a record: its condition, its message ("%s" and "%d" filled with Args).
struct TSpedCheckRow {
    bool (*Passes)(const TFisTXTClass &, const void *record);
    QStringView Message;
    QVariantList (*Args)(const TFisTXTClass &, const void *record);
};

// The rows of writer W and record R (the names the tables use).
template <class W, class R>
using TSpedField = TSpedFieldRow;
template <class W, class R>
using TSpedCheck = TSpedCheckRow;

template <class W, class R>
struct TSpedChild {
    QStringView Code;
    void (W::*Write)(R &parent);
};

// The three write hooks of a record type (any may be null or empty).
struct TSpedEvents {
    const TWriteRegistroEvent *Before = nullptr;
    const TWriteRegistroEvent *OnWrite = nullptr;
    const TWriteRegistroEvent *After = nullptr;
};

template <class W, class R>
struct TSpedRecordTable {
    QStringView Code;
    QStringView Parent;
    bool List = true;                          // a list of its parent, or a single record
    int W::*Counter = nullptr;                 // the type counter, when it has one
    bool (*Gate)(const W &) = nullptr;         // the type is written at all
    bool (*Writes)(W &, R &) = nullptr;        // this record gets a line (counted when it does)
    bool (*HasLine)(const W &) = nullptr;      // the layout has a line for the type: without one, only
                                               // the children are written, and nothing is counted
    void (*Prepare)(W &, R &) = nullptr;       // values the writer sets before the checks
    void (*BeforeLine)(W &, R &) = nullptr;    // and after them, before the line is built
    std::span<const TSpedCheckRow> Checks = {};
    // With it, a failed check is raised through it with its message (such
    // checks take no arguments) and nothing of the record is written.
    void (*Raise)(const QString &message) = nullptr;
    std::span<const TSpedFieldRow> Fields = {};
    std::span<const TSpedChild<W, R>> Children = {};
    TSpedEvents (*Events)(const W &) = nullptr;
    bool CountsLine = true;                    // its line adds one to QtdLin (closers count first)
};

// --- The algorithm, over a table seen without its types ---

// The typed parts of a table, called with the table's address; one set per
// writer and record type (TableOps), each a one-line call.
struct TSpedTableOps {
    bool (*Gate)(const void *table, const TFisTXTClass &w);
    bool (*Writes)(const void *table, TFisTXTClass &w, void *record);
    bool (*HasLine)(const void *table, const TFisTXTClass &w);
    void (*Prepare)(const void *table, TFisTXTClass &w, void *record);
    void (*BeforeLine)(const void *table, TFisTXTClass &w, void *record);
    int *(*Counter)(const void *table, TFisTXTClass &w);
    TSpedEvents (*Events)(const void *table, const TFisTXTClass &w);
    void (*Children)(const void *table, TFisTXTClass &w, void *record);
    int &(*QtdLin)(TFisTXTClass &w);
};

struct TSpedTableRef {
    const void *Table;
    const TSpedTableOps *Ops;
    QStringView Code;
    std::span<const TSpedCheckRow> Checks;
    void (*Raise)(const QString &message);
    std::span<const TSpedFieldRow> Fields;
    bool CountsLine;
};

// The records to write: one, or the items of a list.
struct TSpedItems {
    void *Records;
    int Count;
    void *(*At)(void *records, int index);
};

QString BuildLine(TFisTXTClass &w, const void *record, QStringView code, std::span<const TSpedFieldRow> fields);
QStringList FieldNames(const TFisTXTClass &w, std::span<const TSpedFieldRow> fields);
void RunChecks(const TFisTXTClass &w, const void *record, const TSpedTableRef &t);
void HookLine(TFisTXTClass &w, const TWriteRegistroEvent *hook);
bool WriteRecord(TFisTXTClass &w, void *record, const TSpedTableRef &t, const TSpedEvents &ev);
void WriteRecords(TFisTXTClass &w, const TSpedItems &items, const TSpedTableRef &t);
void WriteOpener(TFisTXTClass &w, void *opener, const TSpedTableRef &t, bool withData,
                 const std::function<void()> &between);

// Adds `by` to a count of the writer; a write that raises takes it back.
void Bump(TFisTXTClass &w, int &count, int by = 1);
// Runs `done` once the write in progress on the writer is whole (at once
// when none is): a list is emptied only when its lines stay.
void WhenWritten(TFisTXTClass &w, std::function<void()> done);

// A step of a block written in steps as one piece: what the body adds to
// the writer's lines, to its QtdLin and, through Bump, to its counts is
// taken back when the body raises (and the exception goes on); WhenWritten
// work runs when the outermost piece ends well. Within a piece, a piece
// is part of it.
void AsOnePiece(TFisTXTClass &w, int &qtdLin, const std::function<void()> &body);

namespace detail {

template <class W, class R>
struct TOps {
    using T = TSpedRecordTable<W, R>;
    static const T &Of(const void *t) { return *static_cast<const T *>(t); }
    static W &Writer(TFisTXTClass &w) { return static_cast<W &>(w); }
    static const W &Writer(const TFisTXTClass &w) { return static_cast<const W &>(w); }

    static bool Gate(const void *t, const TFisTXTClass &w) { return !Of(t).Gate || Of(t).Gate(Writer(w)); }
    static bool Writes(const void *t, TFisTXTClass &w, void *r)
    {
        return !Of(t).Writes || Of(t).Writes(Writer(w), *static_cast<R *>(r));
    }
    static bool HasLine(const void *t, const TFisTXTClass &w) { return !Of(t).HasLine || Of(t).HasLine(Writer(w)); }
    static void Prepare(const void *t, TFisTXTClass &w, void *r)
    {
        if (Of(t).Prepare)
            Of(t).Prepare(Writer(w), *static_cast<R *>(r));
    }
    static void BeforeLine(const void *t, TFisTXTClass &w, void *r)
    {
        if (Of(t).BeforeLine)
            Of(t).BeforeLine(Writer(w), *static_cast<R *>(r));
    }
    static int *Counter(const void *t, TFisTXTClass &w)
    {
        return Of(t).Counter ? &(Writer(w).*Of(t).Counter) : nullptr;
    }
    static TSpedEvents Events(const void *t, const TFisTXTClass &w)
    {
        return Of(t).Events ? Of(t).Events(Writer(w)) : TSpedEvents{};
    }
    static void Children(const void *t, TFisTXTClass &w, void *r)
    {
        for (const TSpedChild<W, R> &child : Of(t).Children)
            (Writer(w).*child.Write)(*static_cast<R *>(r));
    }
    static int &QtdLin(TFisTXTClass &w) { return Writer(w).QtdLin(); }

    static constexpr TSpedTableOps Table{&Gate,    &Writes,   &HasLine,  &Prepare, &BeforeLine,
                                         &Counter, &Events, &Children, &QtdLin};
};

template <class L>
void *ItemOf(void *list, int index)
{
    return static_cast<L *>(list)->Items(index);
}
inline void *Self(void *record, int) { return record; }

// The reader of a member of type V.
template <class V>
void ReadMember(const void *member, TSpedValue &out)
{
    out.Set(*static_cast<const V *>(member));
}

template <class W, class R, auto F>
void ReadValue(const TFisTXTClass &w, const void *r, TSpedValue &out)
{
    out.Set(F(static_cast<const W &>(w), *static_cast<const R *>(r)));
}

template <class W, class R, auto F>
consteval auto ValueReader() -> void (*)(const TFisTXTClass &, const void *, TSpedValue &)
{
    if constexpr (std::is_null_pointer_v<decltype(F)>)
        return nullptr;
    else
        return &ReadValue<W, R, F>;
}

template <class W, auto G>
bool ReadGate(const TFisTXTClass &w)
{
    return G(static_cast<const W &>(w));
}

template <class W, auto G>
consteval auto GateReader() -> bool (*)(const TFisTXTClass &)
{
    if constexpr (std::is_null_pointer_v<decltype(G)>)
        return nullptr;
    else
        return &ReadGate<W, G>;
}

} // namespace detail

template <class W, class R>
TSpedTableRef TableRef(const TSpedRecordTable<W, R> &t)
{
    return {&t, &detail::TOps<W, R>::Table, t.Code, t.Checks, t.Raise, t.Fields, t.CountsLine};
}

template <class W, class R>
QString BuildLine(W &w, const R &r, const TSpedRecordTable<W, R> &t)
{
    return BuildLine(static_cast<TFisTXTClass &>(w), &r, t.Code, t.Fields);
}

// REG and the names of the fields on the line as the writer stands (its
// period, its layout version).
template <class W, class R>
QStringList FieldNames(const W &w, const TSpedRecordTable<W, R> &t)
{
    return FieldNames(static_cast<const TFisTXTClass &>(w), t.Fields);
}

// One record; true when it got its line.
template <class W, class R>
bool WriteRecord(W &w, R &r, const TSpedRecordTable<W, R> &t, const TSpedEvents &ev)
{
    return WriteRecord(static_cast<TFisTXTClass &>(w), &r, TableRef(t), ev);
}

// Every record of a list in order, or one single record.
template <class W, class Records, class R>
void WriteRecords(W &w, Records &records, const TSpedRecordTable<W, R> &t)
{
    if constexpr (std::is_same_v<std::remove_const_t<Records>, R>)
        WriteRecords(static_cast<TFisTXTClass &>(w), TSpedItems{&records, 1, &detail::Self}, TableRef(t));
    else
        WriteRecords(static_cast<TFisTXTClass &>(w),
                     TSpedItems{&records, records.Count(), &detail::ItemOf<Records>}, TableRef(t));
}

// A block opener: its line, `between` (records written whatever IND_MOV
// is), then, with data, its child types in order; its line counted last.
template <class W, class R>
void WriteOpener(W &w, R &opener, const TSpedRecordTable<W, R> &t, bool withData, void (*between)(W &) = nullptr)
{
    WriteOpener(static_cast<TFisTXTClass &>(w), &opener, TableRef(t), withData,
                between ? std::function<void()>([&w, between] { between(w); }) : std::function<void()>());
}

// A block closer: the count grows by one for the closing line, then the line.
template <class W, class R>
void WriteCloser(W &w, R &closer, const TSpedRecordTable<W, R> &t)
{
    ++w.QtdLin();
    WriteRecords(w, closer, t);
}

// Linear, exact, case-sensitive search of a list by one field.
template <class R, class V>
bool Localiza(const TFisObjectList<R> &list, V R::*field, const V &value)
{
    for (const R &r : list)
        if (r.*field == value)
            return true;
    return false;
}

// A participant (record 0150 of either SPED file) by CNPJ for a
// 14-character value, by CPF for 11, else by COD_PART.
template <class R>
bool LocalizaParticipante(const TFisObjectList<R> &list, const QString &value)
{
    switch (value.size()) {
    case 14:
        return Localiza(list, &R::CNPJ, value);
    case 11:
        return Localiza(list, &R::CPF, value);
    default:
        return Localiza(list, &R::COD_PART, value);
    }
}

// The position (1 for the first) of the first record whose field equals the
// value, in decimal; empty when none does.
template <class R, class V>
QString Posicao(const TFisObjectList<R> &list, V R::*field, const V &value)
{
    for (int i = 0; i < list.Count(); ++i)
        if (list.Items(i)->*field == value)
            return QString::number(i + 1);
    return QString();
}

} // namespace SpedRecords

// The struct member of one field of an X-macro list. A list may take a
// second macro for lines' alternative forms of a field already declared
// (another format under another gate): SPED_NO_MEMBER there.
#define SPED_MEMBER(type, NAME, fmt, value, gate) type NAME{};
#define SPED_NO_MEMBER(type, NAME, fmt, value, gate)
// A block writer's writer of a child list: W::WriteRegistro<code>(parent)
// writes the parent's Registro<code> list with r<code>::Table. A block binds
// its class once and runs its list of (code, parent) through it:
//   #define DEFINE_WRITER(code, parent) SPED_CHILD_WRITER(TBloco_0, code, parent)
#define SPED_CHILD_WRITER(W, code, parent)                                        \
    void W::WriteRegistro##code(TRegistro##parent &AParent)                       \
    {                                                                             \
        SpedRecords::WriteRecords(*this, AParent.Registro##code, r##code::Table); \
    }
// In a block writer's FieldNames(const QString &name): the field names of
// record c when name is its code.
#define SPED_FIELDS_OF(name, c) \
    if (name == u"" #c)         \
        return SpedRecords::FieldNames(*this, r##c::Table);
// The row of one field; W and R name the writer and the record. The
// targets that define tables build with -Wno-invalid-offsetof: a record
// holding lists, or an opener with its base, is no standard-layout type,
// and its offsets are fixed all the same (records have no virtual bases,
// which offsetof refuses).
#define SPED_FIELD_ROW(type, NAME, fmt, value, gate)                                                   \
    ::SpedRecords::TSpedFieldRow{u"" #NAME, ::SpedRecords::SpedFmt(fmt),                               \
                                 offsetof(R, NAME),                                                    \
                                 &::SpedRecords::detail::ReadMember<decltype(R::NAME)>,                \
                                 ::SpedRecords::detail::ValueReader<W, R, value>(),                    \
                                 ::SpedRecords::detail::GateReader<W, gate>()},
// The row of a field that is no member of the record: its value function
// gives it (a list takes such fields through a third macro).
#define SPED_VALUE_ROW(type, NAME, fmt, value, gate)                                                   \
    ::SpedRecords::TSpedFieldRow{u"" #NAME, ::SpedRecords::SpedFmt(fmt), 0, nullptr,                  \
                                 ::SpedRecords::detail::ValueReader<W, R, value>(),                    \
                                 ::SpedRecords::detail::GateReader<W, gate>()},
// A check: `cond` of w (the writer) and r (the record), the message, its arguments.
#define SPED_CHECK(cond, message, ...)                                                                 \
    ::SpedRecords::TSpedCheckRow{                                                                      \
        [](const TFisTXTClass &w_, const void *r_) {                                                   \
            const W &w = static_cast<const W &>(w_);                                                   \
            const R &r = *static_cast<const R *>(r_);                                                  \
            (void)w;                                                                                   \
            (void)r;                                                                                   \
            return bool(cond);                                                                         \
        },                                                                                             \
        u"" message,                                                                                   \
        [](const TFisTXTClass &w_, const void *r_) -> QVariantList {                                   \
            const W &w = static_cast<const W &>(w_);                                                   \
            const R &r = *static_cast<const R *>(r_);                                                  \
            (void)w;                                                                                   \
            (void)r;                                                                                   \
            return {__VA_ARGS__};                                                                      \
        }},
