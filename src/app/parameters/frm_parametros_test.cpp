/*
 * Drives the parameters window against a database and a settings file and checks what it shows,
 * what it stores and what it leaves alone when a step fails. A test prepares the settings and rows
 * first, because the window loads them on construction, then calls handlers directly or sends real
 * key and mouse events. Results are read back by SQL, from the settings file or through a second
 * window. Message boxes and modal windows are scripted, and their expectations have to be queued
 * before the action that opens them. The test of the printer lists needs neither window nor
 * database.
 */
#include "app/parameters/frm_parametros.h"

#include "app/parameters/printer_lists.h"
#include "app/window_test_support.h"
#include "platform/db/db_error.h"
#include "platform/ui/modal_windows.h"
#include "fiscal/core/convert_error.h"
#include "fiscal/core/ini_file.h"
#include "testing/qstring_printer.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QPushButton>
#include <QTimer>

namespace {

class ParametersWindow : public ProgramWindowTest {
protected:
    void SetUp() override
    {
        ProgramWindowTest::SetUp();
        // Unlike the legacy fixture, this one doesn't run the parameter-table step, so a test
        // starts without NFCE_PARAM and decides itself when the table appears.
        WriteSettings("[PARAM_CONEXBD]\r\ncamDBF=" + legacy + "\r\ncamFDB=" + dbPath +
                      "\r\nHostFDB=LOCALHOST\r\n");
    }
    // One string per row, so the list also tells how many rows exist. In SQL a null operand makes
    // the whole concatenation null; coalesce turns a null rate into -1 and keeps the rest
    // readable.
    QStringList Row() { return Column("select MODELO_NF || '|' || SERIE_NF || '|' || SEQUENCIA_NF || '|' || "
                                      "coalesce(ALIQ_PIS, -1) || '|' || coalesce(ALIQ_COFINS, -1) || '|' || "
                                      "CALC_PIS_COFINS || '|' || MOD55 from NFCE_PARAM"); }
};

} // namespace

TEST_F(ParametersWindow, ANewDatabaseShowsTheDefaultsAndTheFirstSaveInsertsTheRowTheSecondUpdatesIt)
{
    ScriptedBoxes boxes;
    {
        // Without NFCE_PARAM the load fails and the timer retries until the
        // parameter-table step has made the table.
        TfrmParametros frm;
        EXPECT_EQ(frmParametros, &frm);
        EXPECT_EQ(frm.windowTitle(), "PARAMETROS SISTEMAS");
        EXPECT_TRUE(frm.edModeloNFCE->text().isEmpty());
        ASSERT_TRUE(frm.tVerificaDadosNFCe->isActive());
        EXPECT_EQ(frm.tVerificaDadosNFCe->interval(), 1000);
        // With 5 ms between attempts, the 30 ms wait leaves room for several failed loads; the
        // timer still being active shows that a failure doesn't stop it.
        frm.tVerificaDadosNFCe->setInterval(5);
        QTest::qWait(30);
        EXPECT_TRUE(frm.tVerificaDadosNFCe->isActive());
        frm.btAtuParamClick();
        // The step only makes the table. The fields are filled by a later tick, which then stops
        // the timer, hence the wait before the defaults are read.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !frm.tVerificaDadosNFCe->isActive(); }, 5000));

        EXPECT_EQ(frm.edModeloNFCE->text(), "65");
        EXPECT_EQ(frm.edSerieNFCE->text(), "001");
        EXPECT_EQ(frm.edSequenciaNFCE->text(), "1");
        EXPECT_EQ(frm.edCamFDB->text(), dbPath);
        EXPECT_TRUE(frm.chAtuAutFB->isChecked()); // Automatica defaults to true
        frm.chMod55->setChecked(true);
        frm.btnSalvarConfigClick();
        // Model 65, series 001, sequence 1, both rates zero, PIS/COFINS off and MOD55 on from the
        // box checked above.
        EXPECT_EQ(Q(Row()), Q(QStringList{"65|001|1|0.00|0.00|0|1"}));

        frm.edSequenciaNFCE->setText("16");
        frm.btnSalvarConfigClick();
        // Still one row, now with sequence 16: a second insert would have given two entries.
        EXPECT_EQ(Q(Row()), Q(QStringList{"65|001|16|0.00|0.00|0|1"}));
    }
    TMemIniFile ini(SettingsFileName());
    EXPECT_EQ(ini.ReadString("PARAM_ATUFB", "Automatica", ""), "1");
    EXPECT_EQ(ini.ReadString("PARAM_CONEXBD", "SERVIDOR", ""), "0");
    EXPECT_EQ(ini.ReadString("PARAM_ATUFB", "SeqAtu", ""), "0");
    EXPECT_EQ(QFile::permissions(SettingsFileName()) & (QFile::ReadOther | QFile::ReadGroup), 0);

    // A new window has no state from the first one, so 16 and the checked box can only come from
    // what was stored.
    TfrmParametros again;
    EXPECT_EQ(again.edSequenciaNFCE->text(), "16");
    EXPECT_TRUE(again.chMod55->isChecked());
}

