/*
 * Holds at most one open folder: Open does nothing while one is held, so a changed Folder or
 * Options counts only after Close.
 */
#include "platform/dbf/dbf_connection.h"

#include "platform/dbf/dbf_error.h"

#include <QFileInfo>

namespace dbf {

void DbfConnection::Open()
{
    if (folder_)
        return;
    if (Folder.trimmed().isEmpty() || !QFileInfo(Folder).isDir())
        throw DbfError(QStringLiteral("Pasta de dados não encontrada: ") + Folder);
    folder_.emplace(Folder, Options);
}

DbfTable DbfConnection::Table(const QString &name)
{
    Open();
    return folder_->Table(name);
}

} // namespace dbf
