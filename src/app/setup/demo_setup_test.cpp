#include "app/setup/demo_setup.h"

#include "app/shell/frm_principal.h"
#include "app/shell/program_folder.h"
#include "app/shell/startup_test_support.h"
#include "data/dm_conexao.h"
#include "fiscal/core/ini_file.h"
#include "platform/db/db_test_support.h"
#include "platform/dbf/dbf.h"
#include "platform/protect/protected_value.h"
#include "platform/usercontrol/user_control.h"
#include "testing/qstring_printer.h"
#include "testing/test_paths.h"

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The run command's set-up and first start, in a folder of its own: the
// settings, the database at the last step with ADMIN, the demo rows and the legacy
// folder; then the login window, ADMIN's password typed, the main window.
TEST(DemoInstallation, IsMadeAndAdminReachesTheMainWindow)
{
    OffscreenApp();
    QTemporaryDir home(TempTemplate("demo"));
    qputenv("VNFISCOR_HOME", home.path().toUtf8());
    Protect::SetKeyFilePath(home.filePath("protecao.key"));
    const QString senha = CriarInstalacaoDemo(home.path(), 1000, vnftest::TemplatesDir());
    EXPECT_EQ(senha.size(), 12);
    EXPECT_THROW(CriarInstalacaoDemo(home.path(), 1000), std::runtime_error);   // never over an installation

    TMemIniFile ini(home.filePath("vnFiscor.ini"));
    EXPECT_EQ(ini.ReadString("PARAM_ATUFB", "SeqAtu", ""), "233");
    const QString nfce = ini.ReadString("DANFE", "ModImpressao", "");
    EXPECT_EQ(nfce, home.filePath("ARQ. NFCE/IMPRESSAO/nfce-80mm.fr3"));
    EXPECT_TRUE(QFile::exists(nfce));
    EXPECT_TRUE(QFile::exists(ini.ReadString("DANFE", "ModImpressaoNFe", "")));
    EXPECT_TRUE(ini.ReadString("CONTROLE_USUARIO", "SenhaAdmin", "").startsWith("PROT1:"));
    EXPECT_EQ(QFile::permissions(home.filePath("vnFiscor.ini")) & (QFile::ReadGroup | QFile::ReadOther), 0);
    const QString isql = RunIsql(home.filePath("BD/NFCE.FDB"),
                                 "select count(*) from ITENS; select count(*) from ARQCLIC; select EMPRESA from "
                                 "EMPRESA; select MODELO_NF from NFCE_PARAM; select UCIDUSER, UCLOGIN from UCTABUSERS;");
    EXPECT_TRUE(isql.contains("MERCADO DEMONSTRACAO LTDA")) << isql.toStdString();
    EXPECT_TRUE(isql.contains("ADMIN")) << isql.toStdString();
    EXPECT_TRUE(isql.contains("65")) << isql.toStdString();
    const dbf::DbfFolder legado(home.filePath("legado"));
    EXPECT_EQ(legado.Table("linha").Select().size(), 2);
    EXPECT_EQ(legado.Table("memo1").Select().size(), 1);

    // The program reads the settings file named after its executable.
    ASSERT_TRUE(QFile::copy(home.filePath("vnFiscor.ini"), SettingsFileName()));
    {
        ScriptedBoxes boxes;
        TModalScript modals;
        modals.Expect("TfrmLogin", [&](QDialog &d) {
            Screenshot(d, "demo_login.png");
            LoginAs("ADMIN", senha)(d);
        });
        TdmConexao dm;
        Tfrm_Principal frm;
        ASSERT_TRUE(frm.FormCreate());
        frm.show();
        EXPECT_EQ(frm.userCTRL->CurrentUser.UserLogin, "ADMIN");
        EXPECT_TRUE(frm.windowTitle().startsWith("FISCOR [MERCADO DEMONSTRACAO LTDA] VERSÃO.: "));
        EXPECT_EQ(frm.cbFormaPgto->count(), 13);
        Screenshot(frm, "demo_main_window.png");
        EXPECT_TRUE(modals.Failures().isEmpty()) << modals.Failures().join("; ").toStdString();
    }
    Protect::SetKeyFilePath(QString());
    qunsetenv("VNFISCOR_HOME");
}

} // namespace
