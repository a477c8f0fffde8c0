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
//
// A record's fields are one X-macro list F(type, NAME, fmt, value, gate):
// SPED_MEMBER turns it into the struct members, SPED_FIELD_ROW into the
// field descriptors (inside a scope that names the writer W and the record R).
// `value` is nullptr (the member itself) or a named function of (W, R)
// giving the value to format; `gate` is nullptr or a named function of W
// that says whether the field is on the line.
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

#include "fiscal/core/fis_object_list.h"
#include "fiscal/txtfile/fis_sped.h"
#include "sped/common/sped_field_format.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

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

template <class W, class R>
struct TSpedField {
    QStringView Name;
    TSpedFmt Fmt;
    // Appends the delimiter and the field's text to the line.
    void (*Text)(const W &, const R &, const TSpedFmt &, QString &line);
    bool (*Gate)(const W &) = nullptr;
    // The value as written before its cut, when it is longer than its fixed width (z<n>); else null.
    QString (*Cut)(const W &, const R &, const TSpedFmt &) = nullptr;
};

template <class W, class R>
struct TSpedCheck {
    bool (*Passes)(const W &, const R &);
    QStringView Message; // "%s" and "%d" filled with Args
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

// The field text of one descriptor: the member, or the table's value
// function (the only source of a field that is no member).
template <class W, class R, auto Member, auto Value>
void FieldText(const W &w, const R &r, const TSpedFmt &f, QString &line)
{
    if constexpr (std::is_null_pointer_v<decltype(Value)>)
        AppendField(w, r.*Member, f, line);
    else
        AppendField(w, Value(w, r), f, line);
}

// The text of a value that the cut of a fixed width applies to: texts and integers.
template <class V>
QString CutText(const TFisTXTClass &w, const V &value, const TSpedFmt &f)
{
    if constexpr (std::is_convertible_v<const V &, QString>)
        return WidthOverflow(w, QString(value), f);
    else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>)
        return WidthOverflow(w, QString::number(int64_t(value)), f);
    else
        return QString();
}

template <class W, class R, auto Member, auto Value>
QString FieldCut(const W &w, const R &r, const TSpedFmt &f)
{
    if constexpr (std::is_null_pointer_v<decltype(Value)>)
        return CutText(w, r.*Member, f);
    else
        return CutText(w, Value(w, r), f);
}

template <class W, class R>
QString BuildLine(W &w, const R &r, const TSpedRecordTable<W, R> &t)
{
    QString line;
    line.reserve(16 + 4 * qsizetype(t.Fields.size()));
    line += w.Delimitador();
    line += t.Code;
    for (const TSpedField<W, R> &f : t.Fields) {
        if (f.Gate && !f.Gate(w))
            continue;
        const qsizetype from = line.size();
        try {
            f.Text(w, r, f.Fmt, line);
        } catch (const std::domain_error &e) {
            RefuseNumber(t.Code, f.Name, e);
        }
        if (f.Fmt.Kind == TSpedFmtKind::Text || f.Fmt.Kind == TSpedFmtKind::Zero)
            SaneText(w, t.Code, f.Name, line, from);
        if (f.Fmt.Kind == TSpedFmtKind::Zero && f.Cut) {
            const QString longer = f.Cut(w, r, f.Fmt);
            if (!longer.isNull())
                ReportCut(w, t.Code, f.Name, longer, line.mid(from));
        }
    }
    return line;
}

// REG and the names of the fields on the line as the writer stands (its
// period, its layout version).
template <class W, class R>
QStringList FieldNames(const W &w, const TSpedRecordTable<W, R> &t)
{
    QStringList names{QStringLiteral("REG")};
    for (const TSpedField<W, R> &f : t.Fields)
        if (!f.Gate || f.Gate(w))
            names << f.Name.toString();
    return names;
}

template <class W, class R>
void RunChecks(W &w, const R &r, const TSpedRecordTable<W, R> &t)
{
    for (const TSpedCheck<W, R> &c : t.Checks) {
        if (c.Passes(w, r))
            continue;
        if (t.Raise)
            t.Raise(c.Message.toString());
        w.Check(false, c.Message.toString(), c.Args(w, r));
    }
}

// A before or after hook: a text it leaves becomes a line of its own, counted nowhere.
template <class W>
void HookLine(W &w, const TWriteRegistroEvent *hook)
{
    if (!hook || !*hook)
        return;
    QString text;
    (*hook)(text);
    if (!text.isEmpty())
        w.Add(text);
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
        for (R &r : records)
            written += WriteRecord(w, r, t, ev);
    }
    if (t.Counter)
        w.*t.Counter += written;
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
// In a block writer's FieldNames(const QString &name): the field names of
// record c when name is its code.
#define SPED_FIELDS_OF(name, c) \
    if (name == u"" #c)         \
        return SpedRecords::FieldNames(*this, r##c::Table);
// The descriptor of one field; W and R name the writer and the record.
#define SPED_FIELD_ROW(type, NAME, fmt, value, gate)                                                   \
    ::SpedRecords::TSpedField<W, R>{u"" #NAME, ::SpedRecords::SpedFmt(fmt),                            \
                                    &::SpedRecords::FieldText<W, R, &R::NAME, value>, gate,            \
                                    &::SpedRecords::FieldCut<W, R, &R::NAME, value>},
// The descriptor of a field that is no member of the record: its value
// function gives it (a list takes such fields through a third macro).
#define SPED_VALUE_ROW(type, NAME, fmt, value, gate)                                                   \
    ::SpedRecords::TSpedField<W, R>{u"" #NAME, ::SpedRecords::SpedFmt(fmt),                            \
                                    &::SpedRecords::FieldText<W, R, nullptr, value>, gate,             \
                                    &::SpedRecords::FieldCut<W, R, nullptr, value>},
// A check: `cond` of w (the writer) and r (the record), the message, its arguments.
#define SPED_CHECK(cond, message, ...)                                                                 \
    ::SpedRecords::TSpedCheck<W, R>{                                                                   \
        [](const W &w, const R &r) { (void)w; (void)r; return bool(cond); }, u"" message,             \
        [](const W &w, const R &r) -> QVariantList { (void)w; (void)r; return {__VA_ARGS__}; }},
