// Named parameters of a statement: ":NAME" outside quotes and comments
// becomes a positional "?" for the driver, the names kept in order, so that
// values are always bound and never spliced into the text.
//
//   SqlParams p = ParseSqlParams("select * from T where A = :a and B = ':x'");
//   // p.text == "select * from T where A = ? and B = ':x'", p.names == {"A"}
#pragma once

#include <QString>
#include <QStringList>

struct SqlParams {
    QString text;      // the statement with "?" in place of each parameter
    QStringList names; // parameter names, upper case, one per "?" in order
};

// Trigger, procedure and block bodies (CREATE/ALTER/RECREATE TRIGGER or
// PROCEDURE, EXECUTE BLOCK) use ":name" for their own variables: their text
// is left as it is and they take no parameters.
SqlParams ParseSqlParams(const QString &sql);
