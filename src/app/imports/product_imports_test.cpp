/*
 * Runs both product imports against a fresh import database, with workbooks and DBF tables made on
 * the spot, and checks the rows of ITENS and AJUSTE_EST, the counter SEQ_PROD, the message boxes
 * and the progress calls. The boxes are tied to the input block, and the recorded on and off calls
 * show that the block is released after success and failure alike. File names resolve inside the
 * database's own folder.
 */
#include "app/imports/product_imports.h"

#include "app/imports/imports_test_support.h"
#include "platform/dbf/testing/dbf_test_support.h"

#include <QDate>
#include <QDir>

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace importtest;

namespace {

// In the form in which the database rows print a date, for comparison with AJUSTE_EST.DATA.
const QString kToday = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));

class ProductImports : public testing::Test {
protected:
    // The body runs after the members below are built, so boxes and ui already exist.
    ProductImports() { RefuseBoxesWhileBlocked(boxes, ui); }
    QString File(const QString &name) const { return db.dir.filePath(name); }
    // The cast prints the stock with three decimals, and sorting by code fixes the order of the
    // rows. A null shows as <null>, which tells it apart from an empty text such as BARRAC.
    QStringList Products()
    {
        return db.Rows("ITENS",
                       "CODIG, DESCR, UNITA, cast(ESTOQUE as numeric(15,3)), VENDA, CUSTO, CST, ICMG, COEFI, BARRAC",
                       "", "CODIG");
    }

    // Members are built in this order. The importer comes last because it takes the connection,
    // the settings path and ui from the ones above it.
    QApplication &app = App();
    ImportDatabase db;
    TRecordingUI ui;
    ScriptedBoxes boxes{TBoxScript::OthersAnswered};
    TImportaProdutos imports{db.connection, db.ini, ui};
};

} // namespace

TEST_F(ProductImports, OnlyTheHeaderImportsNothing)
{
    db.SetCounter("SEQ_PROD", 41);
    // The last line is the header itself, so no product is written and the counter stays at 41.
    MakeWorkbook(File("p.xlsx"), "[['DESCR', 'QTD', 'UN', 'CUSTO']]");
    imports.ImportaPlanilha(File("p.xlsx"));
    EXPECT_EQ(db.Rows("ITENS", "count(*)"), QStringList{"0"});
    EXPECT_EQ(db.Counter("SEQ_PROD"), 41);
    EXPECT_TRUE(boxes.Texts().isEmpty());
    EXPECT_EQ(ui.blocks, QStringList({"on", "off"}));
}

TEST_F(ProductImports, SpreadsheetLinesBecomeProductsWithStockAndPrices)
{
    db.SetCounter("SEQ_PROD", 41);
    // An older product of the same description keeps its own values.
    db.Exec("insert into ITENS (CODIG, DESCR, ESTOQUE, VENDA) values ('            7', 'PAO DE ACUCAR', 3, 1)");
    // The columns count from A: sale price in I, the overriding price in J. The second product
    // line has no description, the third has both prices.
    MakeWorkbook(File("p.xlsx"), "[['DESCR', 'QTD', 'UN', 'CUSTO', 'E', 'F', 'G', 'H', 'VENDA', 'PROMO'],"
                                 " ['Pão de Açúcar', 10, 'un', 3.5, 'x', None, None, None, 6.9, None],"
                                 " [None, 5, 'kg', 1, None, None, None, None, 2, None],"
                                 " ['café moído', 2.5, 'Kg', 8, None, None, None, None, 12, 15]]");
    imports.ImportaPlanilha(File("p.xlsx"));

    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'\n').toStdString();
    // The older product stays as it was despite the equal description. The new codes are 42 and 43
    // without a gap, since the skipped line takes none, and the second product sells at 15 from
    // column J, not at 12.
    EXPECT_EQ(Products(), QStringList({"            7|PAO DE ACUCAR|<null>|3.000|1.00|<null>|<null>|<null>|<null>|<null>",
                                       "           42|PAO DE ACUCAR|UN|10.000|6.90|3.50|000|0.00|1.0000|",
                                       "           43|CAFE MOIDO|KG|2.500|15.00|8.00|000|0.00|1.0000|"}));
    // One adjustment per imported product, both quantities equal to its stock; the older product
    // has none.
    EXPECT_EQ(db.Rows("AJUSTE_EST", "CODIGO_AJUS, COD_PROD, cast(QUANT as numeric(15,3)), "
                                    "cast(QUANT_AJUST as numeric(15,3)), DATA", "", "COD_PROD"),
              QStringList({"1|           42|10.000|10.000|" + kToday, "1|           43|2.500|2.500|" + kToday}));
    EXPECT_EQ(db.Counter("SEQ_PROD"), 43);
    // Every line, the skipped one too, moves the bar.
    EXPECT_EQ(ui.maximum, 4);
    EXPECT_EQ(ui.position, 3);
    // The notice shows the description with its accents, which the upper-casing leaves in lower
    // case, unlike the accent-free text stored in ITENS.
    EXPECT_EQ(ui.notices, QStringList({QStringLiteral("PROD.: PãO DE AçúCAR"), "PROD.: ",
                                       QStringLiteral("PROD.: CAFé MOíDO")}));
}

