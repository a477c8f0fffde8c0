/*
 * Checks the settings window by operating its lists and buttons offscreen, then comparing the
 * widgets with the form conf(), the component dm.FisNFCE and the ini file. Some choices reach the
 * component at once, while the state (UF) gets there only through the save button. Dialogs and
 * message boxes are scripted before the click that opens them, because that click returns only
 * after they close.
 */
#include "issuing/tools/frm_conf_fis_window.h"

#include "dfe/ssl/windows/ssl_windows_test_support.h"
#include "issuing/issuing_test_support.h"
#include "issuing/tools/frm_selecionar_certificado.h"
#include "nfe/engine/fis_nfe.h"
#include "platform/ui/modal_windows.h"
#include "testing/offscreen_app.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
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
    // The application object has to exist before a test builds its first widget.
    ConfWindowTest() { OffscreenApp(); }
    // Chooses the item as a user does: the list opened, the item clicked.
    static void Escolhe(QComboBox *lista, const QString &item)
    {
        // Sets the index directly, so slots on currentIndexChanged run and slots on activated do
        // not. An unknown text gives index -1, which empties the selection.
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

    // Each choice is read back from the component without saving, and the second one returns to
    // httpOpenSSL so that cbSSLType is enabled again for the step after it.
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
    // The offset 3 keeps these names clear of the loop above, whose last index may be 3 at most:
    // page 1 here becomes number 4.
    for (int i = 1; i < janela.pgcPrincipal->count(); ++i) {
        janela.pgcPrincipal->setCurrentIndex(i);
        janela.grab().save(vnftest::TestTmp() + QStringLiteral("/frm_conf_fis_%1.png").arg(3 + i));
    }
}

TEST_F(ConfWindowTest, ThePickerListsTheStoreCertificatesThatCarryACnpj)
{
    WinTest::StoreTemporario store(QStringLiteral("conf_window_picker"));
    // Serial bytes come in as a zero-terminated string, so "\x33\x02" is two bytes, listed as
    // 3302, and no byte may be zero.
    auto emite = [](const char *serial, const char *cn) {
        TestCertificados::Opcoes o;
        o.serial = QByteArray(serial);
        o.cn = cn;
        return TestCertificados::Gerar(o);
    };
    store.Importar(emite("\x12\x34", "PADARIA SAO JOAO LTDA:11222333000181"));
    // Has no CNPJ after a colon, so the picker must leave it out.
    store.Importar(emite("\x22\x01", "FULANO DE TAL"));
    const QString segundo = store.Importar(emite("\x33\x02", "MERCADO BOM PRECO LTDA:11444777000161"));

    TfrmConfFISJanela janela(conf());
    janela.show();
    Escolhe(janela.cbCryptLib, QStringLiteral("cryWinCrypt"));
    TModalScript modais;
    QStringList linhas, cabecalho;
    // Called while the click below is still blocked by the dialog. The grid is copied here because
    // the dialog is closed by the time the lists are compared.
    modais.Expect(QStringLiteral("TfrmSelecionarCertificado"), [&](QDialog &d) {
        auto &frm = static_cast<TfrmSelecionarCertificado &>(d);
        QTableWidget *g = frm.StringGrid1;
        for (int c = 0; c < g->columnCount(); ++c)
            cabecalho << g->horizontalHeaderItem(c)->text() + u':' + QString::number(g->columnWidth(c));
        for (int r = 0; r < g->rowCount(); ++r)
            linhas << g->item(r, 0)->text() + u'|' + g->item(r, 1)->text() + u'|' + g->item(r, 2)->text();
        // Selects the second row, which is the third certificate imported, so taking the first row
        // by default would fail the serial checks.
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
    // If the flag were already true, the last check could not show that it had been put back.
    ASSERT_FALSE(dm.FisNFCE.Configuracoes().WebServices().Visualizar);
    TBoxScript boxes;
    QTest::mouseClick(janela.btStatusServico, Qt::LeftButton);
    // Stops here on an empty log, since first() needs at least one entry.
    ASSERT_EQ(boxes.Log().size(), 1);
    EXPECT_TRUE(boxes.Log().first().contains(QStringLiteral("127.0.0.1")) ||
                boxes.Log().first().contains(QStringLiteral("conect"), Qt::CaseInsensitive))
        << boxes.Log().first().toStdString();
    EXPECT_FALSE(dm.FisNFCE.Configuracoes().WebServices().Visualizar);
}

TEST_F(ConfWindowTest, AStateChangedAndClosedIsAppliedOnlyBySaving)
{
    {
        // The window lives only in this block, so the next one cannot get RS from old widgets,
        // only from what was kept outside them.
        TfrmConfFISJanela janela(conf());
        janela.show();
        Escolhe(janela.cbUF, QStringLiteral("RS"));
        QTest::mouseClick(janela.btFechar, Qt::LeftButton);
        EXPECT_FALSE(janela.isVisible());
    }
    // Closing must leave both the component and the file at SP, although the form already
    // remembers RS.
    EXPECT_EQ(dm.FisNFCE.Configuracoes().WebServices().UF(), "SP");
    EXPECT_EQ(TMemIniFile(ini).ReadString("WebService", "UF", ""), "SP");

    TfrmConfFISJanela janela(conf());   // opened again: the choice is still there
    EXPECT_EQ(janela.cbUF->currentText(), "RS");
    // Saves without choosing again: the remembered RS alone has to reach the component and the
    // file.
    QTest::mouseClick(janela.btnSalvarConfig, Qt::LeftButton);
    EXPECT_EQ(dm.FisNFCE.Configuracoes().WebServices().UF(), "RS");
    EXPECT_EQ(TMemIniFile(ini).ReadString("WebService", "UF", ""), "RS");
}
