/*
 * Exercises DbfTable::Update on tables made in a temporary folder or copied from samples.
 * Successful writes are checked from outside the class, by other readers, by the raw field bytes
 * or by comparing the index with the rows. Refused writes are checked by taking a digest of the
 * folder before and after, which must be equal.
 */
#include "platform/dbf/dbf.h"

#include "fiscal/core/cp1252.h"
#include "testing/qstring_printer.h"
#include "platform/dbf/testing/dbf_test_support.h"
#include "platform/dbf/testing/index_check_test_support.h"

#include <QFile>
#include <QJsonArray>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace dbf;
using namespace dbf_test;

namespace {

// Takes the field's bytes straight from the file, padding included, so that the exact layout can
// be compared. The field must exist, because its index is used unchecked.
QByteArray FieldBytes(const QString &path, const DbfTable &t, quint32 recno, const QString &field)
{
    const DbfHeader h = t.Header();
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QByteArray all = f.readAll();
    const DbfField &d = h.fields[h.FieldIndex(field)];
    return all.mid(h.RecordOffset(recno) + d.offset, d.length);
}

} // namespace

// The company record's text set on every row, as a char and as a memo
// field, longer and shorter than before; the outside readers agree.
TEST(DbfUpdate, EveryRowOfCharAndMemoField)
{
    struct Case {
        QString kind, fields;
    } cases[] = {
        {u"vfp"_s, u"CARACTE4 M; FILER1 C(40)"_s},
        {u"vfp"_s, u"CARACTE4 C(120); FILER1 C(40)"_s},
        {u"fp"_s, u"CARACTE4 M; FILER1 C(40)"_s},
        {u"db3"_s, u"CARACTE4 M; FILER1 C(40)"_s},
        {u"db3"_s, u"CARACTE4 C(120); FILER1 C(40)"_s},
    };
    // 75 + 1 + 30 = 106 characters: longer than the 80 in the first row, yet within the C(120)
    // variant.
    const QString longer = QString(75, u'x') + u"3"_s + QString(30, u'y');
    for (const Case &c : cases) {
        SCOPED_TRACE((c.kind + u' ' + c.fields).toStdString());
        TempFolder dir;
        // Row 2, counted from 0, is the deleted one, so two live rows remain.
        MakeTable(dir.path(), u"memo1"_s, c.kind, u"cp1252"_s, c.fields,
                  u"[('%1', 'IN'), ('curto', 'X'), ('apagado', 'Z')]"_s.arg(QString(80, u'a')), u"[2]"_s);
        DbfTable memo1 = DbfFolder(dir.path()).Table(u"MEMO1"_s);
        for (const QString &text : {longer, u"Ação curta"_s}) {
            // The empty filter takes every live row; the deleted third one is neither written nor
            // counted.
            EXPECT_EQ(memo1.Update({}, {DbfAssignment::Set(u"CARACTE4"_s, text)}), 2);
            const QJsonArray rows = DbfRead(dir.file(u"memo1.dbf"_s));
            ASSERT_EQ(rows.size(), 2);
            for (const QJsonValue &row : rows)
                EXPECT_EQ(row.toArray()[0].toString(), text);
            // The field next to the changed one keeps its value, which a write at a wrong offset
            // or width would spoil.
            EXPECT_EQ(rows[0].toArray()[1].toString(), u"IN"_s);
            if (c.kind == u"db3"_s) {
                // One line per live row; a broken record layout or a revived row would change the
                // count.
                const QString listing = DbView(dir.file(u"memo1.dbf"_s));
                EXPECT_EQ(listing.count(u'\n'), 2) << listing.toStdString();
                EXPECT_TRUE(listing.contains(u"IN"_s));
                // Checked only where the text lies in the record itself and not in the memo file.
                if (c.fields.contains(u"C(120)"_s)) {
                    // The text is turned into its cp1252 bytes and those are read as Latin-1, to
                    // match how the listing shows the accented letters of the short text.
                    EXPECT_TRUE(listing.contains(QString::fromLatin1(ToCp1252(text)))) << listing.toStdString();
                }
            }
        }
    }
}