TEST_F(ProductImports, ACounterBehindTheRegisterSkipsCodesInUse)
{
    db.SetCounter("SEQ_PROD", 41);
    // Takes the very code that follows the counter, so the import has to move on to 43 and store
    // that number.
    db.Exec("insert into ITENS (CODIG, DESCR) values ('           42', 'SYNCED')");
    MakeWorkbook(File("p.xls"), "[['H'], ['Arroz', 1, 'un', 2, None, None, None, None, 3]]");
    imports.ImportaPlanilha(File("p.xls"));
    EXPECT_EQ(db.Rows("ITENS", "CODIG, DESCR", "", "CODIG"), QStringList({"           42|SYNCED", "           43|ARROZ"}));
    EXPECT_EQ(db.Counter("SEQ_PROD"), 43);
}

TEST_F(ProductImports, ACellThatIsNoNumberStopsAtItsLine)
{
    // The bad cell is the stock of the second product. Its numbers are converted before a code is
    // drawn, so Feijao leaves neither a row nor a used number: the counter stays at the 1 that
    // Arroz received. Milho, though valid, is never reached.
    MakeWorkbook(File("p.xlsx"), "[['H'], ['Arroz', 1, 'un', 2, None, None, None, None, 3],"
                                 " ['Feijao', 'muito', 'un', 2, None, None, None, None, 3],"
                                 " ['Milho', 1, 'un', 2, None, None, None, None, 3]]");
    imports.ImportaPlanilha(File("p.xlsx"));
    EXPECT_EQ(boxes.Texts(), QStringList{"'muito' is not a valid floating point value"});
    EXPECT_EQ(db.Rows("ITENS", "DESCR"), QStringList{"ARROZ"});
    EXPECT_EQ(db.Counter("SEQ_PROD"), 1);
    EXPECT_EQ(ui.blocks, QStringList({"on", "off"}));
}

TEST_F(ProductImports, AFileThatIsNoWorkbookIsReported)
{
    WriteFile(File("p.ods"), "x");
    imports.ImportaPlanilha(File("p.ods"));
    // The message carries the full path, so it names the file that was refused.
    EXPECT_EQ(boxes.Texts(), QStringList{"Arquivo não é uma planilha .xlsx ou .xls: " + File("p.ods")});
}

TEST_F(ProductImports, ForeignRowsBecomeProductsWithTheirTaxData)
{
    const QString folder = File("orva");
    QDir().mkpath(folder);
    // The three rows cover the conversions: a cicms of FF between blanks, another letter and an
    // empty one, a CEST with dots, a bar code in lower case and an accented name stored in cp1252.
    dbf_test::MakeTable(folder, "PRODUTO", "vfp", "cp1252",
                        "cproduto N(10,0); codbarra C(14); produto C(30); unidade C(3); venda N(12,2); "
                        "cod_ncm C(10); cfop C(4); cest C(10); cicms C(4); aliquota N(6,2); cst C(3)",
                        "[(123, '789abc', 'arroz tipo 1', 'un', 25.9, '1006.30.21', '5102', '17.043.00', ' FF ', 18, "
                        "'500'), (124, '', 'feijão', 'kg', 8.5, '', '', '', 'T', 0, ''), "
                        "(125, '', 'sal', 'kg', 2, '', '', '', '', 7, '')]");
    imports.ImportaOrva(folder);

    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'\n').toStdString();
    const QStringList rows = db.Rows("ITENS", "'[' || CODIG || ']', trim(BARRAC), trim(DESCR), trim(UNITA), VENDA, "
                                              "trim(CLFISCAL), trim(CFOP), trim(CEST), CST, ICMG, trim(CSTS), COEFI",
                                     "", "CODIG");
    // Codes come from cproduto, padded with blanks on the left; the brackets make the padding
    // visible. Only the FF row gets CST 060, and the CEST has lost its dots while the NCM has kept
    // them.
    EXPECT_EQ(rows, QStringList({"[          123]|789ABC|ARROZ TIPO 1|UN|25.90|1006.30.21|5102|1704300|060|18.00|500|1.0000",
                                 QStringLiteral("[          124]||FEIJãO|KG|8.50||||000|0.00||1.0000"),
                                 "[          125]||SAL|KG|2.00||||000|7.00||1.0000"}));
    // A DBF table has no header line to count, so maximum and position both reach 3.
    EXPECT_EQ(ui.maximum, 3);
    EXPECT_EQ(ui.position, 3);
    EXPECT_EQ(ui.blocks, QStringList({"on", "off"}));
}

TEST_F(ProductImports, AFolderWithoutTheForeignTableIsReported)
{
    for (const QString &folder : {File("empty"), File("missing")}) {
        // Creates only "empty"; "missing" never comes into being, so the loop covers a folder
        // without the table and a folder that does not exist.
        QDir().mkpath(File("empty"));
        // Drops the box of the previous pass, so that the count of 1 below is for this folder
        // alone.
        boxes.ClearLog();
        imports.ImportaOrva(folder);
        ASSERT_EQ(boxes.Texts().size(), 1);
        // The context line and the table's error are joined by a carriage return.
        const QStringList linhas = boxes.Texts()[0].split(u'\r');
        EXPECT_EQ(linhas[0], "Erro ao Conectar ao Produtos");
        ASSERT_EQ(linhas.size(), 2) << "the table's error follows the context line";
        EXPECT_TRUE(linhas[1].contains(QFileInfo(folder).fileName())) << linhas[1].toStdString();   // names the folder
    }
    EXPECT_EQ(db.Rows("ITENS", "count(*)"), QStringList{"0"});
}
