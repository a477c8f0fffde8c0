/*
 * Drives the entry of items in the NF-e window by keys, clicks and focus changes, then checks the
 * fields, the panels and the records in cdsItens. Products are stored first, then the window is
 * opened and a note begun. An item passes through the stock panel, the CFOP panel and the modality
 * panel that opens over it, returns to the CFOP panel to be confirmed, and ends in the row, where
 * leaving the ST field registers it. Questions and refusals are announced to ScriptedBoxes, with
 * text, title and any answer, before the action that raises them.
 */
#include "issuing/nfe_entry/frm_venda_items_test_support.h"

#include "platform/ui/grid/db_grid.h"
#include "platform/ui/text_fit_test_support.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QLabel>

TEST_F(NFeItemsTest, AnItemGoesThroughThePanelsAndTheNoteIsRecomputed)
{
    Produto({"1"});
    // The fourth value is the price: 5 here, which the 2,5 typed later replaces.
    Produto({"2", "UN", "000", 5});
    auto frm = Janela();
    Incluir(*frm);
    frm->edCodProd->setFocus();
    QTest::keyClicks(frm->edCodProd, "1");
    QTest::keyClick(frm->edCodProd, Qt::Key_Return);
    // The typed code comes back padded on the left to 13 characters, the form in which the item
    // stores it too.
    EXPECT_EQ(frm->edCodProd->text(), "            1");
    EXPECT_EQ(frm->edEstAtual->text(), "10,000");
    // The header stays locked while an item is open.
    EXPECT_FALSE(frm->pnlDados->isEnabled());
    EXPECT_FALSE(frm->edCstSimpNac->isVisibleTo(frm->pnlCfopProd));   // not in the Simples Nacional
    QTest::keyClick(frm->edEstAtual, Qt::Key_Return);
    EXPECT_FALSE(frm->pnlEstoque->isVisible());
    EXPECT_EQ(frm->edCfopProd->text(), "5102");
    // Leaving the code fetches its description and opens the modality panel, which disables the
    // CFOP panel beneath it.
    QTest::keyClick(frm->edCfopProd, Qt::Key_Tab);
    EXPECT_EQ(frm->edCfopDescProd->text(), "VENDA");
    EXPECT_EQ(frm->edStProd->text(), "N");
    EXPECT_FALSE(frm->pnlCfopProd->isEnabled());
    // The order matters: the CFOP panel stays disabled until the modalities are confirmed, so its
    // own button cannot be pressed first.
    Clica(frm->btConfirmaMod);
    Clica(frm->btConfCFOP);
    Registra(*frm, "3", "");   // the product's price, 10,000
    Item(*frm, "2", "2", "2,5");

    ASSERT_EQ(frm->cdsItens.RecordCount(), 2);
    EXPECT_EQ(Campo(*frm, 1, "CODPROD"), "            1");
    // 3 x 10 = 30, and the ICMS is 18% of that, 5.40.
    EXPECT_DOUBLE_EQ(Num(*frm, 1, "tProd"), 30);
    EXPECT_DOUBLE_EQ(Num(*frm, 1, "vICMS"), 5.4);
    EXPECT_EQ(Campo(*frm, 1, "CST_SIMPLES"), "");
    EXPECT_DOUBLE_EQ(Num(*frm, 2, "PBRUTO"), 4);   // 2 x pbruto 2
    // 30 plus the second item's 2 x 2.50 = 5. Its ICMS is 0.90, so the total ICMS is 5.40 + 0.90 =
    // 6.30.
    EXPECT_EQ(frm->edTotProd->text(), "35,00");
    EXPECT_EQ(frm->edVIcms->text(), "6,30");
    EXPECT_EQ(frm->edTotNota->text(), "35,00");
    EXPECT_TRUE(frm->edCodProd->text().isEmpty());
    EXPECT_TRUE(frm->edCodProd->hasFocus());

    // An empty code ends the entry: the totals panel, weights first.
    QTest::keyClick(frm->edCodProd, Qt::Key_Return);
    EXPECT_TRUE(frm->pnlTotais->isEnabled());
    EXPECT_TRUE(frm->edPesoBruto->hasFocus());
    // A value field left recomputes the shares and the note total.
    Troca(frm->edVlrFrete, "7");
    EXPECT_EQ(frm->edVlrFrete->text(), "7,00");
    // 35 + 7 of freight. The freight is shared by product value, so the first item carries 7 x 30
    // / 35 = 6.
    EXPECT_EQ(frm->edTotNota->text(), "42,00");
    EXPECT_DOUBLE_EQ(Num(*frm, 1, "rFrete"), 6);
}