// quant = quant - 1.5, read and written under the record lock; numbers fill
// the field's width with its decimals.
TEST(DbfUpdate, NumericAddUnderLock)
{
    TempFolder dir;
    MakeTable(dir.path(), u"itens"_s, u"vfp"_s, u"cp1252"_s, u"CODIG C(13); QUANT N(12,4); VENDA N(10,2)"_s,
              u"[('A1', 10, 1), ('A2', 0, 2), ('A1', 3, 3)]"_s);
    DbfTable itens = DbfFolder(dir.path()).Table(u"itens"_s);
    // Both A1 rows change, each from its own value: 10 becomes 8.5 and 3 becomes 1.5.
    EXPECT_EQ(itens.Update({{u"codig"_s, u"A1"_s}}, {DbfAssignment::Add(u"quant"_s, -1.5)}), 2);
    // Two assignments go into one record and count as one row. The names differ in case from the
    // earlier call, as field lookup ignores case.
    EXPECT_EQ(itens.Update({{u"codig"_s, u"A2"_s}}, {DbfAssignment::Add(u"QUANT"_s, 1.5),
                                                       DbfAssignment::Set(u"VENDA"_s, 12.5)}),
              1);
    // N(12,4) is twelve bytes wide: six blanks and "8.5000".
    EXPECT_EQ(FieldBytes(dir.file(u"itens.dbf"_s), itens, 1, u"QUANT"_s), "      8.5000");
    EXPECT_EQ(FieldBytes(dir.file(u"itens.dbf"_s), itens, 2, u"QUANT"_s), "      1.5000");
    // N(10,2) gives five blanks and "12.50".
    EXPECT_EQ(FieldBytes(dir.file(u"itens.dbf"_s), itens, 2, u"VENDA"_s), "     12.50");
    const QJsonArray rows = DbfRead(dir.file(u"itens.dbf"_s));
    EXPECT_EQ(rows[2].toArray()[1].toDouble(), 1.5);
    // Values that do not fit or are of the wrong kind change nothing.
    const QByteArray before = FolderDigest(dir.path());
    // With its two decimals this number needs 12 characters, and the field has 10.
    EXPECT_THROW(itens.Update({}, {DbfAssignment::Set(u"VENDA"_s, 123456789.0)}), DbfError);
    EXPECT_THROW(itens.Update({}, {DbfAssignment::Set(u"VENDA"_s, u"12"_s)}), DbfError);
    // Adding is for numeric fields; CODIG is a char field.
    EXPECT_THROW(itens.Update({}, {DbfAssignment::Add(u"CODIG"_s, 1)}), DbfError);
    EXPECT_THROW(itens.Update({}, {DbfAssignment::Set(u"NADA"_s, 1)}), DbfError);
    EXPECT_EQ(FolderDigest(dir.path()), before);
}

