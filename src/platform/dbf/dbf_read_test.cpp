/*
 * Reads tables through DbfFolder and DbfTable and compares the values with known ones or with
 * those of an outside reader. Most tests build a small table in a temporary folder with MakeTable,
 * whose rows are written as Python literals; one walks the shared sample files. Together they
 * cover finding tables and fields by name, code pages, the value each field type gives, filters
 * and order.
 */
#include "platform/dbf/dbf.h"

#include "testing/qstring_printer.h"
#include "platform/dbf/testing/dbf_test_support.h"
#include "testing/test_paths.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace dbf;
using namespace dbf_test;

TEST(DbfRead, HeaderExample)
{
    TempFolder dir;
    // The last argument lists deleted rows counted from 0, so 'gone' is the one Select must leave
    // out.
    MakeTable(dir.path(), u"memo1"_s, u"vfp"_s, u"cp1252"_s, u"CARACTE4 M; NOME C(20)"_s,
              u"[('abc', 'Ação'), ('def', 'gone'), ('ghi', 'last')]"_s, u"[1]"_s);
    DbfFolder folder(dir.path());
    const QList<DbfRecord> rows = folder.Table(u"memo1.dbf"_s).Select();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].Value(u"caracte4"_s).toString(), u"abc"_s);
    // Character values keep the padding of their field: four letters and 16 blanks.
    EXPECT_EQ(rows[0].Value(u"NOME"_s).toString(), u"Ação"_s.leftJustified(20, u' '));
    // A record number is the place in the file, not in the result: the deleted record 2 still
    // counts.
    EXPECT_EQ(rows[1].RecNo(), 3u);
}

// Lets the test library print a QJsonValue in a failure message. It stands outside the unnamed
// namespace because it is found by argument lookup in the namespace of QJsonValue, the global one.
// The array is needed since a JSON document holds only an array or an object at its top: the text
// abc prints as ["abc"].
void PrintTo(const QJsonValue &v, std::ostream *os)
{
    *os << QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact).toStdString();
}

namespace {

// Our value in the form DbfRead gives it.
QJsonValue AsJudged(const QVariant &v, char type)
{
    if (v.isNull())
        return QJsonValue::Null;
    switch (v.typeId()) {
    case QMetaType::QString: {
        QString s = v.toString();
        // Only character fields lose trailing blanks and zero characters here; a memo is compared
        // with its ending intact.
        if (type == 'C')
            while (s.endsWith(u' ') || s.endsWith(QChar(0)))
                s.chop(1);
        return s;
    }
    case QMetaType::QDate: return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime: {
        const QDateTime t = v.toDateTime();
        // The fraction is written with six digits, and only when there is one: 250 ms gives
        // ".250000", a whole second gives nothing.
        return t.toString(t.time().msec() ? u"yyyy-MM-dd'T'HH:mm:ss.zzz'000'"_s : u"yyyy-MM-dd'T'HH:mm:ss"_s);
    }
    case QMetaType::Bool: return v.toBool();
    case QMetaType::QByteArray: return QString::fromLatin1(v.toByteArray().toHex());
    // Whole numbers end here too, since JSON numbers compare as doubles.
    default: return v.toDouble();
    }
}

} // namespace

