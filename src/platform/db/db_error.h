// The error of the database layer: what the driver or the Firebird client
// said, with the statement's context where there is one.
//
//   try { qry.ExecSQL(); } catch (const EZSQLException &e) { ShowMessage(e.Message()); }
#pragma once

#include <QString>

#include <stdexcept>

class EZSQLException : public std::runtime_error {
public:
    explicit EZSQLException(const QString &message);
    QString Message() const { return QString::fromUtf8(what()); }
};
