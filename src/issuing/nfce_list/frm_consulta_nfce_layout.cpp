// The NFC-e list's controls and their places.
#include "issuing/nfce_list/frm_consulta_nfce.h"

#include "issuing/nfce_list/nfce_list_rules.h"
#include "issuing/tools/tool_window.h"
#include "platform/ui/edit_mask.h"
#include "platform/ui/edits.h"
#include "platform/ui/grid/db_grid.h"
#include "platform/ui/window_helpers.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Shared by the four date fields through Data(): eight digit places and two fixed slashes. With
// nothing typed, the masked text is blanks around the slashes and not an empty text.
const QString kMascaraData = QStringLiteral("99/99/9999");

// The parent passed in owns and deletes the new field. The object name matches the member that
// will hold it and goes through fromLatin1, so keep it to plain ASCII.
QLineEdit *Campo(QWidget *janela, const char *nome)
{
    auto *ed = new QLineEdit(janela);
    ed->setObjectName(QString::fromLatin1(nome));
    return ed;
}

QLineEdit *Data(QWidget *janela, const char *nome)
{
    QLineEdit *ed = Campo(janela, nome);
    SetEditMask(ed, kMascaraData);
    ed->setMaximumWidth(90);
    return ed;
}

// A legend panel: the status name on its colour.
QLabel *Legenda(QWidget *janela, const QString &status)
{
    auto *painel = new QLabel(status, janela);
    painel->setAlignment(Qt::AlignCenter);
    painel->setMinimumWidth(100);
    // A QLabel does not fill its own background by default; without this the colour put into
    // QPalette::Window below may not show.
    painel->setAutoFillBackground(true);
    bool padrao = false;
    // A status without a colour of its own yields an empty optional. The panel then takes
    // QPalette::Base, the usual background of a table, so GERADA looks the same in the legend as
    // on its rows.
    const std::optional<TCorRGB> cor = CorStatusNFCE(status, &padrao);
    QPalette p = painel->palette();
    p.setColor(QPalette::Window, cor ? QColor(cor->vermelho, cor->verde, cor->azul) : p.color(QPalette::Base));
    painel->setPalette(p);
    painel->setFrameShape(QFrame::Box);
    return painel;
}

} // namespace

