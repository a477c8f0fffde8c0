/*
 * Gathers stock adjustments in a dataset and stores them together at the end. Starting a new
 * record creates the empty dataset, Enter in the quantity field appends the product on screen, and
 * a double-click on the grid removes the current row. Saving copies the rows into a plain list for
 * GravaAjuste and then clears the form. Clearing closes the dataset, so saving and removing first
 * test that it is open and has rows.
 */
#include "registers/frm_ajuste_estoque.h"

#include "registers/register_codes.h"
#include "registers/stock_store.h"

#include "fiscal/core/number_format.h"
#include "platform/db/z_query.h"
#include "platform/ui/control_events.h"
#include "platform/ui/edits.h"
#include "platform/ui/enter_focus.h"
#include "platform/ui/error_report.h"
#include "platform/ui/grid/db_grid.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/regional_settings.h"

#include <QDate>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TfrmAjusteEstoque::TfrmAjusteEstoque(TPrincipalCadastro principal, QWidget *owner)
    : TJanelaEstoque(std::move(principal), owner, QStringLiteral("TfrmAjusteEstoque"),
                     QStringLiteral("AJUSTE ESTOQUE PRODUTOS"), true, 160),
      cdsItens(QStringLiteral("cdsItens"))
{
    edAjuste = new QLineEdit(pnlDados);
    SetDigitsAndComma(edAjuste);
    dados->addWidget(new QLabel(QStringLiteral("EST. AJUST."), pnlDados), 0, 3);
    dados->addWidget(edAjuste, 1, 3);
    dbgItens = new TDBGrid(this);
    dbgItens->SetDataSet(&cdsItens);
    dbgItens->AddColumn(QStringLiteral("CODPROD"), QStringLiteral("COD_PROD"), 110, true);
    dbgItens->AddColumn(QStringLiteral("DESC_PROD"), QStringLiteral("DESCRICAO PROD."), 300, true);
    dbgItens->AddColumn(QStringLiteral("FORNECEDOR"), QString(), 200, true);
    dbgItens->AddColumn(QStringLiteral("QUANT"), QString(), 90, true, QStringLiteral("0.00"));
    // The cast needs the window's layout to be a QVBoxLayout. The grid goes in at position 1,
    // below the first entry, with a stretch of 1 to take up spare height.
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, dbgItens, 1);
    SetOnExit(edAjuste, Guarded([this] { edAjusteExit(); }));
    // Not wrapped in Guarded like its neighbours, because its bool result is needed; the handler
    // guards its own body instead.
    OnKeyDown(edAjuste, [this](QKeyEvent *e) { return edAjusteKeyDown(e); });
    OnDblClick(dbgItens, Guarded([this] { dbgItensDblClick(); }));
    Ligar();
}

void TfrmAjusteEstoque::LimpaQuantidades() { edAjuste->clear(); }

void TfrmAjusteEstoque::pLimpaCampos()
{
    TJanelaEstoque::pLimpaCampos();
    // Drops rows not yet saved; the refresh then makes the grid show the closed dataset.
    cdsItens.Close();
    dbgItens->Refresh();
}

void TfrmAjusteEstoque::btNovoClick()
{
    cdsItens.Close();
    // The definitions outlast Close, so a second new record would add the same four fields again
    // without this.
    cdsItens.FieldDefs().Clear();
    cdsItens.FieldDefs().Add(QStringLiteral("CODPROD"), ftString, 13);
    cdsItens.FieldDefs().Add(QStringLiteral("DESC_PROD"), ftString, 200);
    cdsItens.FieldDefs().Add(QStringLiteral("QUANT"), ftFloat);
    cdsItens.FieldDefs().Add(QStringLiteral("FORNECEDOR"), ftString, 200);
    cdsItens.CreateDataSet();
    dbgItens->Refresh();
    TJanelaEstoque::btNovoClick();
}

void TfrmAjusteEstoque::edAjusteExit()
{
    edAjuste->setText(NumeroReescrito(edAjuste->text(), QStringLiteral("0.0000")));
}

// Returns true for Enter whatever comes of it, even when the question is answered with no, and
// false for other keys.
bool TfrmAjusteEstoque::edAjusteKeyDown(QKeyEvent *key)
{
    if (!IsEnterKey(key))
        return false;
    // Without a current stock on screen there is nothing to adjust, so Enter ends here before the
    // question.
    if (edEstAtual->text().isEmpty())
        return true;
    Guarded([this] {
        if (MessageBox(QStringLiteral("Ajustar Estoque do Produto ?"), QStringLiteral("Atenção"), mtWarning,
                       {mbYes, mbNo}) != mrYes)
            return;
        // Read before Append, so that an exception over a bad number leaves no half-filled row
        // behind.
        const double quant = ReadNumber(edAjuste->text(), QStringLiteral("EST. AJUST."));
        cdsItens.Append();
        cdsItens.FieldByName(QStringLiteral("CODPROD")).SetAsString(edCodProd->text());
        cdsItens.FieldByName(QStringLiteral("DESC_PROD")).SetAsString(edNomeProd->text());
        cdsItens.FieldByName(QStringLiteral("QUANT")).SetAsFloat(quant);
        cdsItens.FieldByName(QStringLiteral("FORNECEDOR")).SetAsString(edFornecedor->text());
        cdsItens.Post();
        dbgItens->Refresh();
        // Moving the focus first runs edAjusteExit while the quantity is still there. Clearing
        // first would hand that handler an empty text to rewrite after the field had been emptied.
        edCodProd->setFocus(Qt::OtherFocusReason);
        for (QLineEdit *ed : {edCodProd, edNomeProd, edFornecedor, edEstAtual, edAjuste})
            ed->clear();
    })();
    return true;
}

void TfrmAjusteEstoque::dbgItensDblClick()
{
    if (!cdsItens.Active() || cdsItens.IsEmpty())
        return;
    if (MessageBox(QStringLiteral("Deseja Realmente excluir Produto?"), QStringLiteral("Atenção"), mtWarning,
                   {mbYes, mbNo}) != mrYes)
        return;
    // Removes the dataset's current row, the one the grid stands on.
    cdsItens.Delete();
    dbgItens->Refresh();
    edCodProd->setFocus(Qt::OtherFocusReason);
}

void TfrmAjusteEstoque::btGravarClick()
{
    if (!cdsItens.Active() || cdsItens.IsEmpty())
        return;
    // Answering no skips the reprocessing but not the saving. The callback may be unset, hence the
    // test before the call.
    if (MessageBox(QStringLiteral("Deseja Reprocessar Produto Prmeiro?"), QStringLiteral("Atenção"), mtWarning,
                   {mbYes, mbNo}) == mrYes &&
        principal_.REPROCESSAMENTO1Click)
        principal_.REPROCESSAMENTO1Click();
    std::vector<TLinhaAjuste> linhas;
    // Rows are passed on in list order, and a product entered twice stays as two lines.
    for (cdsItens.First(); !cdsItens.Eof(); cdsItens.Next())
        linhas.push_back({cdsItens.FieldByName(QStringLiteral("CODPROD")).AsString(),
                          cdsItens.FieldByName(QStringLiteral("QUANT")).AsFloat(),
                          cdsItens.FieldByName(QStringLiteral("FORNECEDOR")).AsString()});
    GravaAjuste(*principal_.qryComandoFB->Connection, linhas, QDate::currentDate());
    // Comes after the write, so if GravaAjuste throws, the rows stay in the grid for another try.
    btLimpaCamposClick();
}
