// The record machinery of the SPED writers: one declarative table per
// record type, one algorithm that writes every table (WriteRecords).
//
//   #define MY_0190_FIELDS(F) F(QString, UNID, "t", nullptr, nullptr) F(QString, DESCR, "t", nullptr, nullptr)
//   struct TRegistro0190 { MY_0190_FIELDS(SPED_MEMBER) };       // the members, from the field list
//   namespace r0190 {
//   using R = TRegistro0190;                                     // W: the block writer, with int &QtdLin()
//   constexpr TSpedField<W, R> Fields[] = {MY_0190_FIELDS(SPED_FIELD_ROW)};   // each row reads &R::UNID ...
//   constexpr TSpedRecordTable<W, R> Table{.Code = u"0190", .Parent = u"0001",
//                                          .Counter = &W::Registro0190Count, .Fields = Fields};
//   }
//   WriteRecords(writer, opener.Registro0190, r0190::Table);   // "|0190|UN|UNIDADE|", the count 1
//
// F(type, NAME, fmt, value, gate): `value` a function of (W, R) in place of
// the member, `gate` one of W keeping the field off the line; both may be
// nullptr. The table's members are documented where it is declared below.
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
    // An optional value's cut (zt<n>) goes unreported.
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
    bool Cuttable = true; // the cut of a fixed width (zt<n>) is reported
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

// A field of a record's line: its name, its formatter, how its value is
// read from the writer and the record (the member, or the table's value
// function), and its gate.
template <class W, class R>
struct TSpedField {
    QStringView Name;
    TSpedFmt Fmt;
    void (*Read)(const W &, const R &, TSpedValue &) = nullptr;
    bool (*Gate)(const W &) = nullptr;
};

// A check of a record: its condition, its message ("%s" and "%d" filled with Args).
template <class W, class R>
struct TSpedCheck {
    bool (*Passes)(const W &, const R &);
    QStringView Message;
    QVariantList (*Args)(const W &, const R &);
};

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
    std::span<const TSpedCheck<W, R>> Checks = {};
    // With it, a failed check is raised through it with its message (such
    // checks take no arguments) and nothing of the record is written.
    void (*Raise)(const QString &message) = nullptr;
    std::span<const TSpedField<W, R>> Fields = {};
    std::span<const TSpedChild<W, R>> Children = {};
    TSpedEvents (*Events)(const W &) = nullptr;
    bool CountsLine = true;                    // its line adds one to QtdLin (closers count first)
};

// --- The parts of the algorithm that do not depend on the record type ---

// The delimiter and the code: the start of a line.
QString LineStart(const TFisTXTClass &w, QStringView code, qsizetype fields);
// Appends one field's value to the line: formatted, made safe for its line,
// its cut reported; a number that is none raised naming record and field.
void AppendValue(TFisTXTClass &w, QStringView code, QStringView field, const TSpedFmt &f, const TSpedValue &v,
                 QString &line);
// A failed check: raised through `raise` when given, else reported through OnError.
void CheckFailed(TFisTXTClass &w, void (*raise)(const QString &), QStringView message, const QVariantList &args);
// The text a hook gives, as a line of its own when not empty.
void HookLine(TFisTXTClass &w, const TWriteRegistroEvent *hook);

// Adds `by` to a count of the writer; a write that raises takes it back.
void Bump(TFisTXTClass &w, int &count, int by = 1);
// Runs `done` once the write in progress on the writer is whole (at once
// when none is): a list is emptied only when its lines stay.
void WhenWritten(TFisTXTClass &w, std::function<void()> done);
// Runs `undo` when the write in progress on the writer raises (never when
// none is): what a piece changes outside the writer's lines and counts.
void WhenTakenBack(TFisTXTClass &w, std::function<void()> undo);

// A step of a block written in steps as one piece: what the body adds to
// the writer's lines, to its QtdLin and, through Bump, to its counts is
// taken back when the body raises (and the exception goes on); WhenWritten
// work runs when the outermost piece ends well. Within a piece, a piece
// is part of it. The writer's lines reach its file only when the piece is
// whole (LinhasBuffer waits for it).
void AsOnePiece(TFisTXTClass &w, int &qtdLin, const std::function<void()> &body);

namespace detail {

template <class W, class R, auto Member>
void ReadMember(const W &, const R &r, TSpedValue &out)
{
    out.Set(r.*Member);
}

template <class W, class R, auto F>
void ReadValue(const W &w, const R &r, TSpedValue &out)
{
    out.Set(F(w, r));
}

// The reader of a field: its value function when it has one, else its member.
template <class W, class R, auto Member, auto F>
consteval auto Reader() -> void (*)(const W &, const R &, TSpedValue &)
{
    if constexpr (std::is_null_pointer_v<decltype(F)>)
        return &ReadMember<W, R, Member>;
    else
        return &ReadValue<W, R, F>;
}

template <class W, auto G>
consteval auto GateOf() -> bool (*)(const W &)
{
    if constexpr (std::is_null_pointer_v<decltype(G)>)
        return nullptr;
    else
        return [](const W &w) { return bool(G(w)); };
}

template <class W, class R>
bool OnLine(const W &w, const TSpedField<W, R> &f)
{
    return !f.Gate || f.Gate(w);
}

} // namespace detail

// --- The algorithm ---
// Per record: Writes, Prepare, the checks (each failure to OnError, or with
// Raise raised before anything of the record), BeforeLine, the line, the
// on-write hook, Add, the children, the block's line count; then the type
// counter: the counts are those of the lines written. A text's control
// character is written as a blank, a delimiter inside it taken out, a text
// (t<n>) or a zt<n> value cut to its length: each reported (record, field,
// value). A NaN or infinite number, a Variant that holds no number, an
// amount beyond four places, a number of more than 15 integer digits or a
// code longer than its field (c<n>, z<n>) raises EFisTXTClassErro naming
// record and field, the line not added.

