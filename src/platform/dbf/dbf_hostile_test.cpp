// Damaged or crafted legacy files: each is the layer's error naming the
// table and what is wrong, read within the file's bounds and its size.
#include "platform/dbf/dbf.h"

#include "platform/dbf/testing/dbf_test_support.h"
#include "testing/file_bytes.h"
#include "testing/qstring_printer.h"

#include <QFileInfo>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace dbf;
using namespace dbf_test;

namespace {

// Overwrites bytes of a file at offset.
void Patch(const QString &path, qint64 offset, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << path.toStdString();
    ASSERT_TRUE(f.seek(offset));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray Le16(quint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray Le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray Be32(quint32 v)
{
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}

using vnftest::FileBytes;

// The message of the DbfError that work raises.
template <class Work>
QString ErrorOf(Work &&work)
{
    try {
        work();
    } catch (const DbfError &e) {
        return e.Message();
    }
    return u"(no error)"_s;
}

} // namespace

// Guards the reads of binary fields: an I field declared two bytes wide at
// the end of the record was read as four.
TEST(DbfHostile, BinaryFieldsOfAnotherWidthAreRefused)
{
    const struct {
        const char *fields;
        int fieldIndex; // the damaged field, its length becomes 2
        const char *message;
    } cases[] = {
        {"NOME C(5); QTD I", 1, "Tabela T inválida: campo QTD (I) de tamanho 2, e não 4"},
        {"NOME C(5); PRECO Y", 1, "Tabela T inválida: campo PRECO (Y) de tamanho 2, e não 8"},
        {"QUANDO T; NOME C(5)", 0, "Tabela T inválida: campo QUANDO (T) de tamanho 2, e não 8"},
        {"NOME C(5); PESO B", 1, "Tabela T inválida: campo PESO (B) de tamanho 2, e não 8"},
    };
    for (const auto &c : cases) {
        TempFolder dir;
        MakeTable(dir.path(), u"t"_s, u"vfp"_s, u"cp1252"_s, QString::fromLatin1(c.fields), u"[]"_s);
        const QString path = dir.file(u"t.dbf"_s);
        const QByteArray h = FileBytes(path);
        const int at = 32 + 32 * c.fieldIndex + 16;
        const int shrink = uchar(h[at]) - 2;
        Patch(path, at, QByteArray(1, '\x02'));
        Patch(path, 10, Le16(quint16(qFromLittleEndian<quint16>(h.constData() + 10) - shrink)));
        EXPECT_EQ(ErrorOf([&] { DbfFolder(dir.path()).Table(u"t"_s); }), QString::fromUtf8(c.message)) << c.fields;
    }
}

// Guards the allocation of a scan: a header counting four thousand million
// records of a small file asked for their bytes at once.
TEST(DbfHostile, ARecordCountPastTheFileReadsTheRecordsItHolds)
{
    TempFolder dir;
    MakeTable(dir.path(), u"t"_s, u"db3"_s, u"cp1252"_s, u"NOME C(250); OUTRO C(250)"_s,
              u"[('a', 'b'), ('c', 'd')]"_s);
    Patch(dir.file(u"t.dbf"_s), 4, Le32(0xFFFFFFF0u));
    const QList<DbfRecord> rows = DbfFolder(dir.path()).Table(u"t"_s).Select();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].Value(u"NOME"_s).toString().trimmed(), u"c"_s);
}

// Guards the append: it wrote at the offset of the header's count, so an
// 8 KB table counting a thousand million records became a sparse file of a
// hundred gigabytes. Such a table is refused for writing, by name, and the
// file is left as it was; one counting fewer than it holds still appends.
TEST(DbfHostile, AnAppendToATableCountingMoreRecordsThanItHoldsIsRefused)
{
    const struct {
        quint32 count;
        const char *message;   // null: appended
    } cases[] = {
        {1000000000u, "Tabela T inválida para gravação: o cabeçalho conta 1000000000 registros e o arquivo guarda 2"},
        {0xFFFFFFFFu, "Tabela T inválida para gravação: o cabeçalho conta 4294967295 registros e o arquivo guarda 2"},
        {3, "Tabela T inválida para gravação: o cabeçalho conta 3 registros e o arquivo guarda 2"},
        {1, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.count);
        TempFolder dir;
        MakeTable(dir.path(), u"t"_s, u"vfp"_s, u"cp1252"_s, u"NOME C(20)"_s, u"[('a',), ('b',)]"_s);
        const QString path = dir.file(u"t.dbf"_s);
        Patch(path, 4, Le32(c.count));
        const QByteArray before = FileBytes(path);
        DbfTable t = DbfFolder(dir.path()).Table(u"t"_s);
        const QString error = ErrorOf([&] { t.Append({DbfAssignment::Set(u"NOME"_s, u"novo"_s)}); });
        if (c.message) {
            EXPECT_EQ(error, QString::fromUtf8(c.message));
            EXPECT_EQ(FileBytes(path), before);
            EXPECT_EQ(QFileInfo(path).size(), before.size());
        } else {
            EXPECT_EQ(error, u"(no error)"_s);
            EXPECT_EQ(t.Header().recordCount, 2u);   // written over the second record, within the file
            EXPECT_LE(QFileInfo(path).size(), before.size() + 1);
        }
    }
}

