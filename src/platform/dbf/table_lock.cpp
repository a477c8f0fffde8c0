/*
 * Holds a one-byte write lock for as long as a TableLock object owns it. The public factories work
 * out an offset and a name for the error text, and Take polls until the lock is granted or the
 * time runs out. Moving an object hands the lock over, and fd_ == -1 means that none is held. The
 * descriptor is borrowed and not closed here, so it must stay open until the lock is released.
 */
#include "platform/dbf/table_lock.h"

#include "platform/dbf/dbf_error.h"
#include "platform/dbf/dbf_structure.h"

#include <QElapsedTimer>
#include <QThread>

#include <cerrno>
#include <fcntl.h>

namespace dbf {
namespace {

constexpr qint64 kVfpBase = 0x7FFFFFFE;
constexpr qint64 kFoxBase = 0x40000000;
constexpr int kRetryMs = 50;

bool SetLock(int fd, qint64 offset, short type)
{
    // The zero fill is needed: F_OFD_SETLK requires l_pid to be 0.
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(offset);
    fl.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

} // namespace

// The source is emptied, or its destructor would unlock the byte that the new object now holds.
TableLock::TableLock(TableLock &&other) noexcept : fd_(other.fd_), offset_(other.offset_) { other.fd_ = -1; }

TableLock &TableLock::operator=(TableLock &&other) noexcept
{
    if (this != &other) {
        Release();
        fd_ = other.fd_;
        offset_ = other.offset_;
        other.fd_ = -1;
    }
    return *this;
}

TableLock::~TableLock() { Release(); }

void TableLock::Release()
{
    if (fd_ >= 0)
        SetLock(fd_, offset_, F_UNLCK);
    // Makes a second call, or the destructor after an explicit Release, do nothing.
    fd_ = -1;
}

qint64 TableLock::RecordOffset(const DbfHeader &header, quint32 recno)
{
    // Record 5 of a Visual FoxPro table gives 0x7FFFFFF9. In other tables a record at file offset
    // 1000 gives 0x400003E8. Records count from 1; in the first form 0 would be the header's byte.
    return header.IsVisualFoxPro() ? kVfpBase - recno : kFoxBase + header.RecordOffset(recno);
}

qint64 TableLock::HeaderOffset(const DbfHeader &header) { return header.IsVisualFoxPro() ? kVfpBase : kFoxBase; }

TableLock TableLock::Take(int fd, qint64 offset, int timeoutMs, const QString &what)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (SetLock(fd, offset, F_WRLCK)) {
            TableLock lock;
            lock.fd_ = fd;
            lock.offset_ = offset;
            return lock;
        }
        // EAGAIN and EACCES mean that another holder has the byte, and EINTR that the call was
        // interrupted; waiting cannot cure other errors.
        if (errno != EAGAIN && errno != EACCES && errno != EINTR)
            throw DbfLockError(QStringLiteral("Não foi possível bloquear %1: %2").arg(what, qt_error_string(errno)));
        // Checked after an attempt, so a timeout of 0 still tries once.
        if (clock.elapsed() >= timeoutMs)
            throw DbfLockError(QStringLiteral("%1 está bloqueado por outro usuário").arg(what));
        QThread::msleep(kRetryMs);
    }
}

TableLock TableLock::Record(int fd, const DbfHeader &header, quint32 recno, int timeoutMs, const QString &table)
{
    return Take(fd, RecordOffset(header, recno), timeoutMs,
                QStringLiteral("O registro %1 da tabela %2").arg(recno).arg(table));
}

TableLock TableLock::Header(int fd, const DbfHeader &header, int timeoutMs, const QString &table)
{
    return Take(fd, HeaderOffset(header), timeoutMs, QStringLiteral("O cabeçalho da tabela %1").arg(table));
}

TableLock TableLock::MemoHeader(int fd, int timeoutMs, const QString &table)
{
    return Take(fd, kVfpBase, timeoutMs, QStringLiteral("O arquivo de memo da tabela %1").arg(table));
}

} // namespace dbf
