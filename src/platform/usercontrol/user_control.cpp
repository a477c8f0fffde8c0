/*
 * Keeps user accounts, logins and rights per menu item in four Firebird tables, reached through a
 * connection handed in from outside. CriarTabelas has to run first, because the other queries
 * expect its tables. An accepted VerificaLogin fills CurrentUser, which HasRight, AplicarDireitos,
 * TrocarSenha and Log then read, and Logoff empties it again. Passwords are upper-cased before
 * they are hashed or checked, and each statement that writes UCPASSWORD writes a matching UCKEY
 * from RowKey. fIdLogon ties the running session to its row in UCTABUSERSLOGGED.
 */
#include "platform/usercontrol/user_control.h"

#include "platform/db/z_connection.h"
#include "platform/db/z_query.h"
#include "platform/usercontrol/password_hash.h"

#include <QDateTime>
#include <QMenu>
#include <QSysInfo>
#include <QUuid>

#include <stdexcept>

namespace {

// Pairs a table's catalogue name with the statement that makes it. The name is kept in upper case
// because Firebird stores unquoted identifiers that way and the lookup in CriarTabelas compares it
// as text.
struct TableSpec {
    const char *name;
    const char *create;
};

// The user-control tables, made when absent.
constexpr TableSpec kTables[] = {
    {"UCTABUSERS",
     "CREATE TABLE UCTABUSERS (UCIDUSER INTEGER NOT NULL PRIMARY KEY, UCUSERNAME VARCHAR(30), "
     "UCLOGIN VARCHAR(30), UCPASSWORD VARCHAR(250), UCEMAIL VARCHAR(150), UCPRIVILEGED INTEGER, "
     "UCTYPEREC CHAR(1), UCPROFILE INTEGER, UCKEY VARCHAR(250), UCPASSEXPIRED CHAR(10), "
     "UCUSEREXPIRED INTEGER, UCUSERDAYSSUN INTEGER, UCINATIVE INTEGER, "
     "UCIMAGE BLOB SUB_TYPE 1 SEGMENT SIZE 1024)"},
    {"UCTABRIGHTS",
     "CREATE TABLE UCTABRIGHTS (UCIDUSER INTEGER, UCMODULE VARCHAR(50), UCCOMPNAME VARCHAR(50), "
     "UCFORMNAME VARCHAR(50), UCKEY VARCHAR(250))"},
    {"UCTABUSERSLOGGED",
     "CREATE TABLE UCTABUSERSLOGGED (UCIDLOGON VARCHAR(38), UCIDUSER INTEGER, UCAPPLICATIONID VARCHAR(50), "
     "UCMACHINENAME VARCHAR(50), UCDATA VARCHAR(14))"},
    {"UCLOG",
     "CREATE TABLE UCLOG (APPLICATIONID VARCHAR(250), IDUSER INTEGER, MSG VARCHAR(250), DATA VARCHAR(14), "
     "NIVEL INTEGER)"},
};

// Local time as 14 digits, year first and seconds last (4+2+2+2+2+2), which fills the VARCHAR(14)
// date columns exactly and makes their text order the time order.
QString Now14()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
}

} // namespace

// Settings are taken by value, so later changes must go through the Settings member. The
// connection is only pointed to and must outlive this object.
TUserControl::TUserControl(TZConnection *connection, TUserControlSettings settings)
    : Settings(std::move(settings)), fConnection(connection)
{
}

TUserControl::~TUserControl() = default;

// Callers pass the password already in upper case. VerificaLogin upper-cases what is typed before
// checking it, so a mixed-case password hashed here would never match again.
QString TUserControl::StoredForm(const QString &password) const
{
    return Settings.KeepLegacyForm ? UserControl::LegacyMd5(password)
                                   : UserControl::HashPassword(password, Settings.Iterations);
}

// MD5 over the three parts joined without a separator: user 3, login CAIXA gives the hash of
// "3CAIXA" followed by the stored password. A change to any part calls for a new key in the same
// statement. AddRight uses it too, with the application id and the item name as the last two
// parts.
QString TUserControl::RowKey(int userId, const QString &login, const QString &stored) const
{
    return UserControl::LegacyMd5(QString::number(userId) + login + stored);
}

