/*
 * Forwards the report engine's cursor calls and field reads to a TClientDataSet held by reference,
 * which must outlive the adapter. The data set has the only cursor, so moving it elsewhere moves
 * the report too. Each call checks that the data set is open before touching rows or fields.
 */
#include "receipt/print/client_data_set_source.h"

#include "fiscal/core/date_time.h"
#include "platform/dataset/client_data_set.h"

#include <QDateTime>

QString TClientDataSetSource::Name() const { return FDataSet.Name(); }

void TClientDataSetSource::First()
{
    if (FDataSet.Active())
        FDataSet.First();
}

void TClientDataSetSource::Next()
{
    if (FDataSet.Active())
        FDataSet.Next();
}

bool TClientDataSetSource::Eof() const { return !FDataSet.Active() || FDataSet.IsEmpty() || FDataSet.Eof(); }

int TClientDataSetSource::RecordCount() const { return FDataSet.Active() ? FDataSet.RecordCount() : 0; }

bool TClientDataSetSource::HasField(const QString &field) const
{
    return FDataSet.Active() && FDataSet.FindField(field);
}

// Eof comes first because it also covers a closed or empty data set, so no field is looked up
// without a current row.
QVariant TClientDataSetSource::Value(const QString &field) const
{
    if (Eof())
        return {};
    const TField *f = FDataSet.FindField(field);
    if (!f || f->IsNull())
        return {};
    switch (f->DataType()) {
    case ftDateTime:
        return ToQDateTime(f->AsDateTime());
    case ftBlob:
    case ftGraphic:
        return f->AsBytes();
    default:
        return f->Value();
    }
}