// Every value of every live row of the real samples, as python3-dbfread
// reads them; the record counts of their summaries.
TEST(DbfRead, SamplesAgreeWithOutsideReader)
{
    // The FoxPro 2 sample names no code page and holds DOS 850 text.
    struct Case {
        const char *table;
        int records;
        // This and judgeFallback name the same code page, each in its reader's notation. They must
        // change together, or the two readers would decode the same bytes differently.
        CodePage fallback;
        QString judgeFallback;
    } cases[] = {{"dbase_30", 34, CodePage::Windows1252, u"cp1252"_s},
                 {"dbase_31", 77, CodePage::Windows1252, u"cp1252"_s},
                 {"dbase_f5", 975, CodePage::Dos850, u"cp850"_s},
                 {"calls", 16, CodePage::Windows1252, u"cp1252"_s},
                 {"contacts", 5, CodePage::Windows1252, u"cp1252"_s}};
    const QString samples = (vnftest::SharedDir() + "/samples/dbf");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        DbfOptions options;
        options.fallbackCodePage = c.fallback;
        DbfTable table = DbfFolder(samples, options).Table(QString::fromLatin1(c.table));
        const DbfHeader h = table.Header();
        // The header's count takes in deleted records, so it is checked apart from the number of
        // rows.
        EXPECT_EQ(h.recordCount, quint32(c.records));
        const QList<DbfRecord> rows = table.Select();
        const QJsonArray judged = DbfRead(samples + u'/' + QString::fromLatin1(c.table) + u".dbf"_s, c.judgeFallback);
        ASSERT_EQ(rows.size(), judged.size());
        for (qsizetype r = 0; r < rows.size(); ++r) {
            const QJsonArray want = judged[r].toArray();
            // Runs apart from f because the outside reader's rows have no value for fields of type
            // '0'. With f as the index, each column after such a field would be compared with its
            // neighbour.
            int column = 0;
            for (qsizetype f = 0; f < h.fields.size(); ++f) {
                if (h.fields[f].type == '0')
                    continue;
                const QJsonValue got = AsJudged(rows[r].Value(int(f)), h.fields[f].type);
                QJsonValue expected = want[column++];
                // The outside reader gives none for a blank number or memo,
                // where FoxPro reads 0 and empty text.
                if (expected.isNull() && (h.fields[f].type == 'N' || h.fields[f].type == 'F'))
                    expected = 0.0;
                if (expected.isNull() && h.fields[f].type == 'M')
                    expected = u""_s;
                // Two numbers may differ by rounding. A number against another type goes to the
                // exact comparison and fails there.
                if (expected.isDouble() && got.isDouble())
                    EXPECT_NEAR(got.toDouble(), expected.toDouble(), 1e-9) << h.fields[f].name.toStdString();
                else
                    EXPECT_EQ(got, expected) << h.fields[f].name.toStdString() << " row " << r;
            }
        }
    }
}

// The file name, the asked name and the suffix may each differ in case, and blanks around the name
// are dropped. Name() gives upper case whatever was asked.
TEST(DbfRead, TablesByNameInAnyCase)
{
    TempFolder dir;
    MakeTable(dir.path(), u"Linha"_s, u"vfp"_s, u"cp1252"_s, u"GRUPO C(3)"_s, u"[('01',)]"_s);
    QFile::rename(dir.file(u"Linha.dbf"_s), dir.file(u"LINHA.DBF"_s));
    DbfFolder folder(dir.path());
    for (const QString &name : {u"LINHA"_s, u"linha"_s, u"Linha.dbf"_s, u"linha.DBF"_s, u" LINHA "_s}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(folder.Table(name).Select().size(), 1);
        EXPECT_EQ(folder.Table(name).Name(), u"LINHA"_s);
    }
    // An unknown table, a name with a path in it and an empty name.
    for (const QString &name : {u"LINHAS"_s, u"../LINHA"_s, u""_s})
        EXPECT_THROW(folder.Table(name), DbfError) << name.toStdString();
    EXPECT_THROW(DbfFolder(dir.file(u"none"_s)).Table(u"LINHA"_s), DbfError);
}

// A free table holds ten characters of a longer field name: the long name
// finds that field; the exact name comes first, and other names find none.
TEST(DbfRead, LongFieldNamesByTheirFirstTenCharacters)
{
    TempFolder dir;
    MakeTable(dir.path(), u"arqclic"_s, u"db3"_s, u"cp1252"_s, u"CODIGO C(5); DATAHORAAL C(19)"_s,
              u"[('00001', '01/02/2025 10:00:00')]"_s);
    const DbfHeader h = DbfFolder(dir.path()).Table(u"arqclic"_s).Header();
    // The first ten characters, DataHoraAl, are the stored name.
    EXPECT_EQ(h.FieldIndex(u"DataHoraAltInc"_s), 1);
    EXPECT_EQ(h.FieldIndex(u"datahoraal"_s), 1);
    EXPECT_EQ(h.FieldIndex(u"CODIGO"_s), 0);
    // Eight characters that merely begin the stored name do not match; the cut applies to names
    // longer than ten.
    EXPECT_EQ(h.FieldIndex(u"DataHora"_s), -1);
    // Cut to ten this is CODIGOLONG, which is still not CODIGO.
    EXPECT_EQ(h.FieldIndex(u"CODIGOLONGO"_s), -1);
    // A filter finds its field by the same rule.
    EXPECT_EQ(DbfFolder(dir.path()).Table(u"arqclic"_s).Select({{u"DataHoraAltInc"_s, u"01/02/2025 10:00:00"_s}}).size(), 1);
}

