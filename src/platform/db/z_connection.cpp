/*
 * Manages one named entry in Qt's connection registry for each TZConnection and looks it up by
 * name whenever it is needed, so no QSqlDatabase is kept as a member. Connect fills the entry from
 * the fields and opens it; Handle connects on demand, so a query needs no Connect before it. One
 * flag records whether an explicit transaction is open, and TZTransaction ties that transaction to
 * a scope.
 */
#include "platform/db/z_connection.h"

#include "platform/db/db_error.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlError>

namespace {

QString NewConnectionName()
{
    // The atomic counter gives each object its own name, the first being "vnf_fb_1", so two
    // connections never share an entry in Qt's registry.
    static QAtomicInt counter;
    return QStringLiteral("vnf_fb_%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

// Prefers the server's own message and falls back to the driver's when that is blank.
QString ErrorText(const QSqlError &e)
{
    const QString db = e.databaseText().trimmed();
    return db.isEmpty() ? e.driverText().trimmed() : db;
}

} // namespace

TZConnection::TZConnection() : connectionName_(NewConnectionName()) {}

TZConnection::~TZConnection()
{
    if (QSqlDatabase::contains(connectionName_)) {
        {
            // This handle must be gone before removeDatabase, or Qt warns that the connection is
            // still in use; hence the inner block. Passing false keeps the lookup from opening the
            // connection.
            QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(connectionName_);
    }
}

bool TZConnection::IsLocalHost() const
{
    const QString h = HostName.trimmed();
    return h.isEmpty() || h.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0;
}

QString TZConnection::AttachName() const
{
    if (IsLocalHost())
        return Database;
    // Host "srv" with Port 0 gives "srv/3050:" followed by the path.
    return QStringLiteral("%1/%2:%3").arg(HostName.trimmed()).arg(Port > 0 ? Port : 3050).arg(Database);
}

void TZConnection::Connect()
{
    if (Connected())
        return;
    const bool mysql = IsMySql();
    const QString driver = mysql ? QStringLiteral("QMYSQL") : QStringLiteral("QIBASE");
    // An entry is bound to its driver, so a Protocol changed since the last connection needs a new
    // one. With the same driver the entry is reused and only its settings are written again.
    if (QSqlDatabase::contains(connectionName_) &&
        QSqlDatabase::database(connectionName_, false).driverName() != driver)
        QSqlDatabase::removeDatabase(connectionName_);
    QSqlDatabase db = QSqlDatabase::contains(connectionName_)
                          ? QSqlDatabase::database(connectionName_, false)
                          : QSqlDatabase::addDatabase(driver, connectionName_);
    if (!db.isValid())
        throw EZSQLException(mysql ? QStringLiteral("MySQL driver (QMYSQL) not available")
                                   : QStringLiteral("Firebird driver (QIBASE) not available"));
    if (mysql) {
        db.setHostName(HostName.trimmed());
        db.setPort(Port > 0 ? Port : 3306);
        db.setDatabaseName(Database);
        // Connecting, and each read or write of the exchange, has its bound: a
        // server that goes silent ends the request (the client library has no
        // bound of the whole request; the end of the program has, end_signals.h).
        db.setConnectOptions(
            QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=10;MYSQL_OPT_READ_TIMEOUT=15;MYSQL_OPT_WRITE_TIMEOUT=15"));
    } else {
        // The attach name carries host and port itself; the driver adds nothing.
        db.setHostName(QString());
        db.setPort(-1);
        db.setDatabaseName(AttachName());
        db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=") +
                             (ClientCodepage.isEmpty() ? QStringLiteral("UTF8") : ClientCodepage));
    }
    db.setUserName(User);
    db.setPassword(Password);
    if (!db.open()) {
        const QString text = ErrorText(db.lastError());
        // A failed attempt leaves no password in the registry entry. The error text is taken
        // first.
        db.setPassword(QString());
        throw EZSQLException(text);
    }
    // A newly opened connection has no transaction, whatever the flag said before.
    inTransaction_ = false;
}

bool TZConnection::IsMySql() const
{
    return Protocol.startsWith(QLatin1String("mysql"), Qt::CaseInsensitive);
}

void TZConnection::Disconnect()
{
    if (!QSqlDatabase::contains(connectionName_))
        return;
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    // Uncommitted work is undone explicitly before closing; a failure of this rollback is not
    // reported.
    if (inTransaction_)
        db.rollback();
    inTransaction_ = false;
    db.close();
}

bool TZConnection::Connected() const
{
    return QSqlDatabase::contains(connectionName_) &&
           QSqlDatabase::database(connectionName_, false).isOpen();
}

QSqlDatabase TZConnection::Handle()
{
    Connect();
    return QSqlDatabase::database(connectionName_, false);
}

void TZConnection::StartTransaction()
{
    // Connecting comes before the test of the flag because Connect clears it when it opens the
    // connection. Transactions do not nest: a second start raises.
    QSqlDatabase db = Handle();
    if (inTransaction_)
        throw EZSQLException(QStringLiteral("A transaction is already open"));
    if (!db.transaction())
        throw EZSQLException(ErrorText(db.lastError()));
    inTransaction_ = true;
}

void TZConnection::Commit()
{
    if (!inTransaction_)
        throw EZSQLException(QStringLiteral("No transaction is open"));
    QSqlDatabase db = Handle();
    // Cleared before the attempt, since the transaction is over either way: committed, or rolled
    // back below.
    inTransaction_ = false;
    if (!db.commit()) {
        // A refused commit (Firebird does the deferred work of a schema
        // change there) leaves the transaction open: it is undone, so that
        // nothing after it runs inside it.
        const QString texto = ErrorText(db.lastError());
        // The error text is read before this call, which could replace the driver's last error.
        db.rollback();
        throw EZSQLException(texto);
    }
}

void TZConnection::Rollback()
{
    if (!inTransaction_)
        return;
    inTransaction_ = false;
    // Looks the entry up directly, not through Handle, which would reconnect a closed connection
    // just to roll back nothing.
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    if (db.isOpen() && !db.rollback())
        throw EZSQLException(ErrorText(db.lastError()));
}

TZTransaction::TZTransaction(TZConnection &connection) : connection_(connection)
{
    // If this raises because a transaction is already open, the object was never built and its
    // destructor does not run, so the outer transaction stays untouched.
    connection_.StartTransaction();
}

TZTransaction::~TZTransaction()
{
    if (!done_) {
        try {
            connection_.Rollback();
        } catch (const EZSQLException &) {
            // Leaving the scope on an error already being reported.
        }
    }
}

void TZTransaction::Commit()
{
    // Set before the call because a refused commit is already rolled back by the connection; the
    // destructor then has nothing to do.
    done_ = true;
    connection_.Commit();
}
