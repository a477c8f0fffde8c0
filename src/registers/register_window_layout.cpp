// The register window's controls, their places and their events.
#include "registers/register_window.h"

#include "registers/register_codes.h"

#include "platform/ui/control_events.h"
#include "platform/ui/edit_mask.h"
#include "platform/ui/edits.h"
#include "platform/ui/enter_focus.h"
#include "platform/ui/error_report.h"
#include "platform/ui/grid/db_grid.h"
#include "platform/ui/window_helpers.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QLineEdit *TfrmCadastro::NovoTexto(int maxLength)
{
    auto *ed = new QLineEdit(pnlDados);
    SetUpperCase(ed);
    if (maxLength > 0)
        ed->setMaxLength(maxLength);
    return ed;
}

// The position follows from the number of fields bound so far, so the order of the calls fixes the
// grid, the Tab order and the column order of the SQL alike.
void TfrmCadastro::AdicionarCampo(const QString &rotulo, const QString &nomeColuna, QWidget *controle)
{
    // Two labelled fields a line; code and name sit above the panel.
    const int n = static_cast<int>(campos_.size()) - 2;
    const int linha = n / 2, coluna = (n % 2) * 2;
    grade_->addWidget(new QLabel(rotulo, pnlDados), linha, coluna);
    grade_->addWidget(controle, linha, coluna + 1);
    campos_.push_back({nomeColuna, controle});
    // Qt's default Tab order is the order of creation, so a field added after the buttons exist
    // would otherwise come behind them.
    if (ultimoCampo_)
        QWidget::setTabOrder(ultimoCampo_, controle);
    ultimoCampo_ = controle;
}

void TfrmCadastro::MontarJanela()
{
    setObjectName(def_.classe);
    setWindowTitle(def_.titulo);
    resize(760, 420);

    auto *titulo = new QLabel(def_.titulo, this);
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt; padding: 6px;"));

    auto *topo = new QWidget(this);
    edCodCli = new QLineEdit(topo);
    SetDigitsOnly(edCodCli);
    edCodCli->setMaximumWidth(90);
    edNomeCli = new QLineEdit(topo);
    SetUpperCase(edNomeCli);
    auto *linhaTopo = new QHBoxLayout(topo);
    linhaTopo->setContentsMargins(0, 0, 0, 0);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addWidget(topo);
    linhaTopo->addWidget(new QLabel(QStringLiteral("COD."), topo));
    linhaTopo->addWidget(edCodCli);
    linhaTopo->addWidget(new QLabel(def_.rotuloNome, topo));
    linhaTopo->addWidget(edNomeCli, 1);
    // Code and name must be the first two entries: AdicionarCampo subtracts them from its count,
    // and Colunas lists the code first. They are set here before any data field is bound.
    campos_ = {{def_.colCodigo, edCodCli}, {def_.colNome, edNomeCli}};
    // The first data field follows the name in the Tab order.
    ultimoCampo_ = edNomeCli;

    pnlDados = new QWidget(this);
    grade_ = new QGridLayout(pnlDados);
    // Columns 1 and 3 hold the controls and share the spare width; the labels keep theirs.
    grade_->setColumnStretch(1, 1);
    grade_->setColumnStretch(3, 1);
    // Without this step the address pointers stay null, which LigarEventos and the comparisons in
    // ValorGravado allow for.
    if (def_.enderecos)
        MontarEnderecos();
    // Last, because it adds the panel to the window's layout and needs pnlDados and that layout to
    // exist.
    MontarBotoes();
}

void TfrmCadastro::MontarEnderecos()
{
    edNomeFan = NovoTexto();
    edLogradouro = NovoTexto();
    edNumero = NovoTexto(10);
    edCompl = NovoTexto(def_.maxCompl);
    edBairro = NovoTexto();
    edCidade = NovoTexto();
    cbUF = new QComboBox(pnlDados);
    cbUF->setEditable(true);
    // A state typed by hand is read back as text by Valor but is not added to the list.
    cbUF->setInsertPolicy(QComboBox::NoInsert);
    cbUF->addItems(EntradasUF());
    edCep = new QLineEdit(pnlDados);
    SetEditMask(edCep, QStringLiteral("99999-999"));
    edTelefone = new QLineEdit(pnlDados);
    SetEditMask(edTelefone, QStringLiteral("(99)999999999"));
    edCNPJ = new QLineEdit(pnlDados);
    SetDigitsAndLetters(edCNPJ);
    edInscEst = NovoTexto();
    edInscMuni = new QLineEdit(pnlDados);
    SetDigitsOnly(edInscMuni);
    AdicionarCampo(QStringLiteral("Nome Fantasia"), QStringLiteral("FANTASI"), edNomeFan);
    AdicionarCampo(QStringLiteral("LOGRADOURO"), QStringLiteral("ENDERECO"), edLogradouro);
    AdicionarCampo(QStringLiteral("NUMERO"), QStringLiteral("NUMERO"), edNumero);
    AdicionarCampo(QStringLiteral("COMPL."), QStringLiteral("COMPL"), edCompl);
    AdicionarCampo(QStringLiteral("BAIRRO"), QStringLiteral("BAIRRO"), edBairro);
    AdicionarCampo(QStringLiteral("CIDADE"), QStringLiteral("MUN"), edCidade);
    AdicionarCampo(QStringLiteral("UF"), QStringLiteral("UF"), cbUF);
    AdicionarCampo(QStringLiteral("CEP"), QStringLiteral("CEP"), edCep);
    AdicionarCampo(QStringLiteral("TELEFONE"), QStringLiteral("FONE"), edTelefone);
    AdicionarCampo(QStringLiteral("CNPJ/CPF"), QStringLiteral("CGC"), edCNPJ);
    AdicionarCampo(QStringLiteral("INSC. ESTADUAL"), QStringLiteral("IESTA"), edInscEst);
    AdicionarCampo(QStringLiteral("INSC. MUN."), QStringLiteral("IMUNI"), edInscMuni);
}