// The header's language driver picks the code page; the memo follows it.
TEST(DbfRead, CodePageFromHeader)
{
    // Each text uses only letters its code page has: cp437 has no ã, hence the different third
    // text.
    struct Case {
        QString kind, codepage, text;
        unsigned char driver;
    } cases[] = {
        {u"vfp"_s, u"cp1252"_s, u"Ação ÇÉ"_s, 0x03},
        {u"fp"_s, u"cp850"_s, u"Ação ÇÉ"_s, 0x02},
        {u"db3"_s, u"cp437"_s, u"Çé ü"_s, 0x01},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.codepage.toStdString());
        TempFolder dir;
        // Both %1 are replaced, so field and memo hold the same accented text and a memo decoded
        // with another code page would show.
        MakeTable(dir.path(), u"t"_s, c.kind, c.codepage, u"NOME C(12); OBS M"_s,
                  u"[('%1', '%1 memo')]"_s.arg(c.text));
        DbfTable t = DbfFolder(dir.path()).Table(u"t"_s);
        EXPECT_EQ(t.Header().languageDriver, c.driver);
        const DbfRecord r = t.Select().value(0);
        EXPECT_EQ(r.Value(u"NOME"_s).toString().trimmed(), c.text);
        EXPECT_EQ(r.Value(u"OBS"_s).toString(), c.text + u" memo"_s);
    }
}

// The first row gives each type a value, the second its blank or zero. The fractions, such as
// 0.125, are exact in binary, so plain equality holds.
TEST(DbfRead, TypedValues)
{
    TempFolder dir;
    MakeTable(dir.path(), u"t"_s, u"vfp"_s, u"cp1252"_s,
              u"C C(5); N N(10,4); F F(8,2); D D; L L; I I; T T; Y Y; B B; M M"_s,
              u"[('ab', 1.5, -2.25, datetime.date(2024,1,31), True, -7, "
              u"datetime.datetime(2024,1,31,13,14,15), 12.5, 0.125, 'texto'),"
              u" ('', 0, 0, None, False, 0, None, 0, 0, '')]"_s);
    DbfTable t = DbfFolder(dir.path()).Table(u"t"_s);
    const QList<DbfRecord> rows = t.Select();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_THROW(t.Select({{u"M"_s, u"texto"_s}}), DbfError); // memos are not compared
    const DbfRecord &a = rows[0];
    EXPECT_EQ(a.Value(u"C"_s), QVariant(u"ab   "_s));
    EXPECT_EQ(a.Value(u"N"_s), QVariant(1.5));
    EXPECT_EQ(a.Value(u"F"_s), QVariant(-2.25));
    EXPECT_EQ(a.Value(u"D"_s), QVariant(QDate(2024, 1, 31)));
    EXPECT_EQ(a.Value(u"L"_s), QVariant(true));
    EXPECT_EQ(a.Value(u"I"_s), QVariant(qint64(-7)));
    EXPECT_EQ(a.Value(u"T"_s).toDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s), u"2024-01-31 13:14:15"_s);
    EXPECT_EQ(a.Value(u"Y"_s), QVariant(12.5));
    EXPECT_EQ(a.Value(u"B"_s), QVariant(0.125));
    EXPECT_EQ(a.Value(u"M"_s), QVariant(u"texto"_s));
    const DbfRecord &b = rows[1];
    EXPECT_EQ(b.Value(u"C"_s), QVariant(u"     "_s));
    EXPECT_EQ(b.Value(u"N"_s), QVariant(0.0));
    // Blank dates and times are null, unlike the number and the texts around them, which read as
    // 0, blanks or empty text.
    EXPECT_TRUE(b.Value(u"D"_s).isNull());
    EXPECT_TRUE(b.Value(u"T"_s).isNull());
    EXPECT_EQ(b.Value(u"M"_s), QVariant(u""_s));
    EXPECT_THROW(a.Value(u"NONE"_s), DbfError);
}

