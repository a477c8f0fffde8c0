#include "sped/testing/sped_guide.h"

#include "testing/test_paths.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <list>
#include <memory>
#include <optional>

namespace SpedGuide {

namespace {

// Page furniture and the markdown header of each block file.
bool Furniture(const QString &line)
{
    static const QRegularExpression re(
        QStringLiteral(R"(^(--- Página|Guia Prático|Atualização:|Página \d+ de|#|\*\*|---\s*$|\s*$))"));
    return re.match(line).hasMatch();
}

// The type, size and decimals at the end of a row's text: "... C 060 - O",
// "... N - 02 OC OC", "... N 011* OC", "... N 008* - - O".
bool ReadType(const QString &text, TField &f)
{
    static const QRegularExpression re(QStringLiteral(
        R"((?:^|\s)([CN])\s+(\d{1,3}\*?|-)(?:\s+(\d{1,3}|-))?(?:\s+(?:OC|O|N|F|-|Não|apresentar))*\s*$)"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return false;
    f.Type = m.captured(1)[0];
    QString size = m.captured(2);
    f.Exact = size.endsWith(u'*');
    if (f.Exact)
        size.chop(1);
    f.Size = size == u"-" ? -1 : size.toInt();
    f.Dec = m.captured(3).isEmpty() || m.captured(3) == u"-" ? -1 : m.captured(3).toInt();
    // "N 02 O": the text lost the size's "-" (sizes have three digits).
    if (f.Type == u'N' && m.captured(3).isEmpty() && !f.Exact && size != u"-" && size.size() < 3) {
        f.Dec = f.Size;
        f.Size = -1;
    }
    return true;
}

QDate Day(const QString &text) { return QDate::fromString(text, QStringLiteral("dd/MM/yyyy")); }

// A field name at the start of a line ("VL_MERC Valor das ...", "MES_REF*
// Informe ...", "CHV_DOCe ...", "NÍVEL ..."): capitals and digits in parts
// joined by '_' (a part after the first may end in small letters), two
// characters at least and not an obligation column ("OC"), followed by a
// blank or the end; a '*' after it is left out.
QString NameAt(const QString &text)
{
    static const QRegularExpression re(
        QStringLiteral(R"(^([A-ZÀ-Ý][A-ZÀ-Ý0-9]*(?:_[A-ZÀ-Ý0-9]*[a-z]*)*)\*?(?:\s|$))"));
    // A name the text split after a '_': "QTD_RESIDUO_ DDG", "COD_ NAT_CC".
    static const QRegularExpression split(QStringLiteral(R"(^([A-Z0-9_]*_)\s+([A-Z][A-Z0-9_]*)(?:\s|$))"));
    if (const QRegularExpressionMatch m = split.match(text); m.hasMatch())
        return m.captured(1) + m.captured(2);
    const QString name = re.match(text).captured(1);
    return name.size() < 2 || name == u"OC" ? QString() : name;
}

// The rows of a record's table, from the text the guide's PDF left: a row
// is mostly "NN NAME description TYPE SIZE DEC OBRIG", but the text may put
// the name on the line before its number ("VL_MERC ... N - 02" then "07 O")
// or after it ("10 Valor da diferença ..." then "VL_DIF N -"), or lose the
// number ("COMPL Dados complementares ... C 060 - OC"). The rows are read
// in order: a number is the next one (or one further, the row between
// lost), never a value list's "3 – APURAÇÃO 1".
class TRows {
public:
    explicit TRows(QList<TField> &fields) : FFields(fields) {}
    void Line(const QString &l)
    {
        static const QRegularExpression number(QStringLiteral(R"(^(\d{1,3})(?:\s+(.*))?$)"));
        const int expected = int(FFields.size()) + 1;
        if (const QRegularExpressionMatch m = number.match(l); m.hasMatch()) {
            const int n = m.captured(1).toInt();
            const QString rest = m.captured(2);
            static const QRegularExpression dash(QStringLiteral(R"(^[-–—=)])"));
            TField f;
            f.Name = NameAt(rest);
            const bool typed = ReadType(rest, f);
            if (!dash.match(rest).hasMatch() &&
                (n == expected || (n == expected + 1 && (!f.Name.isEmpty() || FPendingTyped)))) {
                if (n == expected + 1) {
                    if (FPendingTyped)
                        Flush();
                    else
                        FFields.append(TField{});
                }
                if (f.Name.isEmpty() && FPending) {
                    f.Name = FPending->Name;
                    if (!typed)
                        f = TField{*FPending};
                }
                FPending.reset();
                FPendingTyped = false;
                FFields.append(f);
                FNeedsName = f.Name.isEmpty();
                return;
            }
        }
        TField f;
        f.Name = NameAt(l);
        const bool typed = !f.Name.isEmpty() && ReadType(l, f);
        if (!f.Name.isEmpty() && FNeedsName) {
            TField &last = FFields.last();
            last.Name = f.Name;
            if (last.Type.isNull() && typed)
                last = f;
            FNeedsName = false;
            return;
        }
        if (!f.Name.isEmpty() && (typed || f.Name.contains(u'_'))) {
            if (FPendingTyped)
                Flush();
            FPending = f;
            FPendingTyped = typed;
            return;
        }
        // A line of the last row's description: its type may stand there.
        if (!FFields.isEmpty() && FFields.last().Type.isNull()) {
            TField t;
            if (ReadType(l, t)) {
                t.Name = FFields.last().Name;
                FFields.last() = t;
            }
        }
    }
    // The end of the table: a name left with its type is the last row.
    void End()
    {
        if (FPendingTyped)
            Flush();
    }

private:
    void Flush()
    {
        FFields.append(*FPending);
        FPending.reset();
        FPendingTyped = false;
        FNeedsName = false;
    }
    QList<TField> &FFields;
    std::optional<TField> FPending; // a name line waiting for its number
    bool FPendingTyped = false;     // it shows its type: a row of its own if no number claims it
    bool FNeedsName = false;        // the last row came without name
};

void ReadFile(const QString &path, QMultiHash<QString, TTable> &tables)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QStringList lines;
    for (const QString &l : QString::fromUtf8(file.readAll()).split(u'\n'))
        if (!Furniture(l))
            lines << l.trimmed();
    static const QRegularExpression heading(QStringLiteral(R"(^REGISTRO\s+([0-9A-Z]{4})\s*[:\-–])"));
    static const QRegularExpression header(QStringLiteral(R"(^(?:N\S*\s+)?Campo\s+Descri)"));
    static const QRegularExpression until(QStringLiteral(R"(VÁLIDO\s+ATÉ\s+(\d\d/\d\d/\d{4}))"));
    static const QRegularExpression from(QStringLiteral(R"(VÁLIDO\s+A\s+PARTIR\s+DE\s+(\d\d/\d\d/\d{4}))"));
    std::list<TTable> read;
    std::optional<TRows> rows;
    bool inRows = false;
    const auto end = [&] {
        if (rows)
            rows->End();
        inRows = false;
    };
    for (int i = 0; i < lines.size(); ++i) {
        const QString &l = lines[i];
        if (const QRegularExpressionMatch h = heading.match(l); h.hasMatch()) {
            end();
            read.emplace_back();
            TTable &table = read.back();
            table.Code = h.captured(1);
            const QString words = QStringList(lines.mid(i, 3)).join(u' ');
            if (const QRegularExpressionMatch u = until.match(words); u.hasMatch())
                table.Until = Day(u.captured(1));
            if (const QRegularExpressionMatch f = from.match(words); f.hasMatch())
                table.From = Day(f.captured(1));
            rows.emplace(table.Fields);
            continue;
        }
        if (!rows)
            continue;
        if (header.match(l).hasMatch()) {
            inRows = true; // a second header (a new page) continues the rows
            continue;
        }
        if (!inRows)
            continue;
        if (l.startsWith(u"Observaç")) {
            end();
            continue;
        }
        rows->Line(l);
    }
    end();
    // The block files overlap by a page: a record read twice keeps its
    // fuller table.
    for (const TTable &t : read) {
        if (t.Fields.isEmpty())
            continue;
        bool known = false;
        for (auto [it, last] = tables.equal_range(t.Code); it != last; ++it)
            if (it->From == t.From && it->Until == t.Until) {
                known = true;
                if (t.Fields.size() > it->Fields.size())
                    *it = t;
            }
        if (!known)
            tables.insert(t.Code, t);
    }
}

std::unique_ptr<TGuide> Read(const QString &folder, const QString &name)
{
    auto g = std::make_unique<TGuide>();
    g->Name = name;
    const QDir dir(vnftest::SharedDir() + QStringLiteral("/law/efd-icms-ipi/") + folder);
    for (const QString &f : dir.entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name))
        ReadFile(dir.filePath(f), g->Tables);
    return g;
}

const TGuide &Guide306()
{
    static const std::unique_ptr<TGuide> g = Read(QStringLiteral("guia-pratico-3.0.6"), QStringLiteral("3.0.6"));
    return *g;
}

const TGuide &Guide318()
{
    static const std::unique_ptr<TGuide> g = Read(QStringLiteral("guia-pratico-3.1.8"), QStringLiteral("3.1.8"));
    return *g;
}

// 020: 3.1.8 and the new last field of 1310, whose type the summaries do not give.
const TGuide &Guide020()
{
    static const std::unique_ptr<TGuide> g = [] {
        auto g = std::make_unique<TGuide>(Guide318());
        g->Name = QStringLiteral("3.1.8 and 1310 CAP_TANQUE");
        auto [it, end] = g->Tables.equal_range(QStringLiteral("1310"));
        for (; it != end; ++it)
        {
            TField capacidade;
            capacidade.Name = QStringLiteral("CAP_TANQUE");
            it->Fields.append(capacidade);
        }
        return g;
    }();
    return *g;
}

} // namespace

const TTable *TGuide::TableFor(QStringView code, QDate ini, QDate fim) const
{
    for (auto [it, end] = Tables.equal_range(code.toString()); it != end; ++it)
        if (it->ValidFor(ini, fim))
            return &*it;
    return nullptr;
}

const TTable *TGuide::WidestTable(QStringView code) const
{
    const TTable *widest = nullptr;
    for (auto [it, end] = Tables.equal_range(code.toString()); it != end; ++it)
        if (!widest || it->Fields.size() > widest->Fields.size())
            widest = &*it;
    return widest;
}

const TGuide *GuideOf(QStringView codVer)
{
    bool ok = false;
    const int v = codVer.toInt(&ok);
    if (!ok || codVer.size() != 3 || v < 1 || v > 20)
        return nullptr;
    if (v <= 15)
        return &Guide306();
    return v == 20 ? &Guide020() : &Guide318();
}

} // namespace SpedGuide
