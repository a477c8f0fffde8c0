#include "app/shell/frm_principal.h"
#include "app/shell/frm_secondary.h"
#include "app/sync/sincronizacao.h"

#include "app/sync/sync_progress.h"
#include "app/sync/sync_test_support.h"
#include "platform/ui/input_block.h"
#include "testing/qstring_printer.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace sync_test;

namespace {

// The main window on a database with its parameter row and a legacy folder
// with the four tables of the imports and the two of the export.
class SyncMenu : public ProgramWindowTest {
protected:
    void SetUp() override
    {
        ProgramWindowTest::SetUp();
        WriteSettings("[PARAM_CONEXBD]\r\ncamDBF=" + legacy + "\r\ncamFDB=" + dbPath + "\r\nHostFDB=LOCALHOST\r\n");
        ASSERT_TRUE(pAtualizaTabelaParametros(dm->conexFDB, u"LOCALHOST"_s, dbPath, false));
        Sql("insert into NFCE_PARAM (MODELO_NF, SERIE_NF, SEQUENCIA_NF) values ('65', '1', 0)");
        MakeLegacy(legacy, kCodcidDbf, u"[('sp', 'campinas', 3509502)]"_s);
        MakeLegacy(legacy, kArqclicDbf,
                   u"[('00001', 'maria', '', 'SP', '', '', '', '', '', '', '', '', '', '', '')]"_s);
        MakeLegacy(legacy, kItensDbf,
                   u"[('1', '', 'arroz', 'KG', 5.5, 0, '', '', '', '', 0, '', '', '', '001', '', 10), "
                   u"('2', '', 'feijão', 'KG', 7, 0, '', '', '', '', 0, '', '', '', '002', '', 10)]"_s);
        MakeLegacy(legacy, kCestDbf, u"[('0100100', '38151210', 'catalisadores')]"_s);
        MakeLegacy(legacy, kFilancaDbf, u"[]"_s);
    }
};

// The main window's progress, with what the user sees after each step
// written down: "shown value/maximum", "blocked" while the input is.
class ProgressSpy : public TProgressoSync {
public:
    ProgressSpy(std::unique_ptr<TProgressoSync> window, QStringList &log) : window_(std::move(window)), log_(log) {}
    void Inicia(int maximo) override { window_->Inicia(maximo); Look(); }
    void Avanca(const QString &aviso) override { window_->Avanca(aviso); Look(); }

private:
    void Look()
    {
        const bool shown = frmProcessando && frmProcessando->isVisible();
        log_ << (shown ? u"shown %1/%2"_s.arg(frmProcessando->pgProgresso->value()).arg(frmProcessando->pgProgresso->maximum())
                       : u"hidden"_s) +
                    (TInputBlock::Active() ? u" blocked"_s : QString());
    }
    std::unique_ptr<TProgressoSync> window_;
    QStringList &log_;
};

} // namespace

// The product import shows the progress window over the main window, the
// bar moving on with each row and the input blocked; both end with it.
TEST_F(SyncMenu, TheProductImportShowsItsProgressAsItGoes)
{
    Tfrm_Principal frm;
    QStringList log;
    frm.Sincronizacao->janelaProgresso = [&, window = frm.Sincronizacao->janelaProgresso] {
        return std::make_unique<ProgressSpy>(window(), log);
    };
    {
        ScriptedBoxes boxes;
        boxes.Expect(u"Deseja Importar Todos os Produtos?"_s, u"Atenção"_s, mrYes);
        frm.ATUALIZAR_PROD->trigger();
    }
    EXPECT_EQ(Q(log), Q(QStringList{"shown 0/2 blocked", "shown 1/2 blocked", "shown 2/2 blocked"}));
    EXPECT_EQ(frmProcessando, nullptr);
    EXPECT_FALSE(TInputBlock::Active());
    EXPECT_EQ(Column("select CODIG from ITENS").size(), 2);
}

