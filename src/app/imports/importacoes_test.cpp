#include "app/shell/frm_principal.h"
#include "app/imports/importacoes.h"

#include "app/imports/imports_test_support.h"
#include "app/window_test_support.h"

#include <QAction>
#include <QFrame>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace importtest;

namespace {

class ImportMenu : public ProgramWindowTest {};

} // namespace

TEST_F(ImportMenu, PurchaseXmlFilesFillTheRegistersAndShowTheirTrees)
{
    const QString folder = home.filePath("compras");
    QDir().mkpath(folder);
    TNFe nfe;
    NFeFixtures::Base(nfe, 55);
    NFeFixtures::NovoItem(nfe, 2, 5).Prod.xProd = QStringLiteral("Farinha de Trigo");
    NFeFixtures::Fechar(nfe);
    WriteNFeFile(nfe, folder + "/n.xml");

    Tfrm_Principal frm;
    frm.show();
    {
        ScriptedBoxes boxes;
        boxes.ExpectInput("", "CAMINHO DOS XML", folder);
        frm.impDadosXMLEnt->trigger();
    }
    EXPECT_TRUE(frm.Importacoes->pnlImpXML->isVisible());
    EXPECT_TRUE(frm.isEnabled());
    ASSERT_EQ(frm.Importacoes->trvwNFeIni->topLevelItemCount(), 1);
    EXPECT_EQ(Column("select DESCR from ITENS"), QStringList{"Farinha de Trigo"});
    EXPECT_EQ(Column("select CODIG from ITENS"), QStringList{"            1"});
    frm.Importacoes->trvwNFeIni->expandToDepth(0);
    Screenshot(frm, "imports_xml_overlay.png");

    frm.Importacoes->btFecharNFeImp->click();
    EXPECT_FALSE(frm.Importacoes->pnlImpXML->isVisible());
}

TEST_F(ImportMenu, CancelledDialogsImportNothing)
{
    Sql("insert into ITENS (CODIG, DESCR) values ('            1', 'KEPT')");
    Tfrm_Principal frm;
    {
        ScriptedBoxes boxes;
        boxes.ExpectInput("", "CAMINHO DOS XML", "", mrCancel);
        boxes.ExpectInput("", "CAMINHO BD ORVA", "", mrCancel);
        boxes.ExpectOpenFile("", "", mrCancel);
        frm.impDadosXMLEnt->trigger();
        frm.impProdOrva->trigger();
        frm.impProdExcel->trigger();
    }
    EXPECT_EQ(Column("select DESCR from ITENS"), QStringList{"KEPT"});
    EXPECT_TRUE(frm.Importacoes->pnlImpXML->isHidden());
}

TEST_F(ImportMenu, TheSpreadsheetCommandImportsTheChosenWorkbook)
{
    const QString file = home.filePath("p.xlsx");
    MakeWorkbook(file, "[['H'], ['Arroz', 4, 'un', 2, None, None, None, None, 3]]");
    Tfrm_Principal frm;
    {
        ScriptedBoxes boxes;
        boxes.ExpectOpenFile("", file);
        frm.impProdExcel->trigger();
    }
    EXPECT_EQ(Column("select DESCR from ITENS"), QStringList{"ARROZ"});
    EXPECT_TRUE(frm.isEnabled());
}
