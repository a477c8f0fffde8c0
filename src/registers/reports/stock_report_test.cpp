/*
 * Checks the stock report and the product list by generating them from four seeded products and
 * reading the text of the resulting PDF. StockReports seeds the products and a supplier; Codigos()
 * and Total() then reduce a report to its product codes in printed order and its stock sum, which
 * the tests compare across filters, orders and paper widths. Further tests cover the supplier
 * lookup by code and by name, and the keys that move the focus in the stock window.
 */
#include "registers/reports/frm_rel_estoque.h"
#include "registers/reports/frm_rel_produtos.h"
#include "registers/reports/reports_test_support.h"
#include "registers/reports/stock_report.h"
#include "registers/pick_list.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// The four stocks are 5, 0, -2 and 3.5, so there is a product above, at and below zero, and each
// filter gives a different sum.
class StockReports : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        // Codes as the register keeps them: right-aligned to 13.
        const struct {
            const char *cod, *descr, *un, *venda, *estoque, *fornecedor;
        } itens[] = {
            {"1", "CANETA AZUL", "UN", "2.50", "5", "00007 - PAPELARIA BOA"},
            {"2", "BORRACHA", "UN", "1.00", "0", "00007 - PAPELARIA BOA"},
            {"3", "APONTADOR", "CX", "12.30", "-2", "00070 - OUTRO FORNECEDOR"},
            {"10", "CADERNO", "UN", "15.90", "3.5", "00008 - LIVRARIA"},
        };
        // The padding makes the text order of CODIG agree with the numeric one: without it "10"
        // would sort before "2", and the expected 1, 2, 3, 10 would fail.
        for (const auto &i : itens)
            Exec(u"insert into ITENS (CODIG, DESCR, UNITA, VENDA, ESTOQUE, FORNECEDOR) values ('%1', '%2', '%3', %4, %5, '%6')"_s
                     .arg(QString::fromLatin1(i.cod).rightJustified(13, u' '), QString::fromLatin1(i.descr),
                          QString::fromLatin1(i.un), QString::fromLatin1(i.venda), QString::fromLatin1(i.estoque),
                          QString::fromLatin1(i.fornecedor)));
        Exec(u"insert into ARQFOR (CODIGO, COMERC) values ('00007', 'PAPELARIA BOA')"_s);
    }
    // The product codes of the report's lines, in order.
    QStringList Codigos() const
    {
        QStringList r;
        // A product row is recognised by leading digits, blanks and a capital letter, the first of
        // its description. A seeded description that starts with a digit or an accented letter
        // would be missed.
        static const QRegularExpression linha(QStringLiteral("^\\s*(\\d+)\\s+[A-Z]"));
        for (const QString &l : Texto().split(u'\n'))
            if (const auto m = linha.match(l); m.hasMatch())
                r << m.captured(1);
        return r;
    }
    // Takes what follows the last blank of the first total line, or an empty string when the
    // report has no such line.
    QString Total() const
    {
        const QStringList l = LinhasCom(u"ESTOQUE TOTAL"_s);
        return l.isEmpty() ? QString() : l[0].section(u' ', -1);
    }
};

