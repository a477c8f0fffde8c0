/*
 * Drives the counter through its edits, keys, grids and handlers, and checks the resulting texts,
 * table rows, focus and button states. Every test starts from the fixture's three products with a
 * sale already begun, and runs once for each value of CounterRegionals(). Several tests add items,
 * close with F8 and go on to discounts and payments, so the amounts expected late in a test build
 * on its earlier steps. Message boxes are scripted before the action that opens them.
 */
#include "app/counter/counter_test_support.h"

#include "platform/ui/grid/db_grid.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QTimer>

class CounterEntering : public CounterTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the products and the key press below need its window
        // and counter.
        CounterTest::SetUp();
        Produto("123", "ARROZ 5KG", 3.99, "UN", "7891000100103");
        Produto("124", "FEIJAO 1KG", 10.00, "UN", "SEM GETIN");
        // The last argument is the kilograms in one bar, which the conversion test divides and
        // multiplies by.
        Produto("125", "VERGALHAO 10MM", 50.00, "BR", "", "000", "", 4.5);
        Tecla(Qt::Key_F2);
        // A fatal failure here skips the test body, which could enter nothing into disabled
        // panels.
        ASSERT_TRUE(caixa->pnlDadosVenda->isEnabled());
    }
};

INSTANTIATE_TEST_SUITE_P(Regional, CounterEntering, CounterRegionals(), CounterRegionalName);

TEST_P(CounterEntering, LineTotalRoundsTheHalfAwayAndTheSubtotalSumsTheLines)
{
    Digita(caixa->edCodProd, "123");
    EXPECT_EQ(caixa->edDescProd->text(), "ARROZ 5KG");
    EXPECT_EQ(caixa->edPrVendaProd->text(), N("3.99"));
    EXPECT_EQ(Foco(), caixa->edDescProd);
    // 2.5 x 3.99 is 9.975, which becomes a line total of 9.98. The edit shows the quantity with
    // three decimals, while the table holds it with four.
    Digita(caixa->edQuantProd, N("2.5"));
    EXPECT_EQ(caixa->edQuantProd->text(), N("2.500"));
    EXPECT_EQ(Foco(), caixa->btConfirmaProd); // the price edit is disabled
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Foco(), caixa->edCodProd);
    EXPECT_EQ(Coluna(caixa->cdsItens, "TOTAL"), QStringList{N("9.98")});
    EXPECT_EQ(Coluna(caixa->cdsItens, "QUANT"), QStringList{N("2.5000")});
    EXPECT_EQ(Coluna(caixa->cdsItens, "ALIQ_ICMS"), QStringList{N("0.0000")});
    Item("123", "2.5");
    Item("123", "2.5");
    // The subtotal adds rounded lines: 3 x 9.98 = 29.94. Rounding once over the whole quantity,
    // 7.5 x 3.99 = 29.925, would give 29.93.
    EXPECT_EQ(caixa->edVlrTotalVenda->text(), N("29.94"));
    EXPECT_EQ(caixa->edTotalRec->text(), N("29.94"));
    EXPECT_EQ(caixa->dbProdVendidos->model()->rowCount(), 3);
    EXPECT_EQ(caixa->dbProdVendidos->model()->index(0, 4).data().toString(), N("9.98"));
}

TEST_P(CounterEntering, DiscountByValueAndByPercentage)
{
    Item("124", "3");
    Tecla(Qt::Key_F8);
    EXPECT_EQ(Foco(), caixa->edDesValor);
    EXPECT_EQ(caixa->edVlrTotalVenda->text(), N("30.00"));
    // 10.00 of 30.00 is 33.33 %, and 20.00 is left to pay.
    Digita(caixa->edDesValor, N("10"));
    EXPECT_EQ(Foco(), caixa->edDescPerc);
    EXPECT_EQ(caixa->edDesValor->text(), N("10.00"));
    EXPECT_EQ(caixa->edDescPerc->text(), N("33.33"));
    EXPECT_EQ(caixa->edTotalRec->text(), N("20.00"));
    // The percentage replaces the value discount and is taken from the subtotal of 30.00, not from
    // the 20.00 left after the first one: 3.00 off, 27.00 to pay.
    Digita(caixa->edDescPerc, N("10"));
    EXPECT_EQ(caixa->edDesValor->text(), N("3.00"));
    EXPECT_EQ(caixa->edDescPerc->text(), N("10.00"));
    EXPECT_EQ(caixa->edTotalRec->text(), N("27.00"));
    EXPECT_TRUE(caixa->altDesconto.isEmpty());
}