// Builds the controls in the order they depend on each other: the tool window's base first, the
// grid before its menu, the pick list's dataset before its columns, and last the layout and tab
// order, which need the widgets to exist. The widgets get this window or the grid as parent, so
// nothing here is deleted by hand.
void TfrmConsultaNFCE::MontarJanela()
{
    setObjectName(QStringLiteral("TfrmConsultaNFCE"));
    // Must stay ahead of the layout code at the end, which expects the window to have a
    // QVBoxLayout already and adds to it without testing for null.
    IniciaJanelaFerramenta(this, QStringLiteral("CONSULTA NFCE"));
    resize(1100, 640);

    edCodCliente = Campo(this, "edCodCliente");
    edCodCliente->setMaximumWidth(80);
    edNomeCliente = Campo(this, "edNomeCliente");
    for (QLineEdit *ed : {edCodCliente, edNomeCliente})
        SetUpperCase(ed);
    edPIniGerada = Data(this, "edPIniGerada");
    edPFimGerada = Data(this, "edPFimGerada");
    edPIniEnviada = Data(this, "edPIniEnviada");
    edPFimEnviada = Data(this, "edPFimEnviada");
    cbStatusNFCE = new QComboBox(this);
    cbStatusNFCE->setObjectName(QStringLiteral("cbStatusNFCE"));
    // Index 0 is the empty text and means no status filter. The other texts are the ones stored in
    // STATUS_NF, so their spelling, CONTIGENCIA included, has to stay equal to the stored one.
    cbStatusNFCE->addItems({QString(), QStringLiteral("GERADA"), QStringLiteral("AUTORIZADA"), QStringLiteral("PENDENTE"),
                            QStringLiteral("CANCELADA"), QStringLiteral("EXCLUIDA"), QStringLiteral("CONTIGENCIA")});
    edNrNota = Campo(this, "edNrNota");
    SetUpperCase(edNrNota);
    edNrNota->setMaximumWidth(90);

    auto *filtros = new QGridLayout;
    const auto rotulo = [this](const char16_t *texto) { return new QLabel(QString::fromUtf16(texto), this); };
    filtros->addWidget(rotulo(u"CÓD. CLIENTE"), 0, 0);
    filtros->addWidget(edCodCliente, 1, 0);
    filtros->addWidget(rotulo(u"NOME CLIENTE"), 0, 1);
    filtros->addWidget(edNomeCliente, 1, 1);
    auto *gerada = new QHBoxLayout;
    gerada->addWidget(edPIniGerada);
    gerada->addWidget(rotulo(u"A"));
    gerada->addWidget(edPFimGerada);
    filtros->addWidget(rotulo(u"PERIODO GERADA"), 0, 2);
    filtros->addLayout(gerada, 1, 2);
    auto *enviada = new QHBoxLayout;
    enviada->addWidget(edPIniEnviada);
    enviada->addWidget(rotulo(u"A"));
    enviada->addWidget(edPFimEnviada);
    filtros->addWidget(rotulo(u"PERIODO ENVIADA"), 0, 3);
    filtros->addLayout(enviada, 1, 3);
    filtros->addWidget(rotulo(u"STATUS"), 0, 4);
    filtros->addWidget(cbStatusNFCE, 1, 4);
    filtros->addWidget(rotulo(u"NR. NOTA"), 0, 5);
    filtros->addWidget(edNrNota, 1, 5);
    // Row 0 holds the captions and row 1 the fields; only the customer name column grows with the
    // window.
    filtros->setColumnStretch(1, 1);

    auto *legenda = new QHBoxLayout;
    pnlGerada = Legenda(this, QStringLiteral("GERADA"));
    pnlAutorizada = Legenda(this, QStringLiteral("AUTORIZADA"));
    pnlPendente = Legenda(this, QStringLiteral("PENDENTE"));
    pnlCancelada = Legenda(this, QStringLiteral("CANCELADA"));
    pnlExcluida = Legenda(this, QStringLiteral("EXCLUIDA"));
    pnlContigencia = Legenda(this, QStringLiteral("CONTIGENCIA"));
    for (QLabel *p : {pnlGerada, pnlAutorizada, pnlPendente, pnlCancelada, pnlExcluida, pnlContigencia})
        legenda->addWidget(p);
    legenda->addStretch(1);

    dbgListaNFCE = new TGradeNFCE(this);
    pmAcoes = new QMenu(dbgListaNFCE);
    const auto item = [this](const char16_t *texto, const char *nome) {
        QAction *a = pmAcoes->addAction(QString::fromUtf16(texto));
        a->setObjectName(QString::fromLatin1(nome));
        return a;
    };
    pacStatusNFCE = item(u"STATUS NFCE", "pacStatusNFCE");
    pacReimirNFCE = item(u"REIMPRIMIR NFCE", "pacReimirNFCE");
    pacCancelaNFCE = item(u"CANCELARNFCE", "pacCancelaNFCE");
    pacSelecNFCE = item(u"SELECIONAR NFCE", "pacSelecNFCE");
    pacExcluirNFCE = item(u"EXCLUIR", "pacExcluirNFCE");
    pacTransContigencia = item(u"TRANS. CONTIGÊNCIA", "pacTransContigencia");
    pacZeraNFCePendente = item(u"ZERAR D. NFE PEDENTE", "pacZeraNFCePendente");
    pacAtuChave = item(u"ATUALIZA CHAVE", "pacAtuChave");
    // Starts hidden; it is shown only to a user who holds the right to set a key.
    pacAtuChave->setVisible(false);
    pEnviaEmail = item(u"ENVIAR EMAIL", "pEnviaEmail");
    // With this policy Qt only emits customContextMenuRequested; pmAcoes does not open by itself.
    dbgListaNFCE->setContextMenuPolicy(Qt::CustomContextMenu);

    btStatusNFCE = NewButton(QStringLiteral("STATUS NFCE"), this);
    btReimprimirNFCE = NewButton(QStringLiteral("REIMPRIMIR NFCE"), this);
    btCancelarNFCE = NewButton(QStringLiteral("CANCELAR NFCE"), this);
    btSelecionarNFCE = NewButton(QStringLiteral("SELECIONAR NFCE"), this);
    btExcluirNFCE = NewButton(QStringLiteral("EXCLUIR NFCE"), this);
    btTransContigencia = NewButton(QStringLiteral("TRANS. CONTIGÊNCIA"), this);
    btEnviarEmail = NewButton(QStringLiteral("ENVIAR EMAIL"), this);
    btFechar = NewButton(QStringLiteral("FECHAR"), this);
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {btStatusNFCE, btReimprimirNFCE, btCancelarNFCE, btSelecionarNFCE, btExcluirNFCE,
                           btTransContigencia, btEnviarEmail, btFechar})
        botoes->addWidget(b);

    // The pick list floats over the window, under the name field.
    dbListaCliente = new TDBGrid(this);
    dbListaCliente->setObjectName(QStringLiteral("dbListaCliente"));
    // The field definitions must be complete before CreateDataSet(), and the columns added further
    // down refer to these fields by name.
    cdsClientes.FieldDefs().Add(QStringLiteral("CODIGO"), ftString, 5);
    cdsClientes.FieldDefs().Add(QStringLiteral("CGC"), ftString, 18);
    cdsClientes.FieldDefs().Add(QStringLiteral("COMERC"), ftString, 80);
    cdsClientes.CreateDataSet();
    dbListaCliente->SetDataSet(&cdsClientes);
    dbListaCliente->AddColumn(QStringLiteral("CODIGO"), QString(), 60, true);
    dbListaCliente->AddColumn(QStringLiteral("CGC"), QStringLiteral("CPF"), 130, true);
    dbListaCliente->AddColumn(QStringLiteral("COMERC"), QStringLiteral("CLIENTE"), 300, true);
    dbListaCliente->hide();

    // Added from top to bottom: filters, legend, buttons, list. The stretch of 1 gives the spare
    // height to the list. dbListaCliente is left out because it floats.
    auto *layout = qobject_cast<QVBoxLayout *>(this->layout());
    layout->addLayout(filtros);
    layout->addLayout(legenda);
    layout->addLayout(botoes);
    layout->addWidget(dbgListaNFCE, 1);
    // setTabOrder() places the second widget right after the first, so the chain has to run in
    // this order, each call starting from the widget the one before it placed.
    setTabOrder(edCodCliente, edNomeCliente);
    setTabOrder(edNomeCliente, edPIniGerada);
    setTabOrder(edPIniGerada, edPFimGerada);
    setTabOrder(edPFimGerada, edPIniEnviada);
    setTabOrder(edPIniEnviada, edPFimEnviada);
    setTabOrder(edPFimEnviada, cbStatusNFCE);
    setTabOrder(cbStatusNFCE, edNrNota);
    setTabOrder(edNrNota, dbgListaNFCE);
}