// Can run at every program start: tables that exist are skipped one by one, and the initial user
// is added only while UCTABUSERS has no rows.
void TUserControl::CriarTabelas()
{
    TZQuery q(fConnection);
    for (const TableSpec &t : kTables) {
        // One query object serves all statements, so the previous result is closed and its SQL
        // cleared before new text is added.
        q.Close();
        q.SQL.Clear();
        q.SQL.Add(QStringLiteral("select count(*) as N from RDB$RELATIONS where RDB$RELATION_NAME = :n"));
        q.ParamByName(QStringLiteral("n")).SetAsString(QString::fromLatin1(t.name));
        q.Open();
        if (q.FieldByName(QStringLiteral("N")).AsInteger() > 0)
            continue;
        q.Close();
        q.SQL.Clear();
        q.SQL.Add(QString::fromLatin1(t.create));
        q.ExecSQL();
    }
    q.Close();
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("select count(*) as N from UCTABUSERS"));
    q.Open();
    if (q.FieldByName(QStringLiteral("N")).AsInteger() > 0)
        return;
    // Checked only when there is no user yet, so a database that already has users starts without
    // this setting. By now the tables have been handled, and a later call with the password set
    // goes straight on to the user.
    if (Settings.InitialPassword.isEmpty())
        throw std::runtime_error("A senha inicial do usuário " + Settings.InitialLogin.toStdString() +
                                 " não está configurada (chave SenhaAdmin da seção CONTROLE_USUARIO).");
    // UserID stays 0, which makes GravarUsuario insert a new row and choose the id.
    TUserRecord admin;
    admin.UserName = Settings.InitialLogin;
    admin.UserLogin = Settings.InitialLogin;
    admin.Email = Settings.InitialEmail;
    admin.Privileged = true;
    GravarUsuario(admin, Settings.InitialPassword);
}

// Looks up the rows of the login, verifies the password against each and, on a match with an
// active user, sets CurrentUser before it records the logon, writes the log and applies the menu
// rights. A refusal leaves CurrentUser as it was.
bool TUserControl::VerificaLogin(const QString &login, const QString &password)
{
    // Blanks around the login are dropped, but those in the password count. GravarUsuario stores
    // logins trimmed and in upper case as well, so the exact comparison in the query finds them.
    const QString l = login.trimmed().toUpper();
    const QString p = password.toUpper();
    // An empty login is refused without a query and without a row in the log.
    if (l.isEmpty())
        return false;
    TZQuery q(fConnection);
    q.SQL.Add(QStringLiteral("select UCIDUSER, UCUSERNAME, UCLOGIN, UCPASSWORD, UCEMAIL, UCPRIVILEGED, UCINATIVE "
                             "from UCTABUSERS where UCLOGIN = :l and UCTYPEREC = 'U'"));
    q.ParamByName(QStringLiteral("l")).SetAsString(l);
    q.Open();
    // The table has no unique constraint on UCLOGIN, so several rows may share a login; one whose
    // password fails is passed over and the next is tried.
    for (q.First(); !q.Eof(); q.Next()) {
        const QString stored = q.FieldByName(QStringLiteral("UCPASSWORD")).AsString();
        const UserControl::TPasswordCheck check = UserControl::VerifyPassword(p, stored);
        if (!check.ok)
            continue;
        // Looked at only after the password has matched. Leaving the loop leads to the same logged
        // refusal as a wrong password, so the caller can't tell the two apart.
        if (q.FieldByName(QStringLiteral("UCINATIVE")).AsInteger() != 0)
            break;
        // Has to be filled before the calls below, as RegistrarLogon, Log and AplicarDireitos take
        // the user from here.
        CurrentUser.UserID = int(q.FieldByName(QStringLiteral("UCIDUSER")).AsInteger());
        CurrentUser.UserName = q.FieldByName(QStringLiteral("UCUSERNAME")).AsString();
        CurrentUser.UserLogin = l;
        CurrentUser.Email = q.FieldByName(QStringLiteral("UCEMAIL")).AsString();
        CurrentUser.Privileged = q.FieldByName(QStringLiteral("UCPRIVILEGED")).AsInteger() != 0;
        // The plain password is at hand only during a login, so this is where an older hash can be
        // replaced by the salted one. UCKEY covers the stored password and is renewed with it.
        if (check.legacy && !Settings.KeepLegacyForm) {
            const QString salted = StoredForm(p);
            TZQuery u(fConnection);
            u.SQL.Add(QStringLiteral("update UCTABUSERS set UCPASSWORD = :p, UCKEY = :k where UCIDUSER = :id"));
            u.ParamByName(QStringLiteral("p")).SetAsString(salted);
            u.ParamByName(QStringLiteral("k")).SetAsString(RowKey(CurrentUser.UserID, l, salted));
            u.ParamByName(QStringLiteral("id")).SetAsInteger(CurrentUser.UserID);
            u.ExecSQL();
        }
        RegistrarLogon();
        Log(QStringLiteral("Login"), 0);
        if (fMenu)
            AplicarDireitos(fMenu);
        return true;
    }
    // IDUSER in this row is whoever is in CurrentUser at the time, 0 when nobody is logged in; the
    // login that was tried appears only in the message.
    Log(QStringLiteral("Login recusado: ") + l, 1);
    return false;
}