void TfrmCadastro::MontarBotoes()
{
    btNovo = NewButton(QStringLiteral("NOVO"), this);
    btEditar = NewButton(QStringLiteral("EDITAR"), this);
    btGravar = NewButton(QStringLiteral("GRAVAR"), this);
    btConsultar = NewButton(QStringLiteral("CONSULTAR"), this);
    btLimpar = NewButton(QStringLiteral("LIMPAR CAMPOS"), this);
    btFechar = NewButton(QStringLiteral("FECHAR"), this);
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {btNovo, btEditar, btGravar, btConsultar, btLimpar, btFechar})
        botoes->addWidget(b);

    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    layout->addWidget(pnlDados, 1);
    layout->addLayout(botoes);

    // Over the data panel, under the name field; not in the layout.
    dbListaCliente = new TDBGrid(this);
    // Bound once; pMostraLista refills the same dataset and refreshes the grid.
    dbListaCliente->SetDataSet(&cdsLista);
    for (const auto &[campo, titulo] : def_.colunasLista)
        dbListaCliente->AddColumn(campo, titulo, campo == def_.colNome ? 400 : 90, true);
    dbListaCliente->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbListaCliente->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbListaCliente->hide();
}

void TfrmCadastro::LigarEventos()
{
    auto on = [this](QPushButton *b, void (TfrmCadastro::*handler)()) {
        // Passing this as the context ends the connection with the window, and the handler pointer
        // is captured by value because the parameters of on are gone by the time of a click.
        connect(b, &QPushButton::clicked, this, Guarded([this, handler] { (this->*handler)(); }));
    };
    on(btNovo, &TfrmCadastro::btNovoClick);
    on(btEditar, &TfrmCadastro::btEditarClick);
    on(btGravar, &TfrmCadastro::btGravarClick);
    on(btConsultar, &TfrmCadastro::btConsultarClick);
    on(btLimpar, &TfrmCadastro::btLimparClick);
    on(btFechar, &TfrmCadastro::btFecharClick);

    // edCodCliEnter reads the settings and queries the database, so it is Guarded; the key
    // handlers below catch their search errors through Protegido.
    OnEnter(edCodCli, Guarded([this] { edCodCliEnter(); }));
    OnKeyDown(edCodCli, [this](QKeyEvent *e) { return edCodCliKeyDown(e); });
    OnEnter(edNomeCli, [this] { edNomeCliEnter(); });
    OnKeyDown(edNomeCli, [this](QKeyEvent *e) { return edNomeCliKeyDown(e); });
    OnDblClick(dbListaCliente, [this] { dbListaClienteDblClick(); });
    // True marks Enter and Esc as handled by the list; false leaves other keys, such as the
    // arrows, to the grid.
    OnKeyDown(dbListaCliente, [this](QKeyEvent *e) {
        if (IsEnterKey(e))
            dbListaClienteDblClick();
        else if (e->key() == Qt::Key_Escape)
            dbListaClienteEsc();
        else
            return false;
        return true;
    });
    SetOnExit(dbListaCliente, [this] { dbListaClienteExit(); });
    if (edCep)
        SetOnExit(edCep, [this] { edCepExit(); });
    // The lookup started by edCepExit delivers its addresses through this event.
    FisCEP.SetOnBuscaEfetuada([this] { FisCEPBuscaEfetuada(); });
    // While the pick list is open, Enter is to choose a row and not to move the focus.
    EnterMovesFocus(this, {.leaveEnter = [this] { return dbListaCliente->isVisible(); }});
}

// QDialog's handler would reject the dialog on Esc, so the key ends here and only other keys are
// passed on.
void TfrmCadastro::keyPressEvent(QKeyEvent *event)
{
    // Esc closes no register.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}