// The whole item by Enter alone, as a user at the keyboard types it: each
// panel's "CONFIRMAR" reached and pressed by Enter, and Enter on the ST
// field registers the item.
TEST_F(NFeItemsTest, AnItemIsTypedAndRegisteredByEnterAlone)
{
    Produto({"1"});
    auto frm = Janela();
    Incluir(*frm);
    // Without an active window QApplication::focusWidget() can be null, and the keys below are
    // sent to whatever it returns.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frm.get()));
    const auto enter = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); };
    const auto enterAte = [&](QWidget *alvo) {
        // Twelve presses at most, so a focus that goes round without meeting the target makes the
        // test fail instead of hanging.
        for (int i = 0; i < 12 && QApplication::focusWidget() != alvo; ++i)
            enter();
        return QApplication::focusWidget() == alvo;
    };
    frm->edCodProd->setFocus();
    QTest::keyClicks(frm->edCodProd, "1");
    enter();
    ASSERT_TRUE(frm->pnlEstoque->isVisible());
    enter();
    ASSERT_EQ(QApplication::focusWidget(), frm->edCfopProd);
    // Enter on the CFOP code does what Tab does: the code is checked and the modality panel opens.
    enter();
    ASSERT_TRUE(frm->pnlModDet->isVisible());
    ASSERT_TRUE(enterAte(frm->btConfirmaMod));
    enter();
    EXPECT_FALSE(frm->pnlModDet->isVisible());
    ASSERT_TRUE(enterAte(frm->btConfCFOP));
    enter();
    EXPECT_FALSE(frm->pnlCfopProd->isVisible());
    // Confirming the CFOP panel puts the focus on the unit, past the code and the description,
    // which are already settled.
    ASSERT_EQ(QApplication::focusWidget(), frm->edUnProd);
    ASSERT_TRUE(enterAte(frm->edQtdeProd));
    QTest::keyClicks(frm->edQtdeProd, "3");
    ASSERT_TRUE(enterAte(frm->edStProd));
    // The question is expected only from the next Enter, the one pressed on the ST field.
    ScriptedBoxes boxes;
    boxes.Expect(QStringLiteral("DESEJA REGISTRAR PRODUTO"), QStringLiteral("ATENÇÃO"), mrYes);
    enter();
    ASSERT_EQ(frm->cdsItens.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(Num(*frm, 1, "QTDE_VEND"), 3);
    EXPECT_EQ(QApplication::focusWidget(), frm->edCodProd);
}