// Makes a fresh id for the session and keeps it in fIdLogon, so that RemoverLogon deletes this row
// and not another session of the same user. The UUID text with its braces is 38 characters, the
// width of UCIDLOGON.
void TUserControl::RegistrarLogon()
{
    fIdLogon = QUuid::createUuid().toString();
    TZQuery q(fConnection);
    q.SQL.Add(QStringLiteral("insert into UCTABUSERSLOGGED (UCIDLOGON, UCIDUSER, UCAPPLICATIONID, UCMACHINENAME, "
                             "UCDATA) values (:id, :u, :a, :m, :d)"));
    q.ParamByName(QStringLiteral("id")).SetAsString(fIdLogon);
    q.ParamByName(QStringLiteral("u")).SetAsInteger(CurrentUser.UserID);
    q.ParamByName(QStringLiteral("a")).SetAsString(Settings.ApplicationID);
    q.ParamByName(QStringLiteral("m")).SetAsString(QSysInfo::machineHostName().left(50));
    q.ParamByName(QStringLiteral("d")).SetAsString(Now14());
    q.ExecSQL();
}

// Does nothing without a recorded logon. Clearing the id at the end makes a second call harmless.
void TUserControl::RemoverLogon()
{
    if (fIdLogon.isEmpty())
        return;
    TZQuery q(fConnection);
    q.SQL.Add(QStringLiteral("delete from UCTABUSERSLOGGED where UCIDLOGON = :id"));
    q.ParamByName(QStringLiteral("id")).SetAsString(fIdLogon);
    q.ExecSQL();
    fIdLogon.clear();
}

// The message is cut to the 250 characters of the MSG column. The user is read from CurrentUser at
// the moment of the call, so log before changing it.
void TUserControl::Log(const QString &msg, int nivel)
{
    TZQuery q(fConnection);
    q.SQL.Add(QStringLiteral("insert into UCLOG (APPLICATIONID, IDUSER, MSG, DATA, NIVEL) values (:a, :u, :m, :d, :n)"));
    q.ParamByName(QStringLiteral("a")).SetAsString(Settings.ApplicationID);
    q.ParamByName(QStringLiteral("u")).SetAsInteger(CurrentUser.UserID);
    q.ParamByName(QStringLiteral("m")).SetAsString(msg.left(250));
    q.ParamByName(QStringLiteral("d")).SetAsString(Now14());
    q.ParamByName(QStringLiteral("n")).SetAsInteger(nivel);
    q.ExecSQL();
}

// Kept in memory only, so it must be registered again in each run. For a name already present the
// first caption stays.
void TUserControl::AddControlledRight(const QString &compName, const QString &caption)
{
    for (const TControlledRight &r : fRights)
        if (r.compName == compName)
            return;
    fRights << TControlledRight{compName, caption};
}

