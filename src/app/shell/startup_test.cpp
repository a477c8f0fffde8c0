#include "app/shell/startup_test_support.h"

#include "app/login/login_file.h"
#include "app/shell/program.h"
#include "fiscal/core/ini_file.h"
#include "dfe/web_service.h"
#include "platform/ui/window_registry.h"
#include "platform/usercontrol/password_hash.h"
#include "platform/usercontrol/user_control.h"
#include "testing/qstring_printer.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>

namespace {

const QString kFechar = "Sietema Sera Fechado\rAbra novamente para carregar Configuração";

TEST_F(StartupTest, WithoutSettingsTheParametersWindowThenTheClosingMessageAndNoMainWindow)
{
    modals.Expect("TfrmParametros", [](QDialog &d) { d.close(); });
    boxes.Expect(kFechar, ApplicationTitle());
    EXPECT_FALSE(Start());
}

TEST_F(StartupTest, ADatabaseThatCannotBeOpenedEndsTheStartUpTheSameWay)
{
    WriteSettings("[PARAM_CONEXBD]\r\ncamDBF=" + legacy + "\r\ncamFDB=" + home.filePath("nada/NFCE.FDB") +
                  "\r\nHostFDB=LOCALHOST\r\n");
    boxes.Expect("FDB - ERRO DE CONEXÃO", ApplicationTitle());
    modals.Expect("TfrmParametros", [](QDialog &d) { d.close(); });
    boxes.Expect(kFechar, ApplicationTitle());
    EXPECT_FALSE(Start());
}

TEST_F(StartupTest, AMissingLegacyFolderIsReportedAndStartUpGoesOn)
{
    WriteStartSettings();
    CompanyRow();
    QDir(legacy).removeRecursively();
    // Step 2 and step 13 each try the folder.
    boxes.Expect("DBF - ERRO DE CONECAO", ApplicationTitle());
    modals.Expect("TfrmLogin", LoginAs("ADMIN", kSenhaAdmin));
    boxes.Expect("DBF - ERRO DE CONECAO", ApplicationTitle());
    auto frm = Start();
    ASSERT_TRUE(frm);
    EXPECT_EQ(frm->cbFormaPgto->count(), 13);
    EXPECT_EQ(frm->cbFormaPgto->itemText(2), "03|Cartão de Crédito");
    EXPECT_EQ(frm->cbFormaPgto->itemText(12), "99|Outro");
    EXPECT_FALSE(frm->consultaNF);
    EXPECT_FALSE(dm->adConexao.Connected());   // closed as the last step
}

TEST_F(StartupTest, AnEmptyCompanyTableOpensTheCompanyWindowARowSetsTheCaption)
{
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
    EXPECT_EQ(caption.size(), QString("FISCOR [LOJA DO BAIRRO] VERSÃO.: 16/12/2026 06:35:05").size());
}

TEST_F(StartupTest, TwoStartsLeaveFiftyTwoRightsForUserTwo)
{
    WriteStartSettings();
    CompanyRow();
    for (int start = 0; start < 2; ++start) {
        modals.Expect("TfrmLogin", LoginAs("ADMIN", kSenhaAdmin));
        ASSERT_TRUE(Start());
    }
    EXPECT_EQ(Column("select count(*) from UCTABRIGHTS where UCIDUSER = 2"), QStringList{"52"});
    EXPECT_TRUE(TMemIniFile(SettingsFileName()).ReadString("CONTROLE_USUARIO", "SenhaAdmin", "").startsWith("PROT1:"));
    EXPECT_EQ(Column("select count(*) from UCTABRIGHTS where UCIDUSER = 2 and UCCOMPNAME in "
                     "('N5', 'PARAMETROS1', 'pacAtualizar')"),
              QStringList{"0"});
}

TEST_F(StartupTest, WithoutTheInitialPasswordTheFirstStartStopsNamingTheKey)
{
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
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The login window comes only once the updater has ended.
    modals.Expect("TfrmLogin", [&](QDialog &d) {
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
    Sql("update NFCE_PARAM set atualizarSistema = 1");
    modals.Expect("TfrmLogin", LoginAs("ADMIN", kSenhaAdmin));
    EXPECT_TRUE(Start());
}

// The login: wrong and inactive pairs refused, a password of the older form
// accepted once and stored salted.
TEST_F(StartupTest, LoginRefusesWrongAndInactivePairsAndRenewsAnOlderPassword)
{
    WriteStartSettings();
    CompanyRow();
    modals.Expect("TfrmLogin", LoginAs("ADMIN", kSenhaAdmin));
    ASSERT_TRUE(Start());
    Sql("insert into UCTABUSERS (UCIDUSER, UCUSERNAME, UCLOGIN, UCPASSWORD, UCPRIVILEGED, UCTYPEREC, UCINATIVE) "
        "values (7, 'CAIXA', 'CAIXA', '" + UserControl::LegacyMd5("123456") + "', 0, 'U', 0)");
    Sql("insert into UCTABUSERS (UCIDUSER, UCUSERNAME, UCLOGIN, UCPASSWORD, UCPRIVILEGED, UCTYPEREC, UCINATIVE) "
        "values (8, 'ANTIGO', 'ANTIGO', '" + UserControl::LegacyMd5("654321") + "', 0, 'U', 1)");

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
    modals.Expect("TfrmLogin", tries({{"ADMIN", "ERRADA"}, {"ANTIGO", "654321"}, {"CAIXA", "123456"}}));
    boxes.Expect(refused, MsgDlgTitle(mtWarning));
    boxes.Expect(refused, MsgDlgTitle(mtWarning));
    auto frm = Start();
    ASSERT_TRUE(frm);
    EXPECT_EQ(frm->userCTRL->CurrentUser.UserLogin, "CAIXA");
    EXPECT_TRUE(Column("select UCPASSWORD from UCTABUSERS where UCIDUSER = 7").first().startsWith("$pbkdf2-sha256$"));

    // The other half of the password no longer matches; cancelling ends the program.
    modals.Expect("TfrmLogin", [&](QDialog &d) {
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
    GravarLoginAuto(ProgramFile("VNLogin.INI"), fCriptografa("ADMIN", kChaveLogin), "ERRADA");
    boxes.Expect("USUARIO E SENHA PADRÃO INFORMADO INCORRETAMENTE.", ApplicationTitle());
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
    InstalarGanchos(frm.get());
    boxes.Expect("Lote recebido", ApplicationTitle());
    TDFeWebService::ExibirMensagem("Lote recebido");
}

} // namespace
