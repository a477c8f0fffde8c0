// How data reaches the report engine: a named data set read row by row, a
// field's value by name. The in-memory data sets of the program plug in
// through a small adapter; TMemoryDataSource holds rows for tests and
// simple reports.
//
//   Report::TMemoryDataSource itens(u"Itens"_s, {u"xProd"_s, u"vProd"_s});
//   itens.Append({u"Caneta"_s, 2.5});
//   report.DataSets() << &itens;          // the template reads [Itens."xProd"]
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace Report {

class TReportDataSource {
public:
    virtual ~TReportDataSource() = default;
    // The name templates use: [Name."Field"].
    virtual QString Name() const = 0;
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual bool Eof() const = 0;
    virtual int RecordCount() const = 0;
    virtual bool HasField(const QString &field) const = 0;
    // The current row's value; an invalid QVariant when there is no row.
    virtual QVariant Value(const QString &field) const = 0;
    // The value as text (a null value is empty).
    QString Text(const QString &field) const { return Value(field).toString(); }
};

// Rows held in memory; field names compare without letter case.
class TMemoryDataSource : public TReportDataSource {
public:
    TMemoryDataSource(QString name, QStringList fields);

    // One row, values in field order (missing ones are null).
    void Append(QList<QVariant> row);
    void Clear();

    QString Name() const override { return FName; }
    void First() override { FRow = 0; }
    void Next() override
    {
        if (FRow < FRows.size())
            ++FRow;
    }
    bool Eof() const override { return FRow >= FRows.size(); }
    int RecordCount() const override { return int(FRows.size()); }
    bool HasField(const QString &field) const override { return IndexOf(field) >= 0; }
    QVariant Value(const QString &field) const override;

private:
    int IndexOf(const QString &field) const;

    QString FName;
    QStringList FFields;
    QList<QList<QVariant>> FRows;
    qsizetype FRow = 0;
};

} // namespace Report
