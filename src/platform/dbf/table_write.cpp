// Appends and deletions of DbfTable.
#include "platform/dbf/dbf_table.h"

#include "platform/dbf/dbf_error.h"
#include "platform/dbf/index/index_upkeep.h"
#include "platform/dbf/record_builder.h"
#include "platform/dbf/record_filter.h"
#include "platform/dbf/table_lock.h"
#include "platform/dbf/table_state.h"

#include <QDate>
#include <QtEndian>

#include <sys/stat.h>
#include <unistd.h>

namespace dbf {

namespace {

// An append writes right after the last record the header counts: a count
// past what the file holds (a damaged or crafted header) would write far
// beyond its end, so such a table is refused for writing.
void RequireCountWithinFile(const TableState &s, const DbfHeader &h)
{
    struct stat st = {};
    if (::fstat(s.fd, &st) != 0)
        throw DbfError(QStringLiteral("Tabela %1 ilegível").arg(s.name));
    const qint64 counted = qint64(h.headerLength) + qint64(h.recordCount) * h.recordLength;
    if (qint64(st.st_size) < counted) {
        const qint64 held = qMax<qint64>(0, qint64(st.st_size) - h.headerLength) / qMax<qint64>(1, h.recordLength);
        throw DbfError(QStringLiteral("Tabela %1 inválida para gravação: o cabeçalho conta %2 registros e o arquivo "
                                      "guarda %3")
                           .arg(s.name)
                           .arg(h.recordCount)
                           .arg(held));
    }
}

// What an append changes, as it was: the table's length and header (the
// count and date), and the memo file's length and next free block. Put back
// when a step after the first written byte fails, so that a refused append
// leaves every file as it found it.
class AppendUndo {
public:
    AppendUndo(const TableState &s) : s_(s)
    {
        tableSize_ = SizeOf(s.fd);
        header_ = ReadBytes(s.fd, 0, 32);
        if (s.memo.IsOpen()) {
            memoSize_ = SizeOf(s.memoFd);
            memoHeader_ = ReadBytes(s.memoFd, 0, 8);
        }
    }
    void Restore() const noexcept
    {
        if (tableSize_ >= 0)
            (void)::ftruncate(s_.fd, off_t(tableSize_));
        (void)::pwrite(s_.fd, header_.constData(), size_t(header_.size()), 0);
        if (memoSize_ >= 0) {
            (void)::ftruncate(s_.memoFd, off_t(memoSize_));
            (void)::pwrite(s_.memoFd, memoHeader_.constData(), size_t(memoHeader_.size()), 0);
        }
    }

private:
    static qint64 SizeOf(int fd)
    {
        struct stat st = {};
        return ::fstat(fd, &st) == 0 ? qint64(st.st_size) : -1;
    }
    static QByteArray ReadBytes(int fd, qint64 at, int n)
    {
        QByteArray b(n, '\0');
        b.truncate(qMax<ssize_t>(0, ::pread(fd, b.data(), size_t(n), off_t(at))));
        return b;
    }
    const TableState &s_;
    qint64 tableSize_ = -1, memoSize_ = -1;
    QByteArray header_, memoHeader_;
};

} // namespace

quint32 DbfTable::Append(const QList<DbfAssignment> &values)
{
    TableState &s = *state_;
    s.RequireWritable();
    const DbfHeader structure = s.ReadHeader();
    const RecordBuilder builder(s, structure);
    RecordBuilder::Built built = builder.Apply(builder.Blank(), values);
    IndexUpkeep index(s, structure, {}, IndexUpkeep::Append);

    TableLock lock = TableLock::Header(s.fd, structure, s.options.lockTimeoutMs, s.name);
    const DbfHeader h = s.ReadHeader();
    RequireCountWithinFile(s, h);
    const quint32 recno = h.recordCount + 1;
    // Everything that can refuse the append is asked before the first byte.
    index.Check(recno, {}, built.record, recno);
    const AppendUndo undo(s);
    try {
        builder.Commit(built);
        s.WriteAt(h.RecordOffset(recno), built.record + '\x1A');
        QByteArray stamp(7, '\0');
        const QDate today = QDate::currentDate();
        stamp[0] = char(today.year() - 1900);
        stamp[1] = char(today.month());
        stamp[2] = char(today.day());
        qToLittleEndian(recno, stamp.data() + 3);
        s.WriteAt(1, stamp);
        index.Apply(recno, {}, built.record, recno);
    } catch (...) {
        index.Restore();
        undo.Restore();
        throw;
    }
    return recno;
}

int DbfTable::Delete(const DbfFilter &where)
{
    TableState &s = *state_;
    s.RequireWritable();
    const DbfHeader h = s.ReadHeader();
    const RecordFilter filter(where, h, s.codePage, s.name);
    IndexUpkeep index(s, h, {}, IndexUpkeep::Delete);
    int marked = 0;
    for (const DbfRecord &row : Select(where)) {
        const quint32 recno = row.RecNo();
        TableLock lock = TableLock::Record(s.fd, h, recno, s.options.lockTimeoutMs, s.name);
        const QByteArray old = s.ReadRecord(recno, h);
        if (old[0] == '*' || !filter.Matches(old.constData()))
            continue;
        QByteArray now = old;
        now[0] = '*';
        index.Check(recno, old, now, h.recordCount);
        s.WriteAt(h.RecordOffset(recno), QByteArray(1, '*'));
        if (!index.IsEmpty()) {
            try {
                TableLock header = TableLock::Header(s.fd, h, s.options.lockTimeoutMs, s.name);
                index.Apply(recno, old, now, s.ReadHeader().recordCount);
            } catch (...) {
                index.Restore();
                (void)::pwrite(s.fd, old.constData(), 1, off_t(h.RecordOffset(recno)));
                throw;
            }
        }
        ++marked;
    }
    return marked;
}

} // namespace dbf
