// One table of the legacy folder, opened by DbfFolder::Table: its rows read
// with a filter (deleted rows hidden) and its fields written in place,
// appended and marked deleted, each record under FoxPro's record lock and
// with the structural index kept current (see dbf.h).
//
//   DbfTable itens = folder.Table(u"ITENS"_s);
//   for (const DbfRecord &r : itens.Select({{u"grupo"_s, u"01"_s}}))
//       r.Value(u"DESCR"_s).toString();
//   itens.Update({{u"codig"_s, code}}, {DbfAssignment::Add(u"quant"_s, -1.5)});
#pragma once

#include "platform/dbf/index/cdx_file.h"
#include "platform/dbf/code_page.h"
#include "platform/dbf/dbf_structure.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace dbf {

struct TableState;

struct DbfOptions {
    int lockTimeoutMs = 2000;                 // retry time of a record or header lock
    CodePage fallbackCodePage = CodePage::Windows1252; // for tables that name no code page
};

class DbfRecord {
public:
    quint32 RecNo() const { return recno_; }
    bool IsDeleted() const { return !bytes_.isEmpty() && bytes_[0] == '*'; }
    // The typed value (field_value.h); an unknown field raises DbfError.
    QVariant Value(const QString &field) const;
    QVariant Value(int index) const;
    const QByteArray &Bytes() const { return bytes_; }

private:
    friend class DbfTable;
    std::shared_ptr<const TableState> state_;
    QByteArray bytes_;
    quint32 recno_ = 0;
};

// field = value with FoxPro's comparison: char fields blank-padded, trailing
// blanks ignored on both sides, bytes compared in the table's code page
// (case counts); numbers, dates and logicals by value.
struct DbfCondition {
    QString field;
    QVariant value;
};
using DbfFilter = QList<DbfCondition>; // all must hold; empty: every row

struct DbfOrder {
    QString field;
    bool descending = false;
};

// field = value, or field = field + delta for a number read under the lock.
struct DbfAssignment {
    QString field;
    QVariant value;
    bool add = false;

    static DbfAssignment Set(const QString &field, const QVariant &value) { return {field, value, false}; }
    static DbfAssignment Add(const QString &field, double delta) { return {field, delta, true}; }
};

class DbfTable {
public:
    const QString &Name() const;
    // The header as the file holds it now.
    DbfHeader Header() const;
    CodePage codePage() const;

    // Live rows (not deleted) that satisfy where, in record order or by one
    // field (char fields by their bytes, as FoxPro's machine order).
    QList<DbfRecord> Select(const DbfFilter &where = {}, const std::optional<DbfOrder> &order = {}) const;

    // Sets fields of every live row that satisfies where; each row is locked,
    // read again, checked again and written. Returns the rows written.
    int Update(const DbfFilter &where, const QList<DbfAssignment> &set);

    // Appends one record under the header lock (the fields not given are
    // blank); returns its number. The record count and the end-of-file mark
    // follow.
    quint32 Append(const QList<DbfAssignment> &values);

    // Marks deleted every live row that satisfies where, each under its
    // record lock. Returns the rows marked.
    int Delete(const DbfFilter &where);

    // The structural index's tags (empty when the table has none) and the
    // entries of one of them, in index order.
    QList<CdxTag> Tags() const;
    QList<CdxEntry> TagEntries(const QString &tag) const;

private:
    friend class DbfFolder;
    QList<DbfRecord> SelectRows(const DbfFilter &where, const std::optional<DbfOrder> &order) const;
    std::shared_ptr<TableState> state_;
};

} // namespace dbf
