/*
 * Turns INI text into a preamble and a list of sections, and back again, so that untouched lines
 * keep their exact characters. Loading decodes the bytes, SplitLines cuts the text and SetLines
 * sorts the lines; saving gathers them through AllLines and GetText and encodes the result.
 * Lookups go through an index of positions in the section list, so code that removes or moves
 * sections must rebuild it. Pointers to sections, lines or values last only until the document
 * next changes. TIniFile adds a save after each key written, key deleted or section erased.
 */
#include "fiscal/core/ini_file.h"

#include "fiscal/core/convert_error.h"
#include "fiscal/core/cp1252.h"

#include <QFile>
#include <QSaveFile>

#include <stdexcept>

namespace {

// LoadFile cuts this mark off before parsing and UpdateFile puts it back, so the document's text
// does not carry it.
const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// The lines of a text with the line break that ends each (empty for a last
// line without one).
std::vector<std::pair<QString, QString>> SplitLines(const QString &text)
{
    // CR LF counts as one break: "a", CR LF, "b" gives ("a", CR LF) and ("b", empty). A text that
    // ends in a break gets no extra empty line, and an empty text gives no lines.
    std::vector<std::pair<QString, QString>> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            const qsizetype end = i;
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            lines.emplace_back(text.mid(start, end - start), text.mid(end, i + 1 - end));
            start = i + 1;
        }
    }
    if (start < n)
        lines.emplace_back(text.mid(start), QString());
    return lines;
}

bool IsSectionLine(const QString &trimmed)
{
    // The size is tested first because front() and back() must not be called on an empty string.
    return trimmed.size() >= 2 && trimmed.front() == u'[' && trimmed.back() == u']';
}

} // namespace

TMemIniFile::TMemIniFile(const QString &fileName) : fileName_(fileName)
{
    LoadFile();
}

// Without reload, the lines in memory and the chosen encoding stay as they are, and the next
// UpdateFile writes them under the new name.
void TMemIniFile::Rename(const QString &fileName, bool reload)
{
    fileName_ = fileName;
    if (reload)
        LoadFile();
}

void TMemIniFile::LoadFile()
{
    // Document and encoding are reset before the early returns, so a missing file leaves an empty
    // document in Windows-1252 form rather than the previous content.
    Clear();
    utf8Bom_ = false;
    if (fileName_.isEmpty())
        return;
    QFile f(fileName_);
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return;
    QByteArray bytes = f.readAll();
    if (bytes.startsWith(kUtf8Bom)) {
        utf8Bom_ = true;
        SetText(QString::fromUtf8(bytes.mid(kUtf8Bom.size())));
    } else {
        SetText(FromCp1252(bytes));
    }
}

void TMemIniFile::SetText(const QString &text)
{
    SetLines(SplitLines(text));
}

void TMemIniFile::SetStrings(const QStringList &lines)
{
    std::vector<std::pair<QString, QString>> withBreaks;
    for (const QString &l : lines)
        withBreaks.emplace_back(l, QStringLiteral("\r\n"));
    SetLines(withBreaks);
}

void TMemIniFile::SetLines(const std::vector<std::pair<QString, QString>> &lines)
{
    Clear();
    // The list that receives plain lines: the preamble until the first header, then the newest
    // section. AddSection may move the sections in memory, but target is set anew right after it
    // and before its next use.
    std::vector<Line> *target = &preamble_;
    for (const auto &[rawLine, eol] : lines) {
        const QString s = rawLine.trimmed();
        Line line;
        line.raw = rawLine;
        line.eol = eol;
        if (IsSectionLine(s)) {
            // The name loses the spaces inside the brackets, while the header line as read
            // replaces the one AddSection builds: "[ Geral ]" is found as "Geral" yet written back
            // with its spaces.
            Section &added = AddSection(s.mid(1, s.size() - 2).trimmed());
            added.header = std::move(line);
            target = &added.lines;
            continue;
        }
        const qsizetype eq = s.indexOf(u'=');
        // "  Chave =  a=b  " becomes key "Chave" and value "a=b". A line such as "=orphan" has its
        // "=" at position 0 and no key name, so it is kept only as raw text, like comments and
        // blank lines.
        if (!s.isEmpty() && s.front() != u';' && eq > 0) {
            line.isKey = true;
            line.key = s.left(eq).trimmed();
            line.value = s.mid(eq + 1).trimmed();
        }
        target->push_back(std::move(line));
    }
}

