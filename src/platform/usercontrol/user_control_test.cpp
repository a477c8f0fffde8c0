/*
 * Exercises the user control and its management window against a temporary Firebird database. Each
 * test gets its own database, with the tables made and ADMIN as the only user. The tests act
 * through TUserControl and then read the tables with plain SQL, so what is stored is checked as
 * well as what is returned. Users with the older password form are written straight into the
 * table.
 */
#include "platform/usercontrol/user_control.h"

#include "platform/db/db_test_support.h"
#include "platform/db/z_query.h"
#include "platform/usercontrol/password_hash.h"
#include "platform/usercontrol/uc_history.h"
#include "platform/usercontrol/ui/login_dialogs.h"
#include "platform/ui/offscreen_app_test_support.h"
#include "testing/qstring_printer.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

// Owns the database, the settings and the control under test, all built anew for each test.
class UserControlTest : public testing::Test {
protected:
    // Settings must be complete before the control is built, because it takes its own copy; a test
    // that alters them later has to use uc->Settings. The low iteration count keeps the hashing
    // quick and shows up in the stored passwords.
    void SetUp() override
    {
        settings.InitialPassword = "INICIAL1";
        settings.InitialEmail = "admin@loja.test";
        settings.Iterations = 1000;
        uc = std::make_unique<TUserControl>(&db.connection, settings);
        uc->CriarTabelas();
    }
    // First column of the first row as trimmed text, whatever the column is called. No row gives
    // an empty string, so numbers are compared as text, such as "1".
    QString One(const QString &sql)
    {
        TZQuery q(&db.connection);
        q.SQL.Add(sql);
        q.Open();
        return q.IsEmpty() ? QString() : q.FieldByName(q.FieldNames().first()).AsString().trimmed();
    }
    void Sql(const QString &sql)
    {
        TZQuery q(&db.connection);
        q.SQL.Add(sql);
        q.ExecSQL();
    }
    // A user stored as older workstations store it.
    void LegacyUser(int id, const QString &login, const QString &password, int inactive = 0)
    {
        // Goes around GravarUsuario, which would store the salted form, and leaves UCKEY null.
        // Login and password must be given in upper case, as nothing converts them here while
        // VerificaLogin converts what is typed.
        TZQuery q(&db.connection);
        q.SQL.Add("insert into UCTABUSERS (UCIDUSER, UCUSERNAME, UCLOGIN, UCPASSWORD, UCPRIVILEGED, UCTYPEREC, "
                  "UCINATIVE) values (:i, :l, :l, :p, 0, 'U', :x)");
        q.ParamByName("i").SetAsInteger(id);
        q.ParamByName("l").SetAsString(login);
        q.ParamByName("p").SetAsString(UserControl::LegacyMd5(password));
        q.ParamByName("x").SetAsInteger(inactive);
        q.ExecSQL();
    }

    // Declared before uc and so destroyed after it, which keeps the connection alive as long as
    // the control that points to it.
    TempFirebirdDatabase db;
    TUserControlSettings settings;
    std::unique_ptr<TUserControl> uc;
};

TEST_F(UserControlTest, MakesItsTablesAndTheInitialUserFromTheSettingsOnce)
{
    db.connection.Disconnect();   // isql-fb needs the file to itself
    const QString tables = RunIsql(db.path, "show tables;");
    for (const char *t : {"UCTABUSERS", "UCTABRIGHTS", "UCTABUSERSLOGGED", "UCLOG"})
        EXPECT_TRUE(tables.contains(t)) << t << tables.toStdString();
    EXPECT_EQ(One("select UCLOGIN from UCTABUSERS"), "ADMIN");
    EXPECT_EQ(One("select UCEMAIL from UCTABUSERS"), "admin@loja.test");
    // The 1000 in the prefix is the iteration count from SetUp, which proves that the setting
    // reaches the hash.
    EXPECT_TRUE(One("select UCPASSWORD from UCTABUSERS").startsWith("$pbkdf2-sha256$1000$"));
    // A second run finds the tables and the user, so the count stays at one.
    uc->CriarTabelas();
    EXPECT_EQ(One("select count(*) from UCTABUSERS"), "1");
    EXPECT_TRUE(uc->VerificaLogin("admin", "inicial1"));   // upper case either way
    EXPECT_EQ(uc->CurrentUser.UserLogin, "ADMIN");
    EXPECT_TRUE(uc->CurrentUser.Privileged);
    EXPECT_EQ(One("select count(*) from UCTABUSERSLOGGED"), "1");
}

TEST_F(UserControlTest, RefusesWrongAndInactivePairs)
{
    // Its password is right in the case below, so only the inactive flag can cause the refusal.
    LegacyUser(5, "INATIVO", "654321", 1);
    struct Case {
        const char *login, *password;
    } cases[] = {{"ADMIN", "INICIAL2"}, {"NINGUEM", "INICIAL1"}, {"", ""}, {"INATIVO", "654321"}, {"ADMIN", ""}};
    // Covers a wrong password, an unknown login, an empty pair, an inactive user and an empty
    // password. Nobody logs in before, so CurrentUser has to stay empty throughout.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.login);
        EXPECT_FALSE(uc->VerificaLogin(c.login, c.password));
        EXPECT_FALSE(uc->CurrentUser.Logged());
    }
}

