// The maintenance buttons of the parameters window, each on a small fixture
// of the real schema, pressed with the mouse and answered by script.
#include "app/parameters/frm_parametros.h"

#include "app/parameters/maintenance.h"
#include "app/window_test_support.h"
#include "fiscal/core/convert_error.h"
#include "fiscal/core/ini_file.h"
#include "testing/qstring_printer.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Product codes are right-aligned to 13 characters.
QString P(int code) { return QString::number(code).rightJustified(13); }

// Fixture whose helpers insert rows straight into the database, so a test controls exactly which
// columns are null, empty or zero before it presses a button and reads the tables back with
// Column.
class Maintenance : public ProgramWindowTest {
protected:
    // The base set-up runs first; the settings then point at the test's own legacy folder and
    // database.
    void SetUp() override
    {
        ProgramWindowTest::SetUp();
        WriteSettings("[PARAM_CONEXBD]\r\ncamDBF=" + legacy + "\r\ncamFDB=" + dbPath + "\r\nHostFDB=LOCALHOST\r\n");
    }
    // A null QString becomes SQL null while "" becomes an empty string. The barcode test depends
    // on that difference.
    void Produto(int code, const QString &descr, const QString &barra = QString(), const QString &fornecedor = QString())
    {
        Sql(QStringLiteral("insert into ITENS (CODIG, DESCR, BARRAC, FORNECEDOR) values ('%1', '%2', %3, %4)")
                .arg(P(code), descr, barra.isNull() ? "null" : "'" + barra + "'",
                     fornecedor.isNull() ? "null" : "'" + fornecedor + "'"));
    }
    // The sale code also serves as NUMERO_NF, so sale 2 is expected back with number 2.
    void Venda(int capa, const QString &status = "ENVIADA")
    {
        Sql(QStringLiteral("insert into NFCE_CAPA (CODIGO, DATA_NF, HORA_NF, STATUS_NF, CHAVE_NF, MODELO_NF, SERIE_NF, "
                           "NUMERO_NF, DT_ENVIO, HORA_ENVIO) values (%1, current_date, current_time, '%2', "
                           "'3524', '65', '1', %1, current_date, current_time)")
                .arg(capa)
                .arg(status));
    }
    // aliqPis is SQL text, not a number, which lets "null" stand for a missing rate; it fills both
    // the PIS and the COFINS rate. The bases and amounts are not set here.
    void Item(int capa, int seq, const QString &prod, const QString &nome, double total, double desc,
              const QString &aliqPis = "null", const QString &barra = "789", double preco = 10)
    {
        // Each arg call fills the lowest markers left, so the calls must follow the numbering:
        // preco is the last parameter but goes in as %6, before total and desc.
        Sql(QStringLiteral("insert into NFCE_ITENS (COD_CAPA_NF, SEQ, COD_PROD, NOME_PROD, COD_BARRA, UN_PROD, "
                           "QUANT_VEND, PR_VENDA, VLR_TOTAL, VLR_Desc, AliqPis, AliqCofins, NCM, CFOP, CST, AliqIcms) "
                           "values (%1, %2, '%3', '%4', '%5', 'UN', 1, %6, %7, %8, %9, %9, '22030000', '5102', '060', 18)")
                .arg(capa)
                .arg(seq)
                .arg(prod, nome, barra)
                .arg(preco)
                .arg(total)
                .arg(desc)
                .arg(aliqPis));
    }
    // An empty message registers no expected box, for a button that should finish without one.
    void Press(QPushButton *button, const QString &message)
    {
        ScriptedBoxes boxes;
        if (!message.isEmpty())
            boxes.Expect(message, "vnFiscor");
        QTest::mouseClick(button, Qt::LeftButton);
    }
};

} // namespace

