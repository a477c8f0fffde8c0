#include "app/counter/counter_test_support.h"

#include "platform/ui/grid/db_grid.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QTimer>

class CounterEntering : public CounterTest {
protected:
    void SetUp() override
    {
        CounterTest::SetUp();
        Produto("123", "ARROZ 5KG", 3.99, "UN", "7891000100103");
        Produto("124", "FEIJAO 1KG", 10.00, "UN", "SEM GETIN");
        Produto("125", "VERGALHAO 10MM", 50.00, "BR", "", "000", "", 4.5);
        Tecla(Qt::Key_F2);
        ASSERT_TRUE(frm->pnlDadosVenda->isEnabled());
    }
};

INSTANTIATE_TEST_SUITE_P(Regional, CounterEntering, CounterRegionals(), CounterRegionalName);

TEST_P(CounterEntering, LineTotalRoundsTheHalfAwayAndTheSubtotalSumsTheLines)
{
    Digita(frm->edCodProd, "123");
    EXPECT_EQ(frm->edDescProd->text(), "ARROZ 5KG");
    EXPECT_EQ(frm->edPrVendaProd->text(), N("3.99"));
    EXPECT_EQ(Foco(), frm->edDescProd);
    Digita(frm->edQuantProd, N("2.5"));
    EXPECT_EQ(frm->edQuantProd->text(), N("2.500"));
    EXPECT_EQ(Foco(), frm->btConfirmaProd); // the price edit is disabled
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Foco(), frm->edCodProd);
    EXPECT_EQ(Coluna(frm->cdsItens, "TOTAL"), QStringList{N("9.98")});
    EXPECT_EQ(Coluna(frm->cdsItens, "QUANT"), QStringList{N("2.5000")});
    EXPECT_EQ(Coluna(frm->cdsItens, "ALIQ_ICMS"), QStringList{N("0.0000")});
    Item("123", "2.5");
    Item("123", "2.5");
    EXPECT_EQ(frm->edVlrTotalVenda->text(), N("29.94"));
    EXPECT_EQ(frm->edTotalRec->text(), N("29.94"));
    EXPECT_EQ(frm->dbProdVendidos->model()->rowCount(), 3);
    EXPECT_EQ(frm->dbProdVendidos->model()->index(0, 4).data().toString(), N("9.98"));
}

TEST_P(CounterEntering, DiscountByValueAndByPercentage)
{
    Item("124", "3");
    Tecla(Qt::Key_F8);
    EXPECT_EQ(Foco(), frm->edDesValor);
    EXPECT_EQ(frm->edVlrTotalVenda->text(), N("30.00"));
    Digita(frm->edDesValor, N("10"));
    EXPECT_EQ(Foco(), frm->edDescPerc);
    EXPECT_EQ(frm->edDesValor->text(), N("10.00"));
    EXPECT_EQ(frm->edDescPerc->text(), N("33.33"));
    EXPECT_EQ(frm->edTotalRec->text(), N("20.00"));
    Digita(frm->edDescPerc, N("10"));
    EXPECT_EQ(frm->edDesValor->text(), N("3.00"));
    EXPECT_EQ(frm->edDescPerc->text(), N("10.00"));
    EXPECT_EQ(frm->edTotalRec->text(), N("27.00"));
    EXPECT_TRUE(frm->altDesconto.isEmpty());
}

TEST_P(CounterEntering, PaymentsReceivedChangeAndARepeatedCode)
{
    Item("124", "3");
    Tecla(Qt::Key_F8);
    frm->cbFormaPgto->setFocus();
    frm->cbFormaPgto->hidePopup();
    frm->cbFormaPgto->setCurrentText("01|Dinheiro");
    Digita(frm->edVlrPgto, N("20"));
    EXPECT_TRUE(frm->cbFormaPgto->view()->isVisible()); // not covered yet: the list drops down again
    frm->cbFormaPgto->hidePopup();
    EXPECT_EQ(Foco(), frm->cbFormaPgto);
    EXPECT_EQ(frm->cbFormaPgto->currentText(), "");
    frm->cbFormaPgto->setCurrentText("03|Cartão de Crédito");
    Digita(frm->edVlrPgto, N("15"));
    EXPECT_FALSE(frm->cbFormaPgto->view()->isVisible()); // covered
    EXPECT_EQ(Coluna(frm->cdsFormaPgto, "COD"), QStringList({"01", "03"}));
    EXPECT_EQ(Coluna(frm->cdsFormaPgto, "VALOR"), QStringList({N("20.00"), N("15.00")}));
    EXPECT_EQ(frm->edVlrRecebido->text(), N("35.00"));
    EXPECT_EQ(frm->edTroco->text(), N("5.00"));

    {
        // Enter refuses it, and so does leaving the amount with the choice still made.
        ScriptedBoxes boxes;
        boxes.Expect("Forma de Pagamento ja Utilizada", ApplicationTitle());
        boxes.Expect("Forma de Pagamento ja Utilizada", ApplicationTitle());
        frm->cbFormaPgto->setCurrentText("01|Dinheiro");
        Digita(frm->edVlrPgto, N("5"));
        frm->cbFormaPgto->hidePopup();
    }
    EXPECT_EQ(frm->cdsFormaPgto.RecordCount(), 2);
    EXPECT_EQ(frm->edVlrRecebido->text(), N("35.00"));

    frm->tVerificaGravarTimer();
    EXPECT_TRUE(frm->btGravaNFCE->isEnabled());
}

