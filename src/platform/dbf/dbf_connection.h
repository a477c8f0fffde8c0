// The legacy folder as the program's connection: a folder setting, opened
// and closed around each use of the folder. A table asked of
// a closed connection opens it first with the folder it holds then.
//
//   dbf::DbfConnection adConexao;
//   adConexao.Folder = camDBF;
//   adConexao.Open();                          // DbfError when the folder is missing
//   DbfTable memo1 = adConexao.Table(u"memo1.dbf"_s);
#pragma once

#include "platform/dbf/dbf_folder.h"

#include <QString>

#include <optional>

namespace dbf {

class DbfConnection {
public:
    QString Folder;
    DbfOptions Options;

    // Raises DbfError naming the folder when it is empty or not a folder.
    void Open();
    void Close() { folder_.reset(); }
    bool Connected() const { return folder_.has_value(); }

    // The table by name (see DbfFolder::Table), the connection opened first.
    DbfTable Table(const QString &name);

private:
    std::optional<DbfFolder> folder_;
};

} // namespace dbf