TEST_F(UserControlTest, AnOlderPasswordLogsInOnceAndIsStoredSaltedThenItsOtherHalfIsRefused)
{
    LegacyUser(3, "CAIXA", "123456");
    ASSERT_TRUE(uc->VerificaLogin("CAIXA", "123456"));
    const QString stored = One("select UCPASSWORD from UCTABUSERS where UCIDUSER = 3");
    EXPECT_TRUE(stored.startsWith("$pbkdf2-sha256$1000$")) << stored.toStdString();
    // Id, login and the new stored password joined in that order; a key left over from before the
    // conversion would fail here.
    EXPECT_EQ(One("select UCKEY from UCTABUSERS where UCIDUSER = 3"), UserControl::LegacyMd5("3CAIXA" + stored));
    // Differs from the right password only in the last three characters, and is checked against
    // the salted form that the first login stored.
    EXPECT_FALSE(uc->VerificaLogin("CAIXA", "123999"));
    EXPECT_TRUE(uc->VerificaLogin("CAIXA", "123456"));
}

TEST_F(UserControlTest, TheSettingKeepsTheOlderFormForOlderWorkstations)
{
    LegacyUser(3, "CAIXA", "123456");
    // Set on the control itself, as the fixture's settings were already copied.
    uc->Settings.KeepLegacyForm = true;
    ASSERT_TRUE(uc->VerificaLogin("CAIXA", "123456"));
    EXPECT_EQ(One("select UCPASSWORD from UCTABUSERS where UCIDUSER = 3"), UserControl::LegacyMd5("123456"));
}

TEST_F(UserControlTest, ARightIsAddedOnlyWhenAbsent)
{
    // Eight calls with three different names: the repeat of N2 tests a duplicate within one run,
    // the second pass a new start of the program.
    for (int start = 0; start < 2; ++start)
        for (const char *item : {"pacCadCliente", "N2", "N2", "VENDANFE1"})
            uc->AddRight(2, item);
    EXPECT_EQ(One("select count(*) from UCTABRIGHTS where UCIDUSER = 2"), "3");
    EXPECT_EQ(One("select UCMODULE from UCTABRIGHTS where UCCOMPNAME = 'N2'"), "FISCOR");
}

TEST_F(UserControlTest, RightsHideMenuItemsAndPrivilegedUsersHoldThemAll)
{
    OffscreenApp();
    QMenu menu;
    QMenu *sub = menu.addMenu("CADASTROS");
    // The right belongs to the object name of the submenu's action, not to its caption.
    sub->menuAction()->setObjectName("CADASTROS1");
    QAction *cli = sub->addAction("CLIENTES");
    cli->setObjectName("pacCadCliente");
    QAction *prod = sub->addAction("PRODUTOS");
    prod->setObjectName("pacCadProdutos");
    // From here on each accepted login applies the rights by itself, so the test never calls
    // AplicarDireitos.
    uc->SetControlledMenu(&menu);

    LegacyUser(3, "CAIXA", "123456");
    // Without this right the whole submenu would be hidden, even with the client item granted.
    uc->AddRight(3, "CADASTROS1");
    uc->AddRight(3, "pacCadCliente");
    ASSERT_TRUE(uc->VerificaLogin("CAIXA", "123456"));
    EXPECT_TRUE(sub->menuAction()->isVisible());
    EXPECT_TRUE(cli->isVisible());
    EXPECT_FALSE(prod->isVisible());
    EXPECT_TRUE(uc->HasRight("pacCadCliente"));
    EXPECT_FALSE(uc->HasRight("pacCadProdutos"));

    // Logging in over the earlier user shows that a hidden item becomes visible again; ADMIN has
    // no rows in UCTABRIGHTS.
    ASSERT_TRUE(uc->VerificaLogin("ADMIN", "INICIAL1"));
    EXPECT_TRUE(prod->isVisible());
    EXPECT_TRUE(uc->HasRight("pacCadProdutos"));
}

TEST_F(UserControlTest, PasswordChangeWantsTheCurrentOneAndSixCharacters)
{
    ASSERT_TRUE(uc->VerificaLogin("ADMIN", "INICIAL1"));
    // Each of the three refusals meets a different check, and the next line's use of INICIAL1
    // shows that the password is still unchanged.
    EXPECT_EQ(uc->TrocarSenha("ERRADA", "NOVA123", "NOVA123"), "Senha atual não confere.");
    EXPECT_EQ(uc->TrocarSenha("INICIAL1", "12345", "12345"), "A nova senha deve ter no mínimo 6 caracteres.");
    EXPECT_EQ(uc->TrocarSenha("INICIAL1", "123456", "123457"), "A confirmação não confere com a nova senha.");
    // The new password and its confirmation differ only in case, which is accepted.
    EXPECT_EQ(uc->TrocarSenha("INICIAL1", "nova12", "NOVA12"), "");
    EXPECT_FALSE(uc->VerificaLogin("ADMIN", "INICIAL1"));
    EXPECT_TRUE(uc->VerificaLogin("ADMIN", "NOVA12"));
}