// A refused value must leave the user in the field at fault, and nothing may reach cdsItens.
TEST_F(NFeItemsTest, RefusalsOfTheRowKeepTheFocus)
{
    Produto({"1"});
    Produto({"5", "UN", "040", 10, 0});
    auto frm = Janela();
    Incluir(*frm);
    Abre(*frm, "1");
    // Each refused text, then one the field takes.
    const std::tuple<QLineEdit *, const char *, QString, const char *> recusas[] = {
        {frm->edQtdeProd, "", QStringLiteral("Informe Quantidade Valida!"), "1"},
        {frm->edVUnitProd, "", QStringLiteral("Informe Valor Unitario Valido!"), "2"},
        {frm->edIcmProd, "", QStringLiteral("Informe ICMS Valido!"), "18"},
        {frm->edIpiProd, "", QStringLiteral("Informe IPI Valido!"), "0"},
        {frm->edAliqST, "", QStringLiteral("Informe Aliquota ST Valida!"), "0"},
        {frm->edAliqST, "18", QStringLiteral("Aliquota Invalida para Produto sem ST ou CST Informado"), "0"},
    };
    // The last case refuses a rate of 18 that is well formed, because the product has no ST; the
    // others refuse an empty text.
    for (const auto &[ed, texto, mensagem, aceito] : recusas) {
        SCOPED_TRACE(Q(mensagem));
        ScriptedBoxes boxes;
        boxes.Expect(mensagem, ApplicationTitle());
        Troca(ed, QString::fromLatin1(texto));
        EXPECT_TRUE(ed->hasFocus());
        // The field is given an accepted value before the next case, since moving the focus away
        // checks it again and would repeat the message.
        ed->setText(QString::fromLatin1(aceito));
    }
    // CST 040 takes no ICMS rate.
    frm->edCstProd->setText("040");
    {
        ScriptedBoxes boxes;
        boxes.Expect(QStringLiteral("Aliquota Invalida para o Produto com CST Informado"), ApplicationTitle());
        Troca(frm->edIcmProd, "18");
        EXPECT_TRUE(frm->edIcmProd->hasFocus());
    }
    // An ST rate with a zero ICMS rate is refused at registration.
    frm->edCstProd->setText("010");
    // With CST 010 and ST "S" the rate of 18 refused in the table above is now accepted by its own
    // field.
    frm->edStProd->setText("S");
    {
        ScriptedBoxes boxes;
        // Each rate passes alone. The pair, ICMS 0 with ST 18, is compared only when the ST field
        // is left, so the message is expected from there on.
        Troca(frm->edIcmProd, "0");
        Troca(frm->edAliqST, "18");
        boxes.Expect(QStringLiteral("ALIQUOTA ICMS DEVE SER INFORMADA COM ST"), ApplicationTitle());
        frm->edStProd->setFocus();
        QTest::keyClick(frm->edStProd, Qt::Key_Tab);
        // The focus goes back to the ICMS rate, although it was the ST field that was left.
        EXPECT_TRUE(frm->edIcmProd->hasFocus());
    }
    EXPECT_EQ(frm->cdsItens.RecordCount(), 0);
}

