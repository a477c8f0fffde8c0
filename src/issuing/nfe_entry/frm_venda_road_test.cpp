/*
 * Runs notes from the windows to the local authority and checks what comes back in the boxes, the
 * database and the stored requests. One test types a new note into the entry window and saves it;
 * the other sends a note already stored from the list window. Both use a service built on the
 * fixture's configuration, and scripted boxes answer the dialogs, so they must be in place before
 * the action that opens them.
 */
#include "issuing/nfe_entry/frm_consulta_nfe.h"
#include "issuing/nfe_entry/frm_venda_road_test_support.h"
#include "issuing/nfe_entry/nfe_windows.h"
#include "issuing/nfe_note_test_support.h"

#include "platform/ui/grid/db_grid.h"
#include "platform/ui/input_block.h"
#include "platform/ui/offscreen_app_test_support.h"

#include <QAction>
#include <QComboBox>
#include <QTimer>

using namespace IssuingTest;

namespace {

// The NF-e entry window over the issuing service, sending to the local authority.
class NFeEntryRoadTest : public IssuingFixture {
public:
    // The application object has to exist before a test builds its window. The stored sequence of
    // 122 makes the next note 000123, the number the first test looks for.
    NFeEntryRoadTest()
    {
        OffscreenApp();
        GravarIni(QStringLiteral("[NF]\r\nSEQNFE=000122\r\n"));
        conf().edModImpressaoNFe.Text = pasta + QStringLiteral("/NFe.fr3");
    }
};

} // namespace

TEST_F(NFeEntryRoadTest, ANoteTypedSavedAndAuthorised)
{
    NotaTeste cadastro;   // its customer, COD_FIS 5102 and products 1 and 2, stored as note 000001
    cadastro.numero = 1;
    NovaNotaNFe(dm.conexFDB, cadastro);
    // Without a where clause both products get the same tax data and a stock of 10, from which the
    // final stock figures are reckoned.
    ExecSql(dm.conexFDB, "update ITENS set CST = '000', ICMG = 18, CFOP = '5102', ESTOQUE = 10");
    ExecSql(dm.conexFDB, "update COD_FIS set TR = 'N', IP = 'N'");

    TfrmVenda frm(dm.conexFDB, QStringLiteral("SP"));
    frm.ConfiguraEmissao(ini, conf().emitCRT, conf().emitProdOrigem);
    const std::unique_ptr<TServicoNFe> servico = ServicoNFeDoEmissor([this]() -> TfrmConfFIS & { return conf(); });
    // The window receives a bare pointer; the unique_ptr keeps ownership and must live for as long
    // as the window may send.
    frm.servicoNFe = servico.get();
    // One millisecond lets the save start almost at once; SalvaAutorizada then waits until this
    // timer has stopped, for at most 20 seconds.
    frm.tSalvaNF->setInterval(1);
    NFeItemsTest::Mostrar(frm);
    NFeItemsTest::Clica(frm.spIncluir);
    frm.edCod->setText(QStringLiteral("1"));
    // setText moves no focus, so the exit handlers of the code and, below, of the CFOP are called
    // by hand. The customer's UF coming back as SP proves the lookup worked.
    frm.pExitCodCli();
    ASSERT_EQ(frm.edUF->text(), "SP");
    frm.edCFOP_COD->setText(QStringLiteral("5102"));
    frm.edCFOP_CODExit();
    frm.cbFormaPgto->setCurrentIndex(0);
    frm.cbFrete->setCurrentIndex(3);
    NFeItemsTest::Item(frm, "1", "3", "");
    NFeItemsTest::Item(frm, "2", "2", "");
    ASSERT_EQ(frm.cdsItens.RecordCount(), 2);
    const QStringList avisos = NFeRoad::SalvaAutorizada(frm);   // the boxes shown
    EXPECT_TRUE(sefaz.Erros().empty()) << (sefaz.Erros().empty() ? std::string() : sefaz.Erros()[0]);
    EXPECT_EQ(frm.edNota->text(), "000123");
    EXPECT_FALSE(TInputBlock::Active());
    const QString proto = Consulta("select PROTO from ARQ_SAI where NR_NF = '000123'").FieldByName("PROTO").AsString();
    EXPECT_FALSE(proto.trimmed().isEmpty());
    ASSERT_FALSE(avisos.isEmpty());
    // The box shows only the first 15 characters of PROTO, so the stored value is cut to that
    // length before comparing.
    EXPECT_EQ(avisos.last(), QStringLiteral("NF-e AUTORIZADA\rPROTOCOLO: ") + proto.left(15));
    // One synchronous call (GAP03a-3): no receipt queried; the stored request
    // asks the synchronous answer for its one note.
    EXPECT_EQ(sefaz.EnviosSincronos(0, 1, pasta), QString());
    EXPECT_EQ(Consulta("select STATUS_NF from ARQ_SAI where NR_NF = '000123'").FieldByName("STATUS_NF").AsString(),
              "AUTORIZADA");
    // Sorted by code, product 1 comes first: 10 - 3 leaves 7, then 10 - 2 leaves 8.
    TZQuery estoque = Consulta("select trim(CODIG) as C, ESTOQUE from ITENS order by CODIG");
    EXPECT_DOUBLE_EQ(estoque.FieldByName("ESTOQUE").AsFloat(), 7);
    estoque.Next();
    EXPECT_DOUBLE_EQ(estoque.FieldByName("ESTOQUE").AsFloat(), 8);
    EXPECT_EQ(recibo.impressoes.size(), 1u);
    EXPECT_EQ(dm.FisNFCE.Configuracoes().Geral().FormaEmissao(), pcnConversao::teNormal);
}