TEST_F(UserControlTest, UsersAreAddedChangedAndDeleted)
{
    TUserRecord u;
    u.UserName = "Maria";
    u.UserLogin = "maria";
    const int id = uc->GravarUsuario(u, "segredo");
    EXPECT_TRUE(uc->VerificaLogin("MARIA", "SEGREDO"));
    // A nonzero id turns the same record into an update instead of a second user.
    u.UserID = id;
    u.Inactive = true;
    uc->GravarUsuario(u, QString());   // the stored password stays
    // The password is still the right one, so the refusal comes from the inactive flag.
    EXPECT_FALSE(uc->VerificaLogin("MARIA", "SEGREDO"));
    uc->DefinirDireitos(id, {"pacCadCliente", "N1"});
    EXPECT_EQ(uc->Direitos(id).size(), 2);
    uc->ExcluirUsuario(id);
    // Only ADMIN is left. The rights table must be empty too, since the deleted user held its only
    // rows.
    EXPECT_EQ(uc->Usuarios().size(), 1);
    EXPECT_EQ(One("select count(*) from UCTABRIGHTS"), "0");
}

TEST_F(UserControlTest, TheHistoryRecordsOnlyOnceSwitchedOn)
{
    TUCHistory hist(&db.connection, uc.get());
    hist.Registrar("TfrmCadCliente", "CLIENTES", "Insert", "", "ARQCLIC");   // inactive: no table yet
    EXPECT_EQ(One("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'UCTABHISTORY'"), "0");
    // The history row is expected to carry the logged-in user's id, so the login comes before the
    // recording.
    ASSERT_TRUE(uc->VerificaLogin("ADMIN", "INICIAL1"));
    hist.SetActive(true);
    hist.Registrar("TfrmCadCliente", "CLIENTES", "Insert", "CODIGO=00012", "ARQCLIC");
    EXPECT_EQ(One("select count(*) from UCTABHISTORY"), "1");
    EXPECT_EQ(One("select EVENT from UCTABHISTORY"), "Insert");
    EXPECT_EQ(One("select USERID from UCTABHISTORY"), QString::number(uc->CurrentUser.UserID));
}

} // namespace

// Builds a small menu and one right outside it, then checks how the window lists both and that
// saving a user without changes loses no right.
TEST_F(UserControlTest, TheUserManagementListsTheRightsOutsideTheMenuAndKeepsThem)
{
    OffscreenApp();
    QMenu menu;
    QMenu *cadastros = menu.addMenu("&CADASTROS");
    cadastros->menuAction()->setObjectName("CADASTROS1");
    cadastros->addAction("&CLIENTES")->setObjectName("pacCadCliente");
    cadastros->addSeparator()->setObjectName("pacN1");
    uc->SetControlledMenu(&menu);
    uc->AddControlledRight("pacAtuChave", "ATUALIZA CHAVE");
    uc->AddControlledRight("pacAtuChave", "ATUALIZA CHAVE");   // once
    LegacyUser(3, "VARNEL", "123456");
    uc->AddRight(3, "pacAtuChave");

    // The menu's captions as the menu shows them, never the items' names.
    TfrmUsuarios frm(uc.get());
    QStringList textos, nomes;
    for (int i = 0; i < frm.lstDireitos->count(); ++i) {
        textos << frm.lstDireitos->item(i)->text();
        nomes << frm.lstDireitos->item(i)->data(Qt::UserRole).toString();
    }
    // The ampersand of the shortcut is gone from the captions, items of a submenu are indented by
    // four blanks, a separator appears as a line, and the right outside the menu comes last, once.
    EXPECT_EQ(Q(textos), Q(QStringList({"CADASTROS", "    CLIENTES", "    ──────────", "ATUALIZA CHAVE"})));
    EXPECT_EQ(Q(nomes), Q(QStringList({"CADASTROS1", "pacCadCliente", "pacN1", "pacAtuChave"})));
    // Column 1 holds the login. Selecting the row is what loads the user into the fields and the
    // list of rights.
    for (int i = 0; i < frm.grdUsuarios->rowCount(); ++i)
        if (frm.grdUsuarios->item(i, 1) && frm.grdUsuarios->item(i, 1)->text() == "VARNEL")
            frm.grdUsuarios->selectRow(i);
    EXPECT_EQ(frm.edLogin->text(), "VARNEL");
    // Index 3 is pacAtuChave, the entry after the three from the menu.
    EXPECT_EQ(frm.lstDireitos->item(3)->checkState(), Qt::Checked);
    frm.btGravar->click();
    EXPECT_EQ(uc->Direitos(3), QStringList{"pacAtuChave"});
}
