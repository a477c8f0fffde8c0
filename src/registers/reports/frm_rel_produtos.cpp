/*
 * Lists products, of one supplier or of all, in a printable report. The supplier is chosen by code
 * in edCodForExit, by name in edNomeForKeyDown or from the pick list; each route fills edCodFor
 * and edNomeFor. btGerarClick filters by the code alone and uses the name just for the heading.
 * Lookups run on the shared principal_.qryConsultaFB, while the report reads its own qryProduto on
 * the same connection.
 */
#include "registers/reports/frm_rel_produtos.h"

#include "platform/ui/control_events.h"
#include "platform/ui/edits.h"
#include "platform/ui/enter_focus.h"
#include "platform/ui/error_report.h"
#include "registers/name_search.h"
#include "registers/pick_list.h"
#include "registers/reports/query_data_source.h"
#include "registers/reports/report_preview.h"
#include "registers/reports/report_window_parts.h"
#include "registers/reports/stock_report.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// qryProduto is declared before principal_, so it takes the connection from the parameter before
// the move empties it. Swapping the two members in the class would break this.
TfrmRelProdutos::TfrmRelProdutos(TPrincipalCadastro principal, QWidget *owner)
    : QDialog(owner), qryProduto(principal.qryConsultaFB->Connection), principal_(std::move(principal))
{
    MontarJanela();
}

// The unique_ptr to TListaEscolha needs the complete type here; the header has only its forward
// declaration.
TfrmRelProdutos::~TfrmRelProdutos() = default;

void TfrmRelProdutos::MontarJanela()
{
    setObjectName(QStringLiteral("TfrmRelProdutos"));
    resize(600, 260);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(TituloJanela(this, QStringLiteral("RELATORIOS [RELAÇÃO DE PRODUTOS]")));
    edCodFor = new QLineEdit(this);
    SetDigitsOnly(edCodFor);
    edCodFor->setMaxLength(5);
    edCodFor->setMaximumWidth(80);
    edNomeFor = new QLineEdit(this);
    SetUpperCase(edNomeFor);
    edNomeFor->setMinimumWidth(360);
    chImp80Colunas = new QCheckBox(QStringLiteral("IMPRESSÃO 80 COLUNAS"), this);
    auto *ordem = new QGroupBox(QStringLiteral("ORDENAR POR"), this);
    // Both radio buttons have the group box as parent, which is what makes Qt treat them as
    // mutually exclusive.
    rdgOrdemCodigo = new QRadioButton(QStringLiteral("CODIGO"), ordem);
    rdgOrdemDescricao = new QRadioButton(QStringLiteral("DESCRICAO"), ordem);
    // One of the two must start checked; btGerarClick asks only about the description button and
    // takes the code order otherwise.
    rdgOrdemCodigo->setChecked(true);
    auto *ordemLayout = new QHBoxLayout(ordem);
    ordemLayout->addWidget(rdgOrdemCodigo);
    ordemLayout->addWidget(rdgOrdemDescricao);
    layout->addLayout(Linha(this, QStringLiteral("FORNECEDOR"), {edCodFor, edNomeFor}));
    layout->addWidget(chImp80Colunas);
    layout->addWidget(ordem);
    BotoesRelatorio(this, layout, btGerar, btClose);

    dbListaCliente = std::make_unique<TListaEscolha>(
        this, edNomeFor,
        std::vector<std::pair<QString, QString>>{{QStringLiteral("CODIGO"), QString()},
                                                 {QStringLiteral("COMERC"), QStringLiteral("NOME")}});
    dbListaCliente->SetOnEscolha([this](const TClientDataSet &) { dbListaClienteDblClick(); });

    connect(btGerar, &QPushButton::clicked, this, Guarded([this] { btGerarClick(); }));
    connect(btClose, &QPushButton::clicked, this, [this] { btCloseClick(); });
    // The lookup runs when the focus leaves the code field, so the name is filled in without a key
    // of its own.
    SetOnExit(edCodFor, Guarded([this] { edCodForExit(); }));
    OnKeyDown(edNomeFor, [this](QKeyEvent *e) { return edNomeForKeyDown(e); });
    // Only Escape is taken, to step back to the name; other keys stay with the button.
    OnKeyDown(btGerar, [this](QKeyEvent *e) {
        if (e->key() != Qt::Key_Escape)
            return false;
        edNomeFor->setFocus(Qt::OtherFocusReason);
        return true;
    });
    EnterMovesFocus(this, {.leaveEnter = [this] { return dbListaCliente->Visivel(); }});
}

