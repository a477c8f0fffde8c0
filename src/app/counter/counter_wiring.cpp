// The sale counter's wiring: its controls' connections, starting a sale, the
// NFC-e list and the routines other windows borrow.
#include "app/counter/caixa.h"

#include "app/counter/counter_support.h"
#include "app/counter/pending_sale.h"
#include "data/shared_routines.h"
#include "data/dm_conexao.h"
#include "platform/ui/control_events.h"
#include "platform/ui/edits.h"
#include "platform/ui/enter_focus.h"
#include "platform/db/z_query.h"
#include "platform/ui/grid/db_grid.h"
#include "platform/ui/key_preview.h"
#include "platform/ui/window_registry.h"
#include "fiscal/util/fis_util_encoding.h"

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace Counter {

// Installs a key handler that takes Enter for itself and returns false for other keys, which then
// reach the control as usual. The handler outlives this call, so it owns `work` by move, while
// `control` stays a plain pointer.
void AoEnter(QWidget *control, std::function<void()> work)
{
    OnKeyDown(control, [control, work = std::move(work)](QKeyEvent *e) {
        if (!IsEnterKey(e))
            return false;
        // The flag is one global for the whole counter. Clearing it just before the work makes a
        // Foco call from an earlier key or event not count for this one.
        gFocoDefinido = false;
        // Callers pass nullptr when Enter should only move on; calling an empty std::function
        // would throw. Protegido's result is ignored, so after a reported error the focus still
        // advances unless the work had already placed it.
        if (work)
            Protegido(work);
        // Both tests are needed: Foco on this same control leaves hasFocus true, and only the flag
        // keeps the focus here; a plain setFocus elsewhere leaves the flag false, and only
        // hasFocus shows the move.
        if (!gFocoDefinido && control->hasFocus())
            SelectNext(control);
        return true;
    });
}

void LeDigitado(QLineEdit *edit, const QString &campo)
{
    // Throws before the edit is touched, which is why a rejected text stays as typed.
    const QString plain = PlainNumberText(edit->text(), campo);
    // "1.234,5" is rewritten as "1234,5", while "12,5" is left alone, so its cursor and selection
    // survive.
    if (plain != edit->text())
        edit->setText(plain);
}

void SelecionaTudo(QLineEdit *edit)
{
    // After the focus event, so that a mouse click does not undo it.
    QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
    // Selecting at once as well lets keys that arrive before the timer fires replace the old text.
    edit->selectAll();
}

} // namespace Counter

using namespace Counter;

