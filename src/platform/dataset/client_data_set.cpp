/*
 * Keeps a table in memory, with a cursor, an edit buffer and an optional sort order. Field
 * definitions become fields when the data set is created; Append, Insert and Edit then fill a
 * buffer that Post writes into the rows and Cancel drops. The state decides where a field's value
 * is read and written: the buffer while editing, the row being calculated inside OnCalcFields,
 * else the current row, which is read-only. Moving the cursor, locating or starting another edit
 * posts a pending one first. An empty table has the cursor at -1.
 */
#include "platform/dataset/client_data_set.h"

#include "platform/dataset/database_error.h"

#include <QStringList>

#include <algorithm>

namespace {

// Value returns a reference, so the answer for "no row" needs an object that outlives the call.
const QVariant kNull;

// Ascending order of two values of one field; null first.
int CompareValues(const QVariant &a, const QVariant &b, TFieldType type)
{
    // A missing value sorts below a present one (0 - 1 = -1), and two missing ones are equal.
    if (!a.isValid() || !b.isValid())
        return int(a.isValid()) - int(b.isValid());
    switch (type) {
    case ftString:
        return a.toString().compare(b.toString());
    case ftInteger:
        // Two comparisons instead of a subtraction, which could overflow for values far apart.
        return (a.toInt() > b.toInt()) - (a.toInt() < b.toInt());
    case ftBoolean:
        return int(a.toBool()) - int(b.toBool());
    case ftFloat:
    case ftDateTime:
        return (a.toDouble() > b.toDouble()) - (a.toDouble() < b.toDouble());
    case ftCurrency:
        return (a.value<Currency>() > b.value<Currency>()) - (a.value<Currency>() < b.value<Currency>());
    case ftBlob:
    case ftGraphic:
        return a.toByteArray().compare(b.toByteArray());
    }
    return 0;
}

// A key that a null field matches: none, or an empty text.
bool EmptyKey(const QVariant &key)
{
    // A currency key counts as present whatever its text would be.
    return !key.isValid() || (key.metaType() != QMetaType::fromType<Currency>() && key.toString().isEmpty());
}

// A currency field's value and a key: a key that is no number matches none.
bool SameCurrency(const QVariant &stored, const QVariant &wanted)
{
    try {
        return stored.value<Currency>() == CurrencyOfValue(wanted);
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace

TClientDataSet::TClientDataSet(const QString &name) : fName(name) {}

TClientDataSet::~TClientDataSet() = default;

void TClientDataSet::BuildFields()
{
    fFields.clear();
    fFieldIndex.clear();
    for (int i = 0; i < fFieldDefs.Count(); ++i) {
        fFields.push_back(std::make_unique<TField>(*this, i, fFieldDefs.Items(i)));
        fFieldIndex.insert(fFieldDefs.Items(i).Name, i);
    }
    // Index names can be set while there are no fields; they are resolved here, once the fields
    // exist.
    fIndexFields = FieldIndexes(fIndexFieldNames);
}

void TClientDataSet::CreateDataSet()
{
    if (fFieldDefs.Count() == 0)
        throw EDatabaseError(fName + QStringLiteral(": Missing data provider or data packet"));
    // Creating again drops the rows and the fields of the previous use.
    Close();
    BuildFields();
    fState = dsBrowse;
}

// Does nothing on an open data set, whose rows are kept; CreateDataSet would clear them.
void TClientDataSet::Open()
{
    if (Active())
        return;
    CreateDataSet();
}

void TClientDataSet::Close()
{
    fRows.clear();
    fBuffer.clear();
    fFields.clear();
    fFieldIndex.clear();
    fState = dsInactive;
    fCurrent = -1;
    // With no rows both ends are reached, so a loop that runs until the end does not start.
    fEof = fBof = true;
}

// Drops the rows and any pending edit but, unlike Close, keeps the fields and stays open.
void TClientDataSet::EmptyDataSet()
{
    CheckActive();
    fRows.clear();
    fBuffer.clear();
    fState = dsBrowse;
    fCurrent = -1;
    fEof = fBof = true;
}

void TClientDataSet::CheckActive() const
{
    if (!Active())
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void TClientDataSet::CheckBrowseMode()
{
    CheckActive();
    // Leaving a row stores its changes. Post can raise or run handlers, so callers do this before
    // they touch the cursor.
    if (fState == dsEdit || fState == dsInsert)
        Post();
}

TField &TClientDataSet::Fields(int index) const
{
    if (index < 0 || index >= FieldCount())
        throw EDatabaseError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return *fFields[size_t(index)];
}

TField *TClientDataSet::FindField(const QString &name) const
{
    // The exact name is looked up first; only if that fails are the fields searched without regard
    // to case, and the first match wins.
    const auto it = fFieldIndex.constFind(name);
    if (it != fFieldIndex.constEnd())
        return fFields[size_t(*it)].get();
    for (const auto &field : fFields)
        if (field->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return field.get();
    return nullptr;
}

TField &TClientDataSet::FieldByName(const QString &name) const
{
    if (TField *field = FindField(name))
        return *field;
    throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(name));
}

// Turns "A; B" into field positions, ignoring empty parts and blanks around a name. Without fields
// the list is empty rather than an error, and an unknown name raises.
std::vector<int> TClientDataSet::FieldIndexes(const QString &names) const
{
    std::vector<int> indexes;
    if (fFields.empty())
        return indexes;
    for (const QString &name : names.split(u';', Qt::SkipEmptyParts))
        indexes.push_back(FieldByName(name.trimmed()).Index());
    return indexes;
}

const QVariant &TClientDataSet::Value(int field) const
{
    // Checked first, because during a calculation the values come from the row handed to the
    // handler.
    if (fState == dsCalcFields && fCalcRow)
        return (*fCalcRow)[size_t(field)];
    if (fState == dsEdit || fState == dsInsert)
        return fBuffer[size_t(field)];
    if (!Active() || fCurrent < 0)
        return kNull;
    return fRows[size_t(fCurrent)][size_t(field)];
}

void TClientDataSet::SetFieldValue(int field, QVariant value)
{
    if (fState == dsCalcFields && fCalcRow) {
        (*fCalcRow)[size_t(field)] = std::move(value);
        return;
    }
    if (fState != dsEdit && fState != dsInsert)
        throw EDatabaseError(fName + QStringLiteral(": Dataset not in edit or insert mode"));
    fBuffer[size_t(field)] = std::move(value);
}

int TClientDataSet::RecordCount() const
{
    return Active() ? int(fRows.size()) : 0;
}

int TClientDataSet::RecNo() const
{
    // Counts from 1; 0 means there is no current row.
    return fCurrent + 1;
}

void TClientDataSet::SetRecNo(int value)
{
    CheckBrowseMode();
    // A number out of range leaves the cursor where it is, though a pending edit has been posted
    // by then.
    if (value < 1 || value > RecordCount())
        return;
    fCurrent = value - 1;
    fEof = fBof = false;
}

void TClientDataSet::First()
{
    CheckBrowseMode();
    fCurrent = fRows.empty() ? -1 : 0;
    fBof = true;
    fEof = fRows.empty();
}

void TClientDataSet::Last()
{
    CheckBrowseMode();
    fCurrent = int(fRows.size()) - 1;
    fEof = true;
    fBof = fRows.empty();
}

void TClientDataSet::Next()
{
    CheckBrowseMode();
    fBof = false;
    // On the last row the cursor stays and only the end flag is set, so a loop has visited that
    // row before it stops.
    if (fCurrent + 1 < RecordCount())
        ++fCurrent;
    else
        fEof = true;
}

void TClientDataSet::Prior()
{
    CheckBrowseMode();
    fEof = false;
    if (fCurrent > 0)
        --fCurrent;
    else
        fBof = true;
}

void TClientDataSet::Append()
{
    CheckBrowseMode();
    fBuffer.assign(fFields.size(), QVariant());
    // The cursor does not move until Post, so Cancel returns to the row that was current.
    fInsertAt = int(fRows.size());
    fState = dsInsert;
}

void TClientDataSet::Insert()
{
    CheckBrowseMode();
    fBuffer.assign(fFields.size(), QVariant());
    // Before the current row, or at 0 when the table is empty.
    fInsertAt = std::max(fCurrent, 0);
    fState = dsInsert;
}

void TClientDataSet::Edit()
{
    CheckBrowseMode();
    if (fCurrent < 0)
        throw EDatabaseError(fName + QStringLiteral(": Cannot perform this operation on an empty dataset"));
    // Works on a copy; the stored row stays unchanged until Post.
    fBuffer = fRows[size_t(fCurrent)];
    fState = dsEdit;
}

void TClientDataSet::CalculateFields(Row &row)
{
    if (!OnCalcFields)
        return;
    // The handler runs under a state of its own, which sends Value and SetFieldValue to this row.
    // The previous state is restored on both ways out, as Post still needs it.
    const TDataSetState state = fState;
    fState = dsCalcFields;
    fCalcRow = &row;
    try {
        OnCalcFields(*this);
    } catch (...) {
        fState = state;
        fCalcRow = nullptr;
        throw;
    }
    fState = state;
    fCalcRow = nullptr;
}

void TClientDataSet::Post()
{
    CheckActive();
    if (fState != dsEdit && fState != dsInsert)
        throw EDatabaseError(fName + QStringLiteral(": Dataset not in edit or insert mode"));
    // Comes before any change to the rows: if the handler raises, the edit is still open with its
    // buffer.
    CalculateFields(fBuffer);
    Row row = std::move(fBuffer);
    fBuffer.clear();
    // The old version is taken out first, so that the ordered search does not see it and the row
    // can move if its key changed.
    if (fState == dsEdit)
        fRows.erase(fRows.begin() + fCurrent);
    // With an index the key decides the place. Without one, an edited row returns to its position
    // and a new one goes where Append or Insert put it.
    const size_t at = !fIndexFields.empty() ? OrderedPosition(row)
                      : fState == dsEdit    ? size_t(fCurrent)
                                            : size_t(fInsertAt);
    fRows.insert(fRows.begin() + qsizetype(at), std::move(row));
    fCurrent = int(at);
    fEof = fBof = false;
    fState = dsBrowse;
    // Called last, with the row stored and the state back to browsing, so the handler may move or
    // edit.
    if (AfterPost)
        AfterPost(*this);
}

void TClientDataSet::Cancel()
{
    if (fState != dsEdit && fState != dsInsert)
        return;
    fBuffer.clear();
    fState = dsBrowse;
}

void TClientDataSet::Delete()
{
    CheckActive();
    // A row not yet posted is only discarded; no stored row is removed.
    if (fState == dsInsert) {
        Cancel();
        return;
    }
    Cancel();
    if (fCurrent < 0)
        throw EDatabaseError(fName + QStringLiteral(": Cannot perform this operation on an empty dataset"));
    fRows.erase(fRows.begin() + fCurrent);
    // The cursor now points to the following row. After deleting the last of three rows it steps
    // back from 2 to 1, and after the only row it becomes -1.
    if (fCurrent >= RecordCount())
        fCurrent = RecordCount() - 1;
    fEof = fBof = fRows.empty();
    if (AfterDelete)
        AfterDelete(*this);
}

// Searches from the first row, not from the cursor, and moves only on a match.
bool TClientDataSet::Locate(const QString &KeyFields, const QVariant &KeyValues, TLocateOptions Options)
{
    CheckBrowseMode();
    const std::vector<int> fields = FieldIndexes(KeyFields);
    if (fields.empty())
        return false;
    // One field takes the key value as it is; several need a list with one value for each, in the
    // same order.
    const QVariantList values = fields.size() == 1 ? QVariantList{KeyValues} : KeyValues.toList();
    if (values.size() != qsizetype(fields.size()))
        throw EDatabaseError(fName + QStringLiteral(": the number of key values does not match the key fields"));
    const Qt::CaseSensitivity cs = Options & loCaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;

    const auto matches = [&](const Row &row) {
        for (size_t k = 0; k < fields.size(); ++k) {
            const TField &field = *fFields[size_t(fields[k])];
            const QVariant &stored = row[size_t(fields[k])];
            const QVariant &wanted = values[qsizetype(k)];
            // A null field matches an empty key and nothing else.
            if (!stored.isValid()) {
                if (!EmptyKey(wanted))
                    return false;
                continue;
            }
            if (field.DataType() == ftString) {
                const QString s = stored.toString(), w = wanted.toString();
                // A partial key has to be the beginning of the stored text: "EMP" finds "EMPRESA".
                if (Options & loPartialKey ? !s.startsWith(w, cs) : s.compare(w, cs) != 0)
                    return false;
            } else if (field.DataType() == ftCurrency) {
                if (!SameCurrency(stored, wanted))
                    return false;
            } else {
                // The key is converted to the stored type, so the text "5" finds the integer 5;
                // one that cannot be converted matches nothing.
                QVariant converted = wanted;
                if (!converted.convert(stored.metaType()) ||
                    CompareValues(stored, converted, field.DataType()) != 0)
                    return false;
            }
        }
        return true;
    };
    for (size_t i = 0; i < fRows.size(); ++i)
        if (matches(fRows[i])) {
            fCurrent = int(i);
            fEof = fBof = false;
            return true;
        }
    return false;
}

// Compares field by field and the first difference decides. Equal keys give false both ways, as
// the standard algorithms require.
bool TClientDataSet::RowBefore(const Row &a, const Row &b) const
{
    for (int f : fIndexFields) {
        const int c = CompareValues(a[size_t(f)], b[size_t(f)], fFields[size_t(f)]->DataType());
        if (c != 0)
            return c < 0;
    }
    return false;
}

size_t TClientDataSet::OrderedPosition(const Row &row) const
{
    // Finds the place after equal keys: a 2 put into 1, 2, 2, 3 lands at position 3. The rows have
    // to be in index order already.
    const auto it = std::upper_bound(fRows.begin(), fRows.end(), row,
                                     [this](const Row &a, const Row &b) { return RowBefore(a, b); });
    return size_t(it - fRows.begin());
}

void TClientDataSet::Sort()
{
    // Stable, so rows with equal keys keep their relative order.
    std::stable_sort(fRows.begin(), fRows.end(), [this](const Row &a, const Row &b) { return RowBefore(a, b); });
}

void TClientDataSet::SetIndexFieldNames(const QString &value)
{
    // A pending edit is posted under the old order before the rows are rearranged.
    if (Active())
        CheckBrowseMode();
    fIndexFieldNames = value;
    fIndexFields = FieldIndexes(value);
    // An empty index keeps the present order and the cursor; otherwise the rows move, so the
    // cursor goes to the first one.
    if (!fIndexFields.empty()) {
        Sort();
        First();
    }
}
