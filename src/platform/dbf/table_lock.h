// Record and header locks as FoxPro takes them, so that the legacy store
// program can run on the same folder: one byte locked with fcntl at an offset far
// past the end of the file, where no data is read or written.
//
//   Visual FoxPro tables (0x30 to 0x32): the header (appends, record count)
//   at 0x7FFFFFFE, record n at 0x7FFFFFFE - n.
//   FoxPro 2 and dBase tables: the header at 0x40000000, record n at
//   0x40000000 + the record's file offset.
//
//   TableLock lock = TableLock::Record(fd, header, 5, options, u"ITENS"_s);
//   // ... read, change and write record 5; the destructor releases it
//
// Locks are open-file-description locks: they conflict with the classic
// fcntl locks of other processes (and with each other between handles),
// and closing another descriptor of the file does not drop them.
#pragma once

#include <QString>

namespace dbf {

struct DbfHeader;

class TableLock {
public:
    TableLock() = default;
    TableLock(TableLock &&other) noexcept;
    TableLock &operator=(TableLock &&other) noexcept;
    TableLock(const TableLock &) = delete;
    TableLock &operator=(const TableLock &) = delete;
    ~TableLock();

    // Retries until timeoutMs passes, then raises DbfLockError naming the
    // table and the record (or the header).
    static TableLock Record(int fd, const DbfHeader &header, quint32 recno, int timeoutMs, const QString &table);
    static TableLock Header(int fd, const DbfHeader &header, int timeoutMs, const QString &table);
    // The memo file's own header lock (its next free block).
    static TableLock MemoHeader(int fd, int timeoutMs, const QString &table);

    static qint64 RecordOffset(const DbfHeader &header, quint32 recno);
    static qint64 HeaderOffset(const DbfHeader &header);

    void Release();

private:
    static TableLock Take(int fd, qint64 offset, int timeoutMs, const QString &what);

    int fd_ = -1;
    qint64 offset_ = 0;
};

} // namespace dbf
