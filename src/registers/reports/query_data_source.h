// A read query's rows as the report engine reads them, under the name the
// templates use.
//
//   TQueryDataSource fonte(u"qryNFCE"_s, qryNFCE);   // [qryNFCE."TOTAL"]
//   rlVenda.DataSets() = {&fonte};
#pragma once

#include "platform/report/data/data_source.h"

class TZQuery;

class TQueryDataSource : public Report::TReportDataSource {
public:
    TQueryDataSource(QString nome, TZQuery &query) : FNome(std::move(nome)), FQuery(query) {}

    QString Name() const override { return FNome; }
    void First() override;
    void Next() override;
    bool Eof() const override;
    int RecordCount() const override;
    bool HasField(const QString &field) const override;
    QVariant Value(const QString &field) const override;

private:
    QString FNome;
    TZQuery &FQuery;
};
