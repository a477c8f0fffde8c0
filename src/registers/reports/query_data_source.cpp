/*
 * Forwards the report engine's row reading to a query held by reference, which must outlive this
 * object.
 */
#include "registers/reports/query_data_source.h"

#include "platform/db/z_query.h"

void TQueryDataSource::First() { FQuery.First(); }
void TQueryDataSource::Next() { FQuery.Next(); }
bool TQueryDataSource::Eof() const { return FQuery.Eof(); }
int TQueryDataSource::RecordCount() const { return FQuery.RecordCount(); }
bool TQueryDataSource::HasField(const QString &field) const { return FQuery.FindField(field); }

QVariant TQueryDataSource::Value(const QString &field) const
{
    // Past the last row a null value is returned and no field is read.
    if (FQuery.Eof())
        return {};
    return FQuery.FieldByName(field).Value();
}