TEST_F(StockReports, ProductFilterOrderAndTheSumOfTheListedRows)
{
    TfrmRelEstoque frm(Principal());
    // The sums follow from the seeded stocks: 5 + 0 - 2 + 3.5 = 6.5 for all products and 5 + 3.5 =
    // 8.5 for those in stock. By description the order is APONTADOR, BORRACHA, CADERNO, CANETA
    // AZUL, that is 3, 2, 10, 1.
    const struct {
        const char16_t *filtro;
        bool porDescricao;
        QStringList codigos;
        const char16_t *total;
        double soma;
    } casos[] = {
        {Relatorios::kTodosProdutos, false, {u"1"_s, u"2"_s, u"3"_s, u"10"_s}, u"6,50", 6.5},
        {Relatorios::kTodosProdutos, true, {u"3"_s, u"2"_s, u"10"_s, u"1"_s}, u"6,50", 6.5},
        {Relatorios::kComEstoque, false, {u"1"_s, u"10"_s}, u"8,50", 8.5},
        // Strictly below zero: the product at 0 is not listed.
        {Relatorios::kEstoqueZerado, false, {u"3"_s}, u"-2,00", -2},
        {u"QUALQUER TEXTO", false, {u"3"_s}, u"-2,00", -2},
    };
    for (const auto &c : casos) {
        const QString filtro = QString::fromUtf16(c.filtro);
        frm.cbListaProd->setCurrentText(filtro);
        // Both buttons are set in every case, because the form is shared and still holds the order
        // of the case before.
        frm.rdgOrdemDescricao->setChecked(c.porDescricao);
        frm.rdgOrdemCodigo->setChecked(!c.porDescricao);
        frm.btGerarClick();
        EXPECT_EQ(Codigos(), c.codigos) << filtro.toStdString();
        EXPECT_EQ(Total(), QString::fromUtf16(c.total)) << filtro.toStdString();
        EXPECT_DOUBLE_EQ(frm.totalEstoque, c.soma) << filtro.toStdString();
    }
    // A second run shows the same total.
    frm.btGerarClick();
    // The form still has the last case's filter, so the total is -2,00; a sum carried from one run
    // into the next would change it.
    const QString primeiro = Total();
    frm.btGerarClick();
    EXPECT_EQ(Total(), primeiro);
    EXPECT_TRUE(Texto().contains(u"RELATÓRIO [ESTOQUE ATUAL]"_s));
    EXPECT_TRUE(Texto().contains(u"DATA MOV."_s));
    for (const char16_t *col : {u"COD. PROD", u"DESCRIÇÃO", u"QUANT.", u"FORNECEDOR"})
        EXPECT_TRUE(Texto().contains(QString::fromUtf16(col))) << QString::fromUtf16(col).toStdString();
    EXPECT_NEAR(TamanhoMm().width(), 210, 0.5);
    EXPECT_NEAR(TamanhoMm().height(), 297, 0.5);
}

// The A4 run serves as the reference, and only the 80-column box changes before the second run, so
// any difference in rows or total comes from the page layout.
TEST_F(StockReports, EightyColumnVariantHasTheA4RowsInTheSameOrder)
{
    TfrmRelEstoque frm(Principal());
    frm.rdgOrdemDescricao->setChecked(true);
    frm.btGerarClick();
    const QStringList a4 = Codigos();
    const QString totalA4 = Total();
    frm.chImp80Colunas->setChecked(true);
    frm.btGerarClick();
    EXPECT_EQ(Codigos(), a4);
    EXPECT_EQ(Total(), totalA4);
    EXPECT_NEAR(TamanhoMm().width(), 80, 0.5);
    EXPECT_NEAR(TamanhoMm().height(), 297, 0.5);
    // 5 mm margins.
    EXPECT_NEAR(ReportTest::PdfPosicaoX(pdf, u"RELATÓRIO"_s) * 25.4 / 72, 5, 12);
}

TEST_F(StockReports, ProductListByItsSupplierOnBothPages)
{
    TfrmRelProdutos frm(Principal());
    frm.btGerarClick();
    EXPECT_EQ(Codigos(), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"10"_s}));
    EXPECT_TRUE(Texto().contains(u"RELATÓRIO [RELAÇÃO DE PRODUTOS]"_s));
    EXPECT_TRUE(Texto().contains(u"FORNECEDOR.:"_s));
    EXPECT_TRUE(Texto().contains(u"PR. VENDA"_s));
    // The price stored as 12.30 prints with a comma, and the blanks that pad the stored code are
    // gone after simplified().
    EXPECT_EQ(LinhasCom(u"APONTADOR"_s).value(0).simplified(), u"3 APONTADOR CX 12,30 00070 - OUTRO FORNECEDOR"_s);

    // The supplier's code typed short, completed on leaving; its products
    // only (not the supplier "00070", whose text also holds "0007").
    frm.edCodFor->setText(u"7"_s);
    // Called directly in place of moving the focus away. It pads "7" to "00007" and fills in the
    // name that ARQFOR has for that code.
    frm.edCodForExit();
    EXPECT_EQ(frm.edCodFor->text(), u"00007"_s);
    EXPECT_EQ(frm.edNomeFor->text(), u"PAPELARIA BOA"_s);
    frm.rdgOrdemDescricao->setChecked(true);
    frm.btGerarClick();
    // By description BORRACHA (2) comes before CANETA AZUL (1), the reverse of the order by code.
    EXPECT_EQ(Codigos(), (QStringList{u"2"_s, u"1"_s}));
    EXPECT_TRUE(Texto().contains(u"00007 - PAPELARIA BOA"_s));

    frm.chImp80Colunas->setChecked(true);
    frm.btGerarClick();
    EXPECT_EQ(Codigos(), (QStringList{u"2"_s, u"1"_s}));
    // The narrow page shortens the supplier label, which shows that the other layout was really
    // printed.
    EXPECT_TRUE(Texto().contains(u"FORNEC.:"_s));
    EXPECT_FALSE(Texto().contains(u"FORNECEDOR.:"_s));
    EXPECT_NEAR(TamanhoMm().width(), 80, 0.5);
    EXPECT_NEAR(TamanhoMm().height(), 297, 0.5);
    // 2 mm margins: the first column starts 2 mm from the left edge.
    EXPECT_NEAR(ReportTest::PdfPosicaoX(pdf, u"COD."_s) * 25.4 / 72, 2.5, 0.6);

    // A code that matches no supplier changes nothing and shows no box.
    ScriptedBoxes boxes;
    frm.edCodFor->setText(u"99"_s);
    // The field still holds the earlier supplier's name; it is emptied so that a name filled in by
    // the lookup would be seen.
    frm.edNomeFor->clear();
    frm.edCodForExit();
    EXPECT_EQ(frm.edNomeFor->text(), QString());
}

