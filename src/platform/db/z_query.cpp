/*
 * Runs statements with named parameters and keeps the whole result in memory. SyncParams parses
 * the SQL text into "?" form and creates the parameters, so the text must be complete before
 * values are set. Run binds them, executes and copies every row, and field reads then use those
 * copies and not the driver. Prepare is optional: it keeps the driver's statement for repeated
 * runs while text and connection stay the same.
 */
#include "platform/db/z_query.h"

#include "platform/db/db_error.h"
#include "platform/db/z_connection.h"

#include "fiscal/core/number_format.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QRegularExpression>

#include <optional>

namespace {

QString ErrorText(const QSqlError &e)
{
    const QString db = e.databaseText().trimmed();
    return db.isEmpty() ? e.driverText().trimmed() : db;
}

// Only these report a count of rows (the driver warns for the others).
bool WritesRows(const QString &sql)
{
    // Leading white space is allowed; for other statements the count of affected rows stays 0.
    static const QRegularExpression re(QStringLiteral(R"(^\s*(insert|update|delete|merge)\b)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}

} // namespace

void TZParam::SetAsCurrency(Currency v)
{
    // Built once, with a point as separator whatever the process-wide format is. The amount is
    // bound as text with four decimals, such as "1.5000", and so never passes through a double.
    static const TFormatSettings plain = [] {
        TFormatSettings fs;
        fs.DecimalSeparator = u'.';
        return fs;
    }();
    value_ = FormatCurr(QStringLiteral("0.0000"), v, plain);
}

void TZParam::SetValue(const QVariant &v)
{
    // A Currency inside a QVariant is a type the driver does not know, so it takes the text route;
    // other values are bound as they are.
    if (v.metaType() == QMetaType::fromType<Currency>())
        SetAsCurrency(v.value<Currency>());
    else
        value_ = v;
}

// Reads by the type the driver delivered. Null and text that is no number both give a zero amount,
// so a caller that must tell them apart cannot rely on this value.
Currency TZField::AsCurrency() const
{
    if (value_.isNull())
        return Currency();
    switch (value_.typeId()) {
    case QMetaType::QString: {
        // The driver renders a NUMERIC from a double ("12.34", "-1e-04"):
        // its 15 significant digits are the value.
        const QString t = value_.toString().trimmed();
        if (const std::optional<Currency> c =
                Currency::FromPlainDecimal({reinterpret_cast<const char16_t *>(t.utf16()), size_t(t.size())}))
            return *c;
        bool ok = false;
        const double d = t.toDouble(&ok);
        return ok ? Currency::FromDouble(d) : Currency();
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
        // Whole numbers are converted without a double.
        return Currency(int64_t{value_.toLongLong()});
    default:
        bool ok = false;
        const double d = value_.toDouble(&ok);
        return ok ? Currency::FromDouble(d) : Currency();
    }
}

QString TZField::AsString() const
{
    if (value_.isNull())
        return QString();
    switch (value_.typeId()) {
    case QMetaType::Double:
        // Fifteen significant digits hide the binary remainder: 0.1 + 0.2 reads "0.3", not
        // "0.30000000000000004". A float gets seven for the same reason.
        return QString::number(value_.toDouble(), 'g', 15);
    case QMetaType::Float:
        return QString::number(value_.toFloat(), 'g', 7);
    default:
        return value_.toString();
    }
}

void TZQuery::SyncParams()
{
    // A new text starts with new, null parameters.
    const QString text = SQL.Text();
    // With the text unchanged, values already set survive, so each ParamByName call can come
    // through here.
    if (parsed_ && text == parsedText_)
        return;
    statement_ = ParseSqlParams(text);
    params_.clear();
    // Indexing creates the null entry; a name used twice gets one entry and so one value.
    for (const QString &n : statement_.names)
        params_[n];
    parsedText_ = text;
    parsed_ = true;
}

// The lookup ignores case, as the parsed names are upper case. The reference returned is good only
// until the SQL text changes and the parameters are rebuilt.
TZParam &TZQuery::ParamByName(const QString &name)
{
    SyncParams();
    auto it = params_.find(name.toUpper());
    if (it == params_.end())
        throw EZSQLException(QStringLiteral("Parameter %1 not found").arg(name));
    return it->second;
}

// Remembers the answer for each spelling asked for, misses included as -1, so a loop over many
// rows searches the names once. When two columns share a name, the first wins.
int TZQuery::FieldIndex(const QString &name) const
{
    if (const auto it = fieldIndexes_.constFind(name); it != fieldIndexes_.constEnd())
        return *it;
    int index = -1;
    for (qsizetype i = 0; i < fields_.size() && index < 0; ++i)
        if (fields_[i].compare(name, Qt::CaseInsensitive) == 0)
            index = static_cast<int>(i);
    fieldIndexes_.insert(name, index);
    return index;
}

TZField TZQuery::FieldByName(const QString &name) const
{
    const int i = FieldIndex(name);
    if (i < 0)
        throw EZSQLException(QStringLiteral("Field %1 not found").arg(name));
    // An unknown name is reported before a missing row, so a misspelled field shows up even on an
    // empty result.
    if (Eof())
        throw EZSQLException(QStringLiteral("No current row (field %1)").arg(name));
    return TZField(rows_[row_][i]);
}

// Drops the result and the remembered indexes, which belong to its columns. Parameters and the
// prepared statement stay for the next run.
void TZQuery::Close()
{
    fields_.clear();
    fieldIndexes_.clear();
    rows_.clear();
    row_ = 0;
    active_ = false;
}

void TZQuery::Open() { Run(true); }

void TZQuery::Prepare()
{
    if (!Connection)
        throw EZSQLException(QStringLiteral("Query without a connection"));
    SyncParams();
    if (prepared_ && preparedText_ == statement_.text && preparedConnection_ == Connection)
        return;
    // Prepared aside and stored only on success, so a refused text leaves the earlier statement in
    // place.
    auto q = std::make_shared<QSqlQuery>(Connection->Handle());
    q->setForwardOnly(true);
    // Asks the driver for numerics as text, which AsCurrency can then parse as decimals.
    q->setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q->prepare(statement_.text))
        throw EZSQLException(ErrorText(q->lastError()));
    prepared_ = std::move(q);
    preparedText_ = statement_.text;
    preparedConnection_ = Connection;
}

void TZQuery::Unprepare()
{
    prepared_.reset();
    preparedText_.clear();
    preparedConnection_ = nullptr;
}

void TZQuery::ExecSQL() { Run(false); }

void TZQuery::Run(bool expectRows)
{
    if (!Connection)
        throw EZSQLException(QStringLiteral("Query without a connection"));
    // The old result goes first, so a run that fails leaves no earlier rows to be read by mistake.
    Close();
    rowsAffected_ = 0;
    SyncParams();
    const SqlParams &parsed = statement_;

    // A statement prepared for another text or connection must not run; it is dropped and this run
    // uses a temporary one.
    if (prepared_ && (preparedText_ != parsed.text || preparedConnection_ != Connection))
        Unprepare();
    std::optional<QSqlQuery> local;
    // Made only when needed, since Handle may open the connection.
    if (!prepared_)
        local.emplace(Connection->Handle());
    QSqlQuery &q = prepared_ ? *prepared_ : *local;
    bool ok;
    if (prepared_) {
        // Binding goes by position: with names UM, DOIS, UM, positions 0 and 2 receive the same
        // value.
        for (qsizetype i = 0; i < parsed.names.size(); ++i)
            q.bindValue(int(i), params_[parsed.names[i]].Value());
        ok = q.exec();
    } else {
        q.setForwardOnly(true);
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (parsed.names.isEmpty()) {
            // Run directly, without Qt's prepare, which would take the ":name" variables of a
            // trigger body for placeholders.
            ok = q.exec(parsed.text);
        } else {
            ok = q.prepare(parsed.text);
            if (ok) {
                for (const QString &n : parsed.names)
                    q.addBindValue(params_[n].Value());
                ok = q.exec();
            }
        }
    }
    if (!ok)
        throw EZSQLException(ErrorText(q.lastError()));

    const QSqlRecord rec = q.record();
    // An empty record means the statement has no result set, which is an error for Open but normal
    // for ExecSQL. A select that finds nothing still has columns and goes on.
    if (rec.isEmpty()) {
        if (expectRows)
            throw EZSQLException(QStringLiteral("The statement returns no rows"));
        if (WritesRows(parsed.text))
            rowsAffected_ = q.numRowsAffected();
        return;
    }
    for (int i = 0; i < rec.count(); ++i)
        fields_ << rec.fieldName(i);
    // The values of RETURNING are one row; the driver repeats it on further reads.
    while ((expectRows || rows_.isEmpty()) && q.next()) {
        QVector<QVariant> row(rec.count());
        for (int i = 0; i < rec.count(); ++i)
            row[i] = q.value(i);
        rows_ << row;
    }
    // next() returns false both at the end and on a failed fetch; only the error tells them apart.
    // A partial result is never marked active.
    if (q.lastError().isValid())
        throw EZSQLException(ErrorText(q.lastError()));
    // Releases the driver's cursor, so a prepared statement can run again; the rows are already
    // copied.
    q.finish();
    active_ = true;
}