// Code 9 is inserted before 5, so the survivor must come from sorting by code and not from
// insertion order.
TEST_F(Maintenance, FiveNineAndTwelveOfOneDescriptionMergeIntoFiveWithTheirReferencesMoved)
{
    Produto(9, "CERVEJA LATA", "7891", "FORN B");
    Produto(5, "CERVEJA LATA", "7890", "FORN A");
    Produto(12, "CERVEJA LATA", QString(), "FORN A");
    Produto(3, "AGUA", "7893");
    Produto(20, "SUCO");
    // The purchase that the COMPRAS_ITENS rows below refer to by REG 1.
    Sql("insert into COMPRAS_CAP (REG, DATA, HORA, DOCUMENTO, FORNEC) values (1, current_date, current_time, '1', '1')");
    // 9 and 12 are duplicates whose references must move to 5; 3 is a bystander whose references
    // must stay.
    for (int code : {9, 12, 3}) {
        Sql(QStringLiteral("insert into AJUSTE_EST (CODIGO_AJUS, COD_PROD, QUANT, QUANT_AJUST, DATA) values (1, '%1', 1, 1, current_date)").arg(P(code)));
        Sql(QStringLiteral("insert into ARQ_SAI1 (codig) values ('%1')").arg(P(code)));
        Sql(QStringLiteral("insert into COMPRAS_ITENS (REG, COD_PROD, DESC_PROD, QUANT, V_UNIT) values (1, '%1', 'X', 1, 1)").arg(P(code)));
        Sql(QStringLiteral("insert into MOV_AVULSA_PROD (REG, DATA, COD_PROD, QUANT) values (%2, current_date, '%1', 1)").arg(P(code)).arg(code));
    }
    Venda(1);
    Item(1, 1, P(12), "CERVEJA LATA", 10, 0);

    ScriptedBoxes boxes;
    TfrmParametros frm;
    Press(frm.btProdDupli, "AJUSTE PROCESSADO");

    // The supplier passes from FORN A to FORN B at code 9 and back to FORN A at code 12. Products
    // 3 and 20 have descriptions of their own and are untouched.
    EXPECT_EQ(Q(Column("select trim(CODIG) || ' ' || DESCR || ' ' || coalesce(FORNECEDOR, '-') from ITENS order by CODIG")),
              Q(QStringList{"3 AGUA -", "5 CERVEJA LATA FORN A", "20 SUCO -"}));
    // From 3, 9 and 12, each table must end with 3, 5 and 5.
    for (const char *sql : {"select trim(COD_PROD) from AJUSTE_EST order by 1", "select trim(codig) from ARQ_SAI1 order by 1",
                            "select trim(COD_PROD) from COMPRAS_ITENS order by 1",
                            "select trim(COD_PROD) from MOV_AVULSA_PROD order by 1"})
        EXPECT_EQ(Q(Column(sql)), Q(QStringList{"3", "5", "5"})) << sql;
    EXPECT_EQ(Q(Column("select trim(COD_PROD) from NFCE_ITENS")), Q(QStringList{"5"}));
    // 20 is the highest code left after the merge. The empty default makes a missing key fail the
    // comparison.
    EXPECT_EQ(TMemIniFile(SettingsFileName()).ReadString("SEQ_PROD", "SEQ_PROD", ""), "20");
}

// The order of the two buttons matters: D and E share "SEM GTIN", so if the repeated-barcode pass
// ran first, it would leave that text on one of them.
TEST_F(Maintenance, RepeatedBarcodesStayOnOneRowAndSemGtinIsCleared)
{
    Produto(1, "A", "7890");
    Produto(2, "B", "7890");
    Produto(3, "C", "7890");
    Produto(4, "D", "SEM GTIN");
    Produto(5, "E", "SEM GTIN");
    Produto(6, "F", "7891");
    Produto(7, "G", "");
    Produto(8, "H", "");
    ScriptedBoxes boxes;
    TfrmParametros frm;
    Press(frm.btAjusSemGTin, "CODIGO DE BARRA ATUALIZADOS");
    // Counts D and E whether cleared or not, proving that both rows still exist; the next query
    // proves that neither keeps the text.
    EXPECT_EQ(Q(Column("select count(*) from ITENS where BARRAC = 'SEM GTIN' or (BARRAC is null and DESCR in ('D', 'E'))")),
              Q(QStringList{"2"}));
    EXPECT_EQ(Q(Column("select count(*) from ITENS where BARRAC = 'SEM GTIN'")), Q(QStringList{"0"}));
    Press(frm.btAjusProdCodBarraDupl, "AJUSTE REALIZADO!");
    // Three carriers of 7890 shrink to one. Only counts are compared, because the row that keeps
    // the barcode depends on the order the database returns.
    EXPECT_EQ(Q(Column("select BARRAC || ' ' || count(*) from ITENS where BARRAC is not null group by BARRAC order by 1")),
              Q(QStringList{" 2", "7890 1", "7891 1"})); // empty barcodes are left alone
}

