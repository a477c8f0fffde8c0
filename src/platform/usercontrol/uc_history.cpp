/*
 * Writes change records to a database table through short-lived queries on a connection it does
 * not own. SetActive has to switch recording on first; Registrar then inserts one row per call,
 * taking the application and user from the user control at that moment, so both pointers must stay
 * valid for as long as changes are recorded.
 */
#include "platform/usercontrol/uc_history.h"

#include "platform/db/z_query.h"
#include "platform/usercontrol/user_control.h"

#include <QDateTime>

TUCHistory::TUCHistory(TZConnection *connection, const TUserControl *uc) : fConnection(connection), fUC(uc) {}

void TUCHistory::SetActive(bool on)
{
    if (on && !fActive) {
        TZQuery q(fConnection);
        // RDB$RELATIONS is Firebird's catalogue of tables; names created without quotes are stored
        // there in upper case.
        q.SQL.Add(QStringLiteral("select count(*) as N from RDB$RELATIONS where RDB$RELATION_NAME = 'UCTABHISTORY'"));
        q.Open();
        if (q.FieldByName(QStringLiteral("N")).AsInteger() == 0) {
            q.Close();
            q.SQL.Clear();
            q.SQL.Add(QStringLiteral("CREATE TABLE UCTABHISTORY (APPLICATIONID VARCHAR(250), USERID INTEGER, "
                                     "EVENTDATE CHAR(10), EVENTTIME CHAR(8), FORM VARCHAR(250), "
                                     "FORMCAPTION VARCHAR(250), EVENT VARCHAR(50), OBS BLOB SUB_TYPE 1, "
                                     "TNAME VARCHAR(250))"));
            q.ExecSQL();
        }
    }
    // Set last: should the table work above throw, recording stays off.
    fActive = on;
}

void TUCHistory::Registrar(const QString &form, const QString &formCaption, const QString &event,
                           const QString &obs, const QString &tableName)
{
    if (!fActive)
        return;
    // One reading of the clock serves both columns, so date and time cannot straddle midnight.
    const QDateTime now = QDateTime::currentDateTime();
    TZQuery q(fConnection);
    q.SQL.Add(QStringLiteral("insert into UCTABHISTORY (APPLICATIONID, USERID, EVENTDATE, EVENTTIME, FORM, FORMCAPTION, "
                             "EVENT, OBS, TNAME) values (:a, :u, :d, :t, :f, :c, :e, :o, :n)"));
    q.ParamByName(QStringLiteral("a")).SetAsString(fUC->Settings.ApplicationID);
    q.ParamByName(QStringLiteral("u")).SetAsInteger(fUC->CurrentUser.UserID);
    q.ParamByName(QStringLiteral("d")).SetAsString(now.toString(QStringLiteral("dd/MM/yyyy")));
    q.ParamByName(QStringLiteral("t")).SetAsString(now.toString(QStringLiteral("HH:mm:ss")));
    // Cut to the column widths in the CREATE TABLE above; obs goes into a blob and is passed
    // whole.
    q.ParamByName(QStringLiteral("f")).SetAsString(form.left(250));
    q.ParamByName(QStringLiteral("c")).SetAsString(formCaption.left(250));
    q.ParamByName(QStringLiteral("e")).SetAsString(event.left(50));
    q.ParamByName(QStringLiteral("o")).SetAsString(obs);
    q.ParamByName(QStringLiteral("n")).SetAsString(tableName.left(250));
    q.ExecSQL();
}
