#include "issuing/nfe_entry/frm_venda_test_support.h"

#include "platform/ui/edit_mask.h"
#include "platform/ui/text_fit_test_support.h"

#include <QComboBox>
#include <QListWidget>

TEST_F(NFeEntryTest, AlterOfANoteWithProtocolShowsItDisabled)
{
    NotaGravada("000012", "135260000000099", 2);
    auto frm = Janela();
    {
        ScriptedBoxes boxes;
        boxes.Expect(QStringLiteral("Nota com Protocolo!\rNão Pode ser Alterada!"), ApplicationTitle());
        AbreNota(*frm, frm->spAlterar, "12");
    }
    EXPECT_EQ(frm->edNota->text(), "000012");
    EXPECT_TRUE(frm->edNota->isReadOnly());
    EXPECT_TRUE(frm->opNota.isEmpty());
    EXPECT_EQ(frm->edNome->text(), "MERCADO SETE");
    EXPECT_FALSE(frm->pnlDados->isEnabled());
    EXPECT_FALSE(frm->edCod->isEnabled());
}

TEST_F(NFeEntryTest, UnknownNumberIsNotFoundInAlterAndConsult)
{
    auto frm = Janela();
    for (QPushButton *modo : {frm->spAlterar, frm->spConsultar}) {
        ScriptedBoxes boxes;
        boxes.Expect(QStringLiteral("Nota não Encontrada!"), ApplicationTitle());
        AbreNota(*frm, modo, "99");
        EXPECT_FALSE(frm->pnlDados->isEnabled());
        EXPECT_TRUE(frm->edNota->isReadOnly());
    }
}

TEST_F(NFeEntryTest, AlterLoadsTheNoteAsStoredAndKeepsItEditable)
{
    NotaGravada("000020", "", 4);
    auto frm = Janela();
    {
        ScriptedBoxes boxes;   // no box: the note opens for editing
        AbreNota(*frm, frm->spAlterar, "20");
    }
    EXPECT_TRUE(frm->pnlDados->isEnabled());
    EXPECT_EQ(frm->cdsItens.RecordCount(), 4);
    EXPECT_EQ(frm->seq, 4);   // a new item gets number 5
    EXPECT_EQ(frm->edInscEstadual->text(), "778899");   // by the customer search
    EXPECT_EQ(MaskedText(frm->edEmissao), "02/03/2026");
    EXPECT_EQ(MaskedText(frm->edSaida), "03/03/2026");
    EXPECT_EQ(MaskedText(frm->edHora), "09:30");
    EXPECT_EQ(frm->cbFormaPgto->currentIndex(), 9);   // 14: Duplicata Mercantil
    EXPECT_EQ(frm->edCFOP_DESC->text(), "VENDA FORA");
    EXPECT_EQ(frm->edDescTransp->text(), "O PROPRIO");
    EXPECT_EQ(frm->edPesoBruto->text(), "1,5");
    EXPECT_EQ(frm->cbFrete->currentIndex(), 1);
    EXPECT_EQ(frm->edAdic[0]->text(), "LINHA UM");
    // As stored, not recomputed from the items (4 x 30).
    EXPECT_EQ(frm->edTotProd->text().replace(u',', u'.'), "999.99");
    EXPECT_EQ(frm->edTotNota->text().replace(u',', u'.'), "123.45");
    frm->cdsItens.Last();
    EXPECT_EQ(frm->cdsItens.FieldByName("SEQ").AsInteger(), 4);
    EXPECT_EQ(frm->cdsItens.FieldByName("QTDE_VEND").AsCurrency(), Currency::FromRaw(41235));
    EXPECT_EQ(frm->cdsItens.FieldByName("CFOP_DESC").AsString(), "VENDA FORA");
}

TEST_F(NFeEntryTest, DeletingGivesEachProductItsStoredQuantityBack)
{
    NotaGravada("000030", "", 3);
    auto frm = Janela();
    const QString antes = Estoques();
    {
        ScriptedBoxes boxes;
        boxes.Expect(QStringLiteral("DESEJA EXCKUIR NOTA?"), QStringLiteral("ATENÇÃO"), mrNo);
        AbreNota(*frm, frm->spExcluir, "30");
    }
    EXPECT_EQ(Estoques(), antes);
    EXPECT_EQ(Isql("select count(*) from ARQ_SAI1").trimmed(), "3");
    EXPECT_EQ(frm->edNome->text(), "MERCADO SETE");   // on view
    {
        ScriptedBoxes boxes;
        boxes.Expect(QStringLiteral("DESEJA EXCKUIR NOTA?"), QStringLiteral("ATENÇÃO"), mrYes);
        boxes.Expect(QStringLiteral("NOTA EXCLUIDA COM SUCESSO"), ApplicationTitle());
        AbreNota(*frm, frm->spExcluir, "30");
    }
    EXPECT_EQ(Estoques(), "P1 11.1235\nP2 12.1235\nP3 13.1235");
    EXPECT_EQ(Isql("select count(*) from ARQ_SAI").trimmed() + Isql("select count(*) from ARQ_SAI1").trimmed(), "00");
    EXPECT_TRUE(frm->edNome->text().isEmpty());
    EXPECT_FALSE(frm->pnlDados->isEnabled());
}

