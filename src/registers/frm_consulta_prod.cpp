/*
 * Shows the products in a grid, with the details of one of them in a panel above. CarregaLista
 * copies ITENS into the in-memory qryListaProduto when the window is built, and the grid browses
 * that copy. A grid row, a typed code and a description search all end in pApresentaDadosProd,
 * which reads the product afresh from the database and fills the fields and labels. codAntigo
 * holds the last code asked for and stops repeated reads.
 */
#include "registers/frm_consulta_prod.h"

#include "registers/name_search.h"
#include "registers/register_codes.h"

#include "fiscal/core/number_format.h"
#include "platform/db/z_query.h"
#include "platform/ui/control_events.h"
#include "platform/ui/edits.h"
#include "platform/ui/enter_focus.h"
#include "platform/ui/error_report.h"
#include "platform/ui/grid/db_grid.h"
#include "platform/ui/key_preview.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The supplier is stored as "00003 - ACME": five digits and " - " are eight characters, so the
// text from position 8 is "ACME". A text of eight characters or fewer gives an empty name.
QString NomeFornecedorExibido(const QString &fornecedor) { return fornecedor.mid(8, 200).toUpper(); }

namespace {

// The numeric columns of ITENS (smallint, integer, bigint, float, double,
// numeric), shown as numbers.
QStringList ColunasNumericas(TZConnection *con)
{
    TZQuery q(con);
    // Firebird pads the names in its system tables with blanks; without the trim they would not
    // match the field names that CarregaLista looks up.
    q.SQL.Add(QStringLiteral("select trim(rf.RDB$FIELD_NAME) as NOME from RDB$RELATION_FIELDS rf "
                             "join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                             "where rf.RDB$RELATION_NAME = 'ITENS' and f.RDB$FIELD_TYPE in (7, 8, 10, 16, 27)"));
    q.Open();
    QStringList r;
    for (q.First(); !q.Eof(); q.Next())
        r << q.FieldByName(QStringLiteral("NOME")).AsString();
    return r;
}

} // namespace

TfrmConsultaProd::TfrmConsultaProd(TPrincipalCadastro principal, QWidget *owner)
    : QDialog(owner), qryListaProduto(QStringLiteral("qryListaProduto")), principal_(std::move(principal))
{
    setObjectName(QStringLiteral("TfrmConsultaProd"));
    setWindowTitle(QStringLiteral("CONSULTA DE PRODUTO"));
    resize(900, 560);
    auto *v = new QVBoxLayout(this);
    auto *filtro = new QHBoxLayout;
    edCodProd = new QLineEdit(this);
    SetDigitsOnly(edCodProd);
    edCodProd->setMaxLength(13);
    edDescProd = new QLineEdit(this);
    SetUpperCase(edDescProd);
    filtro->addWidget(new QLabel(QStringLiteral("PRODUTO"), this));
    filtro->addWidget(edCodProd);
    filtro->addWidget(edDescProd, 1);
    v->addLayout(filtro);
    auto *painel = new QGridLayout;
    lbProduto = new QLabel(this);
    lbPreco = new QLabel(this);
    lbEstoque = new QLabel(this);
    lbFornecedor = new QLabel(this);
    painel->addWidget(lbProduto, 0, 0, 1, 3);
    painel->addWidget(new QLabel(QStringLiteral("PREÇO DE VENDA"), this), 1, 0);
    painel->addWidget(new QLabel(QStringLiteral("ESTOQUE ATUAL"), this), 1, 1);
    painel->addWidget(new QLabel(QStringLiteral("FORNECEDOR"), this), 1, 2);
    painel->addWidget(lbPreco, 2, 0);
    painel->addWidget(lbEstoque, 2, 1);
    painel->addWidget(lbFornecedor, 2, 2);
    v->addLayout(painel);
    dbListaProd = new TDBGrid(this);
    v->addWidget(dbListaProd, 1);
    btClose = new QPushButton(QStringLiteral("FECHAR"), this);
    // A QDialog clicks an auto-default button on Enter, which would close the window while the
    // user is searching in a field.
    btClose->setAutoDefault(false);
    v->addWidget(btClose, 0, Qt::AlignRight);
    connect(btClose, &QPushButton::clicked, this, &QDialog::close);

    dbListaProduto = std::make_unique<TListaEscolha>(
        this, edDescProd,
        std::vector<std::pair<QString, QString>>{
            {"CODIG", "CODIGO"}, {"BARRAC", "COD. BARRA"}, {"DESCR", "DESCRIÇÃO"}, {"FORNECEDOR", "FORNECEDOR"}});
    // The choice goes through the same display method as the other searches, then the list is
    // hidden.
    dbListaProduto->SetOnEscolha([this](const TClientDataSet &l) {
        pApresentaDadosProd(l.FieldByName("CODIG").AsString());
        dbListaProduto->Grade()->hide();
    });

    // The grid is filled and its first product shown before the handlers below are attached.
    CarregaLista();
    SetOnExit(edCodProd, Guarded([this] { edCodProdExit(); }));
    OnKeyDown(edCodProd, [this](QKeyEvent *e) { return edCodProdKeyDown(e); });
    OnKeyDown(edDescProd, [this](QKeyEvent *e) { return edDescProdKeyDown(e); });
    // A search may have left another product in the panel; coming back to the grid shows its
    // current row again.
    OnEnter(dbListaProd, Guarded([this] { MostraAtual(); }));
    OnKeyDown(dbListaProd, [this](QKeyEvent *e) { return dbListaProdKeyDown(e); });
    SetKeyPreview(this, [this](QKeyEvent *e) {
        if (e->key() != Qt::Key_Escape)
            return false;
        close();
        return true;
    });
    dbListaProd->setFocus(Qt::OtherFocusReason);
}

TfrmConsultaProd::~TfrmConsultaProd() = default;

void TfrmConsultaProd::CarregaLista()
{
    TZQuery q(principal_.qryComandoFB->Connection);
    q.SQL.Add(QStringLiteral("select * from ITENS order by DESCR"));
    q.Open();
    const QStringList campos = q.FieldNames();
    const QStringList numericas = ColunasNumericas(principal_.qryComandoFB->Connection);
    // Numeric columns become floats so that the grid can apply its number mask to them; the others
    // are held as text.
    for (const QString &c : campos)
        qryListaProduto.FieldDefs().Add(c, numericas.contains(c) ? ftFloat : ftString, 250);
    qryListaProduto.CreateDataSet();
    for (q.First(); !q.Eof(); q.Next()) {
        qryListaProduto.Append();
        for (const QString &c : campos) {
            const TZField v = q.FieldByName(c);
            // A null stays unset in the copy, so it is not turned into a zero or an empty text.
            if (v.IsNull())
                continue;
            if (numericas.contains(c))
                qryListaProduto.FieldByName(c).SetAsFloat(v.AsFloat());
            else
                qryListaProduto.FieldByName(c).SetAsString(v.AsString());
        }
        qryListaProduto.Post();
    }
    // The appends leave the last product current; the grid should start on the first.
    qryListaProduto.First();
    dbListaProd->SetDataSet(&qryListaProduto);
    // Numbers with two decimals at least, and the further ones they hold.
    // The list is read-only: what is typed in it searches (dbListaProdKeyDown).
    for (const QString &c : campos)
        dbListaProd->AddColumn(c, QString(), c == u"DESCR" ? 300 : 90, true,
                               numericas.contains(c) ? QStringLiteral("0.00##") : QString());
    dbListaProd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbListaProd->Refresh();
    // A Qt view gets a new selection model along with its model, so this connection has to come
    // after SetDataSet.
    connect(dbListaProd->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            Guarded([this] { MostraAtual(); }));
    // The first row was already current before the connection was made, so no signal reports it
    // and it is shown by hand.
    MostraAtual();
}

void TfrmConsultaProd::MostraAtual()
{
    // An empty list has no current record to read a code from.
    if (qryListaProduto.RecNo() > 0)
        pApresentaDadosProd(qryListaProduto.FieldByName(QStringLiteral("CODIG")).AsString());
}

bool TfrmConsultaProd::dbListaProdKeyDown(QKeyEvent *key)
{
    // A letter, digit or blank typed in the list starts a search by
    // description with it; the keys that follow go to that field.
    const QString texto = key->text();
    // Shift and the keypad still count as typing, while Ctrl or Alt combinations stay with the
    // grid. Enter carries a control character as its text, which is not printable, so it passes
    // through too.
    if (texto.isEmpty() || !texto.at(0).isPrint() || (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)))
        return false;
    edDescProd->clear();
    edDescProd->setFocus(Qt::OtherFocusReason);
    // The key was meant for the grid, so a copy is sent to the field after it is cleared and
    // focused: typing "c" in the list starts the description with that letter, under the field's
    // own upper-case rule.
    QKeyEvent copia(key->type(), key->key(), key->modifiers(), texto);
    QCoreApplication::sendEvent(edDescProd, &copia);
    return true;
}

void TfrmConsultaProd::pApresentaDadosProd(const QString &codigo)
{
    if (codigo == codAntigo)
        return;
    // Remembered before the query runs, so a code that was not found is not looked up again
    // either.
    codAntigo = codigo;
    if (codigo.trimmed().isEmpty())
        return;
    // This query object is shared with the description search, so its previous result is closed
    // and its text replaced here.
    TZQuery &q = *principal_.qryConsultaFB;
    q.Close();
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("select CODIG, DESCR, VENDA, ESTOQUE, FORNECEDOR from ITENS where CODIG = :V"));
    q.ParamByName(QStringLiteral("V")).SetAsString(codigo);
    q.Open();
    // On a miss the panel and the fields keep the product shown before; BuscaCodigo relies on
    // this.
    if (q.IsEmpty())
        return;
    const QString descr = q.FieldByName(QStringLiteral("DESCR")).AsString();
    edCodProd->setText(q.FieldByName(QStringLiteral("CODIG")).AsString());
    SetTextFromStart(edDescProd, descr);
    lbProduto->setText(q.FieldByName(QStringLiteral("CODIG")).AsString() + QStringLiteral(" - ") + descr.toUpper());
    lbPreco->setText(FormatFloat(QStringLiteral("0.00"), q.FieldByName(QStringLiteral("VENDA")).AsFloat()));
    lbEstoque->setText(FormatFloat(QStringLiteral("0.00"), q.FieldByName(QStringLiteral("ESTOQUE")).AsFloat()));
    lbFornecedor->setText(NomeFornecedorExibido(q.FieldByName(QStringLiteral("FORNECEDOR")).AsString()));
}

