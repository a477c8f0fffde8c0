// A new, empty dBase III table (".dbf", no memo, no index) with the given
// character, number, date and logical fields, Windows-1252 code page; then
// written through DbfTable like any other.
//
//   dbf::CreateTable(folder + "/LINHA.DBF", {{"GRUPO", 'C', 3}, {"DESCRI", 'C', 30}});
//   dbf::DbfFolder(folder).Table("linha").Append({dbf::DbfAssignment::Set("GRUPO", "001")});
#pragma once

#include <QList>
#include <QString>

namespace dbf {

struct DbfNewField {
    QString name;     // up to 10 characters
    char type = 'C';  // C, N, D or L
    int length = 0;
    int decimals = 0;
};

// Raises DbfError when the file exists or cannot be written, or a field is invalid.
void CreateTable(const QString &path, const QList<DbfNewField> &fields);

} // namespace dbf