TEST_P(CounterEntering, BarsBecomeKilogramsOnLeavingTheQuantity)
{
    Digita(frm->edCodProd, "125");
    EXPECT_EQ(frm->edUnProd->text(), "BR");
    {
        ScriptedBoxes boxes;
        boxes.Expect("DESEJA CONVERTER BARRAS EM QUILOS?", "ATENÇÃO", mrYes);
        Digita(frm->edQuantProd, "2");
    }
    EXPECT_EQ(frm->edUnProd->text(), "KG");
    EXPECT_EQ(frm->edPrVendaProd->text(), N("11.1111"));
    EXPECT_EQ(frm->edQuantProd->text(), N("9.000"));
    frm->btConfirmaProd->click();
    EXPECT_EQ(Coluna(frm->cdsItens, "TOTAL"), QStringList{N("100.00")});
    EXPECT_EQ(Coluna(frm->cdsItens, "UN"), QStringList{"KG"});

    // No keeps the bars.
    Digita(frm->edCodProd, "125");
    {
        ScriptedBoxes boxes;
        boxes.Expect("DESEJA CONVERTER BARRAS EM QUILOS?", "ATENÇÃO", mrNo);
        Digita(frm->edQuantProd, "2");
    }
    EXPECT_EQ(frm->edUnProd->text(), "BR");
    EXPECT_EQ(frm->edQuantProd->text(), N("2.000"));
}

TEST_P(CounterEntering, ItemChangesEmptyThePaymentsAndResetTheDiscount)
{
    Item("124", "3");
    Tecla(Qt::Key_F8);
    Digita(frm->edDesValor, N("5"));
    frm->cbFormaPgto->hidePopup();
    frm->cbFormaPgto->setCurrentText("01|Dinheiro");
    Digita(frm->edVlrPgto, N("25"));
    frm->cbFormaPgto->hidePopup();
    ASSERT_EQ(frm->cdsFormaPgto.RecordCount(), 1);
    ASSERT_EQ(frm->edTotalRec->text(), N("25.00"));

    Item("124", "1"); // added
    EXPECT_EQ(frm->cdsFormaPgto.RecordCount(), 0);
    EXPECT_EQ(frm->edDesValor->text(), N("0.00"));
    EXPECT_EQ(frm->edDescPerc->text(), N("0.00"));
    EXPECT_EQ(frm->edTotalRec->text(), N("40.00"));
    EXPECT_EQ(frm->edVlrRecebido->text(), N("0.00"));

    frm->cbFormaPgto->setFocus();
    frm->cbFormaPgto->hidePopup();
    frm->cbFormaPgto->setCurrentText("01|Dinheiro");
    Digita(frm->edVlrPgto, N("40"));
    frm->cbFormaPgto->hidePopup();
    ASSERT_EQ(frm->cdsFormaPgto.RecordCount(), 1);
    {
        ScriptedBoxes boxes; // removed by a double click, confirmed
        boxes.Expect("Deseja realmente excluir Produto ?", "Atenção", mrYes);
        frm->cdsItens.First();
        QTest::mouseDClick(frm->dbProdVendidos->viewport(), Qt::LeftButton, {},
                           frm->dbProdVendidos->visualRect(frm->dbProdVendidos->model()->index(0, 0)).center());
    }
    EXPECT_EQ(frm->cdsItens.RecordCount(), 1);
    EXPECT_EQ(frm->cdsFormaPgto.RecordCount(), 0);
    EXPECT_EQ(frm->edTotalRec->text(), N("10.00"));
}

