/*
 * Runs the program's start-up against a prepared settings file and database, and checks the
 * windows, the messages and the data it leaves behind. A test writes settings, queues the windows
 * and boxes it expects with modals.Expect and boxes.Expect, then calls Start, whose result is
 * empty when the start-up ends the program. Queueing comes first because the modal windows open
 * and are answered inside Start. Several tests start more than once over the same database, so a
 * later start sees what an earlier one stored. StartupWithService adds a fake issuing service and
 * goes on to use the main window's menu.
 */
#include "app/shell/startup_test_support.h"

#include "app/counter/caixa.h"
#include "app/login/login_file.h"
#include "app/shell/program.h"
#include "app/sync/sincronizacao.h"
#include "data/schema/schema_steps.h"
#include "fiscal/core/clock_shift.h"
#include "fiscal/core/ini_file.h"
#include "dfe/web_service.h"
#include "issuing/builder/ibscbs_simples_notice.h"
#include "platform/db/db_error.h"
#include "platform/ui/window_registry.h"
#include "platform/usercontrol/password_hash.h"
#include "platform/usercontrol/user_control.h"
#include "testing/qstring_printer.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>

namespace {

// Both tests that close the parameters window during start-up expect this text; the \r is part of
// it and breaks the line in the box.
const QString kFechar = "Sietema Sera Fechado\rAbra novamente para carregar Configuração";

// No settings are written here, so the parameters window is the first thing to appear, and closing
// it unfilled ends the start-up.
TEST_F(StartupTest, WithoutSettingsTheParametersWindowThenTheClosingMessageAndNoMainWindow)
{
    modals.Expect("TfrmParametros", [](QDialog &d) { d.close(); });
    boxes.Expect(kFechar, ApplicationTitle());
    EXPECT_FALSE(Start());
}

TEST_F(StartupTest, ADatabaseThatCannotBeOpenedEndsTheStartUpTheSameWay)
{
    // The database path lies in a folder nada that the test does not create, so the connection
    // fails although the settings themselves are present.
    WriteSettings("[PARAM_CONEXBD]\r\ncamDBF=" + legacy + "\r\ncamFDB=" + home.filePath("nada/NFCE.FDB") +
                  "\r\nHostFDB=LOCALHOST\r\n");
    boxes.ExpectFailure("FDB - ERRO DE CONEXÃO", ApplicationTitle());
    modals.Expect("TfrmParametros", [](QDialog &d) { d.close(); });
    boxes.Expect(kFechar, ApplicationTitle());
    EXPECT_FALSE(Start());
}

TEST_F(StartupTest, AMissingLegacyFolderIsReportedAndStartUpGoesOn)
{
    WriteStartSettings();
    CompanyRow();
    // Removed after the settings are written, so they still name the folder but it is no longer
    // there.
    QDir(legacy).removeRecursively();
    // Step 2 and step 13 each try the folder.
    boxes.ExpectFailure("DBF - ERRO DE CONECAO", ApplicationTitle());
    // The login is queued between the two failure boxes: one attempt on the folder comes before it
    // and the other after it, and neither stops the start-up.
    modals.Expect("TfrmLogin", LoginAs("ADMIN", kSenhaAdmin));
    boxes.ExpectFailure("DBF - ERRO DE CONECAO", ApplicationTitle());
    auto frm = Start();
    ASSERT_TRUE(frm);
    // Every code of the official table in force today.
    EXPECT_EQ(frm->Caixa->cbFormaPgto->count(), 21);
    // Positions count from zero, so with 21 entries the last one, code 99, is at index 20.
    EXPECT_EQ(frm->Caixa->cbFormaPgto->itemText(2), "03|Cartão de Crédito");
    EXPECT_EQ(frm->Caixa->cbFormaPgto->itemText(12), "17|Pagamento Instantâneo (PIX) - Dinâmico");
    EXPECT_EQ(frm->Caixa->cbFormaPgto->itemText(19), "91|Pagamento Posterior");
    EXPECT_EQ(frm->Caixa->cbFormaPgto->itemText(20), "99|Outro");
    EXPECT_FALSE(frm->Caixa->consultaNF);
    EXPECT_FALSE(dm->adConexao.Connected());   // closed as the last step
}

TEST_F(StartupTest, AnEmptyCompanyTableOpensTheCompanyWindowARowSetsTheCaption)
{
    // No company row exists for this first start, so the company window follows the login. Closing
    // it without entering anything does not end the start-up.
    WriteStartSettings();
    modals.Expect("TfrmLogin", LoginAs("ADMIN", kSenhaAdmin));
    modals.Expect("TfrmEmpresa", [](QDialog &d) { d.close(); });
    ASSERT_TRUE(Start());

    CompanyRow("LOJA DO BAIRRO");
    modals.Expect("TfrmLogin", LoginAs("ADMIN", kSenhaAdmin));
    auto frm = Start();
    ASSERT_TRUE(frm);
    const QString caption = frm->windowTitle();
    EXPECT_TRUE(caption.startsWith("FISCOR [LOJA DO BAIRRO] VERSÃO.: ")) << caption.toStdString();
    // The version's date and time vary from build to build, so only the length is compared: after
    // the prefix come 19 characters, 10 for the date, a space and 8 for the time.
    EXPECT_EQ(caption.size(), QString("FISCOR [LOJA DO BAIRRO] VERSÃO.: 16/12/2026 06:35:05").size());
}

TEST_F(StartupTest, TwoStartsLeaveFiftyTwoRightsForUserTwo)
{
    WriteStartSettings();
    CompanyRow();
    // The second start meets the rights the first one stored. The count has to be 52 after both,
    // which fails if a start adds the same rows again.
    for (int start = 0; start < 2; ++start) {
        modals.Expect("TfrmLogin", LoginAs("ADMIN", kSenhaAdmin));
        ASSERT_TRUE(Start());
    }
    EXPECT_EQ(Column("select count(*) from UCTABRIGHTS where UCIDUSER = 2"), QStringList{"52"});
    EXPECT_TRUE(TMemIniFile(SettingsFileName()).ReadString("CONTROLE_USUARIO", "SenhaAdmin", "").startsWith("PROT1:"));
    // These three components must not be among the stored rights of user 2, whatever the total
    // says.
    EXPECT_EQ(Column("select count(*) from UCTABRIGHTS where UCIDUSER = 2 and UCCOMPNAME in "
                     "('N5', 'PARAMETROS1', 'pacAtualizar')"),
              QStringList{"0"});
}

TEST_F(StartupTest, WithoutTheInitialPasswordTheFirstStartStopsNamingTheKey)
{
    // The settings have a working connection but no CONTROLE_USUARIO section. No login window is
    // queued, since the start has to stop with the error box before reaching it.
    WriteSettings("[PARAM_CONEXBD]\r\ncamDBF=" + legacy + "\r\ncamFDB=" + dbPath + "\r\nHostFDB=LOCALHOST\r\n");
    boxes.Expect("A senha inicial do usuário ADMIN não está configurada (chave SenhaAdmin da seção CONTROLE_USUARIO).",
                 MsgDlgTitle(mtError));
    EXPECT_FALSE(Start());
}

TEST_F(StartupTest, TheUpdaterGetsItsArgumentAndFolderAndStartUpWaitsForIt)
{
    WriteStartSettings();
    CompanyRow();
    Sql("update NFCE_PARAM set atualizarSistema = 1");
    const QString updater = home.filePath("vnRenova");
    const QString out = home.filePath("renova.txt");
    {
        QFile f(updater);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("#!/bin/sh\nsleep 1\n{ pwd; printf '%s|' \"$@\"; echo $#; } > '" + out + "'\n").toUtf8());
        // Closed before the start because Linux refuses to run a file that is still open for
        // writing.
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The login window comes only once the updater has ended.
    modals.Expect("TfrmLogin", [&](QDialog &d) {
        // Checked inside the login's handler, the one moment that shows the order of the two;
        // after Start the file would exist either way.
        EXPECT_TRUE(QFile::exists(out));
        LoginAs("ADMIN", kSenhaAdmin)(d);
    });
    ASSERT_TRUE(Start());
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), home.path() + "\n-FISCOR_NF|1\n");
}

