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
    index.Check(recno, {}, built.record);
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
        index.Check(recno, old, now);
        s.WriteAt(h.RecordOffset(recno), QByteArray(1, '*'));
        if (!index.IsEmpty()) {
            TableLock header = TableLock::Header(s.fd, h, s.options.lockTimeoutMs, s.name);
            index.Apply(recno, old, now, s.ReadHeader().recordCount);
        }
        ++marked;
    }
    return marked;
}

} // namespace dbf
