/*
 * Shows an in-memory table in a Qt table view and writes edited cells back to it. The view asks
 * the model for each cell, and the model moves the table's cursor to that row, reads the field and
 * puts the cursor back. Choosing a row works the other way: RowChosen moves the cursor and leaves
 * it there. An edit also moves it, posts the row and resets the model, and the reset handlers then
 * find the current cell again from the table's record number. Model rows count from 0 and records
 * from 1, so every crossing adds or takes 1.
 */
#include "platform/ui/grid/db_grid.h"

#include "platform/dataset/client_data_set.h"
#include "platform/ui/regional_settings.h"

#include "fiscal/core/number_format.h"

#include <QAbstractTableModel>
#include <QHeaderView>

#include <stdexcept>

namespace {

// A number field in its display format: a currency field by its exact digits.
QString Formatted(const QString &format, const TField &field)
{
    if (field.DataType() == ftCurrency)
        return FormatCurr(format, field.AsCurrency(), RegionalSettings());
    // The other types go through a double, which holds about 15 significant digits.
    return FormatFloat(format, field.AsFloat(), RegionalSettings());
}

} // namespace

// The table's rows as the model of the view: reading a cell moves the
// table's cursor to its row and back.
class TDBGridModel : public QAbstractTableModel {
public:
    TDBGridModel(const std::vector<TColumn> &columns, QObject *parent)
        : QAbstractTableModel(parent), fColumns(columns)
    {
    }

    TClientDataSet *dataSet = nullptr;

    // Tells the view that rows, columns and values may all have changed. The two signals also run
    // the grid's own handlers, which note the current column before the reset and restore it
    // after.
    void Reset()
    {
        beginResetModel();
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        if (parent.isValid() || !Open())
            return 0;
        return dataSet->RecordCount();
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(fColumns.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || !Open())
            return {};
        const TColumn &column = fColumns.at(size_t(index.column()));
        // Only the columns with a mask, the number columns, are aligned to the right.
        if (role == Qt::TextAlignmentRole && !column.DisplayFormat.isEmpty())
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        TField *field = dataSet->FindField(column.FieldName);
        if (!field)
            return {};
        // Reading must not change the table's current row: the view may ask for a cell at any
        // repaint. Row 2, for example, is read at record 3, and then the record kept here is set
        // again.
        const int keep = dataSet->RecNo();
        dataSet->SetRecNo(index.row() + 1);
        // The mask applies only to what is shown. The editor gets the field's plain text, so no
        // thousands separators come back through setData, and a null field skips the mask.
        QString text = role == Qt::DisplayRole && !column.DisplayFormat.isEmpty() && !field->IsNull()
                           ? Formatted(column.DisplayFormat, *field)
                           : field->AsString();
        dataSet->SetRecNo(keep);
        return text;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section >= int(fColumns.size()))
            return {};
        const TColumn &c = fColumns.at(size_t(section));
        return c.Title.isEmpty() ? c.FieldName : c.Title;
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        if (index.isValid() && !fColumns.at(size_t(index.column())).ReadOnly)
            f |= Qt::ItemIsEditable;
        return f;
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (!index.isValid() || role != Qt::EditRole || !Open())
            return false;
        TField *field = dataSet->FindField(fColumns.at(size_t(index.column())).FieldName);
        if (!field)
            return false;
        // The cursor is not put back as in data(): the table stays on the edited record, and the
        // reset handler marks that one.
        dataSet->SetRecNo(index.row() + 1);
        dataSet->Edit();
        try {
            field->SetAsString(value.toString());
            dataSet->Post();
        } catch (const std::exception &) {
            dataSet->Cancel();   // the row keeps its stored values
            return false;
        }
        // Posting may reorder the rows and recompute calculated fields.
        Reset();
        return true;
    }

private:
    // Outside dsBrowse the model reports no rows and reads or writes nothing, so its cursor moves
    // never fall in the middle of an edit made elsewhere.
    bool Open() const { return dataSet && dataSet->Active() && dataSet->State() == dsBrowse; }

    // The grid's own list, by reference: a column added there is seen here without a copy, but the
    // view learns of it only by Reset.
    const std::vector<TColumn> &fColumns;
};

TDBGrid::TDBGrid(QWidget *parent) : QTableView(parent), fModel(new TDBGridModel(fColumns, this))
{
    setModel(fModel);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    verticalHeader()->setDefaultSectionSize(20);
    verticalHeader()->setMinimumWidth(12);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    // This must follow setModel, which creates the selection model; a later setModel would bring a
    // new one without this connection.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current, const QModelIndex &) { RowChosen(current); });
    // An edited cell posts its row and resets the model: the cursor stays on
    // the posted row and the column it was in.
    connect(fModel, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { fColumnBeforeReset = currentIndex().column(); });
    // Connected after setModel, so the view's own reset has already dropped the current index.
    // With column 1 noted and the table at record 2, the cell (1, 1) becomes current again. A
    // column of -1 means that no cell was current, and none is chosen.
    connect(fModel, &QAbstractItemModel::modelReset, this, [this] {
        TClientDataSet *ds = fModel->dataSet;
        if (fColumnBeforeReset < 0 || !ds || !ds->Active() || ds->RecNo() <= 0)
            return;
        // Without the block, setting the index would call RowChosen and move the table while the
        // view is only following it.
        const QSignalBlocker block(selectionModel());
        setCurrentIndex(fModel->index(ds->RecNo() - 1, fColumnBeforeReset));
    });
}

TDBGrid::~TDBGrid() = default;

void TDBGrid::SetDataSet(TClientDataSet *dataSet)
{
    fModel->dataSet = dataSet;
    Refresh();
}

TClientDataSet *TDBGrid::DataSet() const
{
    return fModel->dataSet;
}

void TDBGrid::AddColumn(const QString &fieldName, const QString &title, int width, bool readOnly,
                        const QString &displayFormat)
{
    fModel->Reset();
    fColumns.push_back(TColumn{fieldName, title, width, readOnly, displayFormat});
    fModel->Reset();
    // A width can be set only after the reset, when the header has a section for the new column.
    ApplyWidths();
}

void TDBGrid::SetColumnWidth(int index, int width)
{
    // The width is stored as well as shown, since the next Refresh applies the stored widths
    // again. An index out of range throws here, before the view is touched.
    fColumns.at(size_t(index)).Width = width;
    setColumnWidth(index, width);
}

void TDBGrid::ApplyWidths()
{
    for (int i = 0; i < ColumnCount(); ++i)
        setColumnWidth(i, fColumns[size_t(i)].Width);
}

void TDBGrid::Refresh()
{
    const QSignalBlocker block(selectionModel());
    fModel->Reset();
    ApplyWidths();
    TClientDataSet *ds = fModel->dataSet;
    // The cursor goes to the first column here, whichever column the reset handler restored. An
    // empty or closed table leaves no current cell.
    if (ds && ds->Active() && ds->RecNo() > 0)
        setCurrentIndex(fModel->index(ds->RecNo() - 1, 0));
}

void TDBGrid::RowChosen(const QModelIndex &current)
{
    TClientDataSet *ds = fModel->dataSet;
    // The index is invalid when the view loses its current row; the table then keeps its own.
    if (current.isValid() && ds && ds->Active() && ds->State() == dsBrowse)
        ds->SetRecNo(current.row() + 1);
}