TEST_F(StartupTest, WithoutTheUpdaterStartUpGoesOn)
{
    WriteStartSettings();
    CompanyRow();
    // The update is switched on as in the test above, but no vnRenova file is made, so there is
    // nothing to run and the login must still come.
    Sql("update NFCE_PARAM set atualizarSistema = 1");
    modals.Expect("TfrmLogin", LoginAs("ADMIN", kSenhaAdmin));
    EXPECT_TRUE(Start());
}

// UB12-10 defers the Simples Nacional's IBS/CBS rules to a later technical
// note: a company of CRT 1, 2 or 4 is told so at start, once, after the login,
// by an information box, from 15/12/2026 by the program's clock; not the day
// before, nor a company of the regular regime.
TEST_F(StartupTest, ASimplesNacionalCompanyIsToldOfItsIbsCbsRulesAtStartFromTheFifteenthOfDecember2026)
{
    WriteStartSettings();
    CompanyRow();
    // The first two rows stand on either side of the starting day, 14 and 15 December, for the
    // same CRT. The last row uses the starting day with CRT 3, so there only the regime can keep
    // the notice away.
    const struct {
        const char *crt;
        QDate hoje;
        bool aviso;
    } casos[] = {
        {"1", QDate(2026, 12, 14), false},
        {"1", QDate(2026, 12, 15), true},
        {"2", QDate(2027, 1, 4), true},
        {"4", QDate(2026, 12, 18), true},
        {"3", QDate(2026, 12, 15), false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.crt) + " " + c.hoje.toString(Qt::ISODate).toStdString());
        Sql(QStringLiteral("update EMPRESA set CRT = '%1'").arg(QLatin1String(c.crt)));
        dm->conexFDB.Disconnect();
        // A local of the loop body, so the shifted clock covers the whole of this pass, Start
        // included, and the next pass sets its own date.
        const TClockShift dia(QDateTime(c.hoje, QTime(8, 0)));
        // The log is emptied so that the checks in the login handler and after Start see only the
        // texts of this pass.
        boxes.ClearLog();
        modals.Expect("TfrmLogin", [&](QDialog &d) {
            EXPECT_TRUE(boxes.Texts().isEmpty()) << Q(boxes.Texts().join(" | "));   // not before the login
            LoginAs("ADMIN", kSenhaAdmin)(d);
        });
        // The CRT replaces the XXXXXX of the picture's name. The passes with a notice have CRT 1,
        // 2 and 4, so none overwrites another's picture.
        if (c.aviso)
            boxes.ExpectShown(TextoAvisoIbsCbsSimples(), "Informação",
                              TempTemplate("startup_aviso_simples").replace("XXXXXX", c.crt) + ".png");
        ASSERT_TRUE(Start());
        // Comparing the whole list, not just looking for the text, also catches a notice shown
        // twice or an unrelated box.
        EXPECT_EQ(boxes.Texts(), c.aviso ? QStringList{TextoAvisoIbsCbsSimples()} : QStringList());
    }
    // Three of the five passes show the notice, hence three buttons. This list runs over all the
    // passes: ClearLog does not empty it.
    EXPECT_EQ(boxes.ButtonTexts(), QStringList({"OK", "OK", "OK"}));
}