// The save has to try the database before it writes a key: the step number and the server flag
// changed below must not reach the settings file, which is compared byte by byte.
TEST_F(ParametersWindow, SavingSettingsThatNameADatabaseThatCannotBeOpenedWritesNothing)
{
    const QByteArray before = SettingsBytes();
    ScriptedBoxes boxes;
    boxes.ExpectFailure("FDB - ERRO DE CONECAO", "vnFiscor");
    TfrmParametros frm;
    frm.btAtuParamClick();
    frm.edCamFDB->setText(home.filePath("nao-existe/NFCE.FDB"));
    EXPECT_TRUE(frm.edModeloNFCE->text().isEmpty()); // the path's change empties the three edits
    frm.edSeqAtuFB->setText("12");
    frm.chServidor->setChecked(true);
    EXPECT_THROW(frm.btnSalvarConfigClick(), EZSQLException);
    EXPECT_EQ(SettingsBytes(), before);
}

TEST_F(ParametersWindow, RatesShowTwoDecimalsANullRateShowsZeroAndPisCofinsOffStoresZeroAndZero)
{
    ScriptedBoxes boxes;
    {
        TfrmParametros frm;
        frm.btAtuParamClick();
    }
    Sql("insert into NFCE_PARAM (MODELO_NF, SERIE_NF, SEQUENCIA_NF, ALIQ_PIS, ALIQ_COFINS, CALC_PIS_COFINS) "
        "values ('65', '1', 40, null, 7.6, 1)");
    // The Brazilian form whatever Qt's default locale.
    LocaleGuard locale;
    // English would format the rate as 0.00, so the comma in all three rounds shows that the
    // default locale isn't used. The null PIS rate shows as 0,00.
    for (const QLocale::Language language : {QLocale::English, QLocale::Portuguese, QLocale::C}) {
        QLocale::setDefault(QLocale(language, language == QLocale::English ? QLocale::UnitedStates : QLocale::Brazil));
        TfrmParametros frm;
        EXPECT_EQ(frm.edAliqPis->text(), "0,00");
        EXPECT_EQ(frm.edAliqCofins->text(), "7,60");
        EXPECT_TRUE(frm.chPisCofins->isChecked());
    }

    TfrmParametros frm;
    frm.show();
    // Focus events need an active window; without them neither the exit handlers nor focusWidget()
    // could be checked.
    QApplication::setActiveWindow(&frm);
    frm.edAliqPis->setFocus();
    // Typing replaces the selected 0,00 instead of being inserted into it.
    frm.edAliqPis->selectAll();
    QTest::keyClicks(frm.edAliqPis, "1,5");
    QTest::keyClick(frm.edAliqPis, Qt::Key_Return); // Enter leaves the edit: its exit reformats
    EXPECT_EQ(frm.edAliqPis->text(), "1,50");
    EXPECT_NE(QApplication::focusWidget(), frm.edAliqPis);
    boxes.Expect("Tabela Parametros Atualizada com Sucesso!", "vnFiscor"); // the step runs in the save
    frm.btnSalvarConfigClick();
    EXPECT_EQ(Q(Column("select ALIQ_PIS || '|' || ALIQ_COFINS from NFCE_PARAM")), Q(QStringList{"1.50|7.60"}));

    // A real click and not setChecked, because the handler that disables and empties the rate
    // edits is connected to clicked.
    QTest::mouseClick(frm.chPisCofins, Qt::LeftButton);
    EXPECT_FALSE(frm.chPisCofins->isChecked());
    EXPECT_FALSE(frm.edAliqPis->isEnabled());
    EXPECT_TRUE(frm.edAliqCofins->text().isEmpty());
    boxes.Expect("Tabela Parametros Atualizada com Sucesso!", "vnFiscor");
    QTest::mouseClick(frm.btnSalvarConfig, Qt::LeftButton);
    // The emptied edits are stored as 0.00, replacing 1.50 and 7.60, and not as null.
    EXPECT_EQ(Q(Column("select ALIQ_PIS || '|' || ALIQ_COFINS || '|' || CALC_PIS_COFINS from NFCE_PARAM")),
              Q(QStringList{"0.00|0.00|0"}));
    Screenshot(frm, "frm_parametros.png");
}