// The supplier by a part of its name: none keeps the field, one fills code
// and name and moves on, several show the pick list in name order.
TEST_F(StockReports, SupplierByName)
{
    // Now two suppliers contain BOA while PAPELARIA still matches only one, which gives the test
    // both a single and a multiple match.
    Exec(u"insert into ARQFOR (CODIGO, COMERC) values ('00008', 'LIVRARIA BOA VISTA')"_s);
    TfrmRelProdutos frm(Principal());
    Mostrar(frm);
    Digita(frm.edNomeFor, u"NADA"_s);
    EXPECT_EQ(frm.edCodFor->text(), QString());
    EXPECT_EQ(Foco(), frm.edNomeFor);
    Digita(frm.edNomeFor, u"PAPELARIA"_s);
    EXPECT_EQ(frm.edCodFor->text(), u"00007"_s);
    EXPECT_EQ(frm.edNomeFor->text(), u"PAPELARIA BOA"_s);
    EXPECT_EQ(Foco(), frm.btGerar);
    Digita(frm.edNomeFor, u"BOA"_s);
    ASSERT_TRUE(frm.dbListaCliente->Visivel());
    EXPECT_EQ(frm.dbListaCliente->Linhas().RecordCount(), 2);
    Tecla(Qt::Key_Return);   // the first: LIVRARIA BOA VISTA
    EXPECT_EQ(frm.edCodFor->text(), u"00008"_s);
    EXPECT_EQ(frm.edNomeFor->text(), u"LIVRARIA BOA VISTA"_s);
}

// Return moves forward from the date to the product filter and on to the button, and Escape goes
// back one step at a time.
TEST_F(StockReports, KeysOfTheStockWindow)
{
    TfrmRelEstoque frm(Principal());
    Mostrar(frm);
    EXPECT_EQ(frm.edDataMov->text(), Data(QDate::currentDate()));
    EXPECT_TRUE(frm.edDataMov->isReadOnly());
    EXPECT_EQ(frm.cbListaProd->currentText(), u"TODOS PRODUTOS"_s);
    frm.edDataMov->setFocus();
    Tecla(Qt::Key_Return);
    // The focus may rest on the combo box or on the line edit inside it, so either is accepted.
    EXPECT_TRUE(Foco() == frm.cbListaProd || Foco() == frm.cbListaProd->lineEdit());
    frm.cbListaProd->setFocus();
    QTest::keyClick(frm.cbListaProd, Qt::Key_Escape);
    EXPECT_EQ(Foco(), frm.edDataMov);
    frm.cbListaProd->setFocus();
    QTest::keyClick(frm.cbListaProd, Qt::Key_Return);
    EXPECT_EQ(Foco(), frm.btGerar);
    // Return in the product filter only moves the focus to the button; it must not generate the
    // report as well.
    EXPECT_EQ(mostrados, 0);
    Tecla(Qt::Key_Escape);
    EXPECT_TRUE(Foco() == frm.cbListaProd || Foco() == frm.cbListaProd->lineEdit());
}

} // namespace