// The login: wrong and inactive pairs refused, a password of the older form
// accepted once and stored salted.
TEST_F(StartupTest, LoginRefusesWrongAndInactivePairsAndRenewsAnOlderPassword)
{
    WriteStartSettings();
    CompanyRow();
    modals.Expect("TfrmLogin", LoginAs("ADMIN", kSenhaAdmin));
    ASSERT_TRUE(Start());
    // Both users get a password in the older MD5 form. The last column is UCINATIVE: CAIXA (7) is
    // active with 0, ANTIGO (8) is inactive with 1.
    Sql("insert into UCTABUSERS (UCIDUSER, UCUSERNAME, UCLOGIN, UCPASSWORD, UCPRIVILEGED, UCTYPEREC, UCINATIVE) "
        "values (7, 'CAIXA', 'CAIXA', '" + UserControl::LegacyMd5("123456") + "', 0, 'U', 0)");
    Sql("insert into UCTABUSERS (UCIDUSER, UCUSERNAME, UCLOGIN, UCPASSWORD, UCPRIVILEGED, UCTYPEREC, UCINATIVE) "
        "values (8, 'ANTIGO', 'ANTIGO', '" + UserControl::LegacyMd5("654321") + "', 0, 'U', 1)");

    // Makes a login handler that tries the pairs in turn in one window, clearing both fields
    // before each. The pairs are captured by value because the handler runs later, inside Start,
    // when the argument no longer exists.
    const auto tries = [](std::vector<std::pair<QString, QString>> pairs) {
        return [pairs](QDialog &d) {
            auto &login = static_cast<TfrmLogin &>(d);
            for (const auto &[user, pass] : pairs) {
                login.edUsuario->clear();
                login.edSenha->clear();
                LoginAs(user, pass)(d);
            }
        };
    };
    const QString refused = "Usuário ou senha inválidos.";
    // Two refusals, so two boxes: ADMIN has a wrong password, and ANTIGO has the right one but is
    // inactive. Both get the same message. The third pair is accepted and closes the login.
    modals.Expect("TfrmLogin", tries({{"ADMIN", "ERRADA"}, {"ANTIGO", "654321"}, {"CAIXA", "123456"}}));
    boxes.Expect(refused, MsgDlgTitle(mtWarning));
    boxes.Expect(refused, MsgDlgTitle(mtWarning));
    auto frm = Start();
    ASSERT_TRUE(frm);
    EXPECT_EQ(frm->userCTRL->CurrentUser.UserLogin, "CAIXA");
    // The successful login replaced the MD5 value by a salted PBKDF2 one, without the user
    // choosing a new password.
    EXPECT_TRUE(Column("select UCPASSWORD from UCTABUSERS where UCIDUSER = 7").first().startsWith("$pbkdf2-sha256$"));

    // The other half of the password no longer matches; cancelling ends the program.
    modals.Expect("TfrmLogin", [&](QDialog &d) {
        // 123999 shares its first three characters with the right password 123456, so a comparison
        // of only the beginning would let it in.
        tries({{"CAIXA", "123999"}})(d);
        static_cast<TfrmLogin &>(d).btCancelar->click();
    });
    boxes.Expect(refused, MsgDlgTitle(mtWarning));
    EXPECT_FALSE(Start());
}

