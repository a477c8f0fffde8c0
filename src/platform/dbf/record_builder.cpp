/*
 * Turns a list of assignments into the new bytes of a record in two stages. Apply works on a copy
 * of the old bytes and writes to no file: it queues each memo value with the block number the old
 * record held. Commit then stores the queued values and patches the resulting block numbers into
 * the record, so it has to run before the record itself is written. Blank supplies the starting
 * bytes when there is no old record.
 */
#include "platform/dbf/record_builder.h"

#include "platform/dbf/dbf_error.h"
#include "platform/dbf/field_value.h"
#include "platform/dbf/table_lock.h"
#include "platform/dbf/table_state.h"

namespace dbf {

RecordBuilder::RecordBuilder(TableState &state, const DbfHeader &header) : state_(state), header_(header) {}

int RecordBuilder::FieldOf(const QString &name) const
{
    const int i = header_.FieldIndex(name);
    // A field of type '0' is refused as if it did not exist, so no assignment can reach it by
    // name.
    if (i < 0 || header_.fields[i].type == '0')
        throw DbfError(QStringLiteral("Campo %1 inexistente na tabela %2").arg(name, state_.name));
    return i;
}

QByteArray RecordBuilder::Blank() const
{
    // Byte 0 of a record is its deletion mark, so the blank fill also makes the record a live one.
    QByteArray r(header_.recordLength, ' ');
    for (const DbfField &f : header_.fields) {
        // 'B' counts as binary only in Visual FoxPro tables, and a memo pointer only when it is 4
        // bytes wide; a wider pointer stays blank.
        const bool binary = f.type == 'I' || f.type == 'Y' || f.type == 'T' || f.type == '0' ||
                            (f.type == 'B' && header_.IsVisualFoxPro()) || (f.IsMemo() && f.length == 4);
        if (binary)
            r.replace(f.offset, f.length, QByteArray(f.length, '\0'));
    }
    return r;
}

RecordBuilder::Built RecordBuilder::Apply(const QByteArray &old, const QList<DbfAssignment> &set) const
{
    Built b{old, {}};
    // data() detaches the copy, so writes through rec leave the caller's old bytes unchanged.
    char *rec = b.record.data();
    for (const DbfAssignment &a : set) {
        const int i = FieldOf(a.field);
        const DbfField &f = header_.fields[i];
        if (f.nullBit >= 0 && header_.nullFlagsField >= 0) {
            const DbfField &flags = header_.fields[header_.nullFlagsField];
            // Null bit 10 is in byte 1 of the flags field, with mask 1 << 2 = 4. A null sets the
            // bit and leaves the field's own bytes as they were; any other assignment clears it.
            char &byte = rec[flags.offset + f.nullBit / 8];
            const char bit = char(1 << (f.nullBit % 8));
            byte = a.value.isNull() && !a.add ? char(byte | bit) : char(byte & ~bit);
            if (a.value.isNull() && !a.add)
                continue;
        } else if (a.value.isNull() && f.type != 'C' && f.type != 'L' && f.type != 'D' && !f.IsMemo()) {
            throw DbfError(QStringLiteral("O campo %1 da tabela %2 não aceita nulo").arg(f.name, state_.name));
        }
        if (f.IsMemo()) {
            if (a.add || (!a.value.isNull() && a.value.typeId() != QMetaType::QString &&
                          a.value.typeId() != QMetaType::QByteArray))
                throw DbfError(QStringLiteral("Valor não serve ao campo %1 da tabela %2").arg(f.name, state_.name));
            const QByteArray bytes = a.value.typeId() == QMetaType::QByteArray
                                         ? a.value.toByteArray()
                                         : state_.codePage.Encode(a.value.toString());
            b.memos.append({i, MemoBlock(old.constData(), f, header_), bytes});
            continue;
        }
        QVariant value = a.value;
        if (a.add) {
            // Reads rec, not old, so earlier assignments of the same call count: adding 2 and then
            // 3 to a field that holds 10 gives 15.
            const QVariant current = DecodeField(rec, f, header_, state_.codePage, nullptr);
            if (f.type != 'N' && f.type != 'F' && f.type != 'I' && f.type != 'Y' && f.type != 'B')
                throw DbfError(QStringLiteral("O campo %1 da tabela %2 não é numérico").arg(f.name, state_.name));
            value = current.toDouble() + a.value.toDouble();
        }
        b.record.replace(f.offset, f.length, EncodeField(value, f, state_.codePage, state_.name));
        // replace() may move the buffer, so the pointer is taken again.
        rec = b.record.data();
    }
    return b;
}

void RecordBuilder::Commit(Built &built) const
{
    if (built.memos.isEmpty())
        return;
    if (!state_.memo.IsOpen())
        throw DbfError(QStringLiteral("Arquivo de memo da tabela %1 não encontrado").arg(state_.name));
    // One lock covers the whole loop, so programs that honour it cannot allocate memo blocks
    // between these writes.
    TableLock lock = TableLock::MemoHeader(state_.memoFd, state_.options.lockTimeoutMs, state_.name);
    for (const Built::Memo &m : built.memos) {
        const DbfField &f = header_.fields[m.field];
        // An empty value writes no block and gets block number 0.
        const quint32 block = m.bytes.isEmpty() ? 0 : state_.memo.Write(m.oldBlock, m.bytes);
        built.record.replace(f.offset, f.length, MemoPointer(block, f, header_));
    }
}

} // namespace dbf
