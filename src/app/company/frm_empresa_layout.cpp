// The company window's controls, their places and their events.
#include "app/company/frm_empresa.h"

#include "platform/ui/edit_mask.h"
#include "platform/ui/edits.h"
#include "platform/ui/enter_focus.h"
#include "platform/ui/error_report.h"
#include "platform/ui/window_helpers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// With maximo 0 the edit keeps Qt's default length limit.
QLineEdit *Maiusculas(QWidget *parent, int maximo = 0)
{
    auto *ed = new QLineEdit(parent);
    SetUpperCase(ed);
    if (maximo > 0)
        ed->setMaxLength(maximo);
    return ed;
}

QLineEdit *Mascarado(QWidget *parent, const QString &mascara)
{
    auto *ed = new QLineEdit(parent);
    SetEditMask(ed, mascara);
    return ed;
}

} // namespace

// Runs once, from the constructor, before FormCreate. Every widget gets a Qt parent, directly or
// through its layout, so the raw pointers in the class need no delete.
void TfrmEmpresa::MontarJanela()
{
    setWindowTitle(QStringLiteral("CADASTRO DA EMPRESA"));
    pnlTitulo = new QLabel(QStringLiteral("CADASTRO DA EMPRESA"), this);
    pnlTitulo->setAlignment(Qt::AlignCenter);
    pnlTitulo->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt; padding: 6px;"));

    pnlOpcImp = new QWidget(this);
    btWeb = NewButton(QStringLiteral("BUSCAR DADOS WEB"), pnlOpcImp);
    btMemo1 = NewButton(QStringLiteral("BUSCAR DADOS MEMO1"), pnlOpcImp);
    auto *opcoes = new QHBoxLayout(pnlOpcImp);
    opcoes->addWidget(new QLabel(QStringLiteral("SELECIONE UMA OPÇÃO:"), pnlOpcImp));
    opcoes->addWidget(btWeb);
    opcoes->addWidget(btMemo1);
    opcoes->addStretch();
    // FormCreate subtracts this height from the window's when the panel is hidden, so the height
    // has to be known before any layout runs.
    pnlOpcImp->setFixedHeight(60);
    pnlOpcImp->hide();

    pnlDadosCliente = new QWidget(this);
    QWidget *p = pnlDadosCliente;
    edNomeCli = Maiusculas(p);
    // The name comes from a load or a prefill and cannot be typed.
    edNomeCli->setReadOnly(true);
    edCNPJ = Mascarado(p, QString::fromUtf16(kMascaraCNPJ));
    edCNPJ->setReadOnly(true);
    cbUF = new QComboBox(p);
    cbUF->addItems({"", "AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG",
                    "PA", "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"});
    // Adding items to an empty combo selects the first one; -1 leaves it unselected until a value
    // is loaded.
    cbUF->setCurrentIndex(-1);
    edInscEst = Maiusculas(p);
    edNomeFan = Maiusculas(p);
    edTelefone = Mascarado(p, QStringLiteral("(99)999999999"));
    edCep = Mascarado(p, QStringLiteral("99999-999"));
    edLogradouro = Maiusculas(p);
    edNumero = Maiusculas(p, 10);
    edCompl = Maiusculas(p, 10);
    edBairro = Maiusculas(p);
    edCidade = Maiusculas(p);
    edInscMuni = Maiusculas(p);
    cbRamo = new QComboBox(p);
    // The prefills select "IND" and "COMERCIO" by these texts, and closing hands over their first
    // two letters, so a renamed item must be changed there too.
    cbRamo->addItems({"IND", "COMERCIO", "OUTROS"});
    cbRamo->setCurrentIndex(-1);
    edEmail = Maiusculas(p);
    edCRT = Maiusculas(p);
    edProdOrig = Maiusculas(p);

    auto *grid = new QGridLayout(p);
    struct Campo {
        const char *label;
        QWidget *control;
        int row, col, span;
    };
    // The grid has six columns, used as label and control pairs starting at 0, 2 and 4. A span of
    // 5 from column 0 puts the control in columns 1 to 5, the full width; E-MAIL at column 2 with
    // span 3 fills columns 3 to 5.
    const Campo campos[] = {
        {"NOME", edNomeCli, 0, 0, 5},       {"CNPJ EMPRESA", edCNPJ, 1, 0, 1}, {"UF", cbUF, 1, 2, 1},
        {"INSC. ESTADUAL", edInscEst, 1, 4, 1}, {"NOME FANTASIA", edNomeFan, 2, 0, 5},
        {"TELEFONE", edTelefone, 3, 0, 1},  {"CEP", edCep, 3, 2, 1},          {"LOGRADOURO", edLogradouro, 4, 0, 5},
        {"NUMERO", edNumero, 5, 0, 1},      {"COMPL.", edCompl, 5, 2, 1},     {"BAIRRO", edBairro, 5, 4, 1},
        {"CIDADE", edCidade, 6, 0, 3},      {"INSC. MUN.", edInscMuni, 6, 4, 1}, {"RAMO ATIV.", cbRamo, 7, 0, 1},
        {"E-MAIL", edEmail, 7, 2, 3},       {"CRT", edCRT, 8, 0, 1},          {"PROD. ORI.", edProdOrig, 8, 2, 1},
    };
    for (const Campo &c : campos) {
        grid->addWidget(new QLabel(QString::fromUtf8(c.label), p), c.row, c.col);
        grid->addWidget(c.control, c.row, c.col + 1, 1, c.span);
    }
    // Row 9 lies below the last used row, 8, and takes the spare height, so the fields stay
    // together at the top.
    grid->setRowStretch(9, 1);
    pnlDadosCliente->setEnabled(false);

    btClose = NewButton(QStringLiteral("FECHAR"), this);
    btGravar = NewButton(QStringLiteral("GRAVAR"), this);
    btCarregar = NewButton(QStringLiteral("CARREGAR DADOS"), this);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btClose);
    botoes->addWidget(btGravar);
    botoes->addWidget(btCarregar);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pnlTitulo);
    layout->addWidget(pnlOpcImp);
    layout->addWidget(pnlDadosCliente, 1);
    layout->addLayout(botoes);
    setStyleSheet(QStringLiteral("TfrmEmpresa { border: 1px solid gray; }"));

    // All button clicks go through Guarded, which matters most for btMemo1Click: it has no try
    // block of its own around its table reads.
    auto on = [this](QPushButton *b, void (TfrmEmpresa::*handler)()) {
        connect(b, &QPushButton::clicked, this, Guarded([this, handler] { (this->*handler)(); }));
    };
    on(btClose, &TfrmEmpresa::btCloseClick);
    on(btGravar, &TfrmEmpresa::btGravarClick);
    on(btCarregar, &TfrmEmpresa::btCarregarClick);
    on(btWeb, &TfrmEmpresa::btWebClick);
    on(btMemo1, &TfrmEmpresa::btMemo1Click);
    // The lookup hangs on leaving the field, not on a button, so Tab and Enter both start it.
    SetOnExit(edCNPJ, Guarded([this] { edCNPJExit(); }));
    // Called last, when all the controls exist. Enter then leaves the current control, which in
    // edCNPJ sets off the lookup.
    EnterMovesFocus(this);
}
