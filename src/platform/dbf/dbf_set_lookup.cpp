/*
 * Finds the field's position once from the table's current header, then makes a single Select and
 * keeps the rows whose value is in a hash set. Both the wanted values and the stored ones lose
 * their trailing blanks first, so the lookup is a plain equality test.
 */
#include "platform/dbf/dbf_set_lookup.h"

#include "platform/dbf/dbf_error.h"

namespace dbf {
namespace {

QString CutBlanks(QString s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n;
    s.truncate(n);
    return s;
}

} // namespace

QList<DbfRecord> SelectIn(const DbfTable &table, const QString &field, const QSet<QString> &values,
                          const DbfFilter &where, const std::optional<DbfOrder> &order)
{
    const DbfHeader h = table.Header();
    const int i = h.FieldIndex(field);
    if (i < 0)
        throw DbfError(QStringLiteral("Campo %1 inexistente na tabela %2").arg(field, table.Name()));
    if (h.fields[i].type != 'C' && h.fields[i].type != 'V')
        throw DbfError(QStringLiteral("O campo %1 da tabela %2 não é de texto").arg(field, table.Name()));
    QSet<QString> wanted;
    for (const QString &v : values)
        wanted.insert(CutBlanks(v));
    QList<DbfRecord> rows;
    // Tested only after the field checks, so a wrong field raises DbfError even with an empty set.
    if (wanted.isEmpty())
        return rows;
    for (DbfRecord &r : table.Select(where, order))
        if (wanted.contains(CutBlanks(r.Value(i).toString())))
            rows.append(std::move(r));
    return rows;
}

} // namespace dbf