// Meant to run once per counter: a second call would repeat the connections, and each click would
// then run its handler twice. Handlers wrapped in Protegido show their error and end there; from
// the others an exception travels on to the caller.
void TCaixa::pLigaBalcao()
{
    for (QLineEdit *e : {edCodCliente, edNomeCliente, edCodProd, edDescProd})
        SetUpperCase(e);
    // This order is also the path of Enter, since AoEnter moves on with SelectNext: from
    // edQuantProd to edPrVendaProd, then to btConfirmaProd.
    SetTabOrder({edCodCliente, edNomeCliente, edCodProd, edDescProd, dbListaProduto, edCodBarraProd, edUnProd,
                 edIcms, edQuantProd, edPrVendaProd, btConfirmaProd, btCancProd, dbProdVendidos, edDesValor,
                 edDescPerc, cbFormaPgto, edVlrPgto, dbFormaPgto});
    btConfirmaProd->setFocusPolicy(Qt::StrongFocus);
    btCancProd->setFocusPolicy(Qt::StrongFocus);
    cbFormaPgto->setEditable(true);
    // Text typed into the editable combo is not added to its list of choices when Enter is
    // pressed.
    cbFormaPgto->setInsertPolicy(QComboBox::NoInsert);
    dbListaCliente->SetDataSet(&cdsListaCliente);
    dbListaProduto->SetDataSet(&cdsListaProduto);
    // With no edit triggers, a double click or a key on the lists opens no cell editor and is left
    // to the handlers connected below.
    dbListaCliente->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbListaProduto->setEditTriggers(QAbstractItemView::NoEditTriggers);

    connect(btGerar, &QPushButton::clicked, this, &TCaixa::btGerarClick);
    connect(btGravaNFCE, &QPushButton::clicked, this, &TCaixa::btGravaNFCEClick);
    connect(btLimpaNFCE, &QPushButton::clicked, this, &TCaixa::btLimpaNFCEClick);
    connect(btEnviaBFCE, &QPushButton::clicked, this, &TCaixa::btEnviaBFCEClick);
    connect(btConsultarNFCE, &QPushButton::clicked, this, &TCaixa::btConsultarNFCEClick);
    // Mouse clicks, the Enter handler below and click() called from code all arrive through this
    // signal, so one Protegido covers them.
    connect(btConfirmaProd, &QPushButton::clicked, this, [this] { Protegido([this] { btConfirmaProdClick(); }); });
    connect(btCancProd, &QPushButton::clicked, this, &TCaixa::btCancProdClick);
    for (QPushButton *b : {btConfirmaProd, btCancProd})
        OnKeyDown(b, [b](QKeyEvent *e) {
            if (!IsEnterKey(e))
                return false;
            // click() does nothing on a disabled button. Returning true afterwards keeps the
            // button from handling the same Enter again.
            b->click();
            return true;
        });
    connect(tVerificaGravar, &QTimer::timeout, this, &TCaixa::tVerificaGravarTimer);
    connect(tVerificaContigencia, &QTimer::timeout, this, &TCaixa::tVerificaContigenciaTimer);

    // Customer.
    OnEnter(edCodCliente, [this] { edCodClienteEnter(); });
    SetOnExit(edCodCliente, [this] { Protegido([this] { edCodClienteExit(); }); });
    // No work is given because moving the focus away already runs edCodClienteExit; naming it here
    // too would run it twice. The other edits with nullptr and an exit handler follow the same
    // pattern.
    AoEnter(edCodCliente, nullptr);
    OnEnter(edNomeCliente, [this] { edNomeClienteEnter(); });
    AoEnter(edNomeCliente, [this] { edNomeClienteKeyDown(); });
    OnDblClick(dbListaCliente, [this] { dbListaClienteDblClick(); });
    OnKeyDown(dbListaCliente, [this](QKeyEvent *e) {
        if (IsEnterKey(e))
            dbListaClienteDblClick();
        else if (e->key() == Qt::Key_Escape)
            dbListaClienteEsc();
        else
            return false;
        // Reached for Enter and Escape only; arrows and other keys returned false above and still
        // move through the grid.
        return true;
    });
    SetOnExit(dbListaCliente, [this] { dbListaClienteExit(); });

    // Product.
    OnEnter(edCodProd, [this] { edCodProdEnter(); });
    AoEnter(edCodProd, [this] { edCodProdKeyDown(); });
    OnEnter(edDescProd, [this] { edDescProdEnter(); });
    AoEnter(edDescProd, [this] { edDescProdKeyDown(); });
    OnDblClick(dbListaProduto, [this] { Protegido([this] { dbListaProdutoDblClick(); }); });
    OnKeyDown(dbListaProduto, [this](QKeyEvent *e) {
        if (IsEnterKey(e))
            Protegido([this] { dbListaProdutoDblClick(); });
        else if (e->key() == Qt::Key_Escape)
            dbListaProdutoEsc();
        else
            return false;
        return true;
    });
    SetOnExit(dbListaProduto, [this] { dbListaProdutoExit(); });
    connect(edCodBarraProd, &QLineEdit::textChanged, this, &TCaixa::edCodBarraProdChange);
    OnEnter(edCodBarraProd, [this] { edCodBarraProdEnter(); });
    AoEnter(edCodBarraProd, [this] { edCodBarraProdKeyDown(); });
    OnEnter(edIcms, [this] { edIcmsEnter(); });
    SetOnExit(edIcms, [this] { Protegido([this] { edIcmsExit(); }); });
    AoEnter(edIcms, nullptr);
    OnEnter(edQuantProd, [this] { edQuantProdEnter(); });
    SetOnExit(edQuantProd, [this] { Protegido([this] { edQuantProdExit(); }); });
    AoEnter(edQuantProd, nullptr);
    OnEnter(edPrVendaProd, [this] { edPrVendaProdEnter(); });
    SetOnExit(edPrVendaProd, [this] { Protegido([this] { edPrVendaProdExit(); }); });
    AoEnter(edPrVendaProd, nullptr);

    // Items.
    cdsItens.OnCalcFields = [this](TClientDataSet &ds) { cdsItensCalcFields(ds); };
    // Runs after posts made by code as well as by the grid. A deletion posts nothing, hence the
    // separate AfterDelete.
    cdsItens.AfterPost = [this](TClientDataSet &) { cdsItensAfterPost(); };
    cdsItens.AfterDelete = [this](TClientDataSet &) { cdsItensAfterDelete(); };
    OnDblClick(dbProdVendidos, [this] { dbProdVendidosDblClick(); });
    OnKeyDown(dbProdVendidos, [this](QKeyEvent *e) {
        if (!IsEnterKey(e))
            return false;
        dbProdVendidosKeyPress();
        return true;
    });
    // Enter in the quantity being edited posts it; the focus then goes back
    // to the product code.
    connect(dbProdVendidos->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
                // Enter closes the editor with SubmitModelCache, whereas Escape reverts and Tab
                // asks for the next cell, so those two do not leave the grid. The zero timer lets
                // the view finish closing the editor, which returns focus to the grid, before the
                // focus is moved.
                if (hint == QAbstractItemDelegate::SubmitModelCache)
                    QTimer::singleShot(0, this, [this] { dbProdVendidosKeyPress(); });
            });

    // Closing and payments.
    OnEnter(edDesValor, [this] { Protegido([this] { edDesValorEnter(); }); });
    OnEnter(edDescPerc, [this] { Protegido([this] { edDescPercEnter(); }); });
    // textChanged also fires when code calls setText, so values written into either discount edit
    // reach its handler just as typing does.
    connect(edDesValor, &QLineEdit::textChanged, this, &TCaixa::edDesValorChange);
    connect(edDescPerc, &QLineEdit::textChanged, this, &TCaixa::edDescPercChange);
    SetOnExit(edDesValor, [this] { Protegido([this] { edDesValorExit(); }); });
    SetOnExit(edDescPerc, [this] { Protegido([this] { edDescPercExit(); }); });
    AoEnter(edDesValor, nullptr);
    AoEnter(edDescPerc, nullptr);
    OnEnter(cbFormaPgto, [this] { cbFormaPgtoEnter(); });
    AoEnter(cbFormaPgto, nullptr);
    OnEnter(edVlrPgto, [this] { edVlrPgtoEnter(); });
    // AoEnter is not used because Enter here goes back to the payment form, not on to the next
    // control.
    OnKeyDown(edVlrPgto, [this](QKeyEvent *e) {
        if (!IsEnterKey(e))
            return false;
        Protegido([this] { edVlrPgtoKeyDown(); });
        // Runs even if the payment work failed, and after it, so edVlrPgtoExit comes second.
        cbFormaPgto->setFocus(Qt::TabFocusReason);
        return true;
    });
    SetOnExit(edVlrPgto, [this] { Protegido([this] { edVlrPgtoExit(); }); });
    OnDblClick(dbFormaPgto, [this] { Protegido([this] { dbFormaPgtoDblClick(); }); });
    SetOnExit(edVlrRecebido, [this] { Protegido([this] { edVlrRecebidoExit(); }); });
    SetOnExit(edTroco, [this] { Protegido([this] { edTrocoExit(); }); });
}

