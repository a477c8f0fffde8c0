// The shared state of an open table: its files, code page and options. The
// table, its records and the writers hold it; the files close with the last.
#pragma once

#include "platform/dbf/index/cdx_file.h"
#include "platform/dbf/code_page.h"
#include "platform/dbf/dbf_structure.h"
#include "platform/dbf/dbf_table.h"
#include "platform/dbf/memo_file.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace dbf {

struct TableState {
    QString name;        // as the caller named it, upper case, without ".dbf"
    QString path;
    int fd = -1;
    bool writable = false;
    int memoFd = -1;
    MemoFile memo;
    int cdxFd = -1;
    std::optional<CdxFile> cdx;
    DbfHeader header;        // as opened; writers read it again under their lock
    CodePage codePage;
    DbfOptions options;

    TableState() = default;
    TableState(const TableState &) = delete;
    TableState &operator=(const TableState &) = delete;
    ~TableState();

    DbfHeader ReadHeader() const;
    QByteArray ReadRecord(quint32 recno, const DbfHeader &h) const;
    void WriteAt(qint64 offset, const QByteArray &bytes) const;
    void RequireWritable() const;
};

} // namespace dbf