TEST_P(CounterEntering, PaymentsReceivedChangeAndARepeatedCode)
{
    Item("124", "3");
    Tecla(Qt::Key_F8);
    caixa->cbFormaPgto->setFocus();
    // Focusing the combo box drops its list down, because the 30.00 is still unpaid. It is closed
    // again since an open popup would take the keys typed next.
    caixa->cbFormaPgto->hidePopup();
    caixa->cbFormaPgto->setCurrentText("01|Dinheiro");
    Digita(caixa->edVlrPgto, N("20"));
    EXPECT_TRUE(caixa->cbFormaPgto->view()->isVisible()); // not covered yet: the list drops down again
    caixa->cbFormaPgto->hidePopup();
    EXPECT_EQ(Foco(), caixa->cbFormaPgto);
    EXPECT_EQ(caixa->cbFormaPgto->currentText(), "");
    caixa->cbFormaPgto->setCurrentText("03|Cartão de Crédito");
    Digita(caixa->edVlrPgto, N("15"));
    EXPECT_FALSE(caixa->cbFormaPgto->view()->isVisible()); // covered
    EXPECT_EQ(Coluna(caixa->cdsFormaPgto, "COD"), QStringList({"01", "03"}));
    EXPECT_EQ(Coluna(caixa->cdsFormaPgto, "VALOR"), QStringList({N("20.00"), N("15.00")}));
    // 20.00 + 15.00 = 35.00 received on 30.00, so 5.00 is the change.
    EXPECT_EQ(caixa->edVlrRecebido->text(), N("35.00"));
    EXPECT_EQ(caixa->edTroco->text(), N("5.00"));

    {
        // Enter refuses it, and so does leaving the amount with the choice still made.
        ScriptedBoxes boxes;
        // Two boxes are expected for one entry because a refusal clears neither the amount nor the
        // choice, and edVlrPgtoExit then repeats the attempt.
        boxes.Expect("Forma de Pagamento ja Utilizada", ApplicationTitle());
        boxes.Expect("Forma de Pagamento ja Utilizada", ApplicationTitle());
        caixa->cbFormaPgto->setCurrentText("01|Dinheiro");
        Digita(caixa->edVlrPgto, N("5"));
        caixa->cbFormaPgto->hidePopup();
    }
    // The refused 5.00 must leave no trace in the rows or in the amount received.
    EXPECT_EQ(caixa->cdsFormaPgto.RecordCount(), 2);
    EXPECT_EQ(caixa->edVlrRecebido->text(), N("35.00"));

    // Called directly, so the test need not wait for the timer's interval.
    caixa->tVerificaGravarTimer();
    EXPECT_TRUE(caixa->btGravaNFCE->isEnabled());
}

TEST_P(CounterEntering, BarsBecomeKilogramsOnLeavingTheQuantity)
{
    Digita(caixa->edCodProd, "125");
    EXPECT_EQ(caixa->edUnProd->text(), "BR");
    {
        ScriptedBoxes boxes;
        // Scripted before the quantity is typed, because the question opens while Digita is still
        // running.
        boxes.Expect("DESEJA CONVERTER BARRAS EM QUILOS?", "ATENÇÃO", mrYes);
        Digita(caixa->edQuantProd, "2");
    }
    EXPECT_EQ(caixa->edUnProd->text(), "KG");
    // A bar of 4.5 kg at 50.00 costs 50 / 4.5 = 11.1111 per kilogram, and 2 bars weigh 9.000. The
    // line total is 9 x 11.1111 = 99.9999, rounded to 100.00, the price of the two bars.
    EXPECT_EQ(caixa->edPrVendaProd->text(), N("11.1111"));
    EXPECT_EQ(caixa->edQuantProd->text(), N("9.000"));
    caixa->btConfirmaProd->click();
    EXPECT_EQ(Coluna(caixa->cdsItens, "TOTAL"), QStringList{N("100.00")});
    EXPECT_EQ(Coluna(caixa->cdsItens, "UN"), QStringList{"KG"});

    // No keeps the bars.
    Digita(caixa->edCodProd, "125");
    {
        ScriptedBoxes boxes;
        boxes.Expect("DESEJA CONVERTER BARRAS EM QUILOS?", "ATENÇÃO", mrNo);
        Digita(caixa->edQuantProd, "2");
    }
    EXPECT_EQ(caixa->edUnProd->text(), "BR");
    EXPECT_EQ(caixa->edQuantProd->text(), N("2.000"));
}