std::vector<const TMemIniFile::Line *> TMemIniFile::AllLines() const
{
    std::vector<const Line *> out;
    for (const Line &l : preamble_)
        out.push_back(&l);
    for (const Section &s : sections_) {
        out.push_back(&s.header);
        for (const Line &l : s.lines)
            out.push_back(&l);
    }
    return out;
}

QStringList TMemIniFile::GetStrings() const
{
    QStringList out;
    for (const Line *l : AllLines())
        out.append(l->raw);
    return out;
}

QString TMemIniFile::GetText() const
{
    QString text;
    const std::vector<const Line *> lines = AllLines();
    for (size_t i = 0; i < lines.size(); ++i) {
        text += lines[i]->raw;
        // A last line read without a break gets one when lines follow it.
        if (!lines[i]->eol.isEmpty())
            text += lines[i]->eol;
        else if (i + 1 < lines.size())
            text += QStringLiteral("\r\n");
    }
    return text;
}

void TMemIniFile::Clear()
{
    preamble_.clear();
    sections_.clear();
    index_.clear();
}

const TMemIniFile::Section *TMemIniFile::FindSection(const QString &section) const
{
    auto it = index_.constFind(section.trimmed().toLower());
    return it == index_.constEnd() ? nullptr : &sections_[size_t(*it)];
}

TMemIniFile::Section *TMemIniFile::FindSection(const QString &section)
{
    auto it = index_.constFind(section.trimmed().toLower());
    return it == index_.constEnd() ? nullptr : &sections_[size_t(*it)];
}

TMemIniFile::Section &TMemIniFile::AddSection(const QString &name)
{
    Section added;
    added.name = name;
    added.header.raw = u'[' + name + u']';
    sections_.push_back(std::move(added));
    const QString key = name.toLower();
    // A later section of the same name is stored and written back, but lookups do not reach it.
    if (!index_.contains(key))
        index_.insert(key, int(sections_.size() - 1));
    return sections_.back();
}

void TMemIniFile::Reindex()
{
    // Erasing a section shifts the positions of those after it. Walking in file order again gives
    // each name its first section.
    index_.clear();
    for (size_t i = 0; i < sections_.size(); ++i) {
        const QString key = sections_[i].name.toLower();
        if (!index_.contains(key))
            index_.insert(key, int(i));
    }
}

const QString *TMemIniFile::FindValue(const QString &section, const QString &ident) const
{
    const Section *s = FindSection(section);
    if (!s)
        return nullptr;
    // The scan stops at the first equal key. A null result means the key is missing, which callers
    // can tell apart from a key with an empty value.
    const QString key = ident.trimmed();
    for (const Line &l : s->lines)
        if (l.isKey && l.key.compare(key, Qt::CaseInsensitive) == 0)
            return &l.value;
    return nullptr;
}

QString TMemIniFile::ReadString(const QString &section, const QString &ident,
                                const QString &defaultValue) const
{
    const QString *v = FindValue(section, ident);
    return v ? *v : defaultValue;
}

void TMemIniFile::WriteString(const QString &section, const QString &ident, const QString &value)
{
    Section *s = FindSection(section);
    if (!s)
        s = &AddSection(section.trimmed());
    const QString key = ident.trimmed();
    for (Line &l : s->lines) {
        if (l.isKey && l.key.compare(key, Qt::CaseInsensitive) == 0) {
            // Comparing first keeps the line's spacing when the value is unchanged: "x =  1" stays
            // so after writing "1". Otherwise the line is rebuilt with the key as the file spells
            // it, and its own line break stays.
            if (l.value != value.trimmed()) {
                l.value = value.trimmed();
                l.raw = l.key + u'=' + l.value;
            }
            return;
        }
    }
    Line line;
    line.isKey = true;
    line.key = key;
    line.value = value.trimmed();
    line.raw = line.key + u'=' + line.value;
    // A new key goes after the section's last key; in a section without keys,
    // before its trailing blank lines.
    auto pos = s->lines.end();
    // With "x=1", a comment, "y=2" and a blank line, the loop steps back once and the new key
    // lands right after "y=2". Reaching the beginning means that the section has no key.
    while (pos != s->lines.begin() && !(pos - 1)->isKey)
        --pos;
    if (pos == s->lines.begin()) {
        pos = s->lines.end();
        while (pos != s->lines.begin() && (pos - 1)->raw.trimmed().isEmpty())
            --pos;
    }
    s->lines.insert(pos, std::move(line));
}