TEST_F(StartupTest, ARefusedAutomaticLoginShowsTheMessageAndTheAutomaticLoginWindow)
{
    WriteStartSettings();
    CompanyRow();
    Sql("update NFCE_PARAM set loginauto = 1");
    // The user name is encrypted with kChaveLogin before it is handed over, while the password is
    // passed as it is. Here the name is right and only the password is wrong.
    GravarLoginAuto(ProgramFile("VNLogin.INI"), fCriptografa("ADMIN", kChaveLogin), "ERRADA");
    boxes.Expect("USUARIO E SENHA PADRÃO INFORMADO INCORRETAMENTE.", ApplicationTitle());
    // Closing this window leaves nobody logged in, and the start-up ends.
    modals.Expect("TfrmLiginAuto", [](QDialog &d) { d.close(); });
    EXPECT_FALSE(Start());

    // The right pair logs in without a window.
    GravarLoginAuto(ProgramFile("VNLogin.INI"), fCriptografa("ADMIN", kChaveLogin), kSenhaAdmin);
    auto frm = Start();
    ASSERT_TRUE(frm);
    EXPECT_EQ(frm->userCTRL->CurrentUser.UserLogin, "ADMIN");
}

TEST_F(StartupTest, TheEngineHooksShowTheirWindowsThroughTheWindowLayer)
{
    WriteStartSettings();
    CompanyRow();
    modals.Expect("TfrmLogin", LoginAs("ADMIN", kSenhaAdmin));
    auto frm = Start();
    ASSERT_TRUE(frm);
    // Points ExibirMensagem at ShowMessage, so calling the hook as the engine would must bring up
    // a box under the application's title.
    InstalarGanchos(frm.get());
    boxes.Expect("Lote recebido", ApplicationTitle());
    TDFeWebService::ExibirMensagem("Lote recebido");
}

} // namespace

namespace {

// Start-up with a company, the usual settings and a fake issuing service in place of the one
// PrepararPrograma installs, so tests can count how often the service is shown and how many
// instances are alive.
class StartupWithService : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        // The maker is a static member and must be in place before Start, which creates the
        // service through it.
        Tfrm_Principal::CriarServicoEmissao = [](QWidget *) { return std::make_unique<FakeIssuingService>(); };
        WriteStartSettings();
        CompanyRow();
    }
    void TearDown() override
    {
        // Being static, the maker would otherwise outlast this fixture and hand the fake service
        // to tests that do not want one.
        Tfrm_Principal::CriarServicoEmissao = nullptr;
        StartupTest::TearDown();
    }
};

