#include "sped/testing/sped_checker.h"

#include "sped/testing/sped_guide.h"

#include <QFile>
#include <QHash>
#include <QMap>
#include <QStringDecoder>

#include <span>

namespace SpedChecker {

namespace {

QString At(int lineIndex, const QString &message)
{
    return QStringLiteral("line %1: %2").arg(lineIndex + 1).arg(message);
}

// The fields between the delimiters: "|A|1|" gives {"A", "1"}.
QStringList Fields(const QString &line)
{
    QStringList f = line.split(u'|');
    if (f.size() >= 2) {
        f.removeFirst();
        f.removeLast();
    }
    return f;
}

// --- The layouts the checker knows ---

// A record type and the number of its fields, REG included.
struct TRecordLayout {
    QStringView Code;
    int MinFields;
    int MaxFields;
};

struct TLayout {
    QStringView Name;
    int Fields0000;                      // the 0000 of the layout, REG included: how a file is recognised
    QStringView Blocks;                  // the block letters in file order
    QStringView AfterEmptyOpener;        // a record that may follow an opener without data
    std::span<const TRecordLayout> Records; // record types whose fields are counted
};

constexpr TRecordLayout IcmsIpiRecords[] = {
    {u"0000", 15, 15}, {u"0001", 2, 2}, {u"9001", 2, 2}, {u"9900", 3, 3}, {u"9990", 2, 2}, {u"9999", 2, 2},
};

// 0110 has its fifth field from layout 2.01 on.
constexpr TRecordLayout PisCofinsRecords[] = {
    {u"0000", 14, 14}, {u"0001", 2, 2},   {u"0035", 4, 4},   {u"0100", 14, 14}, {u"0110", 4, 5},
    {u"0111", 6, 6},   {u"0120", 3, 3},   {u"0140", 9, 9},   {u"0145", 6, 6},   {u"0150", 13, 13},
    {u"0190", 3, 3},   {u"0200", 12, 12}, {u"0205", 5, 5},   {u"0206", 2, 2},   {u"0208", 4, 4},
    {u"0400", 3, 3},   {u"0450", 3, 3},   {u"0500", 9, 9},   {u"0600", 4, 4},   {u"0900", 15, 15},
    // Block M; M210 and M610 have their fields 5 to 7 from layout 3.1.0 on.
    {u"M001", 2, 2},   {u"M100", 15, 15}, {u"M105", 10, 10}, {u"M110", 7, 7},   {u"M115", 9, 9},
    {u"M200", 13, 13}, {u"M205", 4, 4},   {u"M210", 13, 16}, {u"M211", 6, 6},   {u"M215", 10, 10},
    {u"M220", 7, 7},   {u"M225", 9, 9},   {u"M230", 7, 7},   {u"M300", 8, 8},   {u"M350", 6, 6},
    {u"M400", 5, 5},   {u"M410", 5, 5},   {u"M500", 15, 15}, {u"M505", 10, 10}, {u"M510", 7, 7},
    {u"M515", 9, 9},   {u"M600", 13, 13}, {u"M605", 4, 4},   {u"M610", 13, 16}, {u"M611", 6, 6},
    {u"M615", 10, 10}, {u"M620", 7, 7},   {u"M625", 9, 9},   {u"M630", 7, 7},   {u"M700", 8, 8},
    {u"M800", 5, 5},   {u"M810", 5, 5},   {u"M990", 2, 2},
    {u"0990", 2, 2},   {u"1001", 2, 2},   {u"1010", 7, 7},   {u"1011", 26, 26}, {u"1020", 4, 4},
    {u"1050", 19, 19}, {u"1100", 18, 18}, {u"1101", 22, 22}, {u"1102", 4, 4},   {u"1200", 11, 11},
    {u"1210", 11, 11}, {u"1220", 5, 5},   {u"1300", 8, 8},   {u"1500", 18, 18}, {u"1501", 22, 22},
    {u"1502", 4, 4},   {u"1600", 11, 11}, {u"1610", 11, 11}, {u"1620", 5, 5},   {u"1700", 8, 8},
    // Block C; C500 has its fifteenth field from layout 3.20 on.
    {u"C001", 2, 2},   {u"C010", 3, 3},   {u"C100", 29, 29}, {u"C110", 3, 3},   {u"C111", 3, 3},
    {u"C120", 6, 6},   {u"C170", 37, 37}, {u"C175", 18, 18}, {u"C180", 8, 8},   {u"C181", 11, 11},
    {u"C185", 11, 11}, {u"C188", 3, 3},   {u"C190", 8, 8},   {u"C191", 12, 12}, {u"C195", 12, 12},
    {u"C198", 3, 3},   {u"C199", 6, 6},   {u"C380", 8, 8},   {u"C381", 10, 10}, {u"C385", 10, 10},
    {u"C395", 8, 8},   {u"C396", 14, 14}, {u"C400", 5, 5},   {u"C405", 7, 7},   {u"C481", 10, 10},
    {u"C485", 10, 10}, {u"C489", 3, 3},   {u"C490", 4, 4},   {u"C491", 11, 11}, {u"C495", 11, 11},
    {u"C499", 3, 3},   {u"C500", 14, 15}, {u"C501", 8, 8},   {u"C505", 8, 8},   {u"C509", 3, 3},
    {u"C600", 22, 22}, {u"C601", 7, 7},   {u"C605", 7, 7},   {u"C609", 3, 3},   {u"C860", 6, 6},
    {u"C870", 14, 14}, {u"C880", 13, 13}, {u"C890", 3, 3},   {u"C990", 2, 2},
    {u"1800", 9, 9},   {u"1809", 3, 3},   {u"1900", 13, 13}, {u"1990", 2, 2},   {u"P001", 2, 2},
    {u"P010", 2, 2},   {u"P100", 12, 12}, {u"P110", 5, 5},   {u"P199", 3, 3},   {u"P200", 7, 7},
    {u"P210", 7, 7},   {u"P990", 2, 2},   {u"9001", 2, 2},   {u"9900", 3, 3},   {u"9990", 2, 2},
    {u"9999", 2, 2},
    {u"A001", 2, 2},   {u"A010", 2, 2},   {u"A100", 21, 21}, {u"A110", 3, 3},   {u"A111", 3, 3},
    {u"A120", 9, 9},   {u"A170", 18, 18}, {u"A990", 2, 2},
    {u"D001", 2, 2},   {u"D010", 2, 2},   {u"D100", 23, 23}, {u"D101", 9, 9},   {u"D105", 9, 9},
    {u"D111", 3, 3},   {u"D200", 11, 11}, {u"D201", 7, 7},   {u"D205", 7, 7},   {u"D209", 3, 3},
    {u"D300", 19, 19}, {u"D309", 3, 3},   {u"D350", 23, 23}, {u"D359", 3, 3},   {u"D500", 22, 22},
    {u"D501", 8, 8},   {u"D505", 8, 8},   {u"D509", 3, 3},   {u"D600", 19, 19}, {u"D601", 9, 9},
    {u"D605", 9, 9},   {u"D609", 3, 3},   {u"D990", 2, 2},
    {u"F001", 2, 2},   {u"F010", 2, 2},   {u"F100", 19, 19}, {u"F111", 3, 3},   {u"F120", 18, 18},
    {u"F129", 3, 3},   {u"F130", 21, 21}, {u"F139", 3, 3},   {u"F150", 14, 14}, {u"F200", 22, 22},
    {u"F205", 18, 18}, {u"F210", 11, 11}, {u"F211", 3, 3},   {u"F500", 16, 16}, {u"F510", 16, 16},
    {u"F525", 11, 11}, {u"F550", 16, 16}, {u"F559", 3, 3},   {u"F560", 16, 16}, {u"F600", 11, 11},
    {u"F700", 8, 8},   {u"F800", 9, 9},   {u"F990", 2, 2},
    {u"I001", 2, 2},   {u"I010", 4, 4},   {u"I100", 12, 12}, {u"I199", 3, 3},   {u"I200", 6, 6},
    {u"I299", 3, 3},   {u"I300", 5, 5},   {u"I399", 3, 3},   {u"I990", 2, 2},
};

constexpr TLayout Layouts[] = {
    {u"EFD ICMS/IPI", 15, u"0BCDEGHK19", u"0002", IcmsIpiRecords},
    {u"EFD PIS/COFINS", 14, u"0ACDFIMP19", u"", PisCofinsRecords},
};

struct TBlock {
    QChar Letter;
    int First = 0; // line index of its first line
    int Last = 0;  // and of its last
};

void CheckBlock(const QStringList &lines, const QStringList &codes, const TBlock &b, const TLayout *layout,
                QStringList &faults)
{
    const QString letter(b.Letter);
    int first = b.First;
    int last = b.Last;
    if (letter == u"0" && codes[first] == u"0000")
        ++first; // 0000 opens the file before the block's opener
    if (letter == u"9" && codes[last] == u"9999")
        --last; // 9999 closes the file after the block's closer
    const QString opener = letter + QStringLiteral("001");
    const QString closer = letter + QStringLiteral("990");
    if (first > last || codes[first] != opener) {
        faults << At(b.First, QStringLiteral("block %1 does not start with %2").arg(letter, opener));
        return;
    }
    if (codes[last] != closer) {
        faults << At(b.Last, QStringLiteral("block %1 does not end with %2").arg(letter, closer));
        return;
    }
    const QStringList closing = Fields(lines[last]);
    const int expected = b.Last - b.First + 1;
    if (closing.size() < 2 || closing[1].toInt() != expected)
        faults << At(last, QStringLiteral("%1 counts %2 lines, the block has %3")
                               .arg(closer, closing.value(1), QString::number(expected)));
    const QStringList opening = Fields(lines[first]);
    if (opening.value(1) == u"1") {
        for (int i = first + 1; i < last; ++i)
            if (!layout || codes[i] != layout->AfterEmptyOpener)
                faults << At(i, QStringLiteral("%1 follows %2 without data (\"1\")").arg(codes[i], opener));
    }
}

void CheckTally(const QStringList &lines, const QStringList &codes, QStringList &faults)
{
    QHash<QString, int> count;
    for (const QString &c : codes)
        ++count[c];
    QMap<QString, int> tallied;
    for (int i = 0; i < lines.size(); ++i) {
        if (codes[i] != u"9900")
            continue;
        const QStringList f = Fields(lines[i]);
        const QString code = f.value(1);
        if (tallied.contains(code))
            faults << At(i, QStringLiteral("9900 of %1 given twice").arg(code));
        tallied[code] = f.value(2).toInt();
        if (f.value(2).toInt() != count.value(code))
            faults << At(i, QStringLiteral("9900 counts %1 lines of %2, the file has %3")
                                .arg(f.value(2), code, QString::number(count.value(code))));
    }
    QStringList missing;
    for (auto it = count.cbegin(); it != count.cend(); ++it)
        if (!it.key().isEmpty() && !tallied.contains(it.key()))
            missing << it.key();
    missing.sort();
    for (const QString &code : std::as_const(missing))
        faults << QStringLiteral("no 9900 line for %1").arg(code);
    const int last = int(lines.size()) - 1;
    if (last < 0 || codes[last] != u"9999") {
        faults << QStringLiteral("the file does not end with 9999");
        return;
    }
    if (Fields(lines[last]).value(1).toInt() != lines.size())
        faults << At(last, QStringLiteral("9999 counts %1 lines, the file has %2")
                               .arg(Fields(lines[last]).value(1), QString::number(lines.size())));
}

// The layout of the file by its 0000; a fault when none fits.
const TLayout *LayoutOf(const QStringList &lines, QStringList &faults)
{
    const int fields = lines.isEmpty() ? 0 : int(Fields(lines.first()).size());
    for (const TLayout &l : Layouts)
        if (fields == l.Fields0000 && Fields(lines.first()).value(0) == u"0000")
            return &l;
    faults << At(0, QStringLiteral("no layout has a 0000 of %1 fields").arg(fields));
    return nullptr;
}

// The fields of each record type the layout counts, and the order of the blocks.
void CheckLayout(const QStringList &lines, const QStringList &codes, const QList<TBlock> &blocks,
                 const TLayout &layout, QStringList &faults)
{
    for (int i = 0; i < lines.size(); ++i)
        for (const TRecordLayout &r : layout.Records) {
            if (r.Code != codes[i])
                continue;
            const int n = int(Fields(lines[i]).size());
            if (n < r.MinFields || n > r.MaxFields)
                faults << At(i, QStringLiteral("%1 has %2 fields, the %3 layout %4")
                                    .arg(codes[i], QString::number(n), layout.Name.toString(),
                                         r.MinFields == r.MaxFields
                                             ? QStringLiteral("has %1").arg(r.MinFields)
                                             : QStringLiteral("has %1 to %2").arg(r.MinFields).arg(r.MaxFields)));
            break;
        }
    qsizetype last = -1;
    for (const TBlock &b : blocks) {
        const qsizetype at = layout.Blocks.indexOf(b.Letter);
        if (at < 0)
            faults << At(b.First, QStringLiteral("block %1 is not in the %2 layout").arg(b.Letter).arg(layout.Name));
        else if (at < last)
            faults << At(b.First, QStringLiteral("block %1 is out of the order %2 of the %3 layout")
                                      .arg(b.Letter)
                                      .arg(layout.Blocks, layout.Name));
        else
            last = at;
    }
}

// A value against its field in the guide's table: a C within its size
// (exactly it with '*'), an N of digits with at most Dec decimals after a
// comma (an optional minus first) and, with a size, that many digits at most
// (exactly with '*'); a field without type in the reader's table, or an
// empty value, is not looked at.
QString ValueFault(const QString &value, const SpedGuide::TField &f)
{
    if (value.isEmpty() || f.Type.isNull())
        return QString();
    qsizetype length = value.size();
    if (f.Type == u'N') {
        const QStringView whole = QStringView(value).mid(value.startsWith(u'-') ? 1 : 0);
        const qsizetype comma = whole.indexOf(u',');
        bool digits = !whole.isEmpty() && !whole.startsWith(u',') && !whole.endsWith(u',') &&
                      whole.count(u',') <= 1;
        for (const QChar c : whole)
            digits = digits && (c.isDigit() || c == u',');
        if (!digits)
            return QStringLiteral("\"%1\" is no number").arg(value);
        const qsizetype decimals = comma < 0 ? 0 : whole.size() - comma - 1;
        if (f.Dec >= 0 && decimals > f.Dec)
            return QStringLiteral("\"%1\" has %2 decimals, the guide %3").arg(value).arg(decimals).arg(f.Dec);
        length = whole.size() - (comma < 0 ? 0 : 1);
    }
    if (f.Size > 0 && (f.Exact ? length != f.Size : length > f.Size))
        return QStringLiteral("\"%1\" has %2 characters, the guide %3%4")
            .arg(value)
            .arg(length)
            .arg(f.Exact ? QString() : QStringLiteral("at most "))
            .arg(f.Size);
    return QString();
}

// The EFD ICMS/IPI file against the practical guide's tables of the layout
// its 0000 names (COD_VER), for its period (DT_INI, DT_FIN): the layout of
// the year of DT_FIN (015 for 2021 to 020 for 2026, one each January, as
// the public sources say; the guide: "a versão do leiaute informada no
// arquivo deverá ser válida na data final da escrituração"); each line a
// record of the guide valid in the period, with the fields of its table
// and values of their type and size (a layout before 015, or 015 for a
// period before 2021, only its records known to the guide: the guide
// describes the layout of its own years); from January 2023 (guide 3.1.8)
// no C100 or D100 with COD_SIT 04 or 05 ("A partir de janeiro de 2023, os
// códigos de situação de documento 04 ... e 05 ... serão descontinuados").
void CheckGuide(const QStringList &lines, const QStringList &codes, QStringList &faults)
{
    const QStringList opening = Fields(lines.first());
    const QString version = opening.value(1);
    const QDate ini = QDate::fromString(opening.value(3), QStringLiteral("ddMMyyyy"));
    const QDate fim = QDate::fromString(opening.value(4), QStringLiteral("ddMMyyyy"));
    const SpedGuide::TGuide *guide = SpedGuide::GuideOf(version);
    if (!guide) {
        faults << At(0, QStringLiteral("layout \"%1\" has no practical guide").arg(version));
        return;
    }
    // A layout stands for its year; 015 also for the earlier periods the
    // writer's own tests give it (their records' older forms held by the
    // number of fields at most, as the layouts before 015).
    const int v = version.toInt();
    const int ano = 2006 + v;
    if (fim.isValid() && (v >= 16 || v == 15) && (v >= 16 ? fim.year() != ano : fim.year() > ano))
        faults << At(0, QStringLiteral("layout %1 is not the one of DT_FIN %2: %3 is")
                            .arg(version, fim.toString(u"dd/MM/yyyy"))
                            .arg(fim.year() - 2006, 3, 10, QChar(u'0')));
    const bool exact = v >= 16 || (v == 15 && fim.year() == ano);
    const bool semDenegada = guide->Name.startsWith(u"3.1.8") && ini >= QDate(2023, 1, 1);
    for (int i = 0; i < lines.size(); ++i) {
        const QString &code = codes[i];
        if (code.isEmpty())
            continue;
        const SpedGuide::TTable *table = exact ? guide->TableFor(code, ini, fim) : guide->WidestTable(code);
        if (!table) { // (none wide or narrow: the guide does not know the record)
            faults << At(i, guide->Knows(code)
                                ? QStringLiteral("%1 is not valid for %2 to %3 in the guide %4")
                                      .arg(code, ini.toString(u"dd/MM/yyyy"), fim.toString(u"dd/MM/yyyy"), guide->Name)
                                : QStringLiteral("%1 is no record of the guide %2").arg(code, guide->Name));
            continue;
        }
        if (!exact)
            continue;
        const QStringList fields = Fields(lines[i]);
        const qsizetype n = fields.size(), expected = table->Fields.size();
        if (n != expected)
            faults << At(i, QStringLiteral("%1 has %2 fields, the guide %3 for layout %4 %5")
                                .arg(code)
                                .arg(n)
                                .arg(guide->Name, version)
                                .arg(expected));
        for (qsizetype k = 1; k < qMin(n, expected); ++k) {
            const SpedGuide::TField &f = table->Fields[k];
            if (const QString fault = ValueFault(fields[k], f); !fault.isEmpty())
                faults << At(i, QStringLiteral("%1 field %2 %3: %4").arg(code).arg(k + 1).arg(f.Name, fault));
            if (semDenegada && (code == u"C100" || code == u"D100") && f.Name == u"COD_SIT" &&
                (fields[k] == u"04" || fields[k] == u"05"))
                faults << At(i, QStringLiteral("%1 COD_SIT %2: no such situation from January 2023 (guide %3)")
                                    .arg(code, fields[k], guide->Name));
        }
    }
}

} // namespace

QStringList CheckLines(const QStringList &lines)
{
    QStringList faults;
    QStringList codes;
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.size() < 2 || !line.startsWith(u'|') || !line.endsWith(u'|'))
            faults << At(i, QStringLiteral("does not start and end with \"|\": %1").arg(line));
        codes << Fields(line).value(0);
    }
    // Blocks: runs of lines whose record codes share the first character.
    QList<TBlock> blocks;
    for (int i = 0; i < codes.size(); ++i) {
        const QChar letter = codes[i].isEmpty() ? QChar() : codes[i][0];
        if (!blocks.isEmpty() && blocks.last().Letter == letter)
            blocks.last().Last = i;
        else
            blocks.append({letter, i, i});
    }
    const TLayout *layout = LayoutOf(lines, faults);
    QHash<QChar, int> seen;
    for (const TBlock &b : std::as_const(blocks)) {
        if (seen.contains(b.Letter))
            faults << At(b.First, QStringLiteral("block %1 is split").arg(QString(b.Letter)));
        seen[b.Letter] = b.First;
        CheckBlock(lines, codes, b, layout, faults);
    }
    if (layout)
        CheckLayout(lines, codes, blocks, *layout, faults);
    if (layout && layout->Name == u"EFD ICMS/IPI")
        CheckGuide(lines, codes, faults);
    CheckTally(lines, codes, faults);
    return faults;
}

