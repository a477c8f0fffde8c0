// The legacy folder as a connection: tables found by name in any case, with
// or without ".dbf", their memo (".fpt", ".dbt") and structural index
// (".cdx") beside them in any case.
//
//   DbfFolder folder(u"/srv/estoque"_s);
//   DbfTable linha = folder.Table(u"linha"_s);        // finds LINHA.DBF
#pragma once

#include "platform/dbf/dbf_table.h"

#include <QString>

namespace dbf {

class DbfFolder {
public:
    explicit DbfFolder(const QString &path, DbfOptions options = {});

    const QString &Path() const { return path_; }
    // Raises DbfError when the folder or the table is not there or the
    // table cannot be read.
    DbfTable Table(const QString &name) const;

private:
    QString Find(const QString &base, const QString &extension) const;

    QString path_;
    DbfOptions options_;
};

} // namespace dbf
