// The parts of the record tables' algorithm that do not depend on the
// record type (sped_record_table.h), and the pieces a write in steps is made
// of: their lines, line count and counts are taken back when they raise.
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
    int LinhasBuffer;                          // the writer's, held at 0 (no flush) while the piece runs
    std::vector<std::pair<int *, int>> Counts; // the counts bumped and their values before
    std::vector<std::function<void()>> Done;
    std::vector<std::function<void()>> Undo;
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
    for (auto it = p.Undo.rbegin(); it != p.Undo.rend(); ++it)
        (*it)();
    for (auto it = p.Counts.rbegin(); it != p.Counts.rend(); ++it)
        *it->first = it->second;
    *p.QtdLin = p.QtdLinBefore;
    QStringList &lines = p.Writer->Conteudo();
    if (lines.size() >= p.Lines)
        lines.resize(p.Lines);
    p.Writer->SetLinhasBuffer(p.LinhasBuffer);
}

// The lines held back while the piece ran go to the file as Add would have sent them.
void Release(TPiece &p)
{
    p.Writer->SetLinhasBuffer(p.LinhasBuffer);
    if (p.LinhasBuffer > 0 && p.Writer->Conteudo().size() >= p.LinhasBuffer)
        p.Writer->WriteBuffer();
}

void AppendKind(const TFisTXTClass &w, const TSpedValue &v, const TSpedFmt &f, QString &line)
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
    if (v.Kind == TSpedValue::TKind::Text)
        return WidthOverflow(w, v.Text(), f);
    if (v.Kind == TSpedValue::TKind::Int)
        return WidthOverflow(w, QString::number(v.Int), f);
    return QString();
}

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

void WhenTakenBack(TFisTXTClass &w, std::function<void()> undo)
{
    if (TPiece *p = PieceOf(w))
        p->Undo.push_back(std::move(undo));
}

void AsOnePiece(TFisTXTClass &w, int &qtdLin, const std::function<void()> &body)
{
    if (PieceOf(w)) {
        body();
        return;
    }
    TPiece piece{&w, w.Conteudo().size(), &qtdLin, qtdLin, w.LinhasBuffer(), {}, {}, {}};
    w.SetLinhasBuffer(0);
    tPieces.push_back(&piece);
    try {
        body();
    } catch (...) {
        tPieces.erase(std::find(tPieces.begin(), tPieces.end(), &piece));
        TakeBack(piece);
        throw;
    }
    tPieces.erase(std::find(tPieces.begin(), tPieces.end(), &piece));
    Release(piece);
    for (const std::function<void()> &done : piece.Done)
        done();
}

QString LineStart(const TFisTXTClass &w, QStringView code, qsizetype fields)
{
    QString line;
    line.reserve(16 + 4 * fields);
    line += w.Delimitador();
    line += code;
    return line;
}

void AppendValue(TFisTXTClass &w, QStringView code, QStringView field, const TSpedFmt &f, const TSpedValue &v,
                 QString &line)
{
    const qsizetype from = line.size();
    try {
        AppendKind(w, v, f, line);
    } catch (const std::domain_error &e) {
        RefuseNumber(code, field, e);
    } catch (const std::range_error &e) {
        RefuseAmount(code, field, e);
    }
    const bool zero = f.Kind == TSpedFmtKind::Zero || f.Kind == TSpedFmtKind::ZeroCut;
    if (f.Kind == TSpedFmtKind::Text || f.Kind == TSpedFmtKind::Code || zero)
        SaneText(w, code, field, line, from);
    // A text longer than the layout's length is cut to it; a code refused.
    if (f.Size > 0 && (f.Kind == TSpedFmtKind::Text || f.Kind == TSpedFmtKind::Code)) {
        const qsizetype start = from + w.Delimitador().size();
        if (line.size() - start > f.Size) {
            const QString whole = line.mid(start);
            if (f.Kind == TSpedFmtKind::Code)
                RefuseCode(code, field, whole, f.Size);
            line.truncate(start + f.Size);
            ReportCut(w, code, field, whole, line.mid(from));
        }
    }
    // A code longer than its fixed width is refused; zt<n> cuts it, reported.
    if (zero) {
        const QString longer = Overflow(w, v, f);
        if (longer.isNull())
            return;
        if (f.Kind == TSpedFmtKind::Zero)
            RefuseCode(code, field, longer, f.Size);
        if (v.Cuttable)
            ReportCut(w, code, field, longer, line.mid(from));
    }
}

void CheckFailed(TFisTXTClass &w, void (*raise)(const QString &), QStringView message, const QVariantList &args)
{
    if (raise)
        raise(message.toString());
    w.Check(false, message.toString(), args);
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

} // namespace SpedRecords
