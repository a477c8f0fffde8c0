// Test support: a real Firebird database in a temporary folder, opened
// in-process through the embedded engine, the one "run this SQL" helper of
// the tests, and isql-fb as an outside judge.
//
//   TempFirebirdDatabase db;                 // created empty, UTF8
//   ExecSql(db.connection, "create table T (A integer)");
//   RunIsql(db.path, "SHOW TABLES;")         // isql-fb's output
#pragma once

#include "platform/db/z_connection.h"
#include "platform/db/z_query.h"
#include "testing/test_paths.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Runs one statement that returns no rows; raises EZSQLException.
inline void ExecSql(TZConnection &con, const QString &sql)
{
    TZQuery q(&con);
    q.SQL.Add(sql);
    q.ExecSQL();
}

struct TempFirebirdDatabase {
    TempFirebirdDatabase()
    {
        EXPECT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("NFCE.FDB"));
        connection.HostName = QStringLiteral("LOCALHOST");
        connection.Database = path;
        connection.CreateDatabase();
    }
    static QString Template()
    {
        QDir().mkpath(vnftest::TestTmp());
        return (vnftest::TestTmp() + "/fdb-XXXXXX");
    }
    QTemporaryDir dir{Template()};
    QString path;
    TZConnection connection;
};

// Runs isql-fb on the database with the script on its standard input;
// returns what it wrote (standard output and error).
inline QString RunIsql(const QString &path, const QString &script)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(VNF_ISQL_FB), {QStringLiteral("-q"), QStringLiteral("-u"),
                                           QStringLiteral("SYSDBA"), path});
    p.write(script.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAll());
}