TEST_F(NFeEntryTest, ANoteWithProtocolIsNotDeleted)
{
    NotaGravada("000031", "135260000000100", 1);
    auto frm = Janela();
    {
        ScriptedBoxes boxes;
        boxes.Expect(QStringLiteral("Nota com Protocolo!\rNão Pode ser Excluida!"), ApplicationTitle());
        AbreNota(*frm, frm->spExcluir, "31");
    }
    EXPECT_EQ(Isql("select count(*) from ARQ_SAI1").trimmed(), "1");
}

TEST_F(NFeEntryTest, CustomerCodeIsSearchedWithFiveDigits)
{
    auto frm = Janela();
    Clica(frm->spIncluir);
    EXPECT_EQ(frm->edMOD->text(), "55");
    EXPECT_EQ(frm->edDescTransp->text(), "O PROPRIO");
    {
        ScriptedBoxes boxes;
        frm->edCod->setFocus();
        QTest::keyClicks(frm->edCod, "7");
        QTest::keyClick(frm->edCod, Qt::Key_Return);
    }
    EXPECT_EQ(frm->edCod->text(), "00007");
    EXPECT_EQ(frm->edNome->text(), "MERCADO SETE");
    EXPECT_EQ(frm->edUF->text(), "RJ");
    {
        ScriptedBoxes boxes;
        boxes.Expect(QStringLiteral("CLIENTE BLOQUEADO"), ApplicationTitle());
        frm->edCod->setFocus();
        frm->edCod->setText("8");
        QTest::keyClick(frm->edCod, Qt::Key_Return);
    }
    EXPECT_TRUE(frm->edCod->text().isEmpty());
    EXPECT_TRUE(frm->edNome->text().isEmpty());
}

TEST_F(NFeEntryTest, TheWindowIs1010PixelsWide)
{
    auto frm = Janela();
    Clica(frm->spIncluir);
    EXPECT_EQ(frm->width(), 1010);
    Foto(*frm, QStringLiteral("frm_venda"));
    // Every caption, list line and field reads whole at that width.
    const QStringList cortados = TextFit::TextosCortados(*frm);
    EXPECT_TRUE(cortados.isEmpty()) << cortados.join(u'\n').toStdString();
}

TEST_F(NFeEntryTest, CarrierIsTheIssuerItselfOrTheOneMatch)
{
    auto frm = Janela();
    Clica(frm->spIncluir);
    Digita(frm->edCodTransp, "");
    EXPECT_EQ(frm->edDescTransp->text(), "O PROPRIO");
    frm->edCodTransp->setFocus();
    Digita(frm->edCodTransp, "RAPIDO");
    EXPECT_EQ(frm->edCodTransp->text(), "00003");
    EXPECT_EQ(frm->edDescTransp->text(), "RAPIDO SUL");
    EXPECT_EQ(frm->edPlacaUFTransp->text(), "ABC-1234/SP");
    frm->edCodTransp->clear();
    Digita(frm->edCodTransp, "3");   // by its code
    EXPECT_EQ(frm->edDescTransp->text(), "RAPIDO SUL");
    frm->edCodTransp->clear();
    Digita(frm->edCodTransp, "NINGUEM");
    EXPECT_EQ(frm->edDescTransp->text(), "O PROPRIO");
    EXPECT_TRUE(frm->edCodTransp->hasFocus());
}