TEST_F(NFeItemsTest, StockRuleBarsIntoKilogramsAndThePriceShown)
{
    // Products 1 and 8 are alike, with 2 in stock, so a quantity of 3 goes one below zero. Two are
    // needed because the first pass registers product 1, and opening it again would ask whether to
    // change it.
    Produto({"1", "UN", "000", 10, 18, 2});
    Produto({"8", "UN", "000", 10, 18, 2});
    Produto({"9", "BR", "000", 10, 18, 10, 2.5});
    auto frm = Janela();
    Incluir(*frm);
    for (const bool valida : {false, true}) {
        SCOPED_TRACE(valida);
        // The setting is written with the window already open, so each pass depends on it being
        // read again.
        Ini(valida ? QStringLiteral("VALID_EST=1\r\n") : QStringLiteral("VALID_EST=0\r\n"));
        Abre(*frm, valida ? "8" : "1");
        ScriptedBoxes boxes;
        if (valida)
            boxes.Expect(QStringLiteral("ESTOQUE NÃO PODE FICAR NEGATIVO!\rVERIFIQUE QUANTIDADE INFORMADA"),
                         ApplicationTitle());
        Troca(frm->edQtdeProd, "3");
        // With the rule on, the quantity is cleared and the focus returns to the product code;
        // with it off, the 3 is kept and shown with four decimals.
        EXPECT_EQ(frm->edQtdeProd->text(), valida ? "" : "3,0000");
        EXPECT_EQ(frm->edCodProd->hasFocus(), valida);
        if (!valida) {
            Troca(frm->edVUnitProd, "1234,5");
            EXPECT_EQ(frm->edVUnitProd->text(), "1.234,5000");
            frm->edAliqST->setFocus();
            boxes.Expect(QStringLiteral("DESEJA REGISTRAR PRODUTO"), QStringLiteral("ATENÇÃO"), mrYes);
            // The first Tab only reaches the ST field; the second leaves it and raises the
            // question.
            QTest::keyClick(frm->edAliqST, Qt::Key_Tab);
            QTest::keyClick(frm->edStProd, Qt::Key_Tab);
            // A Currency counts ten-thousandths, so 1234.5 is 12345000. This also shows that the
            // thousands point in the displayed text does not spoil the value read back.
            EXPECT_EQ(frm->cdsItens.FieldByName("VUNIT").AsCurrency(), Currency::FromRaw(12345000));
        }
    }
    Abre(*frm, "9");
    // The stock rule is still on from the last pass, but 10 in stock covers both 3 bars and the
    // 7.5 kilograms they become.
    Troca(frm->edQtdeProd, "3");
    {
        ScriptedBoxes boxes;
        boxes.Expect(QStringLiteral("DESEJA CONVERTER BARRAS EM QUILOS?"), QStringLiteral("ATENÇÃO"), mrYes);
        // Leaving the price raises the question. A bar weighs 2.5 kg, so 3 bars become 7.5 KG and
        // the price 10 / 2.5 = 4; the total stays 30 either way.
        Troca(frm->edVUnitProd, "10");
    }
    EXPECT_EQ(frm->edUnProd->text(), "KG");
    EXPECT_EQ(frm->edVUnitProd->text(), "4,0000");
    EXPECT_EQ(frm->edQtdeProd->text(), "7,5000");
    Registra(*frm, "7,5", "4");
    EXPECT_EQ(frm->cdsItens.FieldByName("UN").AsString(), "KG");
    EXPECT_EQ(frm->cdsItens.FieldByName("tProd").AsCurrency(), Currency(30));
}

TEST_F(NFeItemsTest, AListedProductIsChangedInPlaceAndDeletingRenumbers)
{
    for (const char *c : {"1", "2", "3"})
        Produto({c});
    auto frm = Janela(QStringLiteral("1"));
    Incluir(*frm);
    Item(*frm, "1", "1", "");
    Item(*frm, "2", "2", "");
    Item(*frm, "3", "3", "");
    EXPECT_EQ(Campo(*frm, 1, "CST_SIMPLES"), "102");   // the Simples Nacional issuer's CSOSN
    {
        // Answering no drops the entry: the code is emptied and the listed item stays as it was.
        ScriptedBoxes boxes;
        boxes.Expect(QStringLiteral("DESEJA ALTERAR PRODUTO"), QStringLiteral("ATENÇÃO"), mrNo);
        frm->edCodProd->setFocus();
        QTest::keyClicks(frm->edCodProd, "2");
        QTest::keyClick(frm->edCodProd, Qt::Key_Return);
        EXPECT_TRUE(frm->edCodProd->text().isEmpty());
    }
    {
        ScriptedBoxes boxes;
        boxes.Expect(QStringLiteral("DESEJA ALTERAR PRODUTO"), QStringLiteral("ATENÇÃO"), mrYes);
        Abre(*frm, "2");
    }
    EXPECT_EQ(frm->edQtdeProd->text(), "2,0000");   // to the places a quantity is typed with
    // After a yes, registering writes over the open item: still three records, with product 2 in
    // its old place and its quantity now 5.
    Registra(*frm, "5", "");
    EXPECT_EQ(frm->cdsItens.RecordCount(), 3);
    EXPECT_DOUBLE_EQ(Num(*frm, 2, "QTDE_VEND"), 5);
    EXPECT_EQ(Campo(*frm, 2, "CODPROD"), "            2");

    // The deletion acts on the current record, so the cursor is put on item 2 first.
    frm->cdsItens.Locate(QStringLiteral("SEQ"), 2);
    {
        ScriptedBoxes boxes;
        boxes.Expect(QStringLiteral("CONFIRMA EXCLUSÃO DO ITEM SELECIONADO"), QStringLiteral("ATENÇÃO"), mrYes);
        frm->EXCLUIR1Click();
    }
    EXPECT_EQ(frm->cdsItens.RecordCount(), 2);
    // The item after the gap moves up from 3 to 2, so the sequence has no hole.
    EXPECT_EQ(Campo(*frm, 2, "CODPROD"), "            3");
    // Product 2 is no longer listed, so it enters as a new item, with no question, and takes the
    // next number, 3.
    Item(*frm, "2", "1", "");
    EXPECT_EQ(Campo(*frm, 3, "CODPROD"), "            2");
}

