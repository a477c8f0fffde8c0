// TZConnection: one connection to a Firebird database. Its settings are
// plain fields read at the moment it connects; every statement commits on
// its own unless a transaction is open (TZTransaction).
//
//   TZConnection con;
//   con.HostName = "LOCALHOST";                  // or empty: the file in-process
//   con.Database = "/var/lib/vnfiscor/NFCE.FDB"; // "srv" -> "srv/3050:/var/..."
//   con.Password = senha;                        // never logged
//   con.Connect();                               // raises EZSQLException
//
// A host that is empty or "LOCALHOST" (any case) opens the plain path: the
// client's embedded engine opens the file in this process, or, when a local
// server already holds it, the client reaches it through that server. Any
// other host talks to a server as host/port:path.
//
// Protocol "mysql" talks to a MySQL or MariaDB server instead (Qt's QMYSQL
// driver): host, port (3306 unless given) and the database's name.
//
//   TZConnection my;
//   my.Protocol = "mysql"; my.HostName = "10.0.0.2"; my.Port = 3306;
//   my.Database = "cadastro"; my.User = "fiscor"; my.Password = senha;
#pragma once

#include <QString>

#include <memory>

class QSqlDatabase;

class TZConnection {
public:
    TZConnection();
    ~TZConnection();
    TZConnection(const TZConnection &) = delete;
    TZConnection &operator=(const TZConnection &) = delete;

    QString Protocol = QStringLiteral("firebird");
    QString HostName;
    int Port = 3050;
    QString Database;
    QString User = QStringLiteral("SYSDBA");
    QString Password;
    // Connection character set. Qt's driver reads and writes text as UTF-8,
    // so UTF8 is the value that keeps every character: the server converts
    // from and to the columns' own set, WIN1252 databases included. Columns
    // of set NONE pass their bytes unconverted.
    QString ClientCodepage = QStringLiteral("UTF8");

    // Opens the connection with the fields as they are now (nothing when
    // already connected). Raises EZSQLException with the client's text.
    void Connect();
    void Disconnect();
    bool Connected() const;

    // Creates the database file the fields name (default character set
    // UTF8, dialect 3) and leaves the connection closed. Raises EZSQLException.
    void CreateDatabase() const;

    // The name the client attaches to: the plain path for the local host,
    // else "host/port:path".
    QString AttachName() const;
    // True for an empty host or "LOCALHOST" in any case.
    bool IsLocalHost() const;
    // True for the protocol "mysql" (any case, "mysql-5" too).
    bool IsMySql() const;

    // Explicit transaction (TZTransaction is the guard); without one every
    // statement commits on its own. A refused commit raises, the
    // transaction undone.
    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const { return inTransaction_; }

    // The driver's connection, connected first (for TZQuery).
    QSqlDatabase Handle();

private:
    QString connectionName_;
    bool inTransaction_ = false;
};

// Opens a transaction on construction and rolls it back when leaving the
// scope without Commit().
//
//   { TZTransaction t(con); qry1.ExecSQL(); qry2.ExecSQL(); t.Commit(); }
class TZTransaction {
public:
    explicit TZTransaction(TZConnection &connection);
    ~TZTransaction();
    TZTransaction(const TZTransaction &) = delete;
    TZTransaction &operator=(const TZTransaction &) = delete;
    void Commit();

private:
    TZConnection &connection_;
    bool done_ = false;
};