TEST_F(ParametersWindow, TheDatabaseButtonTakesTheChosenFileAndLeavingThePathReloadsFromIt)
{
    ScriptedBoxes boxes;
    TfrmParametros frm;
    frm.show();
    QApplication::setActiveWindow(&frm);
    const QString other = home.filePath("OUTRO.FDB");
    // The copy is made before NFCE_PARAM exists, so the other database has no such table until the
    // window moves to it.
    ASSERT_TRUE(QFile::copy(dbPath, other));
    boxes.ExpectOpenFile("Selecione o Certificado", other);
    QTest::mouseClick(frm.btPathFDB, Qt::LeftButton);
    EXPECT_EQ(frm.edCamFDB->text(), other);
    EXPECT_TRUE(frm.edModeloNFCE->text().isEmpty());
    // The edit must hold the focus first, as the reload hangs on leaving it. Tab then connects to
    // the copy, makes the table and shows the default model.
    frm.edCamFDB->setFocus();
    boxes.Expect("Tabela Parametros Atualizada com Sucesso!", "vnFiscor");
    QTest::keyClick(frm.edCamFDB, Qt::Key_Tab);
    EXPECT_EQ(dm->conexFDB.Database, other);
    EXPECT_EQ(frm.edModeloNFCE->text(), "65"); // the step made NFCE_PARAM there, still empty

    // Two boxes are expected for one exit, the failed connection and then the notice of
    // disconnection, and both are queued before Return leaves the edit.
    boxes.ExpectFailure("FDB - ERRO DE CONECAO", "vnFiscor");
    boxes.Expect("Banco FDB Desconectado!", "vnFiscor");
    frm.edCamFDB->setFocus();
    frm.edCamFDB->setText(home.filePath("nao-existe.FDB"));
    QTest::keyClick(frm.edCamFDB, Qt::Key_Return);
}

TEST_F(ParametersWindow, AnUpdateStepThatIsNotANumberStopsTheSaveAtItsKey)
{
    ScriptedBoxes boxes;
    TfrmParametros frm;
    frm.btAtuParamClick();
    // The default is true, so the "0" read back below can only have been written by this save.
    frm.chAtuAutFB->setChecked(false);
    frm.edSeqAtuFB->setText("12a");
    frm.edCamImpressora->setText("EPSON");
    // The save writes key by key and stops where 12a can't be converted: Automatica is already
    // stored, while the printer and the NFCE_PARAM row, which come later, are not.
    EXPECT_THROW(frm.btnSalvarConfigClick(), EConvertError);
    const TMemIniFile ini(SettingsFileName());
    EXPECT_EQ(ini.ReadString("PARAM_ATUFB", "Automatica", ""), "0"); // written before the failing key
    EXPECT_FALSE(ini.ValueExists("PARAM_IMPRES", "IMPRESSORA"));
    EXPECT_EQ(Q(Column("select count(*) from NFCE_PARAM")), Q(QStringList{"0"}));
}

TEST(SepararImpressoras, ShareNamesAndNetworkDevicesGoToTheNetworkList)
{
    // Either sign is enough for the network list: a name that starts with two backslashes, even
    // with an empty device, or a network scheme such as ipp, socket or dnssd. The usb and cups-pdf
    // devices stay local, and both lists keep the input order.
    const TListasImpressoras l = SepararImpressoras({{"EPSON", "usb://EPSON/TM-T20"},
                                                     {"\\\\CAIXA1\\ELGIN", ""},
                                                     {"CAIXA2", "ipp://10.0.0.5/ipp/print"},
                                                     {"BALCAO", "socket://10.0.0.9:9100"},
                                                     {"PDF", "cups-pdf:/"},
                                                     {"LASER", "dnssd://Laser._ipp._tcp.local/"}});
    EXPECT_EQ(Q(l.local), Q(QStringList{"EPSON", "PDF"}));
    EXPECT_EQ(Q(l.rede), Q(QStringList{"\\\\CAIXA1\\ELGIN", "CAIXA2", "BALCAO", "LASER"}));
}

TEST_F(ParametersWindow, TheCompanyButtonOpensTheCompanyWindowWhoseCloseRefreshesTheIssuerAndTheCrtMenuCopiesIt)
{
    Sql("insert into EMPRESA (EMPRESA, CGC, UF, CRT, RAMOATIV) values ('LOJA', '12.345.678/0001-95', 'PI', '3', 'OUTROS')");
    FakeIssuingService::Registrado issuing;
    ScriptedBoxes boxes;
    TfrmParametros frm;
    frm.show();
    TModalScript modals;
    // Queued before the click, because the click doesn't return while the modal window is open;
    // the lambda runs inside that call and closes the window by its FECHAR button.
    modals.Expect("TfrmEmpresa", [](QDialog &d) {
        for (QPushButton *b : d.findChildren<QPushButton *>())
            if (b->text() == "FECHAR")
                QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
    });
    QTest::mouseClick(frm.btCadEmpresa, Qt::LeftButton);
    EXPECT_TRUE(modals.Failures().isEmpty()) << modals.Failures().join("; ").toStdString();
    // Closing the company window passes the EMPRESA row to the issuing service, where the activity
    // OUTROS arrives as OU.
    EXPECT_EQ(issuing.emitUF, "PI");
    EXPECT_EQ(issuing.emitRamoAtiv, "OU");
    EXPECT_EQ(issuing.emitCRT, "3");

    ASSERT_EQ(frm.edCrtEmp->actions().size(), 1);
    EXPECT_EQ(frm.edCrtEmp->actions().first()->text(), "CARREGAR CRT");
    // Triggers the action without opening the context menu, which runs CarregarCrtClick and copies
    // the company's 3 into the edit.
    frm.edCrtEmp->actions().first()->trigger();
    EXPECT_EQ(frm.edCrtEmp->text(), "3");
}
