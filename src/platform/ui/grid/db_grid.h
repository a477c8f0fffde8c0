// TDBGrid: a grid over an in-memory table (TClientDataSet). Each column shows
// one field under its caption, at its width, read-only or editable; clicking
// a row makes it the table's current row, and an edited cell is posted to
// the table. The table has no change signal of its own: who changes its rows
// calls Refresh.
//
//   TDBGrid grid(parent);
//   grid.SetDataSet(&cdsItens);
//   grid.AddColumn("COD", "COD. PROD", 81, true);
//   grid.AddColumn("QUANT", QString(), 70);      // caption "QUANT", editable
//   grid.AddColumn("V_UNIT", "V. UNIT", 80, true, "0.00");   // 2.5 shows "2,50", at the right
//   cdsItens.Append(); ... cdsItens.Post();  grid.Refresh();
#pragma once

#include <QString>
#include <QTableView>

#include <vector>

class TClientDataSet;
class TDBGridModel;

struct TColumn {
    QString FieldName;
    QString Title;      // the caption; the field name when empty
    int Width = 64;
    bool ReadOnly = false;
    QString DisplayFormat;   // FormatFloat's mask for a number field, Brazilian form; empty: its plain text
};

class TDBGrid : public QTableView {
public:
    explicit TDBGrid(QWidget *parent = nullptr);
    ~TDBGrid() override;

    // The table shown; null shows nothing. The grid does not own it.
    void SetDataSet(TClientDataSet *dataSet);
    TClientDataSet *DataSet() const;

    void AddColumn(const QString &fieldName, const QString &title, int width, bool readOnly = false,
                   const QString &displayFormat = QString());
    int ColumnCount() const { return int(fColumns.size()); }
    const TColumn &Column(int index) const { return fColumns.at(size_t(index)); }
    // The column's width as shown (0-based index).
    void SetColumnWidth(int index, int width);

    // Reads the table's rows again and marks its current row.
    void Refresh();

private:
    void ApplyWidths();
    void RowChosen(const QModelIndex &current);

    std::vector<TColumn> fColumns;
    TDBGridModel *fModel;
    int fColumnBeforeReset = -1;
};
