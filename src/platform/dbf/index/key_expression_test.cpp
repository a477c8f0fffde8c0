/*
 * Checks that parsed expressions yield the exact key bytes an index stores, and that unsupported
 * ones still report their fields. The first two tests build a one-row table, take the raw bytes of
 * its record and evaluate expressions against them. The last one compares computed keys with the
 * entries of an existing index, so the encoding is not judged only by expectations written here.
 */
#include "platform/dbf/index/key_expression.h"

#include "testing/qstring_printer.h"
#include "platform/dbf/dbf.h"
#include "platform/dbf/testing/dbf_test_support.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace dbf;
using namespace dbf_test;

TEST(KeyExpression, HeaderExample)
{
    TempFolder dir;
    MakeTable(dir.path(), u"t"_s, u"vfp"_s, u"cp1252"_s, u"DESCR C(5); CODIG N(5,0)"_s, u"[('Café', 12)]"_s);
    DbfTable t = DbfFolder(dir.path()).Table(u"t"_s);
    const KeyExpression e = KeyExpression::Parse(u"UPPER(descr)+STR(codig,5)"_s, t.Header());
    ASSERT_TRUE(e.IsSupported());
    // DESCR is five bytes, so "Café" carries one blank; STR(12,5) adds three more before "12",
    // which makes four blanks in all. The accented letter must come out as the single cp1252 byte
    // C9.
    EXPECT_EQ(e.KeyBytes(t.Select()[0].Bytes().constData(), t.Header()), "CAF\xC9    12");
}

// Keys in the index's byte form; expressions outside the kept set parse as
// unsupported, with the fields they name.
TEST(KeyExpression, KeysAndUnsupportedForms)
{
    TempFolder dir;
    // The field indexes expected below follow this order: NOME 0, N 1, I 2, D 3, L 4, M 5. Each
    // value exercises one encoding: accents, a fraction, a negative integer and a date.
    MakeTable(dir.path(), u"t"_s, u"vfp"_s, u"cp1252"_s, u"NOME C(6); N N(8,2); I I; D D; L L; M M"_s,
              u"[('ação', 12.5, -2, datetime.date(2024,3,9), True, 'x')]"_s);
    DbfTable t = DbfFolder(dir.path()).Table(u"t"_s);
    const DbfHeader h = t.Header();
    const QByteArray record = t.Select()[0].Bytes();
    struct Case {
        QString expression;
        QByteArray key; // empty: unsupported
        QList<int> fields;
    } cases[] = {
        {u"nome"_s, "a\xE7\xE3o  ", {0}},
        {u"UPPER(NOME)"_s, "A\xC7\xC3O  ", {0}},
        {u"left(nome, 2)"_s, "a\xE7", {0}},
        {u"STR(n)"_s, "        13", {1}},
        {u"STR(n,8,2)"_s, "   12.50", {1}},
        {u"STR(n,3,2)"_s, " 13", {1}},
        {u"STR(n,1)"_s, "*", {1}},
        {u"STR(i,4)"_s, "  -2", {2}},
        {u"DTOS(d)"_s, "20240309", {3}},
        {u"UPPER(nome) + DTOS(d)"_s, "A\xC7\xC3O  20240309", {0, 3}},
        {u"i"_s, QByteArray::fromHex("7ffffffe"), {2}},
        {u"n"_s, QByteArray::fromHex("c029000000000000"), {1}},
        {u"d"_s, QByteArray::fromHex("c142c56d80000000"), {3}},
        {u"LOWER(nome)"_s, {}, {0}},
        {u"SUBSTR(nome,1,2)+DTOS(d)"_s, {}, {0, 3}},
        {u"nome+n"_s, {}, {0, 1}},
        {u"m"_s, {}, {5}},
        {u"nada"_s, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expression.toStdString());
        const KeyExpression e = KeyExpression::Parse(c.expression, h);
        // An empty expected key doubles as the marker for unsupported, so a supported case needs a
        // non-empty one.
        EXPECT_EQ(e.IsSupported(), !c.key.isEmpty());
        // Keys are computed only for supported expressions, because the others have no usable
        // tree.
        if (e.IsSupported()) {
            EXPECT_EQ(e.KeyBytes(record.constData(), h).toHex(), c.key.toHex());
        }
        QList<int> fields = e.Fields().values();
        // QSet gives its values in no fixed order, so they are sorted before the comparison.
        std::sort(fields.begin(), fields.end());
        EXPECT_EQ(fields, c.fields);
    }
    const KeyExpression notDeleted = KeyExpression::Parse(u".NOT.DELETED()"_s, h);
    ASSERT_TRUE(notDeleted.IsSupported());
    EXPECT_TRUE(notDeleted.UsesDeleted());
    QByteArray deleted = record;
    // Byte 0 is the deletion flag; changing it in a copy leaves the original available as the live
    // record.
    deleted[0] = '*';
    EXPECT_TRUE(notDeleted.Holds(record.constData(), h));
    EXPECT_FALSE(notDeleted.Holds(deleted.constData(), h));
    EXPECT_TRUE(KeyExpression::Parse(u"!DELETED()"_s, h).Holds(record.constData(), h));
    // An empty clause accepts even the record marked deleted, since it looks at nothing.
    EXPECT_TRUE(KeyExpression::Parse(u""_s, h).Holds(deleted.constData(), h));
}

// The keys a real index holds are the ones computed here (STR() of an
// integer and a char field, cut to ten-character field names).
TEST(KeyExpression, AgreesWithRealIndex)
{
    TempFolder dir;
    // The three sample files are copied under one base name with table, memo and index extensions,
    // so that they open as an ordinary table called dbc.
    CopySample(dir.path(), u"FOXPRO-DB-TEST.DBC"_s, u"dbc.dbf"_s);
    CopySample(dir.path(), u"FOXPRO-DB-TEST.DCT"_s, u"dbc.fpt"_s);
    CopySample(dir.path(), u"FOXPRO-DB-TEST.DCX"_s, u"dbc.cdx"_s);
    DbfTable dbc = DbfFolder(dir.path()).Table(u"dbc"_s);
    const DbfHeader h = dbc.Header();
    // Index entries refer to records by number, so the bytes are kept by that number for lookup.
    QMap<quint32, QByteArray> records;
    for (const DbfRecord &r : dbc.Select())
        records[r.RecNo()] = r.Bytes();
    const KeyExpression e = KeyExpression::Parse(u"STR(parentid)+objecttype"_s, h);
    ASSERT_TRUE(e.IsSupported());
    const QList<CdxEntry> entries = dbc.TagEntries(u"OBJECTTYPE"_s);
    // Equal counts come first: the loop visits just the entries, and would not notice a record
    // that has none.
    ASSERT_EQ(entries.size(), records.size());
    for (const CdxEntry &entry : entries)
        EXPECT_EQ(e.KeyBytes(records[entry.recno].constData(), h), entry.key) << entry.recno;
}
