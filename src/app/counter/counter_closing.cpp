// The counter's closing: the closing key (F8), the discount edits, the
// final computation, the payments, the store timer and the clearing.
#include "app/counter/caixa.h"

#include "app/counter/counter_math.h"
#include "app/counter/counter_support.h"
#include "platform/ui/grid/db_grid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace Counter;

// Rebuilds the subtotal from the item rows. It is written to its edit first and the payments are
// emptied next, because pCalculoFinal reads both: the subtotal as the edit's text, the payments as
// a sum over their rows.
void TCaixa::pAjustaTotal()
{
    Protegido([this] {
        const TFormatSettings fs = Regional();
        edVlrTotalVenda->setText(Texto(SomaTotaisItens(cdsItens, fs), 2, fs));
        pEsvaziaPagamentos();
        edDescProd->clear();
        pCalculoFinal();
    });
}

// ---- Discount ----------------------------------------------------------------

void TCaixa::edDesValorEnter()
{
    SelecionaTudo(edDesValor);
    // Kept so that the exit handler can tell whether the discount really changed; an empty edit
    // counts as zero.
    descVlrAnterior = edDesValor->text().isEmpty() ? Currency() : Numero(edDesValor->text(), Regional());
}

void TCaixa::edDescPercEnter()
{
    SelecionaTudo(edDescPerc);
    descPercAnterior = edDescPerc->text().isEmpty() ? Currency() : Numero(edDescPerc->text(), Regional());
}

void TCaixa::edDesValorChange() { altDesconto = QStringLiteral("V"); }

void TCaixa::edDescPercChange() { altDesconto = QStringLiteral("P"); }

void TCaixa::edDesValorExit()
{
    if (edDesValor->text().isEmpty())
        return;
    LeDigitado(edDesValor, QStringLiteral("Desconto (R$)"));
    const TFormatSettings fs = Regional();
    edDesValor->setText(Arredonda(edDesValor->text(), 2, fs));
    // Both sides are compared after rounding to two decimals, so passing through the edit
    // unchanged keeps the payments. A changed discount changes the total, so the payments are
    // dropped before the new total is computed: 10 on 30.00 gives 33.33 % and a total of 20.00.
    if (Numero(edDesValor->text(), fs) != descVlrAnterior) {
        pEsvaziaPagamentos();
        pCalculoFinal();
    }
}

void TCaixa::edDescPercExit()
{
    if (edDescPerc->text().isEmpty())
        return;
    LeDigitado(edDescPerc, QStringLiteral("Desconto (%)"));
    const TFormatSettings fs = Regional();
    edDescPerc->setText(Arredonda(edDescPerc->text(), 2, fs));
    // Same rule as for the value: only a changed percentage empties the payments. 10 % on 30.00
    // writes 3.00 to the value edit and leaves 27.00 to pay.
    if (Numero(edDescPerc->text(), fs) != descPercAnterior) {
        pEsvaziaPagamentos();
        pCalculoFinal();
    }
}

void TCaixa::pCalculoFinal()
{
    // With consultaNF set the edits hold the totals of a loaded sale, which must not be computed
    // over.
    if (consultaNF)
        return;
    const TFormatSettings fs = Regional();
    const TCalculoFinal r = CalculoFinal(altDesconto, edVlrTotalVenda->text(), edDesValor->text(), edDescPerc->text(),
                                         SomaPagamentos(cdsFormaPgto, fs), fs);
    // The mode is copied before the other discount edit is written, so a change handler run by
    // setText could not switch the branch. Clearing altDesconto comes after the write, so that no
    // mode is left behind for the next computation.
    const QString modo = altDesconto;
    if (modo == u"V")
        edDescPerc->setText(r.descPerc);
    else if (modo == u"P")
        edDesValor->setText(r.descValor);
    if (!modo.isEmpty())
        altDesconto.clear();
    edTotalRec->setText(r.total);
    edVlrRecebido->setText(r.recebido);
    edTroco->setText(r.troco);
}

// ---- Payments ----------------------------------------------------------------

void TCaixa::pEsvaziaPagamentos()
{
    // Drops the rows only. The received and change edits keep their old amounts until the caller
    // runs pCalculoFinal.
    cdsFormaPgto.EmptyDataSet();
    dbFormaPgto->Refresh();
}

void TCaixa::cbFormaPgtoEnter()
{
    Protegido([this] {
        const TFormatSettings fs = Regional();
        const Currency total = Numero(edTotalRec->text(), fs);
        // The list drops down only while something is still owed: with a total of 30.00 it opens
        // at 20.00 received and stays closed at 35.00. A zero total never opens it.
        if (Numero(edVlrRecebido->text(), fs) < total && total > Currency())
            cbFormaPgto->showPopup();
    });
}

void TCaixa::edVlrPgtoEnter() { SelecionaTudo(edVlrPgto); }