void TfrmRelProdutos::btCloseClick() { close(); }

// A blank code means no supplier filter, so it returns without a query. Otherwise the code is
// brought to its stored form first: 7 is looked up as 00007, and the field then shows the table's
// value.
void TfrmRelProdutos::edCodForExit()
{
    if (edCodFor->text().trimmed().isEmpty())
        return;
    TZQuery &q = *principal_.qryConsultaFB;
    q.Close();
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("select CODIGO, COMERC from ARQFOR where CODIGO = :CODIGO"));
    q.ParamByName(QStringLiteral("CODIGO")).SetAsString(Relatorios::CodigoFornecedor(edCodFor->text()));
    q.Open();
    if (q.IsEmpty())
        return;
    edCodFor->setText(q.FieldByName(QStringLiteral("CODIGO")).AsString());
    edNomeFor->setText(q.FieldByName(QStringLiteral("COMERC")).AsString());
}

bool TfrmRelProdutos::edNomeForKeyDown(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        edCodFor->setFocus(Qt::OtherFocusReason);
        return true;
    }
    const TBuscaPorNome busca{edNomeFor, dbListaCliente.get(), QStringLiteral("select CODIGO, COMERC from ARQFOR"),
                              QStringLiteral("COMERC")};
    TZQuery &q = *principal_.qryConsultaFB;
    // Stays at none found if the search stops on an error, so the key is then treated as handled
    // and the fields are left as typed.
    TAchados achados = TAchados::Nenhum;
    Guarded([&] { achados = busca.Enter(e, q); })();
    if (achados != TAchados::Um)
        return achados != TAchados::Ignorada; // none found: the focus stays
    edCodFor->setText(q.FieldByName(QStringLiteral("CODIGO")).AsString());
    edNomeFor->setText(q.FieldByName(QStringLiteral("COMERC")).AsString());
    // A single match completes the choice, so the focus skips straight to the generate button.
    btGerar->setFocus(Qt::OtherFocusReason);
    return true;
}

void TfrmRelProdutos::dbListaClienteDblClick()
{
    const TClientDataSet &l = dbListaCliente->Linhas();
    edCodFor->setText(l.FieldByName(QStringLiteral("CODIGO")).AsString());
    edNomeFor->setText(l.FieldByName(QStringLiteral("COMERC")).AsString());
}

void TfrmRelProdutos::btGerarClick()
{
    // The query is rebuilt from the current edits on each click, so a changed supplier or order
    // takes effect at once.
    Relatorios::ConsultaProdutos(edCodFor->text(), rdgOrdemDescricao->isChecked()).Aplicar(qryProduto);
    qryProduto.Open();
    // Both templates get the same label, data set name and title below, so each must work with
    // lbFornecedor and qryProduto.
    CarregarModeloRelatorio(rlProduto, chImp80Colunas->isChecked() ? QStringLiteral("rel_produtos_80")
                                                                   : QStringLiteral("rel_produtos_a4"));
    // The heading uses the same normalised code as the lookup: 7 with the name XYZ gives "00007 -
    // XYZ". A blank code leaves the heading empty.
    const QString fornecedor = edCodFor->text().trimmed().isEmpty()
                                   ? QString()
                                   : Relatorios::CodigoFornecedor(edCodFor->text()) + QStringLiteral(" - ") + edNomeFor->text();
    DefinirTextos(rlProduto, {{QStringLiteral("lbFornecedor"), fornecedor}});
    // The report holds a raw pointer, so the source is a member and outlives this call. The
    // assignment deletes the previous source, which the report still points to until DataSets is
    // set again on the next line.
    dsProduto_ = std::make_unique<TQueryDataSource>(QStringLiteral("qryProduto"), qryProduto);
    rlProduto.DataSets() = {dsProduto_.get()};
    rlProduto.PdfProperties.Title = QStringLiteral("RELATÓRIO [RELAÇÃO DE PRODUTOS]");
    rlProduto.PrepareReport();
    MostrarRelatorio()(rlProduto, this);
}