// UCTABRIGHTS has no key that would reject a duplicate, so the count before the insert is what
// keeps a right single. Rights are separate per application id.
void TUserControl::AddRight(int userId, const QString &compName)
{
    TZQuery q(fConnection);
    q.SQL.Add(QStringLiteral("select count(*) as N from UCTABRIGHTS where UCIDUSER = :u and UCMODULE = :m and "
                             "UCCOMPNAME = :c"));
    q.ParamByName(QStringLiteral("u")).SetAsInteger(userId);
    q.ParamByName(QStringLiteral("m")).SetAsString(Settings.ApplicationID);
    q.ParamByName(QStringLiteral("c")).SetAsString(compName);
    q.Open();
    if (q.FieldByName(QStringLiteral("N")).AsInteger() > 0)
        return;
    q.Close();
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("insert into UCTABRIGHTS (UCIDUSER, UCMODULE, UCCOMPNAME, UCKEY) values (:u, :m, :c, :k)"));
    q.ParamByName(QStringLiteral("u")).SetAsInteger(userId);
    q.ParamByName(QStringLiteral("m")).SetAsString(Settings.ApplicationID);
    q.ParamByName(QStringLiteral("c")).SetAsString(compName);
    q.ParamByName(QStringLiteral("k")).SetAsString(RowKey(userId, Settings.ApplicationID, compName));
    q.ExecSQL();
}

// The names are trimmed so that they compare equal to the object names in AplicarDireitos. No
// order is promised.
QStringList TUserControl::Direitos(int userId) const
{
    TZQuery q(fConnection);
    q.SQL.Add(QStringLiteral("select distinct UCCOMPNAME from UCTABRIGHTS where UCIDUSER = :u and UCMODULE = :m"));
    q.ParamByName(QStringLiteral("u")).SetAsInteger(userId);
    q.ParamByName(QStringLiteral("m")).SetAsString(Settings.ApplicationID);
    q.Open();
    QStringList r;
    for (q.First(); !q.Eof(); q.Next())
        r << q.FieldByName(QStringLiteral("UCCOMPNAME")).AsString().trimmed();
    return r;
}

// Replaces the user's whole set for this application: the old rows go first, then each name is
// added. An empty list therefore takes away all rights, and a name given twice ends up as one row.
void TUserControl::DefinirDireitos(int userId, const QStringList &compNames)
{
    TZQuery q(fConnection);
    q.SQL.Add(QStringLiteral("delete from UCTABRIGHTS where UCIDUSER = :u and UCMODULE = :m"));
    q.ParamByName(QStringLiteral("u")).SetAsInteger(userId);
    q.ParamByName(QStringLiteral("m")).SetAsString(Settings.ApplicationID);
    q.ExecSQL();
    for (const QString &c : compNames)
        AddRight(userId, c);
}

// Asks the database at each call, so a right granted or withdrawn during the session counts at
// once, while the menu changes only when AplicarDireitos runs again.
bool TUserControl::HasRight(const QString &compName) const
{
    if (!CurrentUser.Logged())
        return false;
    if (CurrentUser.Privileged)
        return true;
    TZQuery q(fConnection);
    q.SQL.Add(QStringLiteral("select count(*) as N from UCTABRIGHTS where UCIDUSER = :u and UCMODULE = :m and "
                             "UCCOMPNAME = :c"));
    q.ParamByName(QStringLiteral("u")).SetAsInteger(CurrentUser.UserID);
    q.ParamByName(QStringLiteral("m")).SetAsString(Settings.ApplicationID);
    q.ParamByName(QStringLiteral("c")).SetAsString(compName);
    q.Open();
    return q.FieldByName(QStringLiteral("N")).AsInteger() > 0;
}