// ---- Starting a sale, the NFC-e list ---------------------------------------

void TCaixa::btGerarClick()
{
    TVendaPendente pendente;
    bool haPendente = false;
    // If the lookup fails, its error is shown and the start is abandoned with the counter
    // unchanged.
    if (!Protegido([&] { haPendente = fVendaPendente(pendente); }))
        return;
    // A false answer from fResolvePendente likewise stops before any field or button is altered.
    if (haPendente && !fResolvePendente(pendente))
        return;
    CodigoNota = 0;
    // The panels are enabled first because a disabled widget refuses setFocus.
    pnlDadosVenda->setEnabled(true);
    pnlCupomVisual->setEnabled(true);
    edCodCliente->setFocus();
    pLimpaCampos();
    // Disabled only after the focus has moved to edCodCliente; Qt would otherwise push the focus
    // off a disabled button to another widget.
    btGerar->setEnabled(false);
    tVerificaGravar->start();
    btLimpaNFCE->setEnabled(true);
    btMenu->setEnabled(false);
    btConsultarNFCE->setEnabled(false);
    btClose->setEnabled(false);
}

void TCaixa::btConsultarNFCEClick()
{
    // The flag holds only while ShowRegisteredWindow runs. The catch clears it before rethrowing,
    // or it would stay true after a failed opening.
    consultaNF = true;
    try {
        ShowRegisteredWindow(QStringLiteral("TfrmConsultaNFCE"), &fJanela);
    } catch (...) {
        consultaNF = false;
        throw;
    }
    consultaNF = false;
}

// ---- Routines other windows borrow -----------------------------------------

QString TCaixa::fGeraEspacoCodigo(const QString &cod, int quantMax, const QString &carac)
{
    return SharedRoutines::fGeraEspacoCodigo(cod, quantMax, carac);
}

int TCaixa::fLocCodCidade(const QString &UF, const QString &Cidade)
{
    // Searches over the shared connection of dmConexao, so that data module must exist before
    // another window calls this.
    return SharedRoutines::fLocCodCidade(dmConexao->conexFDB, UF, Cidade);
}

QString TCaixa::fRemoveAcento(const QString &aText) { return FisUtil::fRemoveAcento(aText); }
