// TZQuery: one statement on a TZConnection, its named parameters bound and
// its rows read by field name. A query on a closed connection opens the
// connection first, with the settings the connection holds at that moment.
//
//   TZQuery qry(&conexFDB);
//   qry.Close();
//   qry.SQL.Clear();
//   qry.SQL.Add("select CODIGO, TOTAL from NFCE_CAPA where STATUS_NF = :st");
//   qry.ParamByName("st").SetAsString("GERADA");
//   qry.Open();
//   for (qry.First(); !qry.Eof(); qry.Next())
//       total += qry.FieldByName("TOTAL").AsCurrency();   // 12.34 exactly
//
// Open reads every row at once and ends the statement, so each statement
// commits on its own. ExecSQL runs a statement; when it returns values
// (INSERT ... RETURNING) they are read as the one row. One statement a call:
// the text goes to the server whole, trigger bodies included. Prepare keeps
// the statement prepared for the runs that follow, until its text changes:
//
//   upd.SQL.Add("update NFCE_ITENS set CFOP = :CFOP where SEQ = :SEQ");
//   upd.Prepare();
//   for (...) { upd.ParamByName("SEQ").SetAsInteger(seq); upd.ExecSQL(); }
#pragma once

#include "fiscal/core/currency.h"
#include "platform/db/sql_params.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <QVector>

#include <map>
#include <memory>

class QSqlQuery;
class TZConnection;

// The statement's lines (the SQL property).
class TZSqlStrings {
public:
    void Clear() { lines_.clear(); }
    void Add(const QString &line) { lines_ << line; }
    // The lines joined with CR LF.
    QString Text() const { return lines_.join(QStringLiteral("\r\n")); }
    void SetText(const QString &text) { lines_ = QStringList{text}; }
    int Count() const { return static_cast<int>(lines_.size()); }

private:
    QStringList lines_;
};

// A named parameter's value; null until set.
class TZParam {
public:
    void SetAsString(const QString &v) { value_ = v; }
    void SetAsInteger(qint64 v) { value_ = v; }
    void SetAsFloat(double v) { value_ = v; }
    // Bound as its exact digits ("-12.3400"); the driver carries a NUMERIC
    // through a double, exact to 15 significant digits. The one way a
    // Currency goes into a column of doubles (DOUBLE PRECISION, FLOAT): it
    // stores the double nearest the amount, as SetAsFloat of its double
    // would, and AsCurrency reads it back to the last of its four places.
    void SetAsCurrency(Currency v);
    void SetAsDate(const QDate &v) { value_ = v; }
    void SetAsTime(const QTime &v) { value_ = v; }
    void SetAsDateTime(const QDateTime &v) { value_ = v; }
    // A QVariant holding a Currency is bound as SetAsCurrency binds it.
    void SetValue(const QVariant &v);
    void Clear() { value_ = QVariant(); }
    const QVariant &Value() const { return value_; }
    bool IsNull() const { return value_.isNull(); }

private:
    QVariant value_;
};

// A field of the current row, read by type.
class TZField {
public:
    explicit TZField(QVariant value) : value_(std::move(value)) {}
    bool IsNull() const { return value_.isNull(); }
    // Exact decimals come as their digits with a point ("12.34"); null is "".
    QString AsString() const;
    qint64 AsInteger() const { return value_.toLongLong(); }
    double AsFloat() const { return value_.toDouble(); }
    // The value to four places, half away from zero, read from its 15
    // significant digits (Currency::FromDouble), which is every digit of a
    // NUMERIC up to 15 and of an amount stored in a DOUBLE PRECISION; 0 when
    // null or no number, as AsFloat.
    Currency AsCurrency() const;
    QDate AsDate() const { return value_.toDate(); }
    QTime AsTime() const { return value_.toTime(); }
    QDateTime AsDateTime() const { return value_.toDateTime(); }
    const QVariant &Value() const { return value_; }

private:
    QVariant value_;
};

class TZQuery {
public:
    explicit TZQuery(TZConnection *connection = nullptr) : Connection(connection) {}

    TZConnection *Connection;
    TZSqlStrings SQL;

    // The parameter ":name" of the statement (letter case ignored). Raises
    // EZSQLException when the statement has no such parameter.
    TZParam &ParamByName(const QString &name);
    // The field of the current row (letter case ignored). Raises
    // EZSQLException when there is no such field or no current row.
    TZField FieldByName(const QString &name) const;
    bool FindField(const QString &name) const { return FieldIndex(name) >= 0; }
    QStringList FieldNames() const { return fields_; }

    // Runs the statement and keeps its rows. Raises EZSQLException with the
    // driver's text.
    void Open();
    // Runs a statement that returns no rows, or the one row of RETURNING.
    void ExecSQL();
    void Close();
    bool Active() const { return active_; }
    // Prepares the statement once for the runs that follow (while its text
    // and connection stay); Unprepare drops it. Raises EZSQLException.
    void Prepare();
    void Unprepare();
    bool Prepared() const { return prepared_ != nullptr; }

    void First() { row_ = 0; }
    void Next()
    {
        if (row_ < rows_.size())
            ++row_;
    }
    bool Eof() const { return row_ >= rows_.size(); }
    bool IsEmpty() const { return rows_.isEmpty(); }
    int RecordCount() const { return static_cast<int>(rows_.size()); }
    // Rows written by the last ExecSQL.
    int RowsAffected() const { return rowsAffected_; }

private:
    void Run(bool expectRows);
    int FieldIndex(const QString &name) const;
    void SyncParams();

    QString parsedText_;
    bool parsed_ = false;
    SqlParams statement_;
    std::map<QString, TZParam> params_;
    QStringList fields_;
    // The index of each name asked for, as asked: a report asks the same
    // few names for every row.
    mutable QHash<QString, int> fieldIndexes_;
    QVector<QVector<QVariant>> rows_;
    qsizetype row_ = 0;
    int rowsAffected_ = 0;
    bool active_ = false;
    std::shared_ptr<QSqlQuery> prepared_;  // with the text and connection it was prepared for
    QString preparedText_;
    TZConnection *preparedConnection_ = nullptr;
};
