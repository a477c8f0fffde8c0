/*
 * Turns a table name into an open DbfTable: the name is checked and searched for in the folder,
 * the file is opened, and its header then decides the code page, the memo file and the index to
 * open beside it. All of this is gathered in one TableState, which the returned table takes over.
 * The folder object itself keeps no table open.
 */
#include "platform/dbf/dbf_folder.h"

#include "platform/dbf/dbf_error.h"
#include "platform/dbf/table_state.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>

namespace dbf {
namespace {

// Tries read-write first and falls back to read-only when permissions or a read-only file system
// forbid it; writable tells which one succeeded. On failure it returns a negative descriptor and
// leaves errno for the caller's message.
int OpenFile(const QString &path, bool &writable)
{
    const QByteArray native = QFile::encodeName(path);
    int fd = ::open(native.constData(), O_RDWR | O_CLOEXEC);
    writable = fd >= 0;
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    return fd;
}

} // namespace

DbfFolder::DbfFolder(const QString &path, DbfOptions options) : path_(path), options_(options) {}

// Lists the folder on each call, so files added or renamed since are seen. Returns the path with
// the entry's real case, or an empty string when nothing matches.
QString DbfFolder::Find(const QString &base, const QString &extension) const
{
    const QString wanted = base + extension;
    const QDir dir(path_);
    for (const QString &entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

DbfTable DbfFolder::Table(const QString &name) const
{
    QString base = name.trimmed();
    if (base.endsWith(QStringLiteral(".dbf"), Qt::CaseInsensitive))
        base.chop(4);
    if (!QFileInfo(path_).isDir())
        throw DbfError(QStringLiteral("Pasta de tabelas %1 não encontrada").arg(path_));
    // The name must stay a plain entry of this folder: "../LINHA" is refused here, before any
    // search.
    if (base.isEmpty() || base.contains(u'/') || base == u".." || base == u".")
        throw DbfError(QStringLiteral("Nome de tabela inválido: %1").arg(name));
    const QString path = Find(base, QStringLiteral(".dbf"));
    if (path.isEmpty())
        throw DbfError(QStringLiteral("Tabela %1 não encontrada em %2").arg(base.toUpper(), path_));

    auto state = std::make_shared<TableState>();
    state->name = base.toUpper();
    state->path = path;
    state->options = options_;
    state->fd = OpenFile(path, state->writable);
    if (state->fd < 0)
        throw DbfError(QStringLiteral("Não foi possível abrir a tabela %1: %2").arg(state->name, qt_error_string(errno)));
    // Must come before the steps below: code page, memo type and index are all chosen from the
    // header.
    state->header = state->ReadHeader();
    const DbfHeader &h = state->header;
    state->codePage = CodePage::FromLanguageDriver(h.languageDriver, options_.fallbackCodePage);

    // Only the last suffix is cut, so "a.b.dbf" looks for "a.b.fpt" and "a.b.cdx".
    const QString stem = QFileInfo(path).completeBaseName();
    bool hasMemo = false;
    for (const DbfField &f : h.fields)
        hasMemo = hasMemo || f.IsMemo();
    if (hasMemo) {
        const bool dbase = h.version == 0x83 || h.version == 0x8B;
        const QString memoPath = Find(stem, dbase ? QStringLiteral(".dbt") : QStringLiteral(".fpt"));
        if (memoPath.isEmpty())
            throw DbfError(QStringLiteral("Arquivo de memo da tabela %1 não encontrado").arg(state->name));
        bool memoWritable = false;
        state->memoFd = OpenFile(memoPath, memoWritable);
        if (state->memoFd < 0)
            throw DbfError(QStringLiteral("Não foi possível abrir o memo da tabela %1").arg(state->name));
        // One read-only file among table, memo and index makes the whole table read-only.
        state->writable = state->writable && memoWritable;
        state->memo = MemoFile(state->memoFd,
                               h.version == 0x83 ? MemoFile::Dbt3 : h.version == 0x8B ? MemoFile::Dbt4 : MemoFile::Fpt,
                               state->name);
    }
    if (h.HasStructuralIndex()) {
        const QString cdxPath = Find(stem, QStringLiteral(".cdx"));
        bool cdxWritable = false;
        // Unlike the memo, an index that is not found or cannot be opened raises no error here.
        if (!cdxPath.isEmpty())
            state->cdxFd = OpenFile(cdxPath, cdxWritable);
        if (state->cdxFd >= 0) {
            state->cdx.emplace(state->cdxFd, state->name);
            state->writable = state->writable && cdxWritable;
        }
    }
    DbfTable table;
    table.state_ = std::move(state);
    return table;
}

} // namespace dbf
