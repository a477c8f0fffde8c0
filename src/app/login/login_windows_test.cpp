/*
 * Drives both login windows with simulated keys and clicks, and checks the files they leave
 * behind. TerminateCatcher counts the requests to end the program, so a test can go on after one
 * and tell an ending from a plain close. Message boxes are announced to ScriptedBoxes before the
 * action that opens them, because they appear inside that call. Each test then reads the result
 * from disk, not from the window.
 */
#include "app/login/frm_login_auto.h"
#include "app/login/frm_sel_banco.h"

#include "app/login/login_file.h"
#include "app/home/program_folder.h"
#include "app/window_test_support.h"
#include "fiscal/core/ini_file.h"
#include "platform/protect/protected_value.h"
#include "platform/ui/box_script_test_support.h"
#include "platform/ui/terminate.h"
#include "testing/qstring_printer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A program folder of its own, with the installation key inside.
class LoginWindows : public ProgramHomeTest {
protected:
    // Returns void because ASSERT_TRUE leaves the function with a plain return. The folder is
    // created first, as QFile does not create missing folders.
    void WriteList(const QByteArray &bytes)
    {
        QDir(home.path()).mkpath("BD");
        QFile f(home.filePath("BD/MAQ. DESENVOLVEDOR.TXT"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

} // namespace

TEST_F(LoginWindows, AutoLoginStoresTheTypedPairAndEndsTheProgram)
{
    ScriptedBoxes boxes;
    TerminateCatcher ended;
    TfrmLiginAuto frm;
    EXPECT_EQ(frm.windowTitle(), "DEFINIR USUARIO E SENHA PADRÃO");
    EXPECT_FALSE(frm.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint));
    frm.show();
    // Focus is reported only for the active window, so the window is activated before the focus
    // checks.
    QApplication::setActiveWindow(&frm);
    EXPECT_EQ(QApplication::focusWidget(), frm.edUser);
    QTest::keyClicks(frm.edUser, " caixa ");
    QTest::keyClick(frm.edUser, Qt::Key_Tab);
    // Types into whatever holds the focus after Tab, so the later check of edPass also proves the
    // tab order.
    QTest::keyClicks(QApplication::focusWidget(), "s3nha");
    EXPECT_EQ(frm.edUser->text(), " CAIXA ");
    EXPECT_EQ(frm.edPass->text(), "S3NHA");
    // The edit holds the real text, and only its display is masked, with one "#" for each of the
    // five characters.
    EXPECT_EQ(frm.edPass->displayText(), "#####");
    Screenshot(frm, "frm_login_auto.png");

    QTest::mouseClick(frm.btConfirmar, Qt::LeftButton);
    EXPECT_EQ(ended.Calls(), 1);
    EXPECT_FALSE(frm.isVisible());
    const TLoginAuto stored = LerLoginAuto(ProgramFile("VNLogin.INI"));
    EXPECT_EQ(stored.User, " CAIXA ");
    EXPECT_EQ(stored.Pass, "S3NHA");
    // Qt reports the owner's rights a second time as those of the current user, so four flags
    // stand for plain read and write by the owner.
    EXPECT_EQ(QFile::permissions(ProgramFile("VNLogin.INI")),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
}

TEST_F(LoginWindows, ClearThenConfirmWritesEmptyValuesAndCloseWritesNothing)
{
    ScriptedBoxes boxes;
    TerminateCatcher ended;
    {
        TfrmLiginAuto frm;
        frm.show();
        QTest::mouseClick(frm.btFechar, Qt::LeftButton);
        EXPECT_EQ(ended.Calls(), 1);
        // FECHAR ends the program too, but must leave no file behind.
        EXPECT_FALSE(QFile::exists(ProgramFile("VNLogin.INI")));
    }
    TfrmLiginAuto frm;
    frm.show();
    QApplication::setActiveWindow(&frm);
    QTest::keyClicks(frm.edUser, "caixa");
    frm.edPass->setFocus();
    QTest::keyClicks(frm.edPass, "1");
    QTest::mouseClick(frm.btLimpar, Qt::LeftButton);
    EXPECT_TRUE(frm.edUser->text().isEmpty());
    EXPECT_TRUE(frm.edPass->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), frm.edUser);
    // Still the one call from the first window: LIMPAR must not end the program.
    EXPECT_EQ(ended.Calls(), 1);
    QTest::mouseClick(frm.btConfirmar, Qt::LeftButton);
    EXPECT_EQ(ended.Calls(), 2);
    const TLoginAuto stored = LerLoginAuto(ProgramFile("VNLogin.INI"));
    EXPECT_TRUE(stored.User.isEmpty());
    EXPECT_TRUE(stored.Pass.isEmpty());
}

TEST_F(LoginWindows, SwitcherWritesTheChosenHostAndPathThenEnds)
{
    // Four lines, one of them blank, must give three entries. They cover a labelled line, one with
    // an extra leading field and one without a label.
    WriteList("LOCAL: {LOCALHOST;/srv/bd/NFCE.FDB}\r\n\r\n"
              "DOIS: {x;servidor/3051;/srv/bd/loja2.fdb}\r\n"
              "{LOCALHOST;C:\\VN\\NFCE.FDB}\r\n");
    // The line endings are mixed on purpose, so that a writer which normalises the whole file
    // would be noticed.
    const QByteArray before("[PARAM_ATUFB]\nAutomatica = 1\n\n[PARAM_CONEXBD]\r\ncamFDB=velho\r\n");
    {
        QFile f(SettingsFileName());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(before);
    }
    ScriptedBoxes boxes;
    TerminateCatcher ended;
    TfrmSelBanco frm;
    EXPECT_TRUE(frm.windowFlags() & Qt::FramelessWindowHint);
    ASSERT_EQ(frm.lsBancoDados->count(), 3);
    EXPECT_EQ(frm.lsBancoDados->item(2)->text(), "{LOCALHOST;C:\\VN\\NFCE.FDB}");
    frm.show();
    Screenshot(frm, "frm_sel_banco.png");

    boxes.Expect("SELECIONE UMA OPÇÃO PRIMEIRO", ApplicationTitle());
    QTest::mouseClick(frm.btSelecionar, Qt::LeftButton);
    EXPECT_EQ(ended.Calls(), 0);
    EXPECT_TRUE(frm.isVisible());
    EXPECT_EQ(SettingsBytes(), before);

    struct Case {
        int row;
        const char *host, *path;
    };
    // The last row has no label before its brace. The expected result is an empty host and a path
    // that starts after the drive's colon.
    const Case cases[] = {{0, "LOCALHOST", "/srv/bd/NFCE.FDB"},
                          {1, "servidor/3051", "/srv/bd/loja2.fdb"},
                          {2, "", "\\VN\\NFCE.FDB"}};
    for (const Case &c : cases) {
        // Each choice closes the window, so it is shown again before the next row is clicked.
        frm.show();
        const QRect row = frm.lsBancoDados->visualItemRect(frm.lsBancoDados->item(c.row));
        // Item views take mouse events on their viewport, and visualItemRect gives its
        // coordinates. A real click both selects the row and makes it current.
        QTest::mouseClick(frm.lsBancoDados->viewport(), Qt::LeftButton, {}, row.center());
        boxes.Expect("O APLICATIVO SERA FINALIZADO AGORA!", ApplicationTitle());
        const int calls = ended.Calls();
        QTest::mouseClick(frm.btSelecionar, Qt::LeftButton);
        EXPECT_EQ(ended.Calls(), calls + 1);
        EXPECT_FALSE(frm.isVisible());
        // Opened anew in each pass, so the values come from what this choice wrote.
        const TMemIniFile ini(SettingsFileName());
        EXPECT_EQ(ini.ReadString("PARAM_CONEXBD", "camFDB", "-"), c.path);
        EXPECT_EQ(ini.ReadString("PARAM_CONEXBD", "HostFDB", "-"), c.host);
        // The first section and its line endings must survive byte for byte, with camFDB still the
        // first key of its section.
        EXPECT_TRUE(SettingsBytes().startsWith("[PARAM_ATUFB]\nAutomatica = 1\n\n[PARAM_CONEXBD]\r\ncamFDB="));
    }
}

TEST_F(LoginWindows, SwitcherCloseChangesNothingAndAMissingListIsReported)
{
    ScriptedBoxes boxes;
    TerminateCatcher ended;
    // Must precede the window, whose constructor already reads the list and reports the failure.
    boxes.Expect("Não foi possível abrir o arquivo: " + ProgramFile("BD/MAQ. DESENVOLVEDOR.TXT"), "Erro");
    TfrmSelBanco frm;
    EXPECT_EQ(frm.lsBancoDados->count(), 0);
    frm.show();
    QTest::mouseClick(frm.btFechar, Qt::LeftButton);
    EXPECT_FALSE(frm.isVisible());
    EXPECT_EQ(ended.Calls(), 0);
    EXPECT_FALSE(QFile::exists(SettingsFileName()));
}

TEST_F(LoginWindows, SwitcherWritingFailureShowsTheMessageReportsTheErrorAndEnds)
{
    WriteList("LOCAL: {LOCALHOST;/srv/bd/NFCE.FDB}\r\n");
    QDir().mkpath(SettingsFileName()); // a folder where the file should be
    ScriptedBoxes boxes;
    TerminateCatcher ended;
    TfrmSelBanco frm;
    frm.show();
    // Selects the row as well as making it current, so the handler accepts it as a choice.
    frm.lsBancoDados->setCurrentRow(0);
    // The closing notice is expected before the error, the order in which the handler shows them.
    boxes.Expect("O APLICATIVO SERA FINALIZADO AGORA!", ApplicationTitle());
    boxes.Expect("Não foi possível gravar o arquivo: " + SettingsFileName(), "Erro");
    QTest::mouseClick(frm.btSelecionar, Qt::LeftButton);
    EXPECT_EQ(ended.Calls(), 1);
}