TEST_F(NFeItemsTest, ExitOfTheModalityPanelRestoresItsLines)
{
    Produto({"1"});
    auto frm = Janela();
    Incluir(*frm);
    frm->edCodProd->setFocus();
    QTest::keyClicks(frm->edCodProd, "1");
    QTest::keyClick(frm->edCodProd, Qt::Key_Return);
    QTest::keyClick(frm->edEstAtual, Qt::Key_Return);
    QTest::keyClick(frm->edCfopProd, Qt::Key_Tab);
    // Both lists are moved off their first line, otherwise the reset to index 0 would prove
    // nothing.
    frm->cbModIcms->setCurrentText("1 - PAUTA");
    frm->cbModST->setCurrentText("4 - MARGEM VALOR AGREGADO %");
    Clica(frm->btCancMod);
    EXPECT_EQ(frm->cbModIcms->currentIndex(), 0);
    EXPECT_EQ(frm->cbModST->currentIndex(), 0);
    EXPECT_FALSE(frm->pnlModDet->isVisible());
    // "SAIR" here steps back only one panel: the CFOP panel is usable again, with the focus on its
    // code.
    EXPECT_TRUE(frm->pnlCfopProd->isEnabled());
    EXPECT_TRUE(frm->edCfopProd->hasFocus());
    // "SAIR" of the CFOP panel abandons the item.
    frm->cbModIcms->setFocus();   // the CFOP check runs again as the code is left
    // The modality panel is open again and blocks the CFOP panel, so it has to be confirmed before
    // that panel's "SAIR" can be clicked.
    Clica(frm->btConfirmaMod);
    Clica(frm->btSairCFOP);
    EXPECT_FALSE(frm->pnlCfopProd->isVisible());
    // Abandoning the item unlocks the header and leaves the row ready for another code.
    EXPECT_TRUE(frm->pnlDados->isEnabled());
    EXPECT_TRUE(frm->edCodProd->text().isEmpty());
    EXPECT_TRUE(frm->edCodProd->hasFocus());
    EXPECT_EQ(frm->cdsItens.RecordCount(), 0);
}