void TCaixa::pAdicionaPagamento()
{
    const QString escolha = cbFormaPgto->currentText();
    // The first two characters of the choice are the payment's key: "01|Dinheiro" gives 01. One
    // row is allowed per code.
    const QString codigo = escolha.left(2);
    if (cdsFormaPgto.Locate(QStringLiteral("COD"), codigo)) {
        // A refusal leaves the choice and the amount in place, so leaving the amount edit
        // afterwards tries the same payment again.
        ShowMessage(QStringLiteral("Forma de Pagamento ja Utilizada"));
        return;
    }
    LeDigitado(edVlrPgto, QStringLiteral("Valor do Pagamento"));
    const QString valor = Arredonda(edVlrPgto->text(), 2, Regional());
    cdsFormaPgto.Append();
    cdsFormaPgto.FieldByName(QStringLiteral("COD")).SetAsString(codigo);
    cdsFormaPgto.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(escolha);
    cdsFormaPgto.FieldByName(QStringLiteral("VALOR")).SetAsString(valor);
    cdsFormaPgto.Post();
    dbFormaPgto->Refresh();
    // Emptying the amount also keeps the payment from being added twice: when Enter has added it
    // and the focus then moves on, edVlrPgtoExit finds an empty edit and returns.
    cbFormaPgto->setCurrentIndex(-1);
    cbFormaPgto->clearEditText();
    edVlrPgto->clear();
    pCalculoFinal();
}

void TCaixa::edVlrPgtoKeyDown()
{
    if (!cbFormaPgto->currentText().isEmpty() && !edVlrPgto->text().isEmpty())
        pAdicionaPagamento();
}

void TCaixa::edVlrPgtoExit()
{
    if (edVlrPgto->text().isEmpty())
        return;
    LeDigitado(edVlrPgto, QStringLiteral("Valor do Pagamento"));
    edVlrPgto->setText(Arredonda(edVlrPgto->text(), 2, Regional()));
    // Without a choice the amount is only rounded and waits in the edit.
    if (!cbFormaPgto->currentText().isEmpty())
        pAdicionaPagamento();
}

void TCaixa::dbFormaPgtoDblClick()
{
    if (!cdsFormaPgto.Active() || cdsFormaPgto.IsEmpty())
        return;
    if (!Pergunta(QStringLiteral("Deseja realmente excluir Pagamento ?"), QStringLiteral("Atenção")))
        return;
    cdsFormaPgto.Delete();
    dbFormaPgto->Refresh();
    cbFormaPgto->setFocus();
    // The sum now covers the remaining rows, so received and change follow the deletion.
    pCalculoFinal();
}

void TCaixa::edVlrRecebidoExit()
{
    if (!edVlrRecebido->text().isEmpty())
        edVlrRecebido->setText(Arredonda(edVlrRecebido->text(), 2, Regional()));
}

void TCaixa::edTrocoExit()
{
    if (!edTroco->text().isEmpty())
        edTroco->setText(Arredonda(edTroco->text(), 2, Regional()));
}

// ---- Store timer -------------------------------------------------------------

void TCaixa::tVerificaGravarTimer()
{
    bool cobre = false;
    try {
        const TFormatSettings fs = Regional();
        const Currency total = Numero(edTotalRec->text(), fs);
        // The second condition keeps an empty sale out, since 0.00 received would cover a total of
        // 0.00.
        cobre = Numero(edVlrRecebido->text(), fs) >= total && total > Currency();
    } catch (const std::exception &) {
        cobre = false; // a total that is no number is never storable
    }
    if (cobre) {
        // Only storing is enabled here; the send button is left as it is. When the total is not
        // covered, both go off.
        btGravaNFCE->setEnabled(true);
    } else {
        btGravaNFCE->setEnabled(false);
        btEnviaBFCE->setEnabled(false);
    }
}

// ---- Clearing ----------------------------------------------------------------

void TCaixa::pLimpaCamposProd(const QString &cAtual)
{
    // cAtual names the edit whose text is kept, so a lookup does not wipe what is being typed. Any
    // other text, such as the empty one from pLimpaCampos, clears all three.
    if (cAtual != u"CODIG")
        edCodProd->clear();
    if (cAtual != u"DESCR")
        edDescProd->clear();
    if (cAtual != u"BARRAC")
        edCodBarraProd->clear();
    edUnProd->clear();
    edIcms->clear();
    edQuantProd->clear();
    edPrVendaProd->clear();
}

void TCaixa::pLimpaCampos()
{
    const TFormatSettings fs = Regional();
    edCodCliente->clear();
    edNomeCliente->clear();
    pLimpaCamposProd(QString());
    // Zeros rather than empty texts, because other handlers read these edits as numbers.
    for (QLineEdit *e : {edVlrTotalVenda, edDesValor, edDescPerc, edTotalRec, edVlrRecebido, edTroco})
        e->setText(Texto(0, 2, fs));
    cbFormaPgto->setCurrentIndex(-1);
    cbFormaPgto->clearEditText();
    edVlrPgto->clear();
    for (TClientDataSet *cds : {&cdsItens, &cdsFormaPgto}) {
        // Closing and creating again leaves both tables empty and open, ready for the next Append.
        cds->Close();
        cds->CreateDataSet();
    }
    dbProdVendidos->Refresh();
    dbFormaPgto->Refresh();
}
