#include "app/shell/frm_principal.h"
#include "app/imports/importacoes.h"

#include "app/imports/imports_test_support.h"
#include "app/window_test_support.h"
#include "testing/qstring_printer.h"
#include "testing/test_paths.h"

#include <QAction>
#include <QFile>
#include <QFrame>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>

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

// Hostile .xls files kept from the fuzzer, chosen in the import's dialog:
// one makes FreeXL fault outright, one makes it read past a buffer of its
// own (a fault under the sanitizer, a refusal by chance without it). Each is
// refused with a message naming the file, nothing is imported, and the
// program goes on: the next workbook imports.
TEST_F(ImportMenu, AHostileXlsIsRefusedAndTheProgramGoesOn)
{
    Sql("insert into ITENS (CODIG, DESCR) values ('            1', 'KEPT')");
    Tfrm_Principal frm;
    frm.show();
    const struct {
        const char *nome;
        QStringList fins;   // how the message may end
    } casos[] = {
        {"hostile_reader_crash.xls", {"terminou com o sinal 11 sem lê-lo; nada foi importado"}},
        // FreeXL's own refusal once it has read past its buffer, or, where
        // the sanitizer sees the read, the reading process's end.
        {"hostile_stack_overread.xls", {" (FreeXL -20)", " sem lê-lo; nada foi importado"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString file = home.filePath(QString::fromLatin1(c.nome));
        ASSERT_TRUE(QFile::copy(vnftest::SourceDir() + "/src/app/imports/spreadsheet/testdata/" + c.nome, file));
        TBoxScript boxes(TBoxScript::OthersAnswered);
        boxes.ExpectOpenFile("", file);
        frm.impProdExcel->trigger();
        // The file dialog, then the one box.
        ASSERT_EQ(boxes.Texts().size(), 2) << Q(boxes.Log().join(u'\n'));
        const QString texto = boxes.Texts().last();
        EXPECT_TRUE(texto.startsWith("Não foi possível ler a planilha " + file)) << Q(texto);
        EXPECT_TRUE(std::any_of(c.fins.begin(), c.fins.end(), [&](const QString &f) { return texto.endsWith(f); }))
            << Q(texto);
        EXPECT_EQ(Column("select DESCR from ITENS"), QStringList{"KEPT"});
        EXPECT_TRUE(frm.isEnabled());
    }
    const QString file = home.filePath("p.xls");
    MakeWorkbook(file, "[['H'], ['Arroz', 4, 'un', 2, None, None, None, None, 3]]");
    {
        ScriptedBoxes boxes;
        boxes.ExpectOpenFile("", file);
        frm.impProdExcel->trigger();
    }
    EXPECT_EQ(Column("select DESCR from ITENS order by CODIG"), (QStringList{"KEPT", "ARROZ"}));
}
