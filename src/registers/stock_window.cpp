/*
 * Builds the product fields and buttons shared by the stock windows and switches them between two
 * states, idle and editing. A lookup by code or by description runs on the shared query
 * qryConsultaFB; its single match, like a row chosen in the pick list, ends in MostraProduto,
 * which fills the fields and notes the product's code in encontrado_. Leaving an emptied product
 * field undoes that. The constructor only builds the widgets: keys, clicks and the first clearing
 * wait for Ligar(), which needs the derived window's own fields.
 */
#include "registers/stock_window.h"

#include "registers/name_search.h"
#include "registers/register_codes.h"

#include "fiscal/core/number_format.h"
#include "platform/db/z_query.h"
#include "platform/ui/control_events.h"
#include "platform/ui/edits.h"
#include "platform/ui/enter_focus.h"
#include "platform/ui/error_report.h"
#include "platform/ui/grid/db_grid.h"
#include "platform/ui/message_boxes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// `principal` is moved into principal_, so the body must use the member from here on.
// LimpaQuantidades is still pure virtual while this constructor runs, so nothing here may call
// pLimpaCampos.
TJanelaEstoque::TJanelaEstoque(TPrincipalCadastro principal, QWidget *owner, const QString &classe,
                               const QString &titulo, bool colunaFornecedor, int alturaLista)
    : QDialog(owner), principal_(std::move(principal))
{
    setObjectName(classe);
    setWindowTitle(titulo);
    resize(760, 420);
    pnlDados = new QWidget(this);
    dados = new QGridLayout(pnlDados);
    edCodProd = new QLineEdit(pnlDados);
    SetDigitsOnly(edCodProd);
    edCodProd->setMaxLength(13);
    edNomeProd = new QLineEdit(pnlDados);
    SetUpperCase(edNomeProd);
    edEstAtual = new QLineEdit(pnlDados);
    edEstAtual->setReadOnly(true);
    edFornecedor = new QLineEdit(pnlDados);
    SetUpperCase(edFornecedor);
    edFornecedor->setEnabled(false);
    dados->addWidget(new QLabel(QStringLiteral("PRODUTO"), pnlDados), 0, 0);
    dados->addWidget(new QLabel(QStringLiteral("DESCRIÇÃO"), pnlDados), 0, 1);
    dados->addWidget(new QLabel(QStringLiteral("EST. ATUAL"), pnlDados), 0, 2);
    dados->addWidget(edCodProd, 1, 0);
    dados->addWidget(edNomeProd, 1, 1);
    dados->addWidget(edEstAtual, 1, 2);
    // Row 2 stays empty here, free for a derived window to use above the supplier field.
    dados->addWidget(edFornecedor, 3, 0, 1, 2);
    // Each label just above its field: the room left goes below the rows.
    dados->setRowStretch(4, 1);

    auto *botoes = new QHBoxLayout;
    btNovo = new QPushButton(QStringLiteral("NOVO"), this);
    btGravar = new QPushButton(QStringLiteral("GRAVAR"), this);
    btLimpaCampos = new QPushButton(QStringLiteral("LIMPAR CAMPOS"), this);
    btClose = new QPushButton(QStringLiteral("FECHAR"), this);
    for (QPushButton *b : {btNovo, btGravar, btLimpaCampos, btClose}) {
        // A QPushButton in a QDialog is auto-default unless told otherwise, and Enter in a field
        // would then press one; here Enter runs the lookups and moves the focus.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    auto *v = new QVBoxLayout(this);
    v->addWidget(pnlDados);
    v->addLayout(botoes);

    // Supplier and stock ride along hidden: the choice copies them.
    dbListaProduto = std::make_unique<TListaEscolha>(
        this, edNomeProd,
        std::vector<std::pair<QString, QString>>{{"CODIG", ""}, {"DESCR", "DESCRIÇÃO"}, {"FORNECEDOR", ""}, {"ESTOQUE", ""}},
        alturaLista);
    // The numbers are positions in the column list above: 2 is FORNECEDOR and 3 is ESTOQUE. A
    // column put in before them shifts both.
    dbListaProduto->Grade()->setColumnHidden(2, !colunaFornecedor);
    dbListaProduto->Grade()->setColumnHidden(3, true);
    dbListaProduto->SetOnEscolha([this](const TClientDataSet &l) {
        MostraProduto(l.FieldByName("CODIG").AsString(), l.FieldByName("DESCR").AsString(),
                      l.FieldByName("FORNECEDOR").AsString(), StrToFloat(l.FieldByName("ESTOQUE").AsString()));
    });
}

TJanelaEstoque::~TJanelaEstoque() = default;

void TJanelaEstoque::Ligar()
{
    // btNovoClick and btGravarClick are virtual and resolved at the click, so a derived window's
    // version runs without connecting anything again.
    auto on = [this](QPushButton *b, auto handler) { connect(b, &QPushButton::clicked, this, Guarded(handler)); };
    on(btNovo, [this] { btNovoClick(); });
    on(btGravar, [this] { btGravarClick(); });
    on(btLimpaCampos, [this] { btLimpaCamposClick(); });
    on(btClose, [this] { btCloseClick(); });
    SetOnExit(edCodProd, Guarded([this] { edCodProdExit(); }));
    SetOnExit(edNomeProd, Guarded([this] { edNomeProdExit(); }));
    // The selection waits for the event loop, since a mouse click places the cursor after the
    // field has got the focus and would undo it. With `ed` as context, a pending timer goes when
    // the field does.
    for (QLineEdit *ed : {edCodProd, edNomeProd})
        OnEnter(ed, [ed] { QTimer::singleShot(0, ed, [ed] { SelectAllFromStart(ed); }); });
    OnKeyDown(edCodProd, [this](QKeyEvent *e) { return edCodProdKeyDown(e); });
    OnKeyDown(edNomeProd, [this](QKeyEvent *e) { return edNomeProdKeyDown(e); });
    // While the pick list is open, Enter belongs to it and must not also move the focus.
    EnterMovesFocus(this, {.leaveEnter = [this] { return dbListaProduto->Visivel(); }, .escMovesBack = true});
    pLimpaCampos();
    Ocioso();
}

// Disabling the panel disables every field inside it, also those a derived window has placed
// there. btNovoClick sets the exact opposite of each state here, so a new button needs its line in
// both.
void TJanelaEstoque::Ocioso()
{
    pnlDados->setEnabled(false);
    btNovo->setEnabled(true);
    btGravar->setEnabled(false);
    btLimpaCampos->setEnabled(false);
    btClose->setEnabled(true);
}

void TJanelaEstoque::btNovoClick()
{
    pnlDados->setEnabled(true);
    btNovo->setEnabled(false);
    btGravar->setEnabled(true);
    btLimpaCampos->setEnabled(true);
    btClose->setEnabled(false);
    // Only works after the panel was enabled above: a disabled widget cannot take the focus.
    edCodProd->setFocus(Qt::OtherFocusReason);
}

void TJanelaEstoque::btLimpaCamposClick()
{
    pLimpaCampos();
    Ocioso();
    // Comes after Ocioso, which enables this button and disables the one just clicked.
    btNovo->setFocus(Qt::OtherFocusReason);
}

void TJanelaEstoque::pLimpaCampos()
{
    for (QLineEdit *ed : {edCodProd, edNomeProd, edEstAtual, edFornecedor})
        ed->clear();
    LimpaQuantidades();
    // Goes with the fields, so that ProdutoEncontrado() does not name a product that is no longer
    // shown.
    encontrado_.clear();
}

// QDialog answers Esc with reject(), which would close the window, so the key is dropped before it
// gets there.
void TJanelaEstoque::keyPressEvent(QKeyEvent *event)
{
    // Esc goes back a field; it closes nothing.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

// Runs a statement with the one parameter :V and leaves the query on its first row, or empty. The
// result of the previous lookup is gone afterwards, so callers read their fields before the next
// call.
void TJanelaEstoque::Consulta(const QString &sql, const QString &valor)
{
    TZQuery &q = *principal_.qryConsultaFB;
    q.Close();
    q.SQL.Clear();
    q.SQL.Add(sql);
    q.ParamByName(QStringLiteral("V")).SetAsString(valor);
    q.Open();
    q.First();
}

void TJanelaEstoque::MostraProduto(const QString &codigo, const QString &descr, const QString &fornecedor,
                                   double estoque)
{
    edCodProd->setText(codigo);
    SetTextFromStart(edNomeProd, descr);
    SetTextFromStart(edFornecedor, fornecedor);
    edEstAtual->setText(FormatFloat(QStringLiteral("0.0000"), estoque));
    // The code as the row holds it, not as it was typed.
    encontrado_ = codigo;
}

// Returns true to swallow the key and keep the focus, false to let it go on. Enter on an empty
// code goes on, so the product can be looked up by its description instead.
bool TJanelaEstoque::edCodProdKeyDown(QKeyEvent *key)
{
    if (!IsEnterKey(key) || edCodProd->text().isEmpty())
        return false;
    Consulta(QStringLiteral("select CODIG, DESCR, FORNECEDOR, ESTOQUE from ITENS where CODIG = :V"),
             CodigoProduto(edCodProd->text().trimmed()));
    TZQuery &q = *principal_.qryConsultaFB;
    if (q.IsEmpty()) {
        ShowMessage(QStringLiteral("Produto Não Cadastrado!"));
        edCodProd->setFocus(Qt::OtherFocusReason);
        return true;
    }
    MostraProduto(q.FieldByName(QStringLiteral("CODIG")).AsString(), q.FieldByName(QStringLiteral("DESCR")).AsString(),
                  q.FieldByName(QStringLiteral("FORNECEDOR")).AsString(),
                  q.FieldByName(QStringLiteral("ESTOQUE")).AsFloat());
    return false;
}

bool TJanelaEstoque::edNomeProdKeyDown(QKeyEvent *key)
{
    const TBuscaPorNome busca{
        edNomeProd, dbListaProduto.get(), QStringLiteral("select CODIG, DESCR, FORNECEDOR, ESTOQUE from ITENS"),
        QStringLiteral("DESCR"), [](const TZQuery &linha, const QString &coluna) {
            // The list takes texts, so the stock goes in through FloatToStr and the choice handler
            // in the constructor reads it back with StrToFloat; change one only together with the
            // other.
            return coluna == u"ESTOQUE" ? FloatToStr(linha.FieldByName(coluna).AsFloat())
                                        : linha.FieldByName(coluna).AsString();
        }};
    TZQuery &q = *principal_.qryConsultaFB;
    const TAchados achados = busca.Enter(key, q);
    // Only Um leaves the query on a row to show. Ignorada lets the key go on; the other outcomes
    // swallow it, so the focus is not moved past the field.
    if (achados != TAchados::Um)
        return achados != TAchados::Ignorada;
    MostraProduto(q.FieldByName(QStringLiteral("CODIG")).AsString(), q.FieldByName(QStringLiteral("DESCR")).AsString(),
                  q.FieldByName(QStringLiteral("FORNECEDOR")).AsString(),
                  q.FieldByName(QStringLiteral("ESTOQUE")).AsFloat());
    return false;
}

// An emptied code takes the description, supplier, stock and quantities with it when the field is
// left; with text in the field nothing changes.
void TJanelaEstoque::edCodProdExit()
{
    if (!edCodProd->text().isEmpty())
        return;
    for (QLineEdit *ed : {edNomeProd, edFornecedor, edEstAtual})
        ed->clear();
    LimpaQuantidades();
    encontrado_.clear();
}

void TJanelaEstoque::edNomeProdExit()
{
    // An open pick list means the choice is still to come, so the fields are left alone until it
    // is closed.
    if (!edNomeProd->text().isEmpty() || dbListaProduto->Visivel())
        return;
    for (QLineEdit *ed : {edCodProd, edFornecedor, edEstAtual})
        ed->clear();
    LimpaQuantidades();
    encontrado_.clear();
}