// The exit date, the brand and indicator lists and the CFOP list, by keys.
// A refused field keeps the focus with its text: the test mends it, as a
// user would, before it goes on (the window would refuse again).
TEST_F(NFeEntryTest, TheExitDateAndThePickListsByKeys)
{
    auto frm = Janela();
    Clica(frm->spIncluir);
    frm->edSaida->setFocus();
    {
        ScriptedBoxes boxes;
        boxes.Expect(QStringLiteral("Erro na Data Informada"), ApplicationTitle());
        SetMaskedText(frm->edSaida, "31/02/2026");
        QTest::keyClick(frm->edSaida, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), frm->edSaida);
    }
    SetMaskedText(frm->edSaida, QString());   // the blank mask is taken
    QTest::keyClick(frm->edSaida, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), frm->edDBA);

    QTest::keyClick(frm->edDBA, Qt::Key_Tab);
    ASSERT_TRUE(frm->cbListaDBA->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), frm->cbListaDBA);
    EXPECT_EQ(frm->cbListaDBA->currentRow(), 0);
    frm->cbListaDBA->setCurrentRow(6);   // "06 - ELO"
    QTest::keyClick(frm->cbListaDBA, Qt::Key_Return);
    EXPECT_EQ(frm->edDBA->text(), "06");
    EXPECT_FALSE(frm->cbListaDBA->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), frm->edMOD);

    Digita(frm->edIND, "");
    ASSERT_TRUE(frm->cbListaInd->isVisible());
    frm->cbListaInd->setCurrentRow(6);   // the note line
    {
        ScriptedBoxes boxes;
        boxes.Expect(QStringLiteral("Opção Invalida"), ApplicationTitle());
        QTest::keyClick(frm->cbListaInd, Qt::Key_Return);
    }
    ASSERT_TRUE(frm->cbListaInd->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), frm->cbListaInd);
    EXPECT_EQ(frm->cbListaInd->currentRow(), 0);
    frm->cbListaInd->setCurrentRow(1);
    QTest::keyClick(frm->cbListaInd, Qt::Key_Return);
    EXPECT_EQ(frm->edIND->text(), "1");
    EXPECT_EQ(QApplication::focusWidget(), frm->edCFOP_COD);

    // A customer in RJ: the empty CFOP lists the codes beginning with 6.
    frm->edUF->setText("RJ");
    QTest::keyClick(frm->edCFOP_COD, Qt::Key_Tab);
    ASSERT_TRUE(frm->cbListaCFOP->isVisible());
    QStringList linhas;
    for (int i = 0; i < frm->cbListaCFOP->count(); ++i)
        linhas << frm->cbListaCFOP->item(i)->text();
    EXPECT_EQ(linhas.join(u'|'), "6102 - VENDA FORA|6108 - VENDA NAO CONTRIB");
    frm->cbListaCFOP->setCurrentRow(1);
    QTest::keyClick(frm->cbListaCFOP, Qt::Key_Return);
    EXPECT_EQ(frm->edCFOP_COD->text(), "6108");
    EXPECT_EQ(frm->edCFOP_DESC->text(), "VENDA NAO CONTRIB");
    EXPECT_EQ(QApplication::focusWidget(), frm->edCodTransp);
}

// The totals panel, once the item entry has enabled it: entering it goes to
// the gross weight; the values read "0.00"; "ADICIONAIS" on "S" opens the
// additional-data panel, whose last line leads to the freight list.
TEST_F(NFeEntryTest, TheTotalsPanelMoves)
{
    auto frm = Janela();
    Clica(frm->spIncluir);
    frm->pnlTotais->setEnabled(true);
    frm->edVlrFrete->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), frm->edPesoBruto);
    frm->edPesoBruto->selectAll();   // typed over the recomputed weight
    QTest::keyClicks(frm->edPesoBruto, "1a,5");
    QTest::keyClick(frm->edPesoBruto, Qt::Key_Tab);
    const auto valor = [](QLineEdit *ed) { return ed->text().replace(u',', u'.'); };
    EXPECT_EQ(valor(frm->edPesoBruto), "1.50");
    EXPECT_EQ(QApplication::focusWidget(), frm->edPesoLiq);
    QTest::keyClick(frm->edPesoLiq, Qt::Key_Tab);
    EXPECT_EQ(valor(frm->edPesoLiq), "0.00");
    frm->edOutras->setText("7");   // set by code: as if left
    EXPECT_EQ(valor(frm->edOutras), "7.00");

    // Left on "S" (its list drops down on entering: a popup the test skips).
    frm->cbAdicional->setCurrentText("S");
    frm->cbAdicionalExit();
    ASSERT_TRUE(frm->pnlDadosAdic->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), frm->edAdic[0]);
    frm->edAdic[13]->setFocus();
    QTest::keyClick(frm->edAdic[13], Qt::Key_Tab);
    EXPECT_FALSE(frm->pnlDadosAdic->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), frm->cbFrete);
    EXPECT_TRUE(frm->pnlTotais->isEnabled());
    EXPECT_FALSE(frm->dadosAdicMov);   // used up by entering the totals again
}

// "ADICIONAIS" and "CORPO" drop their lists down on entering: the list is a
// window of its own, and the focus going there and back neither leaves the
// totals panel (which would disable it, leaving no control with the focus)
// nor enters it again (which would send the focus back to the weight).
TEST_F(NFeEntryTest, TheListsDroppedDownInTheTotalsKeepTheFocusMovingByEnter)
{
    auto frm = Janela();
    Clica(frm->spIncluir);
    frm->show();
    frm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frm.get()));
    frm->pnlTotais->setEnabled(true);
    frm->edPesoBruto->setFocus();
    for (int i = 0; i < 10 && QApplication::focusWidget() != frm->edTotNota; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), frm->edTotNota);
    for (QComboBox *lista : {frm->cbAdicional, frm->cbCorpo}) {
        SCOPED_TRACE(lista->objectName().toStdString());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        if (lista == frm->cbCorpo) {   // past the freight list
            EXPECT_EQ(QApplication::focusWidget(), frm->cbFrete);
            QTest::keyClick(frm->cbFrete, Qt::Key_Return);
        }
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 2000));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);   // the "N" proposed
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 2000));
        EXPECT_TRUE(frm->pnlTotais->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), lista);
        EXPECT_EQ(lista->currentText(), "N");
    }
    QTest::keyClick(frm->cbCorpo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), frm->edEspecie);
}