TEST_F(NFeItemsTest, SeveralMatchesOpenTheGridAndF2TheSearchPanel)
{
    for (const char *c : {"11", "12", "20"})
        Produto({c});
    auto frm = Janela();
    Incluir(*frm);
    frm->edCodProd->setFocus();
    // The text matches the descriptions of 11 and 12 but not of 20. With more than one match the
    // grid opens for a choice instead of a product being taken.
    QTest::keyClicks(frm->edCodProd, "PRODUTO 1");
    QTest::keyClick(frm->edCodProd, Qt::Key_Return);
    ASSERT_TRUE(frm->dbListaProduto->isVisible());
    EXPECT_TRUE(frm->dbListaProduto->hasFocus());
    EXPECT_EQ(frm->cdsListaProduto.RecordCount(), 2);
    // Enter takes the dataset's current record, so moving to the last one selects product 12.
    frm->cdsListaProduto.Last();
    QTest::keyClick(frm->dbListaProduto, Qt::Key_Return);
    EXPECT_FALSE(frm->dbListaProduto->isVisible());
    EXPECT_EQ(frm->edCodProd->text(), "           12");
    // From the choice on, the entry goes on as if the code had been typed.
    EXPECT_TRUE(frm->pnlEstoque->isVisible());
    QTest::keyClick(frm->edEstAtual, Qt::Key_Return);
    QTest::keyClick(frm->edCfopProd, Qt::Key_Tab);
    Clica(frm->btConfirmaMod);
    Clica(frm->btConfCFOP);
    Registra(*frm, "1", "");
    // Picking a listed product asks whether to change it.
    frm->edCodProd->setFocus();
    QTest::keyClicks(frm->edCodProd, "PRODUTO 1");
    QTest::keyClick(frm->edCodProd, Qt::Key_Return);
    frm->cdsListaProduto.Last();
    {
        ScriptedBoxes boxes;
        boxes.Expect(QStringLiteral("DESEJA ALTERAR PRODUTO"), QStringLiteral("ATENÇÃO"), mrNo);
        QTest::keyClick(frm->dbListaProduto, Qt::Key_Return);
    }
    EXPECT_EQ(frm->cdsItens.RecordCount(), 1);

    // F2: every product, then those of the description typed.
    frm->edCodProd->setFocus();
    QTest::keyClick(frm->edCodProd, Qt::Key_F2);
    ASSERT_TRUE(frm->pnlListaProduto->isVisible());
    EXPECT_EQ(frm->cdsListaProduto.RecordCount(), 3);
    EXPECT_TRUE(frm->dbgListaProduto->hasFocus());
    // A search with hits moves the focus to the grid, ready for a choice.
    Troca(frm->edLocDescProd, "PRODUTO 2");
    EXPECT_EQ(frm->cdsListaProduto.RecordCount(), 1);
    EXPECT_TRUE(frm->dbgListaProduto->hasFocus());
    Troca(frm->edLocCodProd, "99");   // no hit: the whole list again
    EXPECT_EQ(frm->cdsListaProduto.RecordCount(), 3);
    // Leaving the panel hides it, from a filter with hits too.
    ASSERT_TRUE(frm->edLocDescProd->hasFocus());
    frm->edCodProd->setFocus();
    // Moves between the search fields and the grid kept the panel open; it closes once the focus
    // goes to a widget outside it.
    EXPECT_FALSE(frm->pnlListaProduto->isVisible());
}

TEST_F(NFeItemsTest, TheCsosnNoticeShowsWhileTheMouseIsOverTheField)
{
    Produto({"1"});
    auto frm = Janela(QStringLiteral("1"));   // the Simples Nacional
    Incluir(*frm);
    frm->edCodProd->setFocus();
    QTest::keyClicks(frm->edCodProd, "1");
    QTest::keyClick(frm->edCodProd, Qt::Key_Return);
    QTest::keyClick(frm->edEstAtual, Qt::Key_Return);
    QTest::keyClick(frm->edCfopProd, Qt::Key_Tab);
    // The CSOSN field sits in the CFOP panel, which is disabled until the modalities are
    // confirmed.
    Clica(frm->btConfirmaMod);
    ASSERT_TRUE(frm->edCstSimpNac->isVisible());
    EXPECT_EQ(frm->edCstSimpNac->text(), "102");
    EXPECT_FALSE(frm->pnlAvisoCstSimplesNac->isVisible());

    // The events are sent straight to the field, so the result does not depend on where the real
    // pointer is. Enter has its own event class with positions, while Leave is a plain QEvent.
    const auto mouse = [&](QEvent::Type tipo) {
        if (tipo == QEvent::Enter) {
            QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
            QCoreApplication::sendEvent(frm->edCstSimpNac, &e);
        } else {
            QEvent e(tipo);
            QCoreApplication::sendEvent(frm->edCstSimpNac, &e);
        }
    };
    mouse(QEvent::Enter);
    EXPECT_TRUE(frm->pnlAvisoCstSimplesNac->isVisible());
    mouse(QEvent::Leave);
    EXPECT_FALSE(frm->pnlAvisoCstSimplesNac->isVisible());
    // Leaving the field hides it too.
    frm->edCstSimpNac->setFocus();
    mouse(QEvent::Enter);
    ASSERT_TRUE(frm->pnlAvisoCstSimplesNac->isVisible());
    // No Leave event is sent this time: losing the focus is enough to hide the notice.
    frm->cbOrigem->setFocus();
    EXPECT_FALSE(frm->pnlAvisoCstSimplesNac->isVisible());
}