// Sets each named action visible or hidden, so items hidden for the previous user come back for
// one who may see them. With no user logged in it looks up the rights of id 0.
void TUserControl::AplicarDireitos(QMenu *menu) const
{
    const QStringList granted = CurrentUser.Privileged ? QStringList() : Direitos(CurrentUser.UserID);
    // A std::function rather than a plain lambda, because the body has to call itself for
    // submenus.
    const std::function<void(QMenu *)> apply = [&](QMenu *m) {
        for (QAction *a : m->actions()) {
            // Actions without an object name can't carry a right; they keep their visibility and
            // their submenus are not entered.
            if (a->objectName().isEmpty())
                continue;
            // A submenu's own entry needs a right as well: with pacCadCliente granted but not its
            // parent CADASTROS1, the parent is hidden and the item can't be reached through it.
            a->setVisible(CurrentUser.Privileged || granted.contains(a->objectName()));
            if (a->menu())
                apply(a->menu());
        }
    };
    apply(menu);
}

// Lists active and inactive users alike, in id order. The stored password is not among the columns
// read.
QList<TUserRecord> TUserControl::Usuarios() const
{
    TZQuery q(fConnection);
    q.SQL.Add(QStringLiteral("select UCIDUSER, UCUSERNAME, UCLOGIN, UCEMAIL, UCPRIVILEGED, UCINATIVE from UCTABUSERS "
                             "where UCTYPEREC = 'U' order by UCIDUSER"));
    q.Open();
    QList<TUserRecord> r;
    for (q.First(); !q.Eof(); q.Next()) {
        TUserRecord u;
        u.UserID = int(q.FieldByName(QStringLiteral("UCIDUSER")).AsInteger());
        u.UserName = q.FieldByName(QStringLiteral("UCUSERNAME")).AsString();
        u.UserLogin = q.FieldByName(QStringLiteral("UCLOGIN")).AsString();
        u.Email = q.FieldByName(QStringLiteral("UCEMAIL")).AsString();
        u.Privileged = q.FieldByName(QStringLiteral("UCPRIVILEGED")).AsInteger() != 0;
        u.Inactive = q.FieldByName(QStringLiteral("UCINATIVE")).AsInteger() != 0;
        r << u;
    }
    return r;
}

// The two branches settle the id, the stored password and the SQL text; the parameters, named
// alike in both statements, are then bound once below. Returns the id, which for a new user the
// caller can't know beforehand.
int TUserControl::GravarUsuario(const TUserRecord &user, const QString &password)
{
    const QString login = user.UserLogin.trimmed().toUpper();
    TZQuery q(fConnection);
    int id = user.UserID;
    QString stored;
    if (id == 0) {
        // The first user (the initial one) is user 2, as the rights of the
        // initial user are granted to that id.
        q.SQL.Add(QStringLiteral("select coalesce(max(UCIDUSER), 1) + 1 as N from UCTABUSERS"));
        q.Open();
        // One above the highest id: with users 2 and 5 the new one is 6, and in an empty table 1 +
        // 1 gives 2.
        id = int(q.FieldByName(QStringLiteral("N")).AsInteger());
        stored = StoredForm(password.toUpper());
        q.Close();
        q.SQL.Clear();
        q.SQL.Add(QStringLiteral("insert into UCTABUSERS (UCIDUSER, UCUSERNAME, UCLOGIN, UCPASSWORD, UCEMAIL, "
                                 "UCPRIVILEGED, UCTYPEREC, UCPROFILE, UCKEY, UCUSEREXPIRED, UCUSERDAYSSUN, UCINATIVE) "
                                 "values (:id, :n, :l, :p, :e, :pr, 'U', 0, :k, 0, 0, :i)"));
    } else {
        q.SQL.Add(QStringLiteral("select UCPASSWORD from UCTABUSERS where UCIDUSER = :id"));
        q.ParamByName(QStringLiteral("id")).SetAsInteger(id);
        q.Open();
        // Even when the password is kept it has to be read, since the login may have changed and
        // UCKEY is computed from both. The value is taken before the query is closed.
        stored = password.isEmpty() ? q.FieldByName(QStringLiteral("UCPASSWORD")).AsString()
                                    : StoredForm(password.toUpper());
        q.Close();
        q.SQL.Clear();
        q.SQL.Add(QStringLiteral("update UCTABUSERS set UCUSERNAME = :n, UCLOGIN = :l, UCPASSWORD = :p, UCEMAIL = :e, "
                                 "UCPRIVILEGED = :pr, UCKEY = :k, UCINATIVE = :i where UCIDUSER = :id"));
    }
    q.ParamByName(QStringLiteral("id")).SetAsInteger(id);
    // The cuts here and below follow the column widths: 30 for name and login, 150 for the e-mail.
    q.ParamByName(QStringLiteral("n")).SetAsString(user.UserName.left(30));
    q.ParamByName(QStringLiteral("l")).SetAsString(login.left(30));
    q.ParamByName(QStringLiteral("p")).SetAsString(stored);
    q.ParamByName(QStringLiteral("e")).SetAsString(user.Email.left(150));
    q.ParamByName(QStringLiteral("pr")).SetAsInteger(user.Privileged ? 1 : 0);
    q.ParamByName(QStringLiteral("k")).SetAsString(RowKey(id, login, stored));
    q.ParamByName(QStringLiteral("i")).SetAsInteger(user.Inactive ? 1 : 0);
    q.ExecSQL();
    return id;
}

