/*
 * Appends and deletes rows in legacy tables and checks the files from two sides, through DbfTable
 * itself and through separate readers or the raw bytes. Each test works in a temporary folder, on
 * tables made for it or on copies of real samples. Tests of a refused write take a digest of the
 * whole folder first and compare it afterwards, which shows that table, memo and index were all
 * left alone. Tests of accepted writes check record counts and, for indexed tables, the entries of
 * each tag.
 */
#include "platform/dbf/dbf.h"

#include "testing/file_bytes.h"
#include "testing/qstring_printer.h"
#include "platform/dbf/testing/dbf_test_support.h"
#include "platform/dbf/testing/index_check_test_support.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace dbf;
using namespace dbf_test;

namespace {

using vnftest::FileBytes;

// The samples pair a lower-case .dbf with upper-case .CDX and .FPT names, so on a case-sensitive
// file system the companions must be found whatever their letter case.
void CopyRealTables(const TempFolder &dir)
{
    for (const QString &f : {u"calls.dbf"_s, u"calls.CDX"_s, u"calls.FPT"_s, u"contacts.dbf"_s, u"contacts.CDX"_s,
                             u"contacts.FPT"_s, u"setup.dbf"_s, u"setup.CDX"_s, u"types.dbf"_s, u"types.CDX"_s})
        CopySample(dir.path(), f);
}

} // namespace