// A stored note sent from the NF-e list: one batch of its own with the
// synchronous answer, and the protocol in the box.
TEST_F(NFeEntryRoadTest, TheListSendsAStoredNoteInOneSynchronousCall)
{
    NotaTeste n;
    NovaNotaNFe(dm.conexFDB, n);
    const std::unique_ptr<TServicoNFe> servico = ServicoNFeDoEmissor([this]() -> TfrmConfFIS & { return conf(); });
    TfrmConsultaNFe frm(dm.conexFDB, *servico);
    NFeItemsTest::Mostrar(frm);
    // The number is padded to six digits to match NR_NF, so note 1 would be looked up as "000001".
    const QString nota = QStringLiteral("%1").arg(n.numero, 6, 10, QLatin1Char('0'));
    ASSERT_TRUE(frm.qryConsNFe.Locate(QStringLiteral("NR_NF"), nota));
    frm.dbListaNFe->Refresh();
    QAction *enviar = nullptr;
    // The action is found by its caption, so a changed caption leaves the pointer null and the
    // assertion below stops the test before the trigger.
    for (QAction *a : frm.findChildren<QAction *>())
        if (a->text() == QStringLiteral("ENVIAR NFe"))
            enviar = a;
    ASSERT_NE(enviar, nullptr);
    QStringList avisos;
    {
        // The boxes have to be alive while the action runs, and their texts are copied out before
        // the block ends.
        ScriptedBoxes boxes;
        boxes.ExpectFirstLine(QStringLiteral("NF-e AUTORIZADA"), ApplicationTitle());
        enviar->trigger();
        avisos = boxes.Texts();
    }
    const QString proto =
        Consulta("select PROTO from ARQ_SAI where NR_NF = '" + nota + "'").FieldByName("PROTO").AsString().left(15);
    // Checking the length first keeps an empty or short protocol from matching a box that is just
    // as incomplete.
    ASSERT_EQ(proto.size(), 15);
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_EQ(avisos[0], QStringLiteral("NF-e AUTORIZADA\rPROTOCOLO: ") + proto);
    EXPECT_EQ(sefaz.EnviosSincronos(0, 1, pasta), QString());
    EXPECT_TRUE(sefaz.Erros().empty()) << (sefaz.Erros().empty() ? std::string() : sefaz.Erros()[0]);
}
