/*
 * Asks Firebird's catalogue for a column's length in characters and compares a text with it, so a
 * search can be skipped before the server refuses it.
 */
#include "platform/db/column_length.h"

#include "platform/db/z_query.h"

int ColumnLength(TZConnection &connection, const QString &table, const QString &column)
{
    TZQuery q(&connection);
    q.SQL.Add(QStringLiteral("select f.RDB$CHARACTER_LENGTH as TAMANHO from RDB$RELATION_FIELDS r "
                             "join RDB$FIELDS f on f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE "
                             "where r.RDB$RELATION_NAME = :TABELA and r.RDB$FIELD_NAME = :COLUNA"));
    q.ParamByName(QStringLiteral("TABELA")).SetAsString(table.toUpper());
    q.ParamByName(QStringLiteral("COLUNA")).SetAsString(column.toUpper());
    q.Open();
    // No row means no such table or column, and gives 0.
    return q.IsEmpty() ? 0 : int(q.FieldByName(QStringLiteral("TAMANHO")).AsInteger());
}

bool FitsColumn(TZConnection &connection, const QString &table, const QString &column, const QString &text)
{
    const int length = ColumnLength(connection, table, column);
    // A 14-character text fails against 13; an unknown length lets everything pass.
    return length <= 0 || text.size() <= length;
}
