/*
 * Reads and updates one table through the file descriptors kept in a shared TableState. Select
 * reads the current header, loads the record area in one go, filters the raw bytes and copies out
 * the matching rows. Update takes its candidates from Select, then locks, re-reads and rechecks
 * each one before it writes the record and brings the index into step. Both read the header
 * afresh, so record counts changed by other programs are noticed.
 */
#include "platform/dbf/dbf_table.h"

#include "platform/dbf/dbf_error.h"
#include "platform/dbf/field_value.h"
#include "platform/dbf/index/index_upkeep.h"
#include "platform/dbf/record_builder.h"
#include "platform/dbf/record_filter.h"
#include "platform/dbf/table_lock.h"
#include "platform/dbf/table_state.h"

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace dbf {

// Tables and the records they return share this state, so the files stay open while a record is
// still held. A negative descriptor stands for a file that is not open.
TableState::~TableState()
{
    for (int f : {fd, memoFd, cdxFd})
        if (f >= 0)
            ::close(f);
}

DbfHeader TableState::ReadHeader() const
{
    // Read in two steps, because the header's full length is itself stored in bytes 8 and 9, low
    // byte first: 0x88 0x01 gives 392. The floor of 33 is the least Parse accepts.
    QByteArray fixed(32, '\0');
    if (::pread(fd, fixed.data(), 32, 0) != 32)
        throw DbfError(QStringLiteral("Tabela %1 ilegível").arg(name));
    const quint16 length = quint16(uchar(fixed[8]) | (uchar(fixed[9]) << 8));
    QByteArray bytes(qMax<int>(length, 33), '\0');
    if (::pread(fd, bytes.data(), size_t(bytes.size()), 0) != ssize_t(bytes.size()))
        throw DbfError(QStringLiteral("Tabela %1 ilegível").arg(name));
    return DbfHeader::Parse(bytes, name);
}

QByteArray TableState::ReadRecord(quint32 recno, const DbfHeader &h) const
{
    QByteArray bytes(h.recordLength, Qt::Uninitialized);
    // Records count from 1. The range is tested before the read because for 0 the unsigned recno -
    // 1 in RecordOffset would wrap round to a huge number.
    if (recno < 1 || recno > h.recordCount ||
        ::pread(fd, bytes.data(), h.recordLength, off_t(h.RecordOffset(recno))) != h.recordLength)
        throw DbfError(QStringLiteral("Registro %1 da tabela %2 ilegível").arg(recno).arg(name));
    return bytes;
}

void TableState::WriteAt(qint64 offset, const QByteArray &bytes) const
{
    // A write of fewer bytes than asked is a failure too.
    if (::pwrite(fd, bytes.constData(), size_t(bytes.size()), off_t(offset)) != ssize_t(bytes.size()))
        throw DbfError(QStringLiteral("Falha ao gravar a tabela %1").arg(name));
}

void TableState::RequireWritable() const
{
    if (!writable)
        throw DbfError(QStringLiteral("A tabela %1 não pode ser gravada (somente leitura)").arg(name));
}

QVariant DbfRecord::Value(int index) const
{
    const DbfHeader &h = state_->header;
    if (index < 0 || index >= h.fields.size())
        throw DbfError(QStringLiteral("Campo %1 inexistente na tabela %2").arg(index).arg(state_->name));
    // Decoded at each call from the record's own copy of its bytes, so a later change in the file
    // does not show in char or number fields.
    return WithinMemory(state_->name, [&] {
        return DecodeField(bytes_.constData(), h.fields[index], h, state_->codePage, &state_->memo);
    });
}

QVariant DbfRecord::Value(const QString &field) const
{
    const int i = state_->header.FieldIndex(field);
    if (i < 0)
        throw DbfError(QStringLiteral("Campo %1 inexistente na tabela %2").arg(field, state_->name));
    return Value(i);
}

const QString &DbfTable::Name() const { return state_->name; }
DbfHeader DbfTable::Header() const { return state_->ReadHeader(); }
CodePage DbfTable::codePage() const { return state_->codePage; }

QList<DbfRecord> DbfTable::Select(const DbfFilter &where, const std::optional<DbfOrder> &order) const
{
    return WithinMemory(state_->name, [&] { return SelectRows(where, order); });
}

QList<DbfRecord> DbfTable::SelectRows(const DbfFilter &where, const std::optional<DbfOrder> &order) const
{
    const DbfHeader h = state_->ReadHeader();
    const RecordFilter filter(where, h, state_->codePage, state_->name);
    // The records the header counts, as far as the file holds them.
    struct stat st = {};
    if (::fstat(state_->fd, &st) != 0)
        throw DbfError(QStringLiteral("Tabela %1 ilegível").arg(state_->name));
    // If the header counts 100 records of 26 bytes but only 2,000 bytes follow it, 2,000 are read
    // and 76 whole records used. A file shorter than its header gives 0.
    const qint64 size = qMin(qint64(h.recordCount) * h.recordLength, qMax<qint64>(0, st.st_size - h.headerLength));
    QByteArray all(size, Qt::Uninitialized);
    const ssize_t got = ::pread(state_->fd, all.data(), size_t(size), off_t(h.headerLength));
    if (got < 0)
        throw DbfError(QStringLiteral("Tabela %1 ilegível").arg(state_->name));
    QList<DbfRecord> rows;
    const quint32 complete = quint32(got / h.recordLength);
    for (quint32 i = 0; i < complete; ++i) {
        const char *rec = all.constData() + qint64(i) * h.recordLength;
        // The filter works on the raw record, so deleted and unmatched rows cost no copy.
        if (rec[0] == '*' || !filter.Matches(rec))
            continue;
        // The bytes are copied because the buffer of the whole scan is gone once this method
        // returns.
        DbfRecord r;
        r.state_ = state_;
        r.bytes_ = QByteArray(rec, h.recordLength);
        r.recno_ = i + 1;
        rows.append(std::move(r));
    }
    if (order) {
        // Looked up even when no row matched, so an unknown order field raises in that case too.
        const int f = h.FieldIndex(order->field);
        if (f < 0)
            throw DbfError(QStringLiteral("Campo %1 inexistente na tabela %2").arg(order->field, state_->name));
        const DbfField &field = h.fields[f];
        // A D field holds its date as year, month, day digits, so byte order is date order.
        const bool bytewise = field.type == 'C' || field.type == 'D';
        // Compared as unsigned bytes, so accented letters above 0x7F sort after ASCII even where
        // char is signed.
        const auto less = [&](const DbfRecord &a, const DbfRecord &b) {
            if (bytewise)
                return std::lexicographical_compare(
                    a.bytes_.constData() + field.offset, a.bytes_.constData() + field.offset + field.length,
                    b.bytes_.constData() + field.offset, b.bytes_.constData() + field.offset + field.length,
                    [](char x, char y) { return uchar(x) < uchar(y); });
            return a.Value(f).toDouble() < b.Value(f).toDouble();
        };
        // Descending swaps the operands instead of negating the result: equal rows still compare
        // as equal, and the stable sort keeps them in record order both ways.
        std::stable_sort(rows.begin(), rows.end(), [&](const DbfRecord &a, const DbfRecord &b) {
            return order->descending ? less(b, a) : less(a, b);
        });
    }
    return rows;
}

int DbfTable::Update(const DbfFilter &where, const QList<DbfAssignment> &set)
{
    TableState &s = *state_;
    s.RequireWritable();
    const DbfHeader h = s.ReadHeader();
    const RecordFilter filter(where, h, s.codePage, s.name);
    const RecordBuilder builder(s, h);
    QSet<int> changed;
    for (const DbfAssignment &a : set)
        changed.insert(builder.FieldOf(a.field));
    // Set up from the changed fields before the first record is locked or written.
    IndexUpkeep index(s, h, changed, IndexUpkeep::Update);

    int written = 0;
    // The candidates are fixed by this scan, so a row is visited once even if its new values match
    // the filter again. If a later row raises, the rows already written stay written.
    for (const DbfRecord &row : Select(where)) {
        const quint32 recno = row.RecNo();
        TableLock lock = TableLock::Record(s.fd, h, recno, s.options.lockTimeoutMs, s.name);
        // Add must start from this value and not from the scan's: if the quantity was 10 then and
        // is 8 now, adding -1.5 gives 6.5.
        const QByteArray old = s.ReadRecord(recno, h);
        if (old[0] == '*' || !filter.Matches(old.constData()))
            continue; // changed by another program since the scan
        RecordBuilder::Built now = builder.Apply(old, set);
        // Comes before Commit and WriteAt, so a key the index refuses leaves this record as it
        // was.
        index.Check(recno, old, now.record, h.recordCount);
        builder.Commit(now);
        // Counts matching rows, including those whose bytes turn out the same and need no write.
        ++written;
        if (now.record == old)
            continue;
        s.WriteAt(h.RecordOffset(recno), now.record);
        if (!index.IsEmpty()) {
            try {
                // Taken while the record lock is still held. The record count is read again under
                // it, since other programs may have appended since h was read.
                TableLock header = TableLock::Header(s.fd, h, s.options.lockTimeoutMs, s.name);
                index.Apply(recno, old, now.record, s.ReadHeader().recordCount);
            } catch (...) {
                // The record as it was: the index keeps pointing at its old keys.
                index.Restore();
                (void)::pwrite(s.fd, old.constData(), size_t(old.size()), off_t(h.RecordOffset(recno)));
                // The undo above calls pwrite directly and drops its result, because WriteAt could
                // raise and hide the error that is passed on here.
                throw;
            }
        }
    }
    return written;
}

QList<CdxTag> DbfTable::Tags() const
{
    return state_->cdx ? WithinMemory(state_->name, [&] { return state_->cdx->Tags(); }) : QList<CdxTag>{};
}

QList<CdxEntry> DbfTable::TagEntries(const QString &tag) const
{
    const DbfHeader h = state_->ReadHeader();
    for (CdxTag &t : Tags())
        if (t.name.compare(tag, Qt::CaseInsensitive) == 0) {
            // Entries gets the tag with charKey already set, from the type its key expression
            // yields for this table's fields. A table without an index has no tags and ends at the
            // error below.
            t.charKey = KeyExpression::Parse(t.keyExpression, h).ResultType() == KeyExpression::Char;
            return WithinMemory(state_->name, [&] { return state_->cdx->Entries(t); });
        }
    throw DbfError(QStringLiteral("Índice %1 inexistente na tabela %2").arg(tag, state_->name));
}

} // namespace dbf