TEST_F(StartupWithService, TheServiceGetsTheIssuerLivesUntilTheCloseAndItsWindowIsTheMenuItem)
{
    modals.Expect("TfrmLogin", LoginAs("ADMIN", kSenhaAdmin));
    auto frm = Start();
    ASSERT_TRUE(frm);
    // The start-up sets this global and fills in the issuer's data from the company row.
    ASSERT_NE(frmConfFIS, nullptr);
    EXPECT_EQ(frmConfFIS->emitRazao, "MERCADO TESTE LTDA");
    EXPECT_EQ(frmConfFIS->emitUF, "SP");
    frm->NFCE1->trigger();
    EXPECT_EQ(FakeIssuingService::shown, 1);
    frm->show();
    // F10 on the menu button closes the main window. The service has to be gone by then although
    // frm itself still exists, so the close destroys it, not the window's destructor.
    QTest::keyClick(frm->Caixa->btMenu, Qt::Key_F10);
    EXPECT_EQ(frmConfFIS, nullptr);
    EXPECT_EQ(FakeIssuingService::alive, 0);
}

// Rights are checked again when an item is chosen, not only when the menu shows.
TEST_F(StartupWithService, AnItemWithoutTheRightDoesNothingWhenChosen)
{
    int opened = 0;
    // The maker counts its calls in a local variable held by reference, so it is unregistered at
    // the end of the test, before that variable goes.
    RegisterWindow("TfrmCadCliente", [&opened](QWidget *owner) {
        ++opened;
        auto *d = new QDialog(owner);
        d->setObjectName("TfrmCadCliente");
        return d;
    });
    modals.Expect("TfrmLogin", LoginAs("ADMIN", kSenhaAdmin));
    auto frm = Start();
    ASSERT_TRUE(frm);
    TUserRecord caixa;
    caixa.UserName = caixa.UserLogin = "CAIXA";
    const int id = frm->userCTRL->GravarUsuario(caixa, "CAIXA1");
    // The user gets the right to the menu CADASTROS1 but not to the item pacCadCliente in it.
    frm->userCTRL->DefinirDireitos(id, {"CADASTROS1"});
    // Switches the current user directly, without a login window; the rights checked from here on
    // are those of CAIXA.
    ASSERT_TRUE(frm->userCTRL->VerificaLogin("CAIXA", "CAIXA1"));
    EXPECT_FALSE(frm->pacCadCliente->isVisible());
    frm->pacCadCliente->trigger();   // e.g. a shortcut left over
    EXPECT_EQ(opened, 0);
    // The new rights count at the next choice without another login: the same trigger that did
    // nothing now opens the window once.
    frm->userCTRL->DefinirDireitos(id, {"CADASTROS1", "pacCadCliente"});
    modals.Expect("TfrmCadCliente", [](QDialog &d) { d.close(); });
    frm->pacCadCliente->trigger();
    EXPECT_EQ(opened, 1);
    UnregisterWindow("TfrmCadCliente");
}

