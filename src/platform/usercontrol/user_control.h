// TUserControl: the program's users and their rights per menu item, kept in
// tables of the program's Firebird database (created when absent, with the
// initial user from the settings), the login check, the logged-in user and
// the log-off. Logins and passwords are compared in upper case.
//
//   TUserControl uc(&dmConexao->conexFDB, settings);
//   uc.CriarTabelas();                          // tables and the first user
//   if (uc.VerificaLogin("CAIXA", "123456")) uc.CurrentUser.UserLogin;   // "CAIXA"
//   uc.AddRight(2, "pacCadCliente");            // once; a second call adds nothing
//   uc.AplicarDireitos(pMenu);                  // items without a right hidden
#pragma once

#include <QString>
#include <QStringList>

class QMenu;
class QWidget;
class TZConnection;

struct TUserControlSettings {
    QString ApplicationID = QStringLiteral("FISCOR");
    QString InitialLogin = QStringLiteral("ADMIN");
    QString InitialEmail;
    QString InitialPassword;   // for the first user when the users table is made (required then)
    int Iterations = 600000;   // of the salted password form
    bool KeepLegacyForm = false;   // store the older form (shared with older workstations)
    int MinPasswordLength = 6;
};

struct TCurrentUser {
    int UserID = 0;
    QString UserName;
    QString UserLogin;
    QString Email;
    bool Privileged = false;
    bool Logged() const { return UserID > 0; }
};

struct TUserRecord {
    int UserID = 0;
    QString UserName, UserLogin, Email;
    bool Privileged = false;
    bool Inactive = false;
};

class TUserControl {
public:
    TUserControl(TZConnection *connection, TUserControlSettings settings);
    ~TUserControl();
    TUserControl(const TUserControl &) = delete;
    TUserControl &operator=(const TUserControl &) = delete;

    TUserControlSettings Settings;
    TCurrentUser CurrentUser;

    // The tables that are missing, and the initial user (id 2) when there is
    // no user. Raises std::runtime_error when the initial password is not set.
    void CriarTabelas();

    // True when the pair names an active user; that user becomes CurrentUser.
    // A password still in the older form is stored again in the salted form
    // (unless Settings.KeepLegacyForm).
    bool VerificaLogin(const QString &login, const QString &password);
    // The login dialog until a pair is accepted (true) or it is cancelled.
    bool StartLogin(QWidget *owner);
    // Ends the session and asks for a login again; false when it was cancelled.
    bool Logoff(QWidget *owner);

    // Grants the user the right to a menu item, unless already granted.
    void AddRight(int userId, const QString &compName);
    // The logged-in user's right to an item; privileged users hold every right.
    bool HasRight(const QString &compName) const;
    // Hides the actions of the menu (and its submenus) the user has no right to.
    void AplicarDireitos(QMenu *menu) const;
    // The controlled menu: rights apply to it at every login, and the user
    // management lists its items.
    void SetControlledMenu(QMenu *menu) { fMenu = menu; }
    QMenu *ControlledMenu() const { return fMenu; }
    // A right of an action outside the menu (a window's own command), by
    // name and caption: the user management lists it after the menu's items.
    void AddControlledRight(const QString &compName, const QString &caption);
    struct TControlledRight {
        QString compName, caption;
    };
    const QList<TControlledRight> &ControlledRights() const { return fRights; }

    // Users.
    QList<TUserRecord> Usuarios() const;
    // Adds (UserID 0) or updates a user; an empty password keeps the stored one.
    int GravarUsuario(const TUserRecord &user, const QString &password);
    void ExcluirUsuario(int userId);
    QStringList Direitos(int userId) const;
    void DefinirDireitos(int userId, const QStringList &compNames);
    // Changes the logged-in user's password; the error text, empty on success.
    QString TrocarSenha(const QString &current, const QString &novo, const QString &confirmacao);

    // A row of the log UCLOG for the logged-in user (nivel 0 information, 1 refusal).
    void Log(const QString &msg, int nivel);

    // The windows of the user management and the password change.
    void ShowUserManager(QWidget *owner);
    void ShowChangePassword(QWidget *owner);

private:
    QString StoredForm(const QString &password) const;
    QString RowKey(int userId, const QString &login, const QString &stored) const;
    void RegistrarLogon();
    void RemoverLogon();

    TZConnection *fConnection;
    QMenu *fMenu = nullptr;
    QList<TControlledRight> fRights;
    QString fIdLogon;
};
