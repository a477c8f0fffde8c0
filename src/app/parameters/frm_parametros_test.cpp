#include "app/parameters/frm_parametros.h"

#include "app/window_test_support.h"
#include "fiscal/core/format_settings_test_support.h"
#include "fiscal/core/ini_file.h"
#include "testing/qstring_printer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {

class ParametersWindow : public ProgramWindowTest {
protected:
    void SetUp() override
    {
        ProgramWindowTest::SetUp();
        WriteSettings("[PARAM_CONEXBD]\r\ncamDBF=" + legacy + "\r\ncamFDB=" + dbPath +
                      "\r\nHostFDB=LOCALHOST\r\n");
    }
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
        frm.tVerificaDadosNFCe->setInterval(5);
        QTest::qWait(30);
        EXPECT_TRUE(frm.tVerificaDadosNFCe->isActive());
        frm.btAtuParamClick();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !frm.tVerificaDadosNFCe->isActive(); }, 5000));

        EXPECT_EQ(frm.edModeloNFCE->text(), "65");
        EXPECT_EQ(frm.edSerieNFCE->text(), "001");
        EXPECT_EQ(frm.edSequenciaNFCE->text(), "1");
        EXPECT_EQ(frm.edCamFDB->text(), dbPath);
        EXPECT_TRUE(frm.chAtuAutFB->isChecked()); // Automatica defaults to true
        frm.chMod55->setChecked(true);
        frm.btnSalvarConfigClick();
        EXPECT_EQ(Q(Row()), Q(QStringList{"65|001|1|0.00|0.00|0|1"}));

        frm.edSequenciaNFCE->setText("16");
        frm.btnSalvarConfigClick();
        EXPECT_EQ(Q(Row()), Q(QStringList{"65|001|16|0.00|0.00|0|1"}));
    }
    TMemIniFile ini(SettingsFileName());
    EXPECT_EQ(ini.ReadString("PARAM_ATUFB", "Automatica", ""), "1");
    EXPECT_EQ(ini.ReadString("PARAM_CONEXBD", "SERVIDOR", ""), "0");
    EXPECT_EQ(ini.ReadString("PARAM_ATUFB", "SeqAtu", ""), "0");
    EXPECT_EQ(QFile::permissions(SettingsFileName()) & (QFile::ReadOther | QFile::ReadGroup), 0);

    TfrmParametros again;
    EXPECT_EQ(again.edSequenciaNFCE->text(), "16");
    EXPECT_TRUE(again.chMod55->isChecked());
}