TEST_F(StartupWithService, UserManagementPasswordChangeAndLogOff)
{
    modals.Expect("TfrmLogin", LoginAs("ADMIN", kSenhaAdmin));
    auto frm = Start();
    ASSERT_TRUE(frm);

    // A new user with two rights, through the window.
    modals.Expect("TfrmUsuarios", [&](QDialog &d) {
        auto &u = static_cast<TfrmUsuarios &>(d);
        EXPECT_EQ(u.grdUsuarios->rowCount(), 1);
        QTest::keyClicks(u.edNome, "Maria");
        QTest::keyClicks(u.edLogin, "maria");
        QTest::keyClicks(u.edSenha, "12345");
        // Rights are found by the component name kept under Qt::UserRole, so the check does not
        // depend on the text shown in the list.
        for (int i = 0; i < u.lstDireitos->count(); ++i) {
            const QString item = u.lstDireitos->item(i)->data(Qt::UserRole).toString();
            if (item == "CADASTROS1" || item == "pacCadCliente")
                u.lstDireitos->item(i)->setCheckState(Qt::Checked);
        }
        QTest::mouseClick(u.btGravar, Qt::LeftButton);   // five characters: refused
        // The refused save leaves the typed text in place, so one more character makes 123456, the
        // six that the rule asks for.
        QTest::keyClicks(u.edSenha, "6");
        QTest::mouseClick(u.btGravar, Qt::LeftButton);
        EXPECT_EQ(u.grdUsuarios->rowCount(), 2);
        Screenshot(u, "frm_usuarios.png");
        QTest::mouseClick(u.btFechar, Qt::LeftButton);
    });
    // Queued after the window's handler but still before the trigger, which runs the whole dialog
    // before it returns.
    boxes.Expect("A senha deve ter no mínimo 6 caracteres.", MsgDlgTitle(mtWarning));
    frm->pacConfifUsuario->trigger();
    // The login was typed as maria and is stored in capitals, which is why the later login uses
    // MARIA.
    EXPECT_EQ(Column("select UCLOGIN from UCTABUSERS where UCIDUSER = 3"), QStringList{"MARIA"});
    EXPECT_EQ(Column("select count(*) from UCTABRIGHTS where UCIDUSER = 3"), QStringList{"2"});

    // The password change.
    modals.Expect("TfrmTrocaSenha", [](QDialog &d) {
        auto &t = static_cast<TfrmTrocaSenha &>(d);
        QTest::keyClicks(t.edSenhaAtual, kSenhaAdmin);
        QTest::keyClicks(t.edNovaSenha, "NOVA12");
        QTest::keyClicks(t.edConfirma, "NOVA12");
        QTest::mouseClick(t.btOK, Qt::LeftButton);
    });
    boxes.Expect("Senha alterada.", MsgDlgTitle(mtInformation));
    frm->pacConfigTrocaSenhaUser->trigger();

    // Log-off: the login again, now as Maria, who sees only her items.
    modals.Expect("TfrmLogin", LoginAs("MARIA", "123456"));
    frm->pacFinalizaSessao->trigger();
    EXPECT_EQ(frm->userCTRL->CurrentUser.UserLogin, "MARIA");
    EXPECT_TRUE(frm->pacCadCliente->isVisible());
    EXPECT_FALSE(frm->pacCadProdutos->isVisible());
    EXPECT_FALSE(frm->CONFIGURAO1->isVisible());

    // No login window is queued for this one: Maria lacks the right to the item, so she simply
    // stays logged in.
    frm->pacFinalizaSessao->trigger();   // not Maria's: nothing happens
    EXPECT_EQ(frm->userCTRL->CurrentUser.UserLogin, "MARIA");

    // A log-off whose login is cancelled ends the program.
    ASSERT_TRUE(frm->userCTRL->VerificaLogin("ADMIN", "NOVA12"));
    // ADMIN, logged in just above with the changed password, may choose the item; rejecting the
    // login that follows must end the program exactly once.
    modals.Expect("TfrmLogin", [](QDialog &d) { d.reject(); });
    frm->pacFinalizaSessao->trigger();
    EXPECT_EQ(ended.Calls(), 1);
}

} // namespace

// The automatic upgrade at start (the server with "Atualização Automatica"):
// the last step run goes into the settings file, and the parameter row is
// stored as it was read: a product group that the legacy folder does not
// list stays, while the start-up's group filter is empty as the parameters
// window would show it.
TEST_F(StartupTest, TheAutomaticUpgradeStoresItsStepAndKeepsTheStoredGroup)
{
    // SeqAtu is set one below the last step, so a single step is left to run. SERVIDOR and
    // Automatica are both 1, which makes this start upgrade by itself.
    WriteSettings("[PARAM_CONEXBD]\r\ncamDBF=" + legacy + "\r\ncamFDB=" + dbPath +
                  "\r\nHostFDB=LOCALHOST\r\nSERVIDOR=1\r\n[PARAM_ATUFB]\r\nAutomatica=1\r\nSeqAtu=" +
                  QString::number(uBancoFB::kUltimoPasso - 1) + "\r\n[CONTROLE_USUARIO]\r\nSenhaAdmin=" +
                  kSenhaAdmin + "\r\nIteracoesSenha=1000\r\n");
    CompanyRow();
    Sql("update NFCE_PARAM set GRUPO_IMPORTAR = '99 - SUMIU', PADRAO_CFOP = '5102'");
    modals.Expect("TfrmLogin", LoginAs("ADMIN", kSenhaAdmin));
    const auto frm = Start();
    ASSERT_TRUE(frm);
    // The three columns are joined with bars, so one comparison shows that the row came through
    // the upgrade unchanged.
    EXPECT_EQ(Q(Column("select GRUPO_IMPORTAR || '|' || PADRAO_CFOP || '|' || SEQUENCIA_NF from NFCE_PARAM")),
              Q(QStringList{"99 - SUMIU|5102|0"}));
    const TMemIniFile ini(SettingsFileName());
    EXPECT_EQ(ini.ReadInteger("PARAM_ATUFB", "SeqAtu", 0), uBancoFB::kUltimoPasso);
    EXPECT_TRUE(ini.ReadBool("PARAM_CONEXBD", "SERVIDOR", false));
    // The stored group 99 - SUMIU is not in the legacy folder, so the filter is empty while the
    // row still keeps it.
    EXPECT_EQ(frm->Sincronizacao->grupoProd, "");
    EXPECT_EQ(frm->cfop_Padrao, "5102");
}

