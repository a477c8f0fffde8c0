/*
 * Drives the service's settings window offscreen, as a user would, and checks after each action
 * what the widgets show and what the form conf(), the component dm.FisNFCE and the ini file hold.
 * The tests work on the fixture's shared conf(), so a value left there by one window is seen by
 * the next one in the same test. A click that opens a dialog or message box blocks until it
 * closes, so the answer is scripted before the click, and what the script gathered is checked
 * after it.
 */
#include "issuing/service/frm_conf_fis_window.h"

#include "dfe/ssl/windows/ssl_windows_test_support.h"
#include "issuing/issuing_test_support.h"
#include "issuing/tools/frm_editor_modelo.h"
#include "issuing/tools/frm_selecionar_certificado.h"
#include "nfe/engine/fis_nfe.h"
#include "platform/ui/modal_windows.h"
#include "platform/ui/text_fit_test_support.h"
#include "platform/ui/offscreen_app_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QPixmap>
#include <QLabel>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QToolButton>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace IssuingTest;

namespace {

class ConfWindowTest : public IssuingFixture {
protected:
    // Runs before the test body, because Qt cannot build a widget until a QApplication exists.
    ConfWindowTest() { OffscreenApp(); }
    // Chooses the item as a user does: the list opened, the item clicked.
    static void Escolhe(QComboBox *lista, const QString &item)
    {
        // The index is set from code, so currentIndexChanged fires but activated does not. A text
        // that is not in the list makes findText return -1, which clears the selection, so a
        // misspelt item shows only in the checks that follow.
        lista->setFocus();
        lista->setCurrentIndex(lista->findText(item));
    }
};

} // namespace