TEST_P(CounterEntering, ItemChangesEmptyThePaymentsAndResetTheDiscount)
{
    Item("124", "3");
    Tecla(Qt::Key_F8);
    Digita(caixa->edDesValor, N("5"));
    caixa->cbFormaPgto->hidePopup();
    caixa->cbFormaPgto->setCurrentText("01|Dinheiro");
    Digita(caixa->edVlrPgto, N("25"));
    caixa->cbFormaPgto->hidePopup();
    // Both are asserted first: without a stored payment and an applied discount (30.00 - 5.00),
    // the zeros checked after the next item would prove nothing.
    ASSERT_EQ(caixa->cdsFormaPgto.RecordCount(), 1);
    ASSERT_EQ(caixa->edTotalRec->text(), N("25.00"));

    Item("124", "1"); // added
    EXPECT_EQ(caixa->cdsFormaPgto.RecordCount(), 0);
    EXPECT_EQ(caixa->edDesValor->text(), N("0.00"));
    EXPECT_EQ(caixa->edDescPerc->text(), N("0.00"));
    // 3 x 10.00 + 1 x 10.00 with the discount of 5.00 gone.
    EXPECT_EQ(caixa->edTotalRec->text(), N("40.00"));
    EXPECT_EQ(caixa->edVlrRecebido->text(), N("0.00"));

    // A new payment gives the deletion below something to empty.
    caixa->cbFormaPgto->setFocus();
    caixa->cbFormaPgto->hidePopup();
    caixa->cbFormaPgto->setCurrentText("01|Dinheiro");
    Digita(caixa->edVlrPgto, N("40"));
    caixa->cbFormaPgto->hidePopup();
    ASSERT_EQ(caixa->cdsFormaPgto.RecordCount(), 1);
    {
        ScriptedBoxes boxes; // removed by a double click, confirmed
        boxes.Expect("Deseja realmente excluir Produto ?", "Atenção", mrYes);
        // The first row is the item of quantity 3, so the item of quantity 1 stays and the total
        // falls from 40.00 to 10.00.
        caixa->cdsItens.First();
        // Item views take mouse events on their viewport, and visualRect gives its coordinates in
        // that viewport.
        QTest::mouseDClick(caixa->dbProdVendidos->viewport(), Qt::LeftButton, {},
                           caixa->dbProdVendidos->visualRect(caixa->dbProdVendidos->model()->index(0, 0)).center());
    }
    EXPECT_EQ(caixa->cdsItens.RecordCount(), 1);
    EXPECT_EQ(caixa->cdsFormaPgto.RecordCount(), 0);
    EXPECT_EQ(caixa->edTotalRec->text(), N("10.00"));
}

TEST_P(CounterEntering, TheQuantityEditedInTheGridIsPostedAndComputed)
{
    Item("124", "3");
    auto *grid = caixa->dbProdVendidos;
    grid->setFocus();
    const QModelIndex quant = grid->model()->index(0, 1);
    grid->setCurrentIndex(quant);
    grid->edit(quant);
    // The cell editor takes the focus when it opens, which is how the test gets hold of it. If the
    // grid still has the focus, no editor opened and the test stops.
    QWidget *editor = QApplication::focusWidget();
    ASSERT_NE(editor, grid);
    auto *line = qobject_cast<QLineEdit *>(editor);
    ASSERT_TRUE(line);
    line->selectAll();
    QTest::keyClicks(line, N("4"));
    QTest::keyClick(line, Qt::Key_Return);
    // The commit that Return starts may still be queued, so pending events are run before the
    // table is checked.
    QApplication::processEvents();
    EXPECT_EQ(Coluna(caixa->cdsItens, "TOTAL"), QStringList{N("40.00")});
    EXPECT_EQ(caixa->edVlrTotalVenda->text(), N("40.00"));
    EXPECT_EQ(Foco(), caixa->edCodProd);
}

TEST_P(CounterEntering, APlaceholderBarcodeReachesNoItem)
{
    Digita(caixa->edCodProd, "124");
    // The product is registered with the barcode text "SEM GETIN"; the edit must stay empty, and
    // the item must carry an empty code too.
    EXPECT_EQ(caixa->edCodBarraProd->text(), "");
    Digita(caixa->edQuantProd, "1");
    caixa->btConfirmaProd->click();
    EXPECT_EQ(Coluna(caixa->cdsItens, "CODBARRAS"), QStringList{""});
}

