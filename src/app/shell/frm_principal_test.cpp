#include "app/shell/frm_principal.h"

#include "app/data/dm_conexao.h"
#include "platform/ui/grid/db_grid.h"
#include "app/window_test_support.h"
#include "testing/qstring_printer.h"

#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

TEST(MainWindowFrame, HoldsItsComponentsAtTheirDesignPlaces)
{
    OffscreenApp();
    TdmConexao dm;
    Tfrm_Principal frm;
    EXPECT_EQ(frm_Principal, &frm);
    EXPECT_EQ(frm.windowTitle(), "'");
    EXPECT_EQ(frm.size(), QSize(1594, 672));
    EXPECT_EQ(frm.btGerar->text(), "GERAR NFCE (F2)");
    EXPECT_TRUE(frm.btGerar->isEnabled());
    EXPECT_FALSE(frm.btGravaNFCE->isEnabled());
    EXPECT_FALSE(frm.btEnviaBFCE->isEnabled());
    EXPECT_FALSE(frm.pnlDadosVenda->isEnabled());
    EXPECT_FALSE(frm.pnlCupomVisual->isEnabled());
    EXPECT_EQ(frm.pnlEncerramento->text(), "ENCERRAMENTO VENDA (F8)");
    EXPECT_TRUE(frm.pnlImpXML->isHidden());
    EXPECT_EQ(frm.qryConsultaFB.Connection, &dm.conexFDB);
    EXPECT_EQ(frm.cdsItens.FieldCount(), 8);
    EXPECT_EQ(frm.cdsItens.FieldByName("DESCRICAO").Size(), 150);
    EXPECT_EQ(frm.cdsItens.FieldByName("TOTAL").FieldKind(), fkCalculated);
    EXPECT_EQ(frm.cdsItensImpXML.FieldCount(), 39);
    EXPECT_EQ(frm.cdsNF_Imp.FieldCount(), 19);
    EXPECT_EQ(frm.dbProdVendidos->ColumnCount(), 5);
    EXPECT_EQ(frm.dbProdVendidos->Column(2).Title, "DESCRIÇÃO");
    EXPECT_EQ(frm.pacCadCliente->text(), "CLIENTES");
    EXPECT_EQ(frm.pacCadCliente->parent(), frm.CADASTROS1->menu());
    EXPECT_FALSE(frm.pacTrocaBD->isVisible());
    EXPECT_TRUE(frm.N1->isSeparator());

    frm.show();
    QDir().mkpath(VNF_TEST_TMP);
    EXPECT_TRUE(frm.grab().save(VNF_TEST_TMP "/main_window_frame.png", "PNG"));
}

} // namespace