// Covers both forms of a missing rate, null on item 1/1 and 0 on item 2/1, beside an item that
// already has 3.
TEST_F(Maintenance, DeletedSalesLoseTheirNumberAndPisCofinsFillsOnlyItemsWithoutRate)
{
    Venda(1, "EXCLUIDA");
    Venda(2);
    Venda(3); // no items: its totals become null
    Item(1, 1, P(1), "A", 100, 0);
    Item(2, 1, P(1), "A", 100, 10);          // rate 0 counts as none
    Item(2, 2, P(2), "B", 50, 0, "3");       // rate already set: untouched
    Sql("update NFCE_ITENS set AliqPis = 0, AliqCofins = 0 where COD_CAPA_NF = 2 and SEQ = 1");
    // 1.5 is 3% of 50. The base columns stay null, so a later value in them would show that this
    // item had been recalculated.
    Sql("update NFCE_ITENS set VlrPis = 1.5, VlrCofins = 1.5 where COD_CAPA_NF = 2 and SEQ = 2");
    ScriptedBoxes boxes;
    TfrmParametros frm;
    Press(frm.btNFExcluida, "AJUSTE PROCESSADO");
    EXPECT_EQ(Q(Column("select CODIGO || ' ' || coalesce(CHAVE_NF, '-') || '|' || coalesce(MODELO_NF, '-') || '|' || "
                       "coalesce(SERIE_NF, '-') || '|' || coalesce(NUMERO_NF, '-') || '|' || "
                       "iif(DT_ENVIO is null, '-', 'd') || '|' || iif(HORA_ENVIO is null, '-', 't') from NFCE_CAPA order by 1")),
              Q(QStringList{"1 -|-|-|-|-|-", "2 3524|65|1|2|d|t", "3 3524|65|1|3|d|t"}));

    // The rates below are typed with a decimal comma, so the default locale must be Brazilian
    // before the button reads them.
    LocaleGuard locale;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    frm.edAliqPis->setText("1,65");
    frm.edAliqCofins->setText("7,6");
    Press(frm.btAjusPisCofins, "AJUSTE PROCESSADO");
    // Null is shown as -1, since joining a null with || would turn the whole line into null.
    const QString n4 = "coalesce(cast(%1 as numeric(18,4)), -1)";
    QStringList cols;
    for (const char *c : {"BcPis", "AliqPis", "VlrPis", "BcCofins", "AliqCofins", "VlrCofins"})
        cols << n4.arg(c);
    // Item 2/1 has the base 100 - 10 = 90, giving 90 * 1.65 / 100 = 1.485 and 90 * 7.6 / 100 =
    // 6.84. Item 2/2 keeps its rate and amounts, with -1 for its null bases.
    EXPECT_EQ(Q(Column("select COD_CAPA_NF || '/' || SEQ || ' ' || " + cols.join(" || ' ' || ") +
                       " from NFCE_ITENS order by COD_CAPA_NF, SEQ")),
              Q(QStringList{"1/1 100.0000 1.6500 1.6500 100.0000 7.6000 7.6000",
                            "2/1 90.0000 1.6500 1.4850 90.0000 7.6000 6.8400",
                            "2/2 -1.0000 3.0000 1.5000 -1.0000 3.0000 1.5000"}));
    // The totals' columns keep two decimals; a sale without items gets null.
    EXPECT_EQ(Q(Column("select CODIGO || ' ' || " + n4.arg("VLR_PIS") + " || ' ' || " + n4.arg("VLR_COFINS") +
                       " from NFCE_CAPA order by 1")),
              Q(QStringList{"1 1.6500 7.6000", "2 2.9900 8.3400", "3 -1.0000 -1.0000"}));
}

// Item codes are written unpadded here, as "  15", "15" and "7", so matching them to products
// depends on the import normalising them.
TEST_F(Maintenance, SoldItemsBecomeProductsFromTheirNewestSaleAndAccentsAreRemoved)
{
    Produto(7, "JA CADASTRADO");
    Venda(1);
    Venda(2);
    Item(1, 1, "  15", "Café Antigo", 5, 0, "null", "111", 5);
    Item(2, 1, "15", "Café Pilão", 6, 0, "null", "222", 6);
    Item(2, 2, "7", "OUTRO NOME", 1, 0);
    ScriptedBoxes boxes;
    TfrmParametros frm;
    Press(frm.btProdImpVend, "IMPORTADO PRODUTOS");
    // Barcode 222 and price 6 come from sale 2, the higher sale number. The closing bar shows that
    // CSTS is an empty string: a null would have made the whole line null.
    EXPECT_EQ(Q(Column("select CODIG || '|' || DESCR || '|' || BARRAC || '|' || VENDA || '|' || COEFI || '|' || CLFISCAL || '|' || "
                       "CFOP || '|' || CST || '|' || ICMG || '|' || CSTS from ITENS where CODIG <> '" + P(7) + "'")),
              Q(QStringList{P(15) + "|Café Pilão|222|6.00|1.0000|22030000|5102|060|18.00|"}));
    // "7" matched the padded code already in ITENS, so the sale's OUTRO NOME did not replace its
    // description.
    EXPECT_EQ(Q(Column("select DESCR from ITENS where CODIG = '" + P(7) + "'")), Q(QStringList{"JA CADASTRADO"}));

    Press(frm.btRemoveAcentosProd, QString());
    EXPECT_EQ(Q(Column("select DESCR from ITENS order by CODIG")), Q(QStringList{"JA CADASTRADO", "CAFE PILAO"}));
}

// Calls the function directly, so the exception reaches EXPECT_THROW without passing through a
// button's handler. The conversion fails before the insert, hence the empty table.
TEST_F(Maintenance, AnItemCodeThatIsNotANumberStopsTheImportWithTheConversionError)
{
    Venda(1);
    Item(1, 1, "ABC", "X", 1, 0);
    EXPECT_THROW(pImportaProdutosVendas(dm->conexFDB, [](const QString &) {}), EConvertError);
    EXPECT_EQ(Q(Column("select count(*) from ITENS")), Q(QStringList{"0"}));
}
