/*
 * Keeps report rows in memory behind a cursor, and finds a value by field name in the current row.
 */
#include "platform/report/data/data_source.h"

namespace Report {

TMemoryDataSource::TMemoryDataSource(QString name, QStringList fields)
    : FName(std::move(name)), FFields(std::move(fields))
{
}

void TMemoryDataSource::Append(QList<QVariant> row)
{
    // Pads or cuts the row to the field count, so an index from IndexOf is valid in each stored
    // row.
    row.resize(FFields.size());
    FRows.append(std::move(row));
}

void TMemoryDataSource::Clear()
{
    FRows.clear();
    FRow = 0;
}

int TMemoryDataSource::IndexOf(const QString &field) const
{
    for (qsizetype i = 0; i < FFields.size(); ++i)
        if (FFields[i].compare(field, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QVariant TMemoryDataSource::Value(const QString &field) const
{
    const int i = IndexOf(field);
    if (i < 0 || Eof())
        return {};
    return FRows[FRow][i];
}

} // namespace Report
