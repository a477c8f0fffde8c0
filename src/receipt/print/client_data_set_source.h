// TClientDataSetSource: a receipt data set (TClientDataSet) as the report
// engine reads it. Rows, cursor and fields are the data set's own; dates
// reach the engine as QDateTime, binary fields as bytes, a null field as
// an invalid value. A closed data set (Eventos, Inutilizacao) has no rows
// and no fields.
//
//   TClientDataSetSource fonte(fr.DataSet(drDadosProdutos));
//   report.DataSets() << &fonte;               // [DadosProdutos."XProd"]
#pragma once

#include "platform/report/data/data_source.h"

class TClientDataSet;

class TClientDataSetSource : public Report::TReportDataSource {
public:
    explicit TClientDataSetSource(TClientDataSet &DataSet) : FDataSet(DataSet) {}

    QString Name() const override;
    void First() override;
    void Next() override;
    bool Eof() const override;
    int RecordCount() const override;
    bool HasField(const QString &field) const override;
    QVariant Value(const QString &field) const override;

private:
    TClientDataSet &FDataSet;
};