TEST_P(CounterEntering, WhileTheListWindowIsOpenLoadedTotalsStay)
{
    // Set by hand to stand for a loaded sale: 77.70 less a discount of 7.70 is 70.00.
    caixa->consultaNF = true;
    caixa->edVlrTotalVenda->setText(N("77.70"));
    caixa->edTotalRec->setText(N("70.00"));
    caixa->edDesValor->setText(N("7.70"));
    // The row is posted straight into the table and is worth 7.770 x 10.00 = 77.70. A computation
    // that dropped the discount would turn the total of 70.00 into 77.70, so the check below would
    // notice it.
    caixa->cdsItens.Append();
    caixa->cdsItens.FieldByName("COD").SetAsString("124");
    caixa->cdsItens.FieldByName("QUANT").SetAsString(N("7.770"));
    caixa->cdsItens.FieldByName("VALOR").SetAsString(N("10.00"));
    caixa->cdsItens.Post();
    caixa->pCalculoFinal();
    EXPECT_EQ(caixa->edVlrTotalVenda->text(), N("77.70"));
    EXPECT_EQ(caixa->edTotalRec->text(), N("70.00"));
    caixa->consultaNF = false;
    Item("124", "1"); // the first change afterwards computes again
    // The loaded row counts in the new sum, 77.70 + 10.00, and the discount of 7.70 no longer
    // does.
    EXPECT_EQ(caixa->edVlrTotalVenda->text(), N("87.70"));
    EXPECT_EQ(caixa->edTotalRec->text(), N("87.70"));
}

// The states of the counter: buttons, panels and the store timer.
TEST_P(CounterEntering, StatesOfButtonsPanelsAndTimer)
{
    struct Estado {
        bool gerar, grava, limpa, envia, menu, painel, timer;
    };
    auto estado = [&] {
        // These controls must agree in every state, so Estado keeps one flag for each group and
        // the pairs are checked here on each call.
        EXPECT_EQ(caixa->btMenu->isEnabled(), caixa->btConsultarNFCE->isEnabled());
        EXPECT_EQ(caixa->btMenu->isEnabled(), caixa->btClose->isEnabled());
        EXPECT_EQ(caixa->pnlDadosVenda->isEnabled(), caixa->pnlCupomVisual->isEnabled());
        return Estado{caixa->btGerar->isEnabled(), caixa->btGravaNFCE->isEnabled(), caixa->btLimpaNFCE->isEnabled(),
                      caixa->btEnviaBFCE->isEnabled(), caixa->btMenu->isEnabled(), caixa->pnlDadosVenda->isEnabled(),
                      caixa->tVerificaGravar->isActive()};
    };
    auto igual = [](Estado a, Estado b) {
        return a.gerar == b.gerar && a.grava == b.grava && a.limpa == b.limpa && a.envia == b.envia &&
               a.menu == b.menu && a.painel == b.painel && a.timer == b.timer;
    };
    // The flags follow the order of Estado: start, store, clear, send, menu, panels, timer. While
    // a sale is entered, only clearing, the panels and the timer are on.
    EXPECT_TRUE(igual(estado(), {false, false, true, false, false, true, true})); // entering
    Item("124", "1");
    Tecla(Qt::Key_F8);
    caixa->cbFormaPgto->hidePopup();
    caixa->cbFormaPgto->setCurrentText("01|Dinheiro");
    Digita(caixa->edVlrPgto, N("9.99"));
    caixa->cbFormaPgto->hidePopup();
    caixa->tVerificaGravarTimer();
    EXPECT_FALSE(caixa->btGravaNFCE->isEnabled()); // one cent short
    // Code 01 may be used once only, so the short payment is removed before the full one is
    // entered.
    caixa->cdsFormaPgto.EmptyDataSet();
    caixa->cbFormaPgto->setCurrentText("01|Dinheiro");
    Digita(caixa->edVlrPgto, N("10"));
    caixa->cbFormaPgto->hidePopup();
    caixa->tVerificaGravarTimer();
    // Covering the total turns on storing alone; sending stays off.
    EXPECT_TRUE(igual(estado(), {false, true, true, false, false, true, true}));
    Tecla(Qt::Key_F4);
    EXPECT_TRUE(igual(estado(), {true, false, false, false, true, false, false})); // idle
    EXPECT_EQ(caixa->cdsItens.RecordCount(), 0);
    EXPECT_EQ(caixa->edVlrTotalVenda->text(), N("0.00"));
    Tecla(Qt::Key_F8); // panels disabled: nothing
    Tecla(Qt::Key_F5); // ENVIAR disabled: nothing
    // The two keys above must not have reached the fiscal side.
    EXPECT_TRUE(fiscal.chamadas.isEmpty());
}

// Closing the window while a control with an exit handler holds the focus
// runs no handler of the counter it is leaving (here: no box for a customer
// code that is no number).
TEST_P(CounterEntering, ClosingTheWindowRunsNoExitHandler)
{
    caixa->edCodCliente->setFocus();
    // Left in the normal way, this text would bring up the customer code's box.
    QTest::keyClicks(caixa->edCodCliente, "X");
    ASSERT_EQ(Foco(), caixa->edCodCliente);
    // The pointer is dropped before the window goes, so that it never refers to a destroyed
    // counter.
    caixa = nullptr;
    frm.reset();
}