TEST_P(CounterEntering, TheQuantityEditedInTheGridIsPostedAndComputed)
{
    Item("124", "3");
    auto *grid = frm->dbProdVendidos;
    grid->setFocus();
    const QModelIndex quant = grid->model()->index(0, 1);
    grid->setCurrentIndex(quant);
    grid->edit(quant);
    QWidget *editor = QApplication::focusWidget();
    ASSERT_NE(editor, grid);
    auto *line = qobject_cast<QLineEdit *>(editor);
    ASSERT_TRUE(line);
    line->selectAll();
    QTest::keyClicks(line, N("4"));
    QTest::keyClick(line, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Coluna(frm->cdsItens, "TOTAL"), QStringList{N("40.00")});
    EXPECT_EQ(frm->edVlrTotalVenda->text(), N("40.00"));
    EXPECT_EQ(Foco(), frm->edCodProd);
}

TEST_P(CounterEntering, APlaceholderBarcodeReachesNoItem)
{
    Digita(frm->edCodProd, "124");
    EXPECT_EQ(frm->edCodBarraProd->text(), "");
    Digita(frm->edQuantProd, "1");
    frm->btConfirmaProd->click();
    EXPECT_EQ(Coluna(frm->cdsItens, "CODBARRAS"), QStringList{""});
}

TEST_P(CounterEntering, WhileTheListWindowIsOpenLoadedTotalsStay)
{
    frm->consultaNF = true;
    frm->edVlrTotalVenda->setText(N("77.70"));
    frm->edTotalRec->setText(N("70.00"));
    frm->edDesValor->setText(N("7.70"));
    frm->cdsItens.Append();
    frm->cdsItens.FieldByName("COD").SetAsString("124");
    frm->cdsItens.FieldByName("QUANT").SetAsString(N("7.770"));
    frm->cdsItens.FieldByName("VALOR").SetAsString(N("10.00"));
    frm->cdsItens.Post();
    frm->pCalculoFinal();
    EXPECT_EQ(frm->edVlrTotalVenda->text(), N("77.70"));
    EXPECT_EQ(frm->edTotalRec->text(), N("70.00"));
    frm->consultaNF = false;
    Item("124", "1"); // the first change afterwards computes again
    EXPECT_EQ(frm->edVlrTotalVenda->text(), N("87.70"));
    EXPECT_EQ(frm->edTotalRec->text(), N("87.70"));
}

// The states of the counter: buttons, panels and the store timer.
TEST_P(CounterEntering, StatesOfButtonsPanelsAndTimer)
{
    struct Estado {
        bool gerar, grava, limpa, envia, menu, painel, timer;
    };
    auto estado = [&] {
        EXPECT_EQ(frm->btMenu->isEnabled(), frm->btConsultarNFCE->isEnabled());
        EXPECT_EQ(frm->btMenu->isEnabled(), frm->btClose->isEnabled());
        EXPECT_EQ(frm->pnlDadosVenda->isEnabled(), frm->pnlCupomVisual->isEnabled());
        return Estado{frm->btGerar->isEnabled(), frm->btGravaNFCE->isEnabled(), frm->btLimpaNFCE->isEnabled(),
                      frm->btEnviaBFCE->isEnabled(), frm->btMenu->isEnabled(), frm->pnlDadosVenda->isEnabled(),
                      frm->tVerificaGravar->isActive()};
    };
    auto igual = [](Estado a, Estado b) {
        return a.gerar == b.gerar && a.grava == b.grava && a.limpa == b.limpa && a.envia == b.envia &&
               a.menu == b.menu && a.painel == b.painel && a.timer == b.timer;
    };
    EXPECT_TRUE(igual(estado(), {false, false, true, false, false, true, true})); // entering
    Item("124", "1");
    Tecla(Qt::Key_F8);
    frm->cbFormaPgto->hidePopup();
    frm->cbFormaPgto->setCurrentText("01|Dinheiro");
    Digita(frm->edVlrPgto, N("9.99"));
    frm->cbFormaPgto->hidePopup();
    frm->tVerificaGravarTimer();
    EXPECT_FALSE(frm->btGravaNFCE->isEnabled()); // one cent short
    frm->cdsFormaPgto.EmptyDataSet();
    frm->cbFormaPgto->setCurrentText("01|Dinheiro");
    Digita(frm->edVlrPgto, N("10"));
    frm->cbFormaPgto->hidePopup();
    frm->tVerificaGravarTimer();
    EXPECT_TRUE(igual(estado(), {false, true, true, false, false, true, true}));
    Tecla(Qt::Key_F4);
    EXPECT_TRUE(igual(estado(), {true, false, false, false, true, false, false})); // idle
    EXPECT_EQ(frm->cdsItens.RecordCount(), 0);
    EXPECT_EQ(frm->edVlrTotalVenda->text(), N("0.00"));
    Tecla(Qt::Key_F8); // panels disabled: nothing
    Tecla(Qt::Key_F5); // ENVIAR disabled: nothing
    EXPECT_TRUE(fiscal.chamadas.isEmpty());
}
