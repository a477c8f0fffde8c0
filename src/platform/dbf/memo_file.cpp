/*
 * Reads and writes memo texts in numbered blocks of a file that someone else opened; the
 * descriptor is used but never closed here. A record stores a block number, which Read turns into
 * an offset and Write replaces with the number it returns. Write asks Capacity whether the old
 * blocks suffice and otherwise takes the header's next free block and advances it. Header values
 * are read from the file on each call, not cached, so the caller's lock must span the whole Write.
 */
#include "platform/dbf/memo_file.h"

#include "platform/dbf/dbf_error.h"

#include <QtEndian>

#include <sys/stat.h>
#include <unistd.h>

namespace dbf {
namespace {

// A short read counts as failure. pread leaves the descriptor's file position alone.
bool ReadAt(int fd, qint64 offset, void *buf, qsizetype size)
{
    return ::pread(fd, buf, size_t(size), off_t(offset)) == ssize_t(size);
}

} // namespace

MemoFile::MemoFile(int fd, Kind kind, const QString &table) : fd_(fd), kind_(kind), table_(table) {}

quint32 MemoFile::BlockSize() const
{
    if (kind_ == Dbt3)
        return 512;
    uchar h[22] = {};
    if (!ReadAt(fd_, 0, h, sizeof h))
        throw DbfError(QStringLiteral("Arquivo de memo da tabela %1 ilegível").arg(table_));
    // FPT keeps a big-endian size at byte 6, dBase IV a little-endian one at byte 20. A stored
    // zero falls back to 512, which also avoids dividing by zero later.
    const quint32 size = kind_ == Fpt ? qFromBigEndian<quint16>(h + 6) : qFromLittleEndian<quint16>(h + 20);
    return size ? size : 512;
}

quint32 MemoFile::NextFree() const
{
    uchar h[4] = {};
    if (!ReadAt(fd_, 0, h, 4))
        throw DbfError(QStringLiteral("Arquivo de memo da tabela %1 ilegível").arg(table_));
    return kind_ == Fpt ? qFromBigEndian<quint32>(h) : qFromLittleEndian<quint32>(h);
}

void MemoFile::SetNextFree(quint32 block)
{
    uchar h[4];
    if (kind_ == Fpt)
        qToBigEndian(block, h);
    else
        qToLittleEndian(block, h);
    if (::pwrite(fd_, h, 4, 0) != 4)
        throw DbfError(QStringLiteral("Falha ao gravar o memo da tabela %1").arg(table_));
}

QByteArray MemoFile::Read(quint32 block) const
{
    if (block == 0 || fd_ < 0)
        return {};
    // Widened before multiplying, since a block number times the block size can exceed 32 bits.
    const qint64 offset = qint64(block) * BlockSize();
    const auto bad = [&] {
        return DbfError(QStringLiteral("Memo %1 da tabela %2 ilegível").arg(block).arg(table_));
    };
    // This kind stores no length, so blocks are read until the first 0x1A or the end of the file.
    if (kind_ == Dbt3) {
        QByteArray out;
        char buf[512];
        for (qint64 at = offset;; at += 512) {
            const ssize_t n = ::pread(fd_, buf, sizeof buf, off_t(at));
            if (n <= 0)
                return out;
            const QByteArray chunk(buf, n);
            const qsizetype end = chunk.indexOf('\x1A');
            if (end >= 0)
                return out + chunk.left(end);
            out += chunk;
        }
    }
    uchar h[8];
    if (!ReadAt(fd_, offset, h, 8))
        throw bad();
    qint64 length = 0;
    qint64 start = offset + 8;
    if (kind_ == Fpt) {
        length = qFromBigEndian<quint32>(h + 4);
    } else {
        // The stored length includes its own 8-byte header: 20 means 12 bytes of text. Widening
        // first turns a value below 8 into a negative, which is refused below.
        length = qint64(qFromLittleEndian<quint32>(h + 4)) - 8;
    }
    struct stat st = {};
    // Compared with the file size before allocating, so a damaged length cannot request gigabytes.
    if (length < 0 || ::fstat(fd_, &st) != 0 || length > qint64(st.st_size) - start)
        throw bad();
    QByteArray out(length, Qt::Uninitialized);
    if (!ReadAt(fd_, start, out.data(), length))
        throw bad();
    return out;
}

qsizetype MemoFile::Capacity(quint32 block) const
{
    // -1 is less than any data size, so Write appends for a new memo and for kinds other than FPT.
    if (block == 0 || kind_ != Fpt)
        return -1;
    const quint32 size = BlockSize();
    uchar h[8];
    if (!ReadAt(fd_, qint64(block) * size, h, 8))
        return -1;
    const qint64 used = 8 + qint64(qFromBigEndian<quint32>(h + 4));
    // With 64-byte blocks and a 100-byte memo, 108 bytes occupy 2 blocks, giving 128 - 8 = 120
    // bytes of room. The count uses the current length, so a memo shortened in place loses its
    // spare blocks for later writes.
    const qint64 blocks = (used + size - 1) / size;
    // The last memo of the file may grow up to the next free block only.
    const qint64 limit = qint64(NextFree()) - block;
    return qsizetype(qMin(blocks, limit) * size - 8);
}

quint32 MemoFile::Write(quint32 oldBlock, const QByteArray &data, quint32 blockType)
{
    if (kind_ == Dbt4)
        throw DbfError(QStringLiteral("Gravação de memo dBase IV não suportada (tabela %1)").arg(table_));
    const quint32 size = BlockSize();
    QByteArray bytes;
    if (kind_ == Fpt) {
        uchar h[8];
        qToBigEndian(blockType, h);
        qToBigEndian(quint32(data.size()), h + 4);
        bytes = QByteArray(reinterpret_cast<const char *>(h), 8) + data;
    } else {
        bytes = data + "\x1A\x1A";
    }
    quint32 block = oldBlock;
    const bool fits = oldBlock != 0 && Capacity(oldBlock) >= data.size();
    if (!fits) {
        block = NextFree();
        // A zero pointer means no block has been assigned yet. The first one follows a 512-byte
        // header: block 8 for 64-byte blocks, block 1 for 512.
        if (block == 0)
            block = kind_ == Fpt ? (512 + size - 1) / size : 1;
    }
    // Whole blocks, so that the file ends on a block boundary.
    const qsizetype blocks = (bytes.size() + size - 1) / size;
    // Only appended memos are padded: 108 bytes in 64-byte blocks gain 20 zeros. An in-place write
    // leaves the old bytes after its end, which the stored length hides.
    if (!fits)
        bytes.append(QByteArray(blocks * size - bytes.size(), '\0'));
    if (::pwrite(fd_, bytes.constData(), size_t(bytes.size()), off_t(qint64(block) * size)) != ssize_t(bytes.size()))
        throw DbfError(QStringLiteral("Falha ao gravar o memo da tabela %1").arg(table_));
    // Advanced only after the data is written, so a failed write leaves the pointer where it was.
    if (!fits)
        SetNextFree(block + quint32(blocks));
    return block;
}

} // namespace dbf