// pApresentaDadosProd returns nothing, so success is read from the label: "7" is padded to twelve
// blanks and "7", and the label must start with that code and " - ". After a miss it still starts
// with the earlier product's code. Asking again for the product already shown runs no query and
// still succeeds. A change to the label's form must be made here too.
bool TfrmConsultaProd::BuscaCodigo()
{
    const QString codigo = CodigoProduto(edCodProd->text().trimmed());
    pApresentaDadosProd(codigo);
    return lbProduto->text().startsWith(codigo + QStringLiteral(" - "));
}

void TfrmConsultaProd::edCodProdExit()
{
    // An empty field is left without a search, so the user can pass through it freely.
    if (!edCodProd->text().trimmed().isEmpty() && !BuscaCodigo())
        dbListaProd->setFocus(Qt::OtherFocusReason);
}

bool TfrmConsultaProd::edCodProdKeyDown(QKeyEvent *key)
{
    if (!IsEnterKey(key) || edCodProd->text().trimmed().isEmpty())
        return false;
    // Entering the list runs MostraAtual, which puts its current product back in the panel and its
    // code in place of the missed one. The exit handler runs on the way, but codAntigo spares it a
    // second query.
    if (!BuscaCodigo())
        dbListaProd->setFocus(Qt::OtherFocusReason);
    return true;
}

bool TfrmConsultaProd::edDescProdKeyDown(QKeyEvent *key)
{
    // The list leaves the supplier column empty.
    const TBuscaPorNome busca{
        edDescProd, dbListaProduto.get(), QStringLiteral("select CODIG, BARRAC, DESCR, FORNECEDOR from ITENS"),
        QStringLiteral("DESCR"), [](const TZQuery &linha, const QString &coluna) {
            return coluna == u"FORNECEDOR" ? QString() : linha.FieldByName(coluna).AsString();
        }};
    TZQuery &q = *principal_.qryConsultaFB;
    const TAchados achados = busca.Enter(key, q);
    // A single match is shown without opening the list. Its code is taken out as a string before
    // the call, because pApresentaDadosProd closes and reuses this same query.
    if (achados == TAchados::Um)
        pApresentaDadosProd(q.FieldByName(QStringLiteral("CODIG")).AsString());
    // A key the search ignores is reported as not handled, so the field processes it as ordinary
    // typing.
    return achados != TAchados::Ignorada;
}