QStringList CheckBytes(const QByteArray &bytes, TBytes bytesRule)
{
    QStringList faults;
    QByteArray body = bytes;
    if (bytesRule == TBytes::Check) {
        if (bytes.startsWith("\xEF\xBB\xBF"))
            faults << QStringLiteral("the file starts with a byte-order mark");
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const auto c = static_cast<unsigned char>(bytes[i]);
            if (c == '\n' && (i == 0 || bytes[i - 1] != '\r'))
                faults << QStringLiteral("byte %1: a line feed without carriage return").arg(i);
            else if (c == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))
                faults << QStringLiteral("byte %1: a carriage return without line feed").arg(i);
            else if (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D || (c < 0x20 && c != '\r' && c != '\n'))
                faults << QStringLiteral("byte %1: 0x%2 is no Windows-1252 text").arg(i).arg(c, 2, 16, QChar(u'0'));
        }
        if (!bytes.isEmpty() && !bytes.endsWith("\r\n"))
            faults << QStringLiteral("the last line has no CR LF");
    }
    if (body.endsWith('\n'))
        body.chop(1);
    if (body.endsWith('\r'))
        body.chop(1);
    QString text;
    if (bytesRule == TBytes::Check) {
        QStringDecoder latin(QStringDecoder::Latin1); // the line structure is ASCII; letters do not matter here
        text = latin(body);
    } else {
        text = QString::fromUtf8(body);
    }
    QStringList lines = text.split(u'\n');
    for (QString &l : lines)
        if (l.endsWith(u'\r'))
            l.chop(1);
    faults << CheckLines(lines);
    return faults;
}

QStringList CheckFile(const QString &path, TBytes bytesRule)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("cannot read %1").arg(path)};
    return CheckBytes(file.readAll(), bytesRule);
}

} // namespace SpedChecker