TEST_F(ConfWindowTest, TheHttpLibraryDecidesWhetherTheSslTypeListIsEnabled)
{
    TfrmConfFISJanela janela(conf());
    janela.show();
    EXPECT_EQ(janela.size(), QSize(343, 636));
    EXPECT_TRUE(janela.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(janela.cbSSLType->isEnabled());   // httpOpenSSL from the settings

    // Going to httpWinINet and back covers both directions of the rule. The component is read
    // straight after each choice, with no click on save between, so this list must write through
    // at once.
    Escolhe(janela.cbHttpLib, QStringLiteral("httpWinINet"));
    EXPECT_EQ(dm.FisNFCE.Configuracoes().Geral().SSLHttpLib(), httpWinINet);
    EXPECT_FALSE(janela.cbSSLType->isEnabled());
    Escolhe(janela.cbHttpLib, QStringLiteral("httpOpenSSL"));
    EXPECT_EQ(dm.FisNFCE.Configuracoes().Geral().SSLHttpLib(), httpOpenSSL);
    EXPECT_TRUE(janela.cbSSLType->isEnabled());
    Escolhe(janela.cbSSLType, QStringLiteral("LT_TLSv1_2"));
    EXPECT_EQ(dm.FisNFCE.SSL().SSLType, LT_TLSv1_2);

    // A screenshot of each page.
    QDir().mkpath(vnftest::TestTmp());
    for (int i = 0; i < janela.pgcConfiguracoes->count(); ++i) {
        janela.pgcConfiguracoes->setCurrentIndex(i);
        janela.grab().save(vnftest::TestTmp() + QStringLiteral("/frm_conf_fis_%1.png").arg(i));
    }
    // Numbering continues at 3 + i, so page 1 is saved as frm_conf_fis_4.png. The loop above uses
    // its bare index, so the names stay apart only while pgcConfiguracoes has at most four pages
    // (0 to 3).
    for (int i = 1; i < janela.pgcPrincipal->count(); ++i) {
        janela.pgcPrincipal->setCurrentIndex(i);
        janela.grab().save(vnftest::TestTmp() + QStringLiteral("/frm_conf_fis_%1.png").arg(3 + i));
    }
}

TEST_F(ConfWindowTest, ThePickerListsTheStoreCertificatesThatCarryACnpj)
{
    // Declared before the window, so it is destroyed after it and outlives every use the window
    // makes of the store.
    WinTest::StoreTemporario store(QStringLiteral("conf_window_picker"));
    // The serial is passed as a C string, so QByteArray stops at the first zero byte: "\x12\x34"
    // gives two bytes, which the grid shows as 1234, but a serial containing \x00 would be cut
    // short.
    auto emite = [](const char *serial, const char *cn) {
        TestCertificados::Opcoes o;
        o.serial = QByteArray(serial);
        o.cn = cn;
        return TestCertificados::Gerar(o);
    };
    store.Importar(emite("\x12\x34", "PADARIA SAO JOAO LTDA:11222333000181"));
    // This name has no ":digits" tail to take a CNPJ from, so it must get no row: three
    // certificates go in and two are listed.
    store.Importar(emite("\x22\x01", "FULANO DE TAL"));
    const QString segundo = store.Importar(emite("\x33\x02", "MERCADO BOM PRECO LTDA:11444777000161"));

    TfrmConfFISJanela janela(conf());
    janela.show();
    Escolhe(janela.cbCryptLib, QStringLiteral("cryWinCrypt"));
    TModalScript modais;
    QStringList linhas, cabecalho;
    // The handler runs while the click on SpeedButton1 is still waiting for the dialog. It
    // therefore copies the grid into lists that outlive the dialog, and they are compared once the
    // click returns.
    modais.Expect(QStringLiteral("TfrmSelecionarCertificado"), [&](QDialog &d) {
        // static_cast does no check at run time, so the class name given to Expect has to match
        // the type used here.
        auto &frm = static_cast<TfrmSelecionarCertificado &>(d);
        QTableWidget *g = frm.StringGrid1;
        for (int c = 0; c < g->columnCount(); ++c)
            cabecalho << g->horizontalHeaderItem(c)->text() + u':' + QString::number(g->columnWidth(c));
        // Only the first three of the five columns are gathered. item() returns null for a cell
        // that was never filled, so each of these must hold an item in every row.
        for (int r = 0; r < g->rowCount(); ++r)
            linhas << g->item(r, 0)->text() + u'|' + g->item(r, 1)->text() + u'|' + g->item(r, 2)->text();
        // Row 1 is the second row listed but the third certificate imported, because the one
        // without a CNPJ takes no row. Its serial is the one kept in segundo.
        g->setCurrentCell(1, 0);
        QTest::mouseClick(frm.BitBtn2, Qt::LeftButton);
    });
    QTest::mouseClick(janela.SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(cabecalho, QStringList({"Num.Série:220", "Razão Social:250", "CNPJ:120", "Validade:80",
                                      "Certificadora:150"}));
    EXPECT_EQ(linhas, QStringList({"1234|PADARIA SAO JOAO LTDA|11222333000181",
                                   "3302|MERCADO BOM PRECO LTDA|11444777000161"}));
    EXPECT_EQ(janela.edtNumSerie->text(), segundo);
    EXPECT_EQ(conf().edtNumSerie.Text, segundo);   // the service reads it from now on
    EXPECT_TRUE(modais.Failures().isEmpty()) << modais.Failures().join(u'\n').toStdString();
}

TEST_F(ConfWindowTest, StatusWithoutTheAuthorityShowsTheErrorAndRestoresVisualizar)
{
    TfrmConfFISJanela janela(conf());
    sefaz.Parar();
    // Pins the starting value, so that false at the end means the flag is back where it was.
    ASSERT_FALSE(dm.FisNFCE.Configuracoes().WebServices().Visualizar);
    TBoxScript boxes;
    QTest::mouseClick(janela.btStatusServico, Qt::LeftButton);
    // Must stop the test on failure, since first() below is not valid on an empty log.
    ASSERT_EQ(boxes.Log().size(), 1);
    // The wording of a connection error can differ, so either the loopback address or the fragment
    // "conect" in any letter case is accepted.
    EXPECT_TRUE(boxes.Log().first().contains(QStringLiteral("127.0.0.1")) ||
                boxes.Log().first().contains(QStringLiteral("conect"), Qt::CaseInsensitive))
        << boxes.Log().first().toStdString();
    EXPECT_FALSE(dm.FisNFCE.Configuracoes().WebServices().Visualizar);
}

TEST_F(ConfWindowTest, AStateChangedAndClosedIsAppliedOnlyBySaving)
{
    {
        // The inner block destroys this window before the next is built, so the RS seen later can
        // only have been kept outside the window, not in its widgets.
        TfrmConfFISJanela janela(conf());
        janela.show();
        Escolhe(janela.cbUF, QStringLiteral("RS"));
        QTest::mouseClick(janela.btFechar, Qt::LeftButton);
        EXPECT_FALSE(janela.isVisible());
    }
    EXPECT_EQ(dm.FisNFCE.Configuracoes().WebServices().UF(), "SP");
    // A new TMemIniFile is made for each check rather than one kept from before the save. The
    // empty default makes a missing key fail the comparison too.
    EXPECT_EQ(TMemIniFile(ini).ReadString("WebService", "UF", ""), "SP");

    TfrmConfFISJanela janela(conf());   // opened again: the choice is still there
    EXPECT_EQ(janela.cbUF->currentText(), "RS");
    QTest::mouseClick(janela.btnSalvarConfig, Qt::LeftButton);
    EXPECT_EQ(dm.FisNFCE.Configuracoes().WebServices().UF(), "RS");
    EXPECT_EQ(TMemIniFile(ini).ReadString("WebService", "UF", ""), "RS");
}

TEST_F(ConfWindowTest, FileAndFolderDialogsFillTheirFields)
{
    TfrmConfFISJanela janela(conf());
    struct Caso {
        QToolButton *botao;
        const char *titulo;
        QLineEdit *campo;
    };
    // Titles are UTF-8 literals, and "Impressão" is not plain ASCII, so they are converted with
    // fromUtf8; fromLatin1 would garble them and the expected title would not match.
    const Caso casos[] = {
        {janela.sbtnCaminhoCert, "Selecione o Certificado", janela.edtCaminho},
        {janela.sbtnArquivoCA, "Selecione o Arquivo CA", janela.edtArquivoCA},
        {janela.sbtnLogoMarca, "Selecione o Logo", janela.edtLogoMarca},
        {janela.SpeedButton2, "Selecione Modelo Impressão NFCe", janela.edModImpressao},
        {janela.SpeedButton3, "Selecione Modelo Impressão NFe", janela.edModImpressaoNFe},
    };
    for (const Caso &c : casos) {
        ScriptedBoxes boxes;
        const QString antes = c.campo->text();
        // Two answers are queued for the two clicks below, in that order: the first cancels and
        // must leave the old text, the second supplies the path. The script is new in each round,
        // so nothing carries over to the next button.
        boxes.ExpectOpenFile(QString::fromUtf8(c.titulo), QString(), mrCancel);
        boxes.ExpectOpenFile(QString::fromUtf8(c.titulo), QStringLiteral("/srv/loja/escolhido"));
        c.botao->click();
        EXPECT_EQ(c.campo->text(), antes) << c.titulo;   // cancelled: unchanged
        c.botao->click();
        EXPECT_EQ(c.campo->text(), "/srv/loja/escolhido") << c.titulo;
    }
    EXPECT_EQ(conf().edModImpressaoNFe.Text, "/srv/loja/escolhido");
    EXPECT_EQ(conf().edtArquivoCA.Text, "/srv/loja/escolhido");

    ScriptedBoxes boxes;
    boxes.ExpectFolder(QString(), pasta + QStringLiteral("/eventos"));
    janela.sbPathEvento->click();
    EXPECT_EQ(conf().edtPathEvento.Text, pasta + QStringLiteral("/eventos"));
}

// Every page reads whole, the CA file's row with its button among them.
TEST_F(ConfWindowTest, EveryPageReadsWhole)
{
    TfrmConfFISJanela janela(conf());
    janela.show();
    const QStringList cortados = TextFit::TextosCortadosEmTodasAsPaginas(janela);
    EXPECT_TRUE(cortados.isEmpty()) << cortados.join(u'\n').toStdString();
    // A shared parent keeps the button in the same container as its field, so both are on the same
    // page.
    EXPECT_EQ(janela.sbtnArquivoCA->parentWidget(), janela.edtArquivoCA->parentWidget());
}

// The designer button opens the editor on the template file: its text, its
// first page drawn; the text edited and saved goes back to the file.
TEST_F(ConfWindowTest, TheTemplateEditorShowsRendersAndSavesTheTemplate)
{
    // The test saves over the template, so it works on a copy in the fixture's folder and leaves
    // the source tree's file alone. QFile::copy refuses to overwrite, so it also fails if the
    // target already exists.
    const QString modelo = pasta + QStringLiteral("/nfce-80mm.fr3");
    ASSERT_TRUE(QFile::copy(vnftest::SourceDir() + QStringLiteral("/templates/nfce-80mm.fr3"), modelo));
    TfrmConfFISJanela janela(conf());
    janela.edModImpressao->setText(modelo);
    TModalScript modais;
    // Starts false, so the check after the click also fails if the handler never ran.
    bool desenhada = false;
    modais.Expect(QStringLiteral("TfrmEditorModelo"), [&](QDialog &d) {
        auto &editor = static_cast<TfrmEditorModelo &>(d);
        EXPECT_TRUE(editor.mmModelo->toPlainText().contains(QStringLiteral("<vnfreport")));
        desenhada = !editor.imgPrevia->pixmap().isNull();
        editor.show();
        editor.grab().save(vnftest::TestTmp() + QStringLiteral("/frm_editor_modelo.png"));
        // The marker goes at the very end, so the endsWith check on the file proves that the
        // edited text was written. The file is read without QIODevice::Text, so a "\r\n" ending
        // would not match.
        editor.mmModelo->setPlainText(editor.mmModelo->toPlainText() + QStringLiteral("\n<!-- ajustado -->\n"));
        QTest::mouseClick(editor.btSalvar, Qt::LeftButton);
        editor.close();
    });
    QTest::mouseClick(janela.btAjustaDanfeNFCe, Qt::LeftButton);
    EXPECT_TRUE(desenhada);
    QFile f(modelo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().endsWith("<!-- ajustado -->\n"));
    EXPECT_TRUE(modais.Failures().isEmpty()) << modais.Failures().join(u'\n').toStdString();

    // An empty path opens nothing; a missing file is the report's error.
    janela.edModImpressaoNFe->clear();
    // No dialog or box is scripted for this click, since the empty path must open neither.
    QTest::mouseClick(janela.btAjustaDanfeNFe, Qt::LeftButton);
    janela.edModImpressaoNFe->setText(pasta + QStringLiteral("/falta.fr3"));
    ScriptedBoxes boxes;
    boxes.Expect(QStringLiteral("Arquivo \"%1/falta.fr3\" não encontrado").arg(pasta), ApplicationTitle());
    QTest::mouseClick(janela.btAjustaDanfeNFe, Qt::LeftButton);
}

// The menu item "NOTA FISCAL" shows the service's window.
TEST_F(ConfWindowTest, TheServiceShowsItsWindowModally)
{
    TModalScript modais;
    QString titulo;
    // The name expected is TfrmConfFIS, although the C++ class of the dialog is TfrmConfFISJanela.
    // The title is copied out because it is compared only after ShowModal has returned.
    modais.Expect(QStringLiteral("TfrmConfFIS"), [&](QDialog &d) {
        titulo = d.windowTitle();
        QTest::mouseClick(static_cast<TfrmConfFISJanela &>(d).btFechar, Qt::LeftButton);
    });
    conf().ShowModal();
    EXPECT_EQ(titulo, "Configuração NFCE");
    EXPECT_TRUE(modais.Failures().isEmpty()) << modais.Failures().join(u'\n').toStdString();
}

// Guards the CSC: it stood in the clear in the window and in every
// screenshot. Masked like the certificate's password, two CSCs of one
// length give the same picture; held down, "mostrar" shows it, and let go,
// it is masked again.
TEST_F(ConfWindowTest, TheCscIsMaskedAndShownOnlyWhileMostrarIsHeld)
{
    TfrmConfFISJanela janela(conf());
    janela.show();
    janela.pgcConfiguracoes->setCurrentWidget(janela.pgcConfiguracoes->widget(1));   // "Geral"
    // Types key by key, so the text passes through the field's own input handling. Focus is
    // dropped before the grab, because a cursor or focus frame could make two pictures differ.
    const auto foto = [&](const QString &csc) {
        janela.edtToken->clear();
        janela.edtToken->setFocus();
        QTest::keyClicks(janela.edtToken, csc);
        janela.edtToken->clearFocus();
        return janela.edtToken->grab().toImage();
    };
    // Both values have 16 characters, since the mask draws one sign for each and another length
    // would change the picture. b is taken last, so its value stays in the field for the checks
    // below.
    const QImage a = foto(QStringLiteral("A1B2C3D4E5F6G7H8")), b = foto(QStringLiteral("ZZZZYYYYXXXXWWWW"));
    EXPECT_EQ(janela.edtToken->echoMode(), janela.edtSenha->echoMode());
    EXPECT_EQ(janela.edtToken->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(janela.edtToken->displayText().contains(u'Z'));
    EXPECT_EQ(a, b);   // the picture does not depend on the CSC
    EXPECT_EQ(conf().edtToken.Text, "ZZZZYYYYXXXXWWWW");   // typed, kept
    EXPECT_FALSE(janela.chMostrarToken->isChecked());

    // Press and release are sent apart so that the held state can be examined between them. A
    // plain check box would end up checked after this pair, but this one must be unchecked again.
    QTest::mousePress(janela.chMostrarToken, Qt::LeftButton);
    EXPECT_EQ(janela.edtToken->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(janela.edtToken->displayText(), "ZZZZYYYYXXXXWWWW");
    EXPECT_NE(janela.edtToken->grab().toImage(), a);
    QTest::mouseRelease(janela.chMostrarToken, Qt::LeftButton);
    EXPECT_EQ(janela.edtToken->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(janela.chMostrarToken->isChecked());
    EXPECT_EQ(janela.edtToken->grab().toImage(), b);
}
