/*
 * Books one entry or exit of a product's stock from the quantity and type typed in the window; the
 * base window looks the product up and clears the fields. Leaving a field only rewrites or checks
 * its text, and Enter in the type field runs the same handler as the save button. That handler
 * tests type, code, quantity and lookup in turn and reaches the database only when all of them
 * pass.
 */
#include "registers/frm_baixa_manual.h"

#include "registers/register_codes.h"
#include "registers/stock_store.h"

#include "fiscal/core/number_format.h"
#include "platform/db/z_query.h"
#include "platform/ui/control_events.h"
#include "platform/ui/edits.h"
#include "platform/ui/enter_focus.h"
#include "platform/ui/error_report.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/regional_settings.h"

#include <QDate>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

TfrmBaixaManual::TfrmBaixaManual(TPrincipalCadastro principal, QWidget *owner)
    : TJanelaEstoque(std::move(principal), owner, QStringLiteral("TfrmBaixaManual"), QStringLiteral("MOVIMENTO MANUAL"),
                     false, 72)
{
    edBaixa = new QLineEdit(pnlDados);
    SetDigitsAndComma(edBaixa);
    edTpMov = new QLineEdit(pnlDados);
    SetUpperCase(edTpMov);
    edTpMov->setMaxLength(1);
    dados->addWidget(new QLabel(QStringLiteral("QUANT. MOV."), pnlDados), 0, 3);
    dados->addWidget(new QLabel(QStringLiteral("TIPO MOV."), pnlDados), 0, 4);
    dados->addWidget(edBaixa, 1, 3);
    dados->addWidget(edTpMov, 1, 4);
    SetOnExit(edBaixa, Guarded([this] { edBaixaExit(); }));
    SetOnExit(edTpMov, Guarded([this] { edTpMovExit(); }));
    // The selection waits for the next turn of the event loop, because a mouse press that gives
    // the focus places the cursor afterwards and would undo it. With a limit of one character, an
    // old letter that is not selected would block the new one.
    OnEnter(edTpMov, [this] { QTimer::singleShot(0, edTpMov, [this] { edTpMov->selectAll(); }); });
    OnKeyDown(edTpMov, [this](QKeyEvent *e) { return edTpMovKeyDown(e); });
    Ligar();
}

void TfrmBaixaManual::LimpaQuantidades()
{
    edBaixa->clear();
    edTpMov->clear();
}

void TfrmBaixaManual::edBaixaExit()
{
    edBaixa->setText(NumeroReescrito(edBaixa->text(), QStringLiteral("0.0000")));
}

bool TfrmBaixaManual::TipoAceito()
{
    if (TipoMovimentoValido(edTpMov->text().trimmed()))
        return true;
    ShowMessage(QStringLiteral("Deve ser Informado para este Campo S ou E"));
    edTpMov->setFocus(Qt::OtherFocusReason);
    return false;
}

void TfrmBaixaManual::edTpMovExit()
{
    // An empty type may be left without a message, so the user can go back to the other fields.
    if (!edTpMov->text().trimmed().isEmpty())
        TipoAceito();
}

bool TfrmBaixaManual::edTpMovKeyDown(QKeyEvent *key)
{
    if (!IsEnterKey(key))
        return false;
    Guarded([this] { btGravarClick(); })();
    return true;
}

void TfrmBaixaManual::btGravarClick()
{
    const QString tipo = edTpMov->text().trimmed();
    if (tipo.isEmpty() || edCodProd->text().isEmpty())
        return;
    const double quant = ReadNumber(edBaixa->text(), QStringLiteral("QUANT. MOV."));
    // The quantity is tested first, so a zero ends silently even when the type is wrong.
    if (quant <= 0 || !TipoAceito())
        return;
    // The code must still be the one the lookup found; a code typed over it afterwards is refused.
    if (ProdutoEncontrado().isEmpty() || ProdutoEncontrado() != edCodProd->text()) {
        ShowMessage(QStringLiteral("Produto Não Cadastrado!"));
        edCodProd->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The stock on display is not passed on. With 5 shown but 10 held by now, an exit of 2 leaves
    // 8.
    GravaMovimentoManual(*principal_.qryComandoFB->Connection, edCodProd->text(), tipo, quant,
                         QDate::currentDate());
    // A store that throws never gets here, so the typed movement stays in the fields.
    btLimpaCamposClick();
}