// Another process holding the record's lock at FoxPro's offset: the update
// waits, then fails naming table and record, and writes nothing.
TEST(DbfUpdate, RecordLockedByAnotherProcess)
{
    struct Case {
        // Visual FoxPro tables lock record n at 0x7FFFFFFE - n, so 0x7FFFFFFC for record 2. The -1
        // marks the older kind, whose offset depends on the header length and is worked out from
        // the open table below.
        QString kind;
        qint64 offset; // of record 2
    } cases[] = {{u"vfp"_s, 0x7FFFFFFE - 2}, {u"fp"_s, -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        TempFolder dir;
        MakeTable(dir.path(), u"itens"_s, c.kind, u"cp1252"_s, u"CODIG C(13); QUANT N(12,4); OBS M"_s,
                  u"[('A1', 1, ''), ('A2', 2, '')]"_s);
        DbfOptions options;
        // Shorter than the default of 2000, so the expected wait does not slow the test.
        options.lockTimeoutMs = 300;
        DbfTable itens = DbfFolder(dir.path(), options).Table(u"itens"_s);
        const DbfHeader h = itens.Header();
        // For the older kind the lock lies at the record's own place in the file, moved up by
        // 0x40000000.
        const qint64 offset = c.offset >= 0 ? c.offset : 0x40000000 + h.RecordOffset(2);
        const QByteArray before = FolderDigest(dir.path());
        {
            // The inner block limits how long the lock is held; the same update has to succeed
            // after it closes.
            LockHolder holder(dir.file(u"itens.dbf"_s), offset);
            ASSERT_TRUE(holder.Locked());
            try {
                itens.Update({{u"codig"_s, u"A2"_s}}, {DbfAssignment::Add(u"quant"_s, -1)});
                // Reached only if Update returned normally, which would mean the lock was ignored.
                ADD_FAILURE() << "no lock error";
            } catch (const DbfLockError &e) {
                EXPECT_EQ(e.Message(), u"O registro 2 da tabela ITENS está bloqueado por outro usuário"_s);
            }
            EXPECT_EQ(FolderDigest(dir.path()), before);
            // Another record is free.
            EXPECT_EQ(itens.Update({{u"codig"_s, u"A1"_s}}, {DbfAssignment::Add(u"quant"_s, -1)}), 1);
        }
        EXPECT_EQ(itens.Update({{u"codig"_s, u"A2"_s}}, {DbfAssignment::Add(u"quant"_s, -1)}), 1);
    }
}

// An index tag over the changed field: kept when its expression is known,
// else the write is refused before a byte changes, naming table and tag.
TEST(DbfUpdate, StructuralIndexFollowsOrRefuses)
{
    TempFolder dir;
    for (const QString &f : {u"setup.dbf"_s, u"setup.CDX"_s, u"contacts.dbf"_s, u"contacts.CDX"_s, u"contacts.FPT"_s})
        CopySample(dir.path(), f);
    // A database container is itself a table with a memo file and an index, so under these names
    // it opens like any other.
    CopySample(dir.path(), u"FOXPRO-DB-TEST.DBC"_s, u"dbc.dbf"_s);
    CopySample(dir.path(), u"FOXPRO-DB-TEST.DCT"_s, u"dbc.fpt"_s);
    CopySample(dir.path(), u"FOXPRO-DB-TEST.DCX"_s, u"dbc.cdx"_s);
    DbfFolder folder(dir.path());

    DbfTable setup = folder.Table(u"setup"_s);
    ExpectIndexConsistent(setup);
    // ZEBRA and AAA send the two changed keys towards opposite ends of the alphabet, so their
    // entries must change places in the tag.
    EXPECT_EQ(setup.Update({{u"key_name"_s, u"CALLS"_s}}, {DbfAssignment::Set(u"KEY_NAME"_s, u"ZEBRA"_s)}), 1);
    EXPECT_EQ(setup.Update({{u"key_name"_s, u"CONTACTS"_s}}, {DbfAssignment::Set(u"KEY_NAME"_s, u"AAA"_s)}), 1);
    ExpectIndexConsistent(setup);
    QList<quint32> order;
    for (const CdxEntry &e : setup.TagEntries(u"KEY_NAME"_s))
        order.append(e.recno);
    EXPECT_EQ(order, (QList<quint32>{2, 3, 1}));

    DbfTable contacts = folder.Table(u"contacts"_s);
    ExpectIndexConsistent(contacts);
    // Changes an indexed number and a memo field of the same row in one call.
    EXPECT_EQ(contacts.Update({{u"contact_id"_s, 2}}, {DbfAssignment::Set(u"CONTACT_ID"_s, 99),
                                                        DbfAssignment::Set(u"NOTES"_s, u"nota"_s)}),
              1);
    ExpectIndexConsistent(contacts);
    // A candidate key already taken.
    EXPECT_THROW(contacts.Update({{u"contact_id"_s, 3}}, {DbfAssignment::Set(u"CONTACT_ID"_s, 1)}), DbfIndexError);
    // The refused change neither removed nor hid a row.
    EXPECT_EQ(DbfRead(dir.file(u"contacts.dbf"_s)).size(), 5);

    // LOWER() is not kept: a change of a field it names is refused.
    DbfTable dbc = folder.Table(u"dbc"_s);
    const QByteArray before = FolderDigest(dir.path());
    try {
        dbc.Update({{u"objecttype"_s, u"Table"_s}}, {DbfAssignment::Set(u"OBJECTNAME"_s, u"outra"_s)});
        ADD_FAILURE() << "no index error";
    } catch (const DbfIndexError &e) {
        // Only the start is compared: it has to name the tag and the table, and the reason after
        // it is left open.
        EXPECT_TRUE(e.Message().startsWith(u"O índice OBJECTNAME da tabela DBC"_s)) << e.what();
    }
    EXPECT_EQ(FolderDigest(dir.path()), before);
    // A field no tag names can change.
    EXPECT_EQ(dbc.Update({{u"objecttype"_s, u"Database"_s}}, {DbfAssignment::Set(u"USER"_s, u"x"_s)}), 5);
    ExpectIndexConsistent(dbc, {u"OBJECTNAME"_s});
}

// A table whose header names a structural index that is not beside it is
// not written: the legacy store program would find its index out of step.
TEST(DbfUpdate, MissingStructuralIndexRefuses)
{
    TempFolder dir;
    MakeTable(dir.path(), u"itens"_s, u"fp"_s, u"cp850"_s, u"CODIG C(13); OBS M"_s, u"[('A1', '')]"_s);
    QFile file(dir.file(u"itens.dbf"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Byte 28 holds the table flags, and bit 0x01 announces a structural index. No such file was
    // made, so the header now names one that is absent.
    file.seek(28);
    file.write("\x01", 1);
    file.close();
    DbfTable itens = DbfFolder(dir.path()).Table(u"itens"_s);
    // Reading stays possible; only the writes below are refused.
    EXPECT_EQ(itens.Select().size(), 1);
    const QByteArray before = FolderDigest(dir.path());
    EXPECT_THROW(itens.Update({}, {DbfAssignment::Set(u"CODIG"_s, u"B"_s)}), DbfIndexError);
    EXPECT_THROW(itens.Append({DbfAssignment::Set(u"CODIG"_s, u"B"_s)}), DbfIndexError);
    EXPECT_EQ(FolderDigest(dir.path()), before);
}
