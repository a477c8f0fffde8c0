// The windows draw in the program's own font, whatever the machine's default
// sans font is: the test runs itself again in a process whose fontconfig
// prefers Liberation Sans for "sans-serif" (as on a machine with only the
// fonts the install script brings) and, there, starts the main window and
// the NF-e entry window and reads the family their controls are drawn in.
#include "app/counter/caixa.h"
#include "app/shell/startup_test_support.h"
#include "issuing/nfe_entry/frm_venda.h"
#include "platform/ui/window_font.h"

#include <QFontInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr char kOutraFonteAmbiente[] = "VNF_WINDOW_FONT_OTHER_DEFAULT";

// A fontconfig file of the machine's font folders that makes Liberation Sans
// the default sans font.
QString ConfiguracaoComOutraFontePadrao(const QTemporaryDir &dir)
{
    const QString caminho = dir.filePath(QStringLiteral("fonts.conf"));
    QFile f(caminho);
    f.open(QIODevice::WriteOnly);
    f.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n"
            "  <dir>/usr/share/fonts</dir>\n  <cachedir>" + dir.filePath("cache").toUtf8() + "</cachedir>\n"
            "  <alias binding=\"strong\"><family>sans-serif</family><prefer><family>Liberation Sans</family>"
            "</prefer></alias>\n"
            "  <alias binding=\"strong\"><family>Sans Serif</family><prefer><family>Liberation Sans</family>"
            "</prefer></alias>\n</fontconfig>\n");
    return caminho;
}

QString FamiliaDesenhada(const QWidget &w)
{
    return QFontInfo(w.font()).family();
}

using WindowFont = StartupTest;

TEST_F(WindowFont, TheMainWindowAndTheNFeEntryDrawInTheNamedFontNotTheSystemDefault)
{
    if (!qEnvironmentVariableIsSet(kOutraFonteAmbiente)) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        QProcess filho;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FONTCONFIG_FILE"), ConfiguracaoComOutraFontePadrao(dir));
        env.insert(QString::fromLatin1(kOutraFonteAmbiente), QStringLiteral("1"));
        filho.setProcessEnvironment(env);
        filho.setProcessChannelMode(QProcess::MergedChannels);
        const auto *teste = testing::UnitTest::GetInstance()->current_test_info();
        filho.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=%1.%2").arg(teste->test_suite_name(), teste->name())});
        ASSERT_TRUE(filho.waitForFinished(120000));
        const QString saida = QString::fromUtf8(filho.readAll());
        EXPECT_EQ(filho.exitCode(), 0) << saida.toStdString();
        EXPECT_TRUE(saida.contains(QStringLiteral("[  PASSED  ] 1 test"))) << saida.toStdString();
        return;
    }

    // Here the system's default sans font is another family.
    ASSERT_EQ(QFontInfo(QFont(QStringLiteral("Sans Serif"))).family(), QStringLiteral("Liberation Sans"));
    ASSERT_NE(WindowFontFamily(), QStringLiteral("Liberation Sans"));

    WriteStartSettings();
    CompanyRow();
    modals.Expect("TfrmLogin", LoginAs("ADMIN", kSenhaAdmin));
    auto frm = Start();
    ASSERT_TRUE(frm);
    frm->show();
    EXPECT_EQ(FamiliaDesenhada(*frm), WindowFontFamily());
    EXPECT_EQ(FamiliaDesenhada(*frm->Caixa->btMenu), WindowFontFamily());
    EXPECT_EQ(QFontInfo(frm->font()).pointSize(), WindowFontPointSize());

    TfrmVenda venda(dm->conexFDB, QStringLiteral("SP"), frm.get());
    venda.show();
    const auto controles = venda.findChildren<QWidget *>();
    ASSERT_FALSE(controles.isEmpty());
    for (const QWidget *c : controles) {
        if (c->isVisible()) {
            EXPECT_EQ(FamiliaDesenhada(*c), WindowFontFamily()) << c->objectName().toStdString();
        }
    }
    EXPECT_EQ(FamiliaDesenhada(venda), WindowFontFamily());
}

} // namespace