// Removes the rights under every application id, not only this one. Ids are given out as the
// highest plus one, so a deleted last id is used again, and rights left behind would pass to the
// next user.
void TUserControl::ExcluirUsuario(int userId)
{
    TZQuery q(fConnection);
    q.SQL.Add(QStringLiteral("delete from UCTABRIGHTS where UCIDUSER = :u"));
    q.ParamByName(QStringLiteral("u")).SetAsInteger(userId);
    q.ExecSQL();
    q.Close();
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("delete from UCTABUSERS where UCIDUSER = :u"));
    q.ParamByName(QStringLiteral("u")).SetAsInteger(userId);
    q.ExecSQL();
}

QString TUserControl::TrocarSenha(const QString &current, const QString &novo, const QString &confirmacao)
{
    if (!CurrentUser.Logged())
        return QStringLiteral("Nenhum usuário conectado.");
    TZQuery q(fConnection);
    q.SQL.Add(QStringLiteral("select UCPASSWORD from UCTABUSERS where UCIDUSER = :id"));
    q.ParamByName(QStringLiteral("id")).SetAsInteger(CurrentUser.UserID);
    q.Open();
    // The row is read afresh, so a user deleted during the session gets the same answer as a wrong
    // password.
    if (q.IsEmpty() ||
        !UserControl::VerifyPassword(current.toUpper(), q.FieldByName(QStringLiteral("UCPASSWORD")).AsString()).ok)
        return QStringLiteral("Senha atual não confere.");
    // With the default minimum of 6, "12345" is turned down and "123456" passes.
    if (novo.size() < Settings.MinPasswordLength)
        return QStringLiteral("A nova senha deve ter no mínimo %1 caracteres.").arg(Settings.MinPasswordLength);
    // Compared in upper case, since that is the form stored: "nova12" and "NOVA12" are the same
    // password.
    if (novo.toUpper() != confirmacao.toUpper())
        return QStringLiteral("A confirmação não confere com a nova senha.");
    const QString stored = StoredForm(novo.toUpper());
    q.Close();
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("update UCTABUSERS set UCPASSWORD = :p, UCKEY = :k where UCIDUSER = :id"));
    q.ParamByName(QStringLiteral("p")).SetAsString(stored);
    q.ParamByName(QStringLiteral("k")).SetAsString(RowKey(CurrentUser.UserID, CurrentUser.UserLogin, stored));
    q.ParamByName(QStringLiteral("id")).SetAsInteger(CurrentUser.UserID);
    q.ExecSQL();
    return QString();
}

// The order matters: the log row and the removal of the logon come while the user is still known.
// Emptying CurrentUser before applying the rights hides the named items granted to the old user
// while the login is asked for.
bool TUserControl::Logoff(QWidget *owner)
{
    Log(QStringLiteral("Logoff"), 0);
    RemoverLogon();
    CurrentUser = TCurrentUser();
    if (fMenu)
        AplicarDireitos(fMenu);
    return StartLogin(owner);
}