// A CFOP description wider than its field shows its start each time it is
// set: the header's as the code is typed, the item's as its panel opens and
// as a listed item is opened again, while that panel is still hidden.
TEST_F(NFeItemsTest, LongCfopDescriptionsShowTheirStart)
{
    const QString natureza = QStringLiteral("VENDA DE MERCADORIA ADQUIRIDA OU RECEBIDA DE TERC.");
    // The description is changed before the window is opened, so every lookup below finds the long
    // text.
    Exec(QStringLiteral("update COD_FIS set NATU = '%1' where CODNO = '5102'").arg(natureza));
    Produto({"1"});
    auto frm = Janela();
    Incluir(*frm);
    // The list keeps 40 characters of the description.
    const auto mostraOInicio = [&](const QLineEdit *ed, const QString &texto) {
        const std::string nome = ed->objectName().toStdString();
        EXPECT_EQ(ed->text(), texto) << nome;
        // A line edit scrolls to its cursor, and setText leaves the cursor at the end. A long text
        // would then show its tail, unless the cursor is put back to 0.
        EXPECT_EQ(ed->cursorPosition(), 0) << nome;
        // The scan covers the whole window; only a report that names this field and says its end
        // is shown counts as a failure.
        for (const QString &c : TextFit::TextosCortados(*frm))
            EXPECT_FALSE(c.contains(ed->objectName()) && c.contains(QStringLiteral("mostra o fim"))) << c.toStdString();
    };
    const auto maisLargo = [&](const QLineEdit *ed) {
        // The text must really be wider than the field, otherwise its start would show wherever
        // the cursor stood.
        EXPECT_GT(ed->fontMetrics().horizontalAdvance(natureza), ed->width()) << ed->objectName().toStdString();
    };
    Troca(frm->edCFOP_COD, "5102");
    maisLargo(frm->edCFOP_DESC);
    mostraOInicio(frm->edCFOP_DESC, natureza);

    AbreAteModalidade(*frm, "1");
    maisLargo(frm->edCfopDescProd);
    mostraOInicio(frm->edCfopDescProd, natureza);
    // The picture is only for looking at; no check reads it.
    frm->grab().save(vnftest::TempDir(QStringLiteral("nfe_entry_cfop_longa")) + QStringLiteral("/painel_cfop.png"));
    Clica(frm->btConfCFOP);
    Registra(*frm, "1", "");
    ASSERT_EQ(frm->cdsItens.RecordCount(), 1);
    ASSERT_FALSE(frm->pnlCfopProd->isVisible());
    // Emptied so that the last check cannot pass on text left over from the first time the item
    // was opened.
    frm->edCfopDescProd->setText(QString());
    {
        ScriptedBoxes boxes;
        boxes.Expect(QStringLiteral("DESEJA ALTERAR PRODUTO"), QStringLiteral("ATENÇÃO"), mrYes);
        frm->edCodProd->setFocus();
        QTest::keyClicks(frm->edCodProd, "1");
        QTest::keyClick(frm->edCodProd, Qt::Key_Return);
    }
    ASSERT_TRUE(frm->pnlEstoque->isVisible());
    QTest::keyClick(frm->edEstAtual, Qt::Key_Return);
    ASSERT_TRUE(frm->pnlCfopProd->isVisible());
    // The item kept 40 of the 50 characters, so the text now ends at "RECEBID".
    mostraOInicio(frm->edCfopDescProd, natureza.left(40));
}