// "TODOS": cities, customers (changes only), products (all, of the chosen
// group) and CEST in a row, each asking its own question; the customer
// stamp is stored; the legacy connection ends closed.
TEST_F(SyncMenu, AllImportsInARow)
{
    Tfrm_Principal frm;
    frm.Sincronizacao->grupoProd = u"001"_s;
    {
        ScriptedBoxes boxes;
        boxes.Expect(u"Deseja Importar Todos os Clientes?"_s, u"Atenção"_s, mrNo);
        boxes.Expect(u"Deseja Importar Todos os Produtos?"_s, u"Atenção"_s, mrYes);
        frm.ATUALIZAR_TODOS->trigger();
    }
    EXPECT_EQ(Q(Column("select UF || '|' || trim(CIDADE) || '|' || CODMUN from CODIGO_CID")), Q(QStringList{"SP|CAMPINAS|3509502"}));
    EXPECT_EQ(Q(Column("select trim(COMERC) from ARQCLIC")), Q(QStringList{"MARIA"}));
    EXPECT_EQ(Q(Column("select trim(CODIG) || '|' || trim(DESCR) from ITENS")), Q(QStringList{"1|ARROZ"}));
    EXPECT_EQ(Q(Column("select trim(CEST) || '|' || trim(NCM) from CEST")), Q(QStringList{"0100100|38151210"}));
    const QStringList stamps = Column("select coalesce(DATA_HORA_CLI, '') || '|' || coalesce(DATA_HORA_PROD, '') from NFCE_PARAM");
    ASSERT_EQ(stamps.size(), 1);
    EXPECT_TRUE(QRegularExpression(u"^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d\\|\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$"_s)
                    .match(stamps[0]).hasMatch()) << Q(stamps[0]);
    EXPECT_FALSE(dm->adConexao.Connected());
}

// An error ends the chain at once: its text in the error box, no later
// question, the legacy connection closed.
TEST_F(SyncMenu, AnErrorEndsTheChain)
{
    ASSERT_TRUE(QFile::remove(legacy + u"/codcid.dbf"_s));
    Tfrm_Principal frm;
    {
        ScriptedBoxes boxes;
        boxes.Expect(u"Tabela CODCID não encontrada em "_s + legacy, ApplicationTitle());
        frm.ATUALIZAR_TODOS->trigger();
    }
    EXPECT_TRUE(Column("select CODIGO from ARQCLIC").isEmpty());
    EXPECT_FALSE(dm->adConexao.Connected());
}

// The stock export asks first: No does nothing, Yes exports.
TEST_F(SyncMenu, StockExportAsksFirst)
{
    Sql("insert into NFCE_CAPA (CODIGO, DATA_NF, HORA_NF, NUMERO_NF, STATUS_NF) values (1, current_date, current_time, 5, 'AUTORIZADA')");
    Sql("insert into NFCE_ITENS (COD_CAPA_NF, SEQ, COD_PROD, NOME_PROD, COD_BARRA, UN_PROD, QUANT_VEND, PR_VENDA, VLR_TOTAL) "
        "values (1, 1, '1', 'ARROZ', '', 'KG', 2, 5.5, 11)");
    Tfrm_Principal frm;
    for (TModalResult answer : {mrNo, mrYes}) {
        ScriptedBoxes boxes;
        boxes.Expect(u"Deseja Exportar Dados Produto?"_s, u"Atenção"_s, answer);
        frm.ATUALIZAR_ESTOQUE->trigger();
        EXPECT_EQ(dbf_test::DbfRead(LegacyFile(legacy, kFilancaDbf)).size(), answer == mrYes ? 1 : 0);
    }
    EXPECT_EQ(Q(Column("select EST_EXPO from NFCE_ITENS")), Q(QStringList{"S"}));
}

// The stock recomputation from the menu.
TEST_F(SyncMenu, StockRecomputation)
{
    Sql("insert into ITENS (CODIG, ESTOQUE) values ('            1', 50)");
    Sql("insert into AJUSTE_EST (CODIGO_AJUS, COD_PROD, QUANT, QUANT_AJUST, DATA) values (1, '            1', 4, 4, current_date)");
    Tfrm_Principal frm;
    {
        ScriptedBoxes boxes;   // what was mended is named
        boxes.ExpectFirstLine(u"ESTOQUE REPROCESSADO: 1 PRODUTO ALTERADO"_s, ApplicationTitle());
        frm.REPROCESSAMENTO1->trigger();
    }
    EXPECT_EQ(Q(Column("select ESTOQUE from ITENS")), Q(QStringList{"4"}));
}