// Guards the memo read: a block header asking for 1 GiB was allocated.
TEST(DbfHostile, AMemoLongerThanItsFileIsAnError)
{
    TempFolder dir;
    MakeTable(dir.path(), u"t"_s, u"vfp"_s, u"cp1252"_s, u"NOTA M; NOME C(5)"_s, u"[('texto', 'x')]"_s);
    const QByteArray record = FileBytes(dir.file(u"t.dbf"_s)).mid(qFromLittleEndian<quint16>(
        FileBytes(dir.file(u"t.dbf"_s)).constData() + 8));
    const quint32 block = qFromLittleEndian<quint32>(record.constData() + 1);
    const QByteArray fpt = FileBytes(dir.file(u"t.fpt"_s));
    const quint32 blockSize = qFromBigEndian<quint16>(fpt.constData() + 6);
    Patch(dir.file(u"t.fpt"_s), qint64(block) * blockSize + 4, Be32(1u << 30));
    const QList<DbfRecord> rows = DbfFolder(dir.path()).Table(u"t"_s).Select();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(ErrorOf([&] { rows[0].Value(u"NOTA"_s); }), u"Memo %1 da tabela T ilegível"_s.arg(block));
    EXPECT_EQ(rows[0].Value(u"NOME"_s).toString(), u"x    "_s); // the rest of the record still reads
}

// Guards the index walk: a key length from the file that passes its page
// read up to 64 KB beyond it.
TEST(DbfHostile, IndexKeyLengthsPastThePageAreAnError)
{
    TempFolder dir;
    for (const QString &f : {u"calls.dbf"_s, u"calls.CDX"_s, u"calls.FPT"_s})
        CopySample(dir.path(), f);
    const QString cdx = dir.file(u"calls.CDX"_s);
    const CdxTag tag = DbfFolder(dir.path()).Table(u"calls"_s).Tags().value(0);
    ASSERT_FALSE(tag.name.isEmpty());

    Patch(cdx, tag.headerOffset + 12, Le16(60000));
    EXPECT_TRUE(ErrorOf([&] { DbfFolder(dir.path()).Table(u"calls"_s).TagEntries(tag.name); })
                    .startsWith(u"Índice da tabela CALLS corrompido na posição"_s));
    EXPECT_TRUE(ErrorOf([&] { DbfFolder(dir.path()).Table(u"calls"_s).TagEntries(tag.name); })
                    .endsWith(u": chave de 60000 bytes"_s));

    Patch(cdx, 12, Le16(65535)); // the tag list's own key length
    EXPECT_TRUE(ErrorOf([&] { DbfFolder(dir.path()).Table(u"calls"_s).Tags(); })
                    .endsWith(u": chave de 65535 bytes"_s));
}

// An index damaged past what its reading walks (an interior page's sibling
// pointing beyond the file, met only when the tree is rewritten): the append
// is refused naming table and tag, and not a byte of any file changes (the
// table's size, record count and end-of-file mark included), so that a retry
// adds nothing twice.
TEST(DbfHostile, AnAppendOverADamagedIndexIsRefusedBeforeAByteChanges)
{
    TempFolder dir;
    for (const QString &f : {u"calls.dbf"_s, u"calls.CDX"_s, u"calls.FPT"_s})
        CopySample(dir.path(), f);
    {
        DbfTable calls = DbfFolder(dir.path()).Table(u"calls"_s);
        for (int i = 0; i < 150; ++i)   // trees of more than one level
            calls.Append({DbfAssignment::Set(u"CALL_ID"_s, 2000 + i), DbfAssignment::Set(u"CONTACT_ID"_s, i % 7),
                          DbfAssignment::Set(u"SUBJECT"_s, u"chamada de número %1"_s.arg(i))});
    }
    const QString cdx = dir.file(u"calls.CDX"_s);
    const QByteArray indice = FileBytes(cdx);
    CdxTag danificado;
    for (const CdxTag &tag : DbfFolder(dir.path()).Table(u"calls"_s).Tags()) {
        const quint32 raiz = qFromLittleEndian<quint32>(indice.constData() + tag.headerOffset);
        if (!(qFromLittleEndian<quint16>(indice.constData() + raiz) & 2)) {   // an interior root
            danificado = tag;
            Patch(cdx, raiz + 8, Le32(0x7FFFFE00));                           // its right sibling
            break;
        }
    }
    ASSERT_FALSE(danificado.name.isEmpty()) << "no tag of two levels";

    const QByteArray tabela = FileBytes(dir.file(u"calls.dbf"_s));
    const quint32 contagem = qFromLittleEndian<quint32>(tabela.constData() + 4);
    const QByteArray antes = FolderDigest(dir.path());
    DbfTable calls = DbfFolder(dir.path()).Table(u"calls"_s);
    for (int tentativa = 0; tentativa < 2; ++tentativa) {
        const QString erro = ErrorOf([&] {
            calls.Append({DbfAssignment::Set(u"CALL_ID"_s, 9000), DbfAssignment::Set(u"SUBJECT"_s, u"nova"_s),
                          DbfAssignment::Set(u"NOTES"_s, u"uma nota"_s)});
        });
        EXPECT_EQ(erro, u"O índice %1 da tabela CALLS (%2) não pode ser mantido: Índice da tabela CALLS ilegível na "
                        u"posição 2147483136; nada foi gravado"_s.arg(danificado.name, danificado.keyExpression));
    }
    const QByteArray depois = FileBytes(dir.file(u"calls.dbf"_s));
    EXPECT_EQ(depois.size(), tabela.size());
    EXPECT_EQ(qFromLittleEndian<quint32>(depois.constData() + 4), contagem);
    EXPECT_EQ(depois.back(), '\x1A');
    EXPECT_EQ(FolderDigest(dir.path()), antes);   // every byte of the table, its memo and its index
    EXPECT_EQ(calls.Select().size(), qsizetype(contagem));
}
