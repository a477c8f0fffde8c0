// The one algorithm of the record tables (sped_record_table.h), and the
// pieces a write in steps is made of: their lines, line count and counts
// are taken back when they raise.
#include "sped/common/sped_record_table.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace SpedRecords {

namespace {

// The writes in progress on this thread, each a writer's outermost piece.
struct TPiece {
    TFisTXTClass *Writer;
    qsizetype Lines;
    int *QtdLin;
    int QtdLinBefore;
    std::vector<std::pair<int *, int>> Counts; // the counts bumped and their values before
    std::vector<std::function<void()>> Done;
};

thread_local std::vector<TPiece *> tPieces;

TPiece *PieceOf(const TFisTXTClass &w)
{
    for (TPiece *p : tPieces)
        if (p->Writer == &w)
            return p;
    return nullptr;
}

void TakeBack(TPiece &p)
{
    for (auto it = p.Counts.rbegin(); it != p.Counts.rend(); ++it)
        *it->first = it->second;
    *p.QtdLin = p.QtdLinBefore;
    QStringList &lines = p.Writer->Conteudo();
    if (lines.size() >= p.Lines)
        lines.resize(p.Lines);
}

void AppendValue(const TFisTXTClass &w, const TSpedValue &v, const TSpedFmt &f, QString &line)
{
    switch (v.Kind) {
    case TSpedValue::TKind::None:
        line += w.Delimitador();
        return;
    case TSpedValue::TKind::Text:
        AppendField(w, v.Text(), f, line);
        return;
    case TSpedValue::TKind::Int:
        AppendField(w, v.Int, f, line);
        return;
    case TSpedValue::TKind::Money:
        AppendField(w, v.Money, f, line);
        return;
    case TSpedValue::TKind::Real:
        AppendField(w, v.Real, f, line);
        return;
    case TSpedValue::TKind::Variant:
        line += FormatField(w, v.Var(), f);
        return;
    case TSpedValue::TKind::Date:
        AppendField(w, v.Date, f, line);
        return;
    }
}

// The value before the cut of its fixed width, when it is longer; else null.
QString Overflow(const TFisTXTClass &w, const TSpedValue &v, const TSpedFmt &f)
{
    if (!v.Cuttable)
        return QString();
    if (v.Kind == TSpedValue::TKind::Text)
        return WidthOverflow(w, v.Text(), f);
    if (v.Kind == TSpedValue::TKind::Int)
        return WidthOverflow(w, QString::number(v.Int), f);
    return QString();
}

bool OnLine(const TFisTXTClass &w, const TSpedFieldRow &f) { return !f.Gate || f.Gate(w); }

} // namespace

void Bump(TFisTXTClass &w, int &count, int by)
{
    if (TPiece *p = PieceOf(w))
        p->Counts.emplace_back(&count, count);
    count += by;
}

void WhenWritten(TFisTXTClass &w, std::function<void()> done)
{
    if (TPiece *p = PieceOf(w))
        p->Done.push_back(std::move(done));
    else
        done();
}

void AsOnePiece(TFisTXTClass &w, int &qtdLin, const std::function<void()> &body)
{
    if (PieceOf(w)) {
        body();
        return;
    }
    TPiece piece{&w, w.Conteudo().size(), &qtdLin, qtdLin, {}, {}};
    tPieces.push_back(&piece);
    try {
        body();
    } catch (...) {
        tPieces.erase(std::find(tPieces.begin(), tPieces.end(), &piece));
        TakeBack(piece);
        throw;
    }
    tPieces.erase(std::find(tPieces.begin(), tPieces.end(), &piece));
    for (const std::function<void()> &done : piece.Done)
        done();
}

QString BuildLine(TFisTXTClass &w, const void *record, QStringView code, std::span<const TSpedFieldRow> fields)
{
    QString line;
    line.reserve(16 + 4 * qsizetype(fields.size()));
    line += w.Delimitador();
    line += code;
    const char *base = static_cast<const char *>(record);
    for (const TSpedFieldRow &f : fields) {
        if (!OnLine(w, f))
            continue;
        TSpedValue v;
        if (f.Value)
            f.Value(w, record, v);
        else
            f.Member(base + f.Offset, v);
        const qsizetype from = line.size();
        try {
            AppendValue(w, v, f.Fmt, line);
        } catch (const std::domain_error &e) {
            RefuseNumber(code, f.Name, e);
        }
        if (f.Fmt.Kind == TSpedFmtKind::Text || f.Fmt.Kind == TSpedFmtKind::Zero)
            SaneText(w, code, f.Name, line, from);
        if (f.Fmt.Kind == TSpedFmtKind::Zero) {
            const QString longer = Overflow(w, v, f.Fmt);
            if (!longer.isNull())
                ReportCut(w, code, f.Name, longer, line.mid(from));
        }
    }
    return line;
}

QStringList FieldNames(const TFisTXTClass &w, std::span<const TSpedFieldRow> fields)
{
    QStringList names{QStringLiteral("REG")};
    for (const TSpedFieldRow &f : fields)
        if (OnLine(w, f))
            names << f.Name.toString();
    return names;
}

void RunChecks(const TFisTXTClass &w, const void *record, const TSpedTableRef &t)
{
    for (const TSpedCheckRow &c : t.Checks) {
        if (c.Passes(w, record))
            continue;
        if (t.Raise)
            t.Raise(c.Message.toString());
        const_cast<TFisTXTClass &>(w).Check(false, c.Message.toString(), c.Args(w, record));
    }
}

void HookLine(TFisTXTClass &w, const TWriteRegistroEvent *hook)
{
    if (!hook || !*hook)
        return;
    QString text;
    (*hook)(text);
    if (!text.isEmpty())
        w.Add(text);
}

bool WriteRecord(TFisTXTClass &w, void *record, const TSpedTableRef &t, const TSpedEvents &ev)
{
    if (!t.Ops->Writes(t.Table, w, record))
        return false;
    t.Ops->Prepare(t.Table, w, record);
    RunChecks(w, record, t);
    t.Ops->BeforeLine(t.Table, w, record);
    bool hasLine = t.Ops->HasLine(t.Table, w);
    if (hasLine) {
        QString line = BuildLine(w, record, t.Code, t.Fields);
        if (ev.OnWrite && *ev.OnWrite)
            (*ev.OnWrite)(line);
        hasLine = w.Add(std::move(line)) >= 0; // a line left empty is dropped
    }
    t.Ops->Children(t.Table, w, record);
    if (t.CountsLine && hasLine)
        ++t.Ops->QtdLin(w);
    return hasLine;
}

void WriteRecords(TFisTXTClass &w, const TSpedItems &items, const TSpedTableRef &t)
{
    if (!t.Ops->Gate(t.Table, w))
        return;
    const TSpedEvents ev = t.Ops->Events(t.Table, w);
    HookLine(w, ev.Before);
    int written = 0;
    for (int i = 0; i < items.Count; ++i)
        written += WriteRecord(w, items.At(items.Records, i), t, ev);
    if (int *counter = t.Ops->Counter(t.Table, w))
        Bump(w, *counter, written);
    HookLine(w, ev.After);
}

void WriteOpener(TFisTXTClass &w, void *opener, const TSpedTableRef &t, bool withData,
                 const std::function<void()> &between)
{
    w.Add(BuildLine(w, opener, t.Code, t.Fields));
    if (between)
        between();
    if (withData)
        t.Ops->Children(t.Table, w, opener);
    ++t.Ops->QtdLin(w);
}

} // namespace SpedRecords