int TMemIniFile::ReadInteger(const QString &section, const QString &ident, int defaultValue) const
{
    // The call is virtual, so a TIniFile drops the quotes before the conversion. A missing key and
    // an empty value both arrive as an empty string and give the default.
    const QString s = ReadString(section, ident, QString());
    if (s.isEmpty())
        return defaultValue;
    return StrToIntDef(s, defaultValue);
}

void TMemIniFile::WriteInteger(const QString &section, const QString &ident, int value)
{
    WriteString(section, ident, QString::number(value));
}

bool TMemIniFile::ReadBool(const QString &section, const QString &ident, bool defaultValue) const
{
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TMemIniFile::WriteBool(const QString &section, const QString &ident, bool value)
{
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TMemIniFile::SectionExists(const QString &section) const
{
    return FindSection(section) != nullptr;
}

bool TMemIniFile::ValueExists(const QString &section, const QString &ident) const
{
    return FindValue(section, ident) != nullptr;
}

void TMemIniFile::ReadSections(QStringList &sections) const
{
    sections.clear();
    for (const Section &s : sections_)
        sections.append(s.name);
}

void TMemIniFile::ReadSection(const QString &section, QStringList &keys) const
{
    keys.clear();
    if (const Section *s = FindSection(section))
        for (const Line &l : s->lines)
            if (l.isKey)
                keys.append(l.key);
}

void TMemIniFile::ReadSectionValues(const QString &section, QStringList &values) const
{
    values.clear();
    if (const Section *s = FindSection(section))
        for (const Line &l : s->lines)
            if (l.isKey)
                values.append(l.key + u'=' + l.value);
}

void TMemIniFile::EraseSection(const QString &section)
{
    const QString key = section.trimmed().toLower();
    // Sections that share the name go together; if only the first went, the rebuilt index would
    // bring the next one into view.
    std::erase_if(sections_, [&key](const Section &s) { return s.name.toLower() == key; });
    Reindex();
}

void TMemIniFile::DeleteKey(const QString &section, const QString &ident)
{
    Section *s = FindSection(section);
    if (!s)
        return;
    const QString key = ident.trimmed();
    for (auto it = s->lines.begin(); it != s->lines.end(); ++it) {
        if (it->isKey && it->key.compare(key, Qt::CaseInsensitive) == 0) {
            // erase invalidates the iterator, so the loop must end here. A second equal key stays
            // and becomes the one read.
            s->lines.erase(it);
            return;
        }
    }
}

void TMemIniFile::UpdateFile()
{
    if (fileName_.isEmpty())
        return;
    QByteArray bytes = utf8Bom_ ? kUtf8Bom + GetText().toUtf8() : ToCp1252(GetText());
    // QSaveFile collects the bytes in a temporary file and replaces the target only on commit, so
    // a failed write leaves the old file in place.
    QSaveFile f(fileName_);
    const bool opened = f.open(QIODevice::WriteOnly);
    // The mode is narrowed before the first byte is written, so the content does not sit in a file
    // that others can read.
    if (opened && ownerOnly_)
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!opened || f.write(bytes) != bytes.size() || !f.commit())
        throw std::runtime_error(("Não foi possível gravar o arquivo: " + fileName_).toStdString());
}

TIniFile::TIniFile(const QString &fileName) : TMemIniFile(fileName) {}

QString TIniFile::ReadString(const QString &section, const QString &ident,
                             const QString &defaultValue) const
{
    const QString *v = FindValue(section, ident);
    if (!v)
        return defaultValue;
    // Both ends must hold the same quote character, and the size test keeps a lone quote from
    // counting as a pair. Only the outer pair goes, and a default value is returned untouched.
    if (v->size() >= 2 && (v->front() == u'"' || v->front() == u'\'') && v->back() == v->front())
        return v->mid(1, v->size() - 2);
    return *v;
}

void TIniFile::WriteString(const QString &section, const QString &ident, const QString &value)
{
    // The file is saved even when the value was already the same. WriteInteger and WriteBool reach
    // this override through the virtual call. If the save throws, the change remains in memory.
    TMemIniFile::WriteString(section, ident, value);
    UpdateFile();
}

void TIniFile::EraseSection(const QString &section)
{
    TMemIniFile::EraseSection(section);
    UpdateFile();
}

void TIniFile::DeleteKey(const QString &section, const QString &ident)
{
    TMemIniFile::DeleteKey(section, ident);
    UpdateFile();
}