// A row of filanca as the stock export writes it: text, numbers filling
// their width with four decimals, the date value of the export day.
TEST(DbfAppend, TypedRowReadByOutsideReaders)
{
    struct Case {
        QString kind;
        bool dbview;
    } cases[] = {{u"vfp"_s, false}, {u"fp"_s, false}, {u"db3"_s, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        TempFolder dir;
        // The second record is created as deleted, so it takes up a place in the file but is
        // hidden from readers.
        MakeTable(dir.path(), u"filanca"_s, c.kind, u"cp1252"_s,
                  u"nrnf C(9); modelo C(2); data D; codig C(13); descr C(60); quant N(12,4); chav C(7); OBS M"_s,
                  u"[('1', '65', datetime.date(2024,1,1), 'A', 'x', 1, '0000123', 'old'), "
                  u"('2', '65', None, 'B', 'y', 2, '0000009', '')]"_s,
                  u"[1]"_s);
        // Asked for in upper case although the file name is in lower case.
        DbfTable filanca = DbfFolder(dir.path()).Table(u"FILANCA"_s);
        const QDate day(2025, 12, 31);
        const quint32 recno = filanca.Append({DbfAssignment::Set(u"nrnf"_s, u"77"_s),
                                              DbfAssignment::Set(u"modelo"_s, u"65"_s),
                                              DbfAssignment::Set(u"data"_s, day),
                                              DbfAssignment::Set(u"codig"_s, u"          123"_s),
                                              DbfAssignment::Set(u"descr"_s, u"PÃO D'ÁGUA"_s),
                                              DbfAssignment::Set(u"quant"_s, 1.5),
                                              DbfAssignment::Set(u"chav"_s, u"0000124"_s),
                                              DbfAssignment::Set(u"OBS"_s, u"memo novo"_s)});
        // Record numbers start at 1 and count deleted records, so the new row is 3 although only
        // one live row came before it.
        EXPECT_EQ(recno, 3u);
        const QByteArray bytes = FileBytes(dir.file(u"filanca.dbf"_s));
        const DbfHeader h = filanca.Header();
        EXPECT_EQ(h.recordCount, 3u);
        // Header, three records and one end-of-file byte: the old marker has to be overwritten by
        // the new record and written again after it, or the size would be off.
        EXPECT_EQ(bytes.size(), h.headerLength + 3 * h.recordLength + 1);
        EXPECT_EQ(bytes.back(), '\x1A');
        const QByteArray row = bytes.mid(h.RecordOffset(3), h.recordLength);
        // The number is aligned right in its twelve places: 1.5 with four decimals takes six
        // characters, after six blanks.
        EXPECT_EQ(row.mid(h.fields[h.FieldIndex(u"quant"_s)].offset, 12), "      1.5000");
        EXPECT_EQ(row.mid(h.fields[h.FieldIndex(u"data"_s)].offset, 8), "20251231");

        const QJsonArray rows = DbfRead(dir.file(u"filanca.dbf"_s));
        // Two of the three records are live, the first and the new one, so the appended row is at
        // index 1.
        ASSERT_EQ(rows.size(), 2);
        const QJsonArray last = rows[1].toArray();
        EXPECT_EQ(last[0].toString(), u"77"_s);
        EXPECT_EQ(last[2].toString(), u"2025-12-31"_s);
        EXPECT_EQ(last[3].toString(), u"          123"_s);
        EXPECT_EQ(last[4].toString(), u"PÃO D'ÁGUA"_s);
        EXPECT_EQ(last[5].toDouble(), 1.5);
        EXPECT_EQ(last[7].toString(), u"memo novo"_s);
        // The older memo must still read as before, which shows that the new text went to a place
        // of its own.
        EXPECT_EQ(rows[0].toArray()[7].toString(), u"old"_s);
        if (c.dbview) {
            const QString listing = DbView(dir.file(u"filanca.dbf"_s));
            EXPECT_EQ(listing.count(u'\n'), 2) << listing.toStdString();
            EXPECT_TRUE(listing.contains(u"|20251231|          123|"_s)) << listing.toStdString();
            EXPECT_TRUE(listing.contains(u"1.5000|0000124|"_s)) << listing.toStdString();
        }

        // Deleted rows disappear for both readers.
        EXPECT_EQ(filanca.Delete({{u"nrnf"_s, u"77"_s}, {u"modelo"_s, u"65"_s}, {u"codig"_s, u"          123"_s}}), 1);
        // The row matches the filter but is already deleted, so it is neither found nor counted
        // again.
        EXPECT_EQ(filanca.Delete({{u"nrnf"_s, u"77"_s}}), 0);
        EXPECT_EQ(DbfRead(dir.file(u"filanca.dbf"_s)).size(), 1);
        EXPECT_EQ(filanca.Select().size(), 1);
        if (c.dbview) {
            EXPECT_EQ(DbView(dir.file(u"filanca.dbf"_s)).count(u'\n'), 1);
        }
    }
}

// Real tables with compound indexes: after appends (enough to split leaf
// pages) and deletions, each live record is found under each tag, in order.
TEST(DbfAppend, RealIndexStaysConsistent)
{
    TempFolder dir;
    CopyRealTables(dir);
    DbfFolder folder(dir.path());
    DbfTable calls = folder.Table(u"calls"_s);
    DbfTable setup = folder.Table(u"setup"_s);
    DbfTable contacts = folder.Table(u"contacts"_s);
    // The samples are checked before any write, so that a later failure can be blamed on the
    // writes.
    for (DbfTable *t : {&calls, &setup, &contacts})
        ExpectIndexConsistent(*t);

    for (int i = 0; i < 400; ++i) {
        // CALL_ID falls from 1000 to 601, so each new key sorts before those appended earlier, and
        // inserts keep landing in front of them.
        calls.Append({DbfAssignment::Set(u"CALL_ID"_s, 1000 - i), DbfAssignment::Set(u"CONTACT_ID"_s, i % 7),
                      DbfAssignment::Set(u"SUBJECT"_s, u"chamada %1"_s.arg(i)),
                      DbfAssignment::Set(u"NOTES"_s, u"nota %1"_s.arg(i))});
        // 37 and 400 share no factor, so i * 37 modulo 400 gives each number from 0 to 399 once,
        // in scattered order: K0000, K0037, K0074. Keys stay unique while inserts fall all over
        // the tag.
        setup.Append({DbfAssignment::Set(u"KEY_NAME"_s, u"K%1"_s.arg((i * 37) % 400, 4, 10, QChar(u'0'))),
                      DbfAssignment::Set(u"VALUE"_s, i)});
    }
    contacts.Append({DbfAssignment::Set(u"CONTACT_ID"_s, 6), DbfAssignment::Set(u"CONTACT_TY"_s, 1),
                     DbfAssignment::Set(u"FIRST_NAME"_s, u"Zé"_s)});
    // Three sample rows have contact 3, and i % 7 is 3 for 57 of the 400 appended ones (3, 10, up
    // to 395).
    EXPECT_EQ(calls.Delete({{u"CONTACT_ID"_s, 3}}), 3 + 57);
    EXPECT_EQ(setup.Delete({{u"KEY_NAME"_s, u"K0037"_s}}), 1);
    for (DbfTable *t : {&calls, &setup, &contacts}) {
        SCOPED_TRACE(t->Name().toStdString());
        ExpectIndexConsistent(*t);
        // The index is made of 512-byte pages, so a remainder would mean a page written in part.
        EXPECT_EQ(FileBytes(dir.file(t->Name().toLower() + u".CDX"_s)).size() % 512, 0);
    }
    // The candidate key keeps its uniqueness.
    EXPECT_THROW(calls.Append({DbfAssignment::Set(u"CALL_ID"_s, 1000)}), DbfIndexError);
    EXPECT_EQ(DbfRead(dir.file(u"calls.dbf"_s)).size(), 16 + 400 - 60);
    // Deleted records keep their entries in a tag without a FOR clause, so the 60 deletions do not
    // lower this count; the refused append must not raise it either.
    EXPECT_EQ(calls.TagEntries(u"CALL_ID"_s).size(), 16 + 400);
}

// A tag whose FOR clause leaves deleted records out loses the entry.
TEST(DbfAppend, ForClauseFollowsDeletion)
{
    TempFolder dir;
    CopyRealTables(dir);
    // The KEY_NAME tag of setup given the clause ".NOT.DELETED()" (no record
    // is deleted, so its entries stay right).
    QFile cdx(dir.file(u"setup.CDX"_s));
    ASSERT_TRUE(cdx.open(QIODevice::ReadWrite));
    QByteArray header = cdx.read(1536 + 1024);
    // The option bit, the clause text after the key expression and the clause length must all
    // agree for the tag to be read as having a FOR clause.
    header[1536 + 14] = char(uchar(header[1536 + 14]) | 0x08);
    // The length is given because the text holds zero bytes, at which a plain C string would end:
    // 9 bytes for the key and 15 for the clause, each with its terminator.
    const QByteArray pool = QByteArray("key_name\0.NOT.DELETED()\0", 24);
    header.replace(1536 + 512, pool.size(), pool);
    qToLittleEndian(quint16(15), header.data() + 1536 + 506);
    // Reading moved the position past the tag header; without going back, the changed bytes would
    // land after it.
    cdx.seek(0);
    cdx.write(header);
    cdx.close();

    DbfTable setup = DbfFolder(dir.path()).Table(u"setup"_s);
    // Confirms that the edited header is understood; otherwise the counts below would test an
    // ordinary tag.
    EXPECT_EQ(setup.Tags().value(0).forExpression, u".NOT.DELETED()"_s);
    EXPECT_EQ(setup.Delete({{u"KEY_NAME"_s, u"CONTACTS"_s}}), 1);
    setup.Append({DbfAssignment::Set(u"KEY_NAME"_s, u"NEW"_s)});
    ExpectIndexConsistent(setup);
    // One entry left with the deletion and one came with the append, so three remain; a tag that
    // ignored its clause would hold four.
    EXPECT_EQ(setup.TagEntries(u"KEY_NAME"_s).size(), 3);
}

// An expression the index upkeep does not know refuses the append and the
// deletion before a byte of any file changes, naming table and tag.
TEST(DbfAppend, UnsupportedTagRefusesBeforeWriting)
{
    TempFolder dir;
    // A FoxPro database container is itself a table with memo and index, so under these extensions
    // it opens like any other.
    CopySample(dir.path(), u"FOXPRO-DB-TEST.DBC"_s, u"dbc.dbf"_s);
    CopySample(dir.path(), u"FOXPRO-DB-TEST.DCT"_s, u"dbc.fpt"_s);
    CopySample(dir.path(), u"FOXPRO-DB-TEST.DCX"_s, u"dbc.cdx"_s);
    DbfTable dbc = DbfFolder(dir.path()).Table(u"dbc"_s);
    const QByteArray before = FolderDigest(dir.path());
    const QString expected =
        u"O índice OBJECTNAME da tabela DBC (STR(parentid)+objecttype+LOWER(objectname)) não pode ser mantido: "
        u"expressão não suportada; nada foi gravado"_s;
    try {
        dbc.Append({DbfAssignment::Set(u"OBJECTTYPE"_s, u"Table"_s), DbfAssignment::Set(u"PROPERTY"_s, u"p"_s)});
        ADD_FAILURE() << "no index error";
    } catch (const DbfIndexError &e) {
        EXPECT_EQ(e.Message(), expected);
    }
    try {
        dbc.Delete({{u"OBJECTTYPE"_s, u"Table"_s}});
        ADD_FAILURE() << "no index error";
    } catch (const DbfIndexError &e) {
        EXPECT_EQ(e.Message(), expected);
    }
    // One comparison covers both refusals, since the digest was taken before the first.
    EXPECT_EQ(FolderDigest(dir.path()), before);
}

// The header lock held by another process: the append waits, then fails
// naming the table, and writes nothing.
TEST(DbfAppend, HeaderLockedByAnotherProcess)
{
    TempFolder dir;
    MakeTable(dir.path(), u"filanca"_s, u"vfp"_s, u"cp1252"_s, u"chav C(7)"_s, u"[('0000001',)]"_s);
    DbfOptions options;
    // Shortens the retry time of about two seconds, so the expected failure comes quickly.
    options.lockTimeoutMs = 300;
    DbfTable filanca = DbfFolder(dir.path(), options).Table(u"filanca"_s);
    const QByteArray before = FolderDigest(dir.path());
    {
        // A forked child holds the header byte with a classic fcntl lock.
        QProcess holder;
        // It has to be another process, as fcntl locks do not conflict within one. The child keeps
        // the lock while it waits on its input.
        holder.start(kPython, {u"-c"_s, uR"(
import sys, fcntl, os
fd = os.open(sys.argv[1], os.O_RDWR)
fcntl.lockf(fd, fcntl.LOCK_EX | fcntl.LOCK_NB, 1, 0x7FFFFFFE)
print('locked', flush=True)
sys.stdin.read()
)"_s, dir.file(u"filanca.dbf"_s)});
        // Waits for the child's "locked" line; an append tried earlier could get in before the
        // lock.
        ASSERT_TRUE(holder.waitForReadyRead(10000));
        try {
            filanca.Append({DbfAssignment::Set(u"chav"_s, u"0000002"_s)});
            ADD_FAILURE() << "no lock error";
        } catch (const DbfLockError &e) {
            EXPECT_EQ(e.Message(), u"O cabeçalho da tabela FILANCA está bloqueado por outro usuário"_s);
        }
        EXPECT_EQ(FolderDigest(dir.path()), before);
        // End of input lets the child exit, and its lock goes with it.
        holder.closeWriteChannel();
        holder.waitForFinished(5000);
    }
    // The same table object works once the lock is gone, and number 2 shows that the failed try
    // used up no record.
    EXPECT_EQ(filanca.Append({DbfAssignment::Set(u"chav"_s, u"0000002"_s)}), 2u);
}
