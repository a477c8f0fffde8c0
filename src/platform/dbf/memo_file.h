// The memo file beside a table: FoxPro ".fpt" (block size in its header,
// each block a type and a length) and dBase ".dbt" (III: 512-byte blocks
// ended by 0x1A 0x1A; IV: blocks with a length header, read only).
//
//   MemoFile memo(fd, MemoFile::Fpt, u"MEMO1"_s);
//   QByteArray text = memo.Read(8);              // the bytes of block 8
//   quint32 block = memo.Write(8, newBytes);    // in place when it fits
#pragma once

#include <QByteArray>
#include <QString>

namespace dbf {

class MemoFile {
public:
    enum Kind { Fpt, Dbt3, Dbt4 };

    MemoFile() = default;
    MemoFile(int fd, Kind kind, const QString &table);

    bool IsOpen() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    Kind kind() const { return kind_; }
    // The bytes of the memo starting at block (0: none).
    QByteArray Read(quint32 block) const;
    // Stores data: over the old memo when it fits in the old blocks, else at
    // the end of the file (the header's next free block advances). Returns
    // the block to put in the record. The caller holds the memo-file lock.
    quint32 Write(quint32 oldBlock, const QByteArray &data, quint32 blockType = 1);

private:
    quint32 BlockSize() const;
    quint32 NextFree() const;
    void SetNextFree(quint32 block);
    qsizetype Capacity(quint32 block) const; // bytes the old memo's blocks hold

    int fd_ = -1;
    Kind kind_ = Fpt;
    QString table_;
};

} // namespace dbf