// Notes stored twice under one number (before the database refused it):
// the upgrade names them in its message, with what to do, in place of the
// step's failure, and the program still starts. The step is not done: once
// the repeats are gone the next start adds the key, though the mark is past
// it, and the database refuses a second note of a number.
TEST_F(StartupTest, AnUpgradeOverRepeatedNoteNumbersNamesThemAndTheNextStartAddsTheKey)
{
    // With the mark at 233, step 234, the one that adds the key, is the next to run.
    WriteSettings("[PARAM_CONEXBD]\r\ncamDBF=" + legacy + "\r\ncamFDB=" + dbPath +
                  "\r\nHostFDB=LOCALHOST\r\nSERVIDOR=1\r\n[PARAM_ATUFB]\r\nAutomatica=1\r\nSeqAtu=" +
                  QString::number(233) + "\r\n[CONTROLE_USUARIO]\r\nSenhaAdmin=" +
                  kSenhaAdmin + "\r\nIteracoesSenha=1000\r\n");
    CompanyRow();
    // The test database already has the key, which would refuse the repeated rows inserted below,
    // so it is dropped first.
    Sql("alter table ARQ_SAI drop constraint UNQ_ARQ_SAI_NR_NF_SERIE");
    for (const char *nr : {"000042", "000042", "000043"})
        Sql(QStringLiteral("insert into ARQ_SAI (NR_NF, SERIE) values ('%1', '001')").arg(QLatin1String(nr)));
    dm->conexFDB.Disconnect();
    // Called before the expected message is put together, because that message quotes the text of
    // step 234 from ComSql.
    uBancoFB::pCarregaSql();
    // The (2) is the number of rows sharing 000042/001; 000043 occurs once and so is not named.
    boxes.Expect("Atualização 00000234 não executada: registros repetidos\r000042/001 (2)\r"
                 "Renumere ou exclua os registros repetidos acima, deixando um de cada; a atualização será "
                 "executada no próximo início do programa ou em \"ATUALIZAR FB\".\r" +
                     uBancoFB::ComSql.Texto(234),
                 "vnFiscor");
    modals.Expect("TfrmLogin", LoginAs("ADMIN", kSenhaAdmin));
    {
        const auto frm = Start();
        ASSERT_TRUE(frm);
    }
    // The mark has moved to the last step although step 234 was not carried out, so the next start
    // cannot rely on the mark alone to know that the key is missing.
    EXPECT_EQ(TMemIniFile(SettingsFileName()).ReadInteger("PARAM_ATUFB", "SeqAtu", 0), uBancoFB::kUltimoPasso);
    EXPECT_EQ(Q(Column("select NR_NF from ARQ_SAI order by NR_NF")), Q(QStringList{"000042", "000042", "000043"}));

    // The user removes one of the pair; the next start adds the key (no box).
    Sql("delete from ARQ_SAI where NR_NF = '000042' rows 1");
    dm->conexFDB.Disconnect();
    modals.Expect("TfrmLogin", LoginAs("ADMIN", kSenhaAdmin));
    {
        const auto frm = Start();
        ASSERT_TRUE(frm);
    }
    EXPECT_EQ(Q(Column("select NR_NF from ARQ_SAI order by NR_NF")), Q(QStringList{"000042", "000043"}));
    // The insert must throw. Checking for the constraint's name makes sure that the new key
    // refused it and not some other error.
    try {
        Sql("insert into ARQ_SAI (NR_NF, SERIE) values ('000043', '001')");
        ADD_FAILURE() << "a second 000043/001 was stored";
    } catch (const EZSQLException &e) {
        EXPECT_TRUE(e.Message().contains("UNQ_ARQ_SAI_NR_NF_SERIE")) << Q(e.Message());
    }
}
