// TClientDataSet: the in-memory table of the receipts and the windows. It is
// created from field definitions, recreated empty, filled row by row
// (Append, assign fields by name, Post), browsed with a cursor, searched
// with Locate and kept ordered by IndexFieldNames. Calculated fields are
// filled by OnCalcFields at every post; AfterPost and AfterDelete follow
// those operations.
//
//   TClientDataSet cds(QStringLiteral("Volumes"));
//   cds.FieldDefs().Add("QVol", ftFloat);
//   cds.FieldDefs().Add("Esp", ftString, 60);
//   cds.CreateDataSet();                        // open and empty
//   cds.Append();
//   cds.FieldByName("QVol").SetAsFloat(2);
//   cds.Post();
//   cds.Locate("QVol", 2.0);                    // true: that row is current
//   cds.Close(); cds.CreateDataSet();           // a new, empty table
#pragma once

#include "platform/dataset/field.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsCalcFields };

enum TLocateOption { loCaseInsensitive = 1, loPartialKey = 2 };
using TLocateOptions = int;

class TFieldDefs {
public:
    void Add(const QString &name, TFieldType type, int size = 0, TFieldKind kind = fkData)
    {
        fDefs.push_back(TFieldDef{name, type, size, kind});
    }
    void Clear() { fDefs.clear(); }
    int Count() const { return int(fDefs.size()); }
    const TFieldDef &Items(int index) const { return fDefs.at(size_t(index)); }

private:
    std::vector<TFieldDef> fDefs;
};

class TClientDataSet {
public:
    using TDataSetNotifyEvent = std::function<void(TClientDataSet &DataSet)>;

    explicit TClientDataSet(const QString &name = QString());
    ~TClientDataSet();
    TClientDataSet(const TClientDataSet &) = delete;
    TClientDataSet &operator=(const TClientDataSet &) = delete;

    const QString &Name() const { return fName; }
    TFieldDefs &FieldDefs() { return fFieldDefs; }
    const TFieldDefs &FieldDefs() const { return fFieldDefs; }

    // Builds the fields from FieldDefs and opens the table empty; raises
    // when there are no definitions.
    void CreateDataSet();
    // Closing drops the rows and the fields; Open reopens the same fields, empty.
    void Open();
    void Close();
    bool Active() const { return fState != dsInactive; }
    TDataSetState State() const { return fState; }
    // Drops every row and stays open.
    void EmptyDataSet();

    int FieldCount() const { return int(fFields.size()); }
    TField &Fields(int index) const;
    // Field names are matched ignoring letter case; FieldByName raises
    // "Field 'X' not found", FindField gives nullptr.
    TField &FieldByName(const QString &name) const;
    TField *FindField(const QString &name) const;

    int RecordCount() const;
    bool IsEmpty() const { return RecordCount() == 0; }
    // 1-based position of the current row; 0 on an empty table.
    int RecNo() const;
    void SetRecNo(int value);
    void First();
    void Last();
    void Next();
    void Prior();
    bool Eof() const { return fEof; }
    bool Bof() const { return fBof; }

    // A new row at the end (Append) or before the current one (Insert),
    // every field null, in dsInsert; Edit copies the current row (dsEdit).
    void Append();
    void Insert();
    void Edit();
    // Stores the row being edited (calculated fields computed first), then
    // AfterPost; with IndexFieldNames set the row takes its ordered place.
    void Post();
    // Drops the changes of the row being edited.
    void Cancel();
    // Removes the current row, then AfterDelete.
    void Delete();

    // Moves to the first row whose fields (names separated by ";") equal the
    // values (one value, or a QVariantList for several fields); false and
    // no move when none does. A null field matches a null or empty value.
    bool Locate(const QString &KeyFields, const QVariant &KeyValues, TLocateOptions Options = 0);

    // Field names separated by ";": the rows are kept in that order
    // (ascending, stable); empty keeps the order of posting.
    const QString &IndexFieldNames() const { return fIndexFieldNames; }
    void SetIndexFieldNames(const QString &value);

    TDataSetNotifyEvent OnCalcFields;
    TDataSetNotifyEvent AfterPost;
    TDataSetNotifyEvent AfterDelete;

private:
    friend class TField;
    using Row = std::vector<QVariant>;

    const QVariant &Value(int field) const;
    void SetFieldValue(int field, QVariant value);
    void CheckActive() const;
    void CheckBrowseMode();
    void BuildFields();
    void CalculateFields(Row &row);
    std::vector<int> FieldIndexes(const QString &names) const;
    bool RowBefore(const Row &a, const Row &b) const;
    void Sort();
    size_t OrderedPosition(const Row &row) const;

    QString fName;
    TFieldDefs fFieldDefs;
    std::vector<std::unique_ptr<TField>> fFields;
    QHash<QString, int> fFieldIndex;       // exact names
    std::vector<Row> fRows;
    Row fBuffer;                            // the row being edited or inserted
    TDataSetState fState = dsInactive;
    int fCurrent = -1;                      // index in fRows; -1 when empty
    int fInsertAt = -1;                     // Insert: where the new row goes
    bool fEof = true;
    bool fBof = true;
    QString fIndexFieldNames;
    std::vector<int> fIndexFields;
    Row *fCalcRow = nullptr;                // the row OnCalcFields fills
};