// Char fields compare as FoxPro compares a field with a literal: trailing
// blanks ignored, case and leading blanks counting, no prefix match.
TEST(DbfRead, FilterComparesAsFoxPro)
{
    TempFolder dir;
    // The fourth row repeats the first one's CODIG and GRUPO but is deleted, so a filter that
    // matched deleted records would show 4 in the results below.
    MakeTable(dir.path(), u"itens"_s, u"vfp"_s, u"cp1252"_s, u"CODIG C(13); GRUPO C(3); QUANT N(12,4); D D"_s,
              u"[('X12', '1', 2, datetime.date(2024,5,6)), ('X123', '10', 3, None),"
              u" ('AÇÃO', '1', 4, None), ('X12', '1', 5, None)]"_s,
              u"[3]"_s);
    DbfTable t = DbfFolder(dir.path()).Table(u"itens"_s);
    struct Case {
        DbfFilter where;
        // Expected record numbers in file order. Conditions are joined by "and": grupo 1 alone
        // gives 1 and 3, with quant 4 only 3.
        QList<quint32> recnos;
    } cases[] = {
        {{{u"codig"_s, u"X12"_s}}, {1}},
        {{{u"CODIG"_s, u"X12    "_s}}, {1}},
        {{{u"codig"_s, u" X12"_s}}, {}},
        {{{u"codig"_s, u"X1"_s}}, {}},
        {{{u"codig"_s, u"x12"_s}}, {}},
        {{{u"grupo"_s, u"1"_s}}, {1, 3}},
        {{{u"grupo"_s, u"1"_s}, {u"quant"_s, 4}}, {3}},
        {{{u"codig"_s, u"ação"_s}}, {}},
        {{{u"codig"_s, u"AÇÃO"_s}}, {3}},
        {{{u"d"_s, QDate(2024, 5, 6)}}, {1}},
        {{}, {1, 2, 3}},
    };
    for (const Case &c : cases) {
        QList<quint32> got;
        for (const DbfRecord &r : t.Select(c.where))
            got.append(r.RecNo());
        // The empty filter has no first condition to print, hence the check before where[0].
        EXPECT_EQ(got, c.recnos) << (c.where.isEmpty() ? "all" : c.where[0].value.toString().toStdString());
    }
    // A value of the wrong type for its field, either way round, is an error and not an empty
    // result; so is an unknown field.
    EXPECT_THROW(t.Select({{u"quant"_s, u"4"_s}}), DbfError);
    EXPECT_THROW(t.Select({{u"codig"_s, 12}}), DbfError);
    EXPECT_THROW(t.Select({{u"nada"_s, 1}}), DbfError);
}

TEST(DbfRead, OrderByField)
{
    TempFolder dir;
    MakeTable(dir.path(), u"linha"_s, u"vfp"_s, u"cp1252"_s, u"GRUPO C(3); DESCRI C(20); CHAV C(7)"_s,
              u"[('02', 'BEBIDAS', '0000123'), ('01', 'ALIMENTOS', '0000009'), ('03', 'Zinco', '0000100')]"_s);
    DbfTable t = DbfFolder(dir.path()).Table(u"linha"_s);
    QStringList names;
    // Stored as 02, 01, 03; sorted by DESCRI as ALIMENTOS, BEBIDAS, Zinco, which gives 01, 02, 03.
    for (const DbfRecord &r : t.Select({}, DbfOrder{u"DESCRI"_s}))
        names.append(r.Value(u"GRUPO"_s).toString().trimmed());
    EXPECT_EQ(names, (QStringList{u"01"_s, u"02"_s, u"03"_s}));
    // The second member of DbfOrder reverses the order: 0000123 comes before 0000100 and 0000009.
    EXPECT_EQ(t.Select({}, DbfOrder{u"chav"_s, true}).value(0).Value(u"CHAV"_s), QVariant(u"0000123"_s));
}