template <class W, class R>
QString BuildLine(W &w, const R &r, const TSpedRecordTable<W, R> &t)
{
    QString line = LineStart(w, t.Code, qsizetype(t.Fields.size()));
    for (const TSpedField<W, R> &f : t.Fields) {
        if (!detail::OnLine(w, f))
            continue;
        TSpedValue v;
        f.Read(w, r, v);
        AppendValue(w, t.Code, f.Name, f.Fmt, v, line);
    }
    return line;
}

// REG and the names of the fields on the line as the writer stands (its
// period, its layout version); none when the type has no line then (its
// Gate or HasLine closed).
template <class W, class R>
QStringList FieldNames(const W &w, const TSpedRecordTable<W, R> &t)
{
    if ((t.Gate && !t.Gate(w)) || (t.HasLine && !t.HasLine(w)))
        return {};
    QStringList names{QStringLiteral("REG")};
    for (const TSpedField<W, R> &f : t.Fields)
        if (detail::OnLine(w, f))
            names << f.Name.toString();
    return names;
}

// The field names of the table when `code` is its code (then true), for
// a block writer's FieldNames: FieldNamesIf(w, code, rH005::Table, names) || ...
template <class W, class R>
bool FieldNamesIf(const W &w, QStringView code, const TSpedRecordTable<W, R> &t, QStringList &names)
{
    if (code != t.Code)
        return false;
    names = FieldNames(w, t);
    return true;
}

template <class W, class R>
void RunChecks(W &w, const R &r, const TSpedRecordTable<W, R> &t)
{
    for (const TSpedCheck<W, R> &c : t.Checks)
        if (!c.Passes(w, r))
            CheckFailed(w, t.Raise, c.Message, t.Raise ? QVariantList() : c.Args(w, r));
}

// One record; true when it got its line.
template <class W, class R>
bool WriteRecord(W &w, R &r, const TSpedRecordTable<W, R> &t, const TSpedEvents &ev)
{
    if (t.Writes && !t.Writes(w, r))
        return false;
    if (t.Prepare)
        t.Prepare(w, r);
    RunChecks(w, r, t);
    if (t.BeforeLine)
        t.BeforeLine(w, r);
    bool hasLine = !t.HasLine || t.HasLine(w);
    if (hasLine) {
        QString line = BuildLine(w, r, t);
        if (ev.OnWrite && *ev.OnWrite)
            (*ev.OnWrite)(line);
        hasLine = w.Add(std::move(line)) >= 0; // a line left empty is dropped
    }
    for (const TSpedChild<W, R> &child : t.Children)
        (w.*child.Write)(r);
    if (t.CountsLine && hasLine)
        ++w.QtdLin();
    return hasLine;
}

// Every record of a list in order, or one single record.
template <class W, class Records, class R>
void WriteRecords(W &w, Records &records, const TSpedRecordTable<W, R> &t)
{
    if (t.Gate && !t.Gate(w))
        return;
    const TSpedEvents ev = t.Events ? t.Events(w) : TSpedEvents{};
    HookLine(w, ev.Before);
    int written = 0;
    if constexpr (std::is_same_v<std::remove_const_t<Records>, R>) {
        written += WriteRecord(w, records, t, ev);
    } else {
        for (int i = 0; i < records.Count(); ++i)
            written += WriteRecord(w, *records.Items(i), t, ev);
    }
    if (t.Counter)
        Bump(w, w.*t.Counter, written);
    HookLine(w, ev.After);
}

// A block opener: its line, `between` (records written whatever IND_MOV
// is), then, with data, its child types in order; its line counted last.
template <class W, class R>
void WriteOpener(W &w, R &opener, const TSpedRecordTable<W, R> &t, bool withData, void (*between)(W &) = nullptr)
{
    w.Add(BuildLine(w, opener, t));
    if (between)
        between(w);
    if (withData)
        for (const TSpedChild<W, R> &child : t.Children)
            (w.*child.Write)(opener);
    ++w.QtdLin();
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
// The row of one field; W and R name the writer and the record.
#define SPED_FIELD_ROW(type, NAME, fmt, value, gate)                                                   \
    ::SpedRecords::TSpedField<W, R>{u"" #NAME, ::SpedRecords::SpedFmt(fmt),                            \
                                    ::SpedRecords::detail::Reader<W, R, &R::NAME, value>(),            \
                                    ::SpedRecords::detail::GateOf<W, gate>()},
// The row of a field that is no member of the record: its value function
// gives it (a list takes such fields through a third macro).
#define SPED_VALUE_ROW(type, NAME, fmt, value, gate)                                                   \
    ::SpedRecords::TSpedField<W, R>{u"" #NAME, ::SpedRecords::SpedFmt(fmt),                            \
                                    ::SpedRecords::detail::Reader<W, R, nullptr, value>(),             \
                                    ::SpedRecords::detail::GateOf<W, gate>()},
// A check: `cond` of w (the writer) and r (the record), the message, its arguments.
#define SPED_CHECK(cond, message, ...)                                                                 \
    ::SpedRecords::TSpedCheck<W, R>{[](const W &w, const R &r) {                                       \
                                        (void)w;                                                       \
                                        (void)r;                                                       \
                                        return bool(cond);                                             \
                                    },                                                                 \
                                    u"" message,                                                       \
                                    [](const W &w, const R &r) -> QVariantList {                       \
                                        (void)w;                                                       \
                                        (void)r;                                                       \
                                        return {__VA_ARGS__};                                          \
                                    }},
