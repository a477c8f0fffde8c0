// The declared length of a text column, from the database's catalogue, and
// whether a typed value can be compared with it: a value longer than the
// column cannot match, and Firebird refuses the comparison ("string right
// truncation") instead of finding nothing, so a search checks first.
//
//   ColumnLength(conexFDB, "ITENS", "CODIG");                       // 13
//   FitsColumn(conexFDB, "ITENS", "CODIG", "78912345678901");       // false: search nothing
#pragma once

#include <QString>

class TZConnection;

// Characters the column holds; 0 when the table has no such text column
// (names compared as the catalogue keeps them, upper case).
int ColumnLength(TZConnection &connection, const QString &table, const QString &column);

// Whether text is no longer than the column (true when its length is unknown).
bool FitsColumn(TZConnection &connection, const QString &table, const QString &column, const QString &text);
