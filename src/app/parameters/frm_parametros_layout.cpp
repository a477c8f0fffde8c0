// The parameters window's controls, their places and their events.
#include "app/parameters/frm_parametros.h"

#include "platform/ui/enter_focus.h"
#include "platform/ui/error_report.h"
#include "platform/ui/window_helpers.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Label and control in the next row of a grid.
void Linha(QGridLayout *grid, const QString &label, QWidget *control, int col = 0, QWidget *extra = nullptr)
{
    const int row = grid->rowCount();
    // The label gets no parent here: the layout hands it to the group box that owns the grid. The
    // controls, made as children of the window, move to the group box in the same way.
    grid->addWidget(new QLabel(label), row, col);
    if (extra) {
        auto *h = new QHBoxLayout;
        h->addWidget(control);
        h->addWidget(extra);
        grid->addLayout(h, row, col + 1);
    } else {
        grid->addWidget(control, row, col + 1);
    }
}

} // namespace

// Creates the controls first and places them afterwards, since the Linha calls and the two lists
// below copy the pointers as they stand at that moment. It connects only the CRT menu action; the
// other events are left to LigarEventos, which needs these pointers set.
void TfrmParametros::MontarJanela()
{
    setWindowTitle(QStringLiteral("PARAMETROS SISTEMAS"));
    pnlTitulo = new QLabel(QStringLiteral("CONFIGURAÇÃO PARAMETROS"), this);
    pnlTitulo->setAlignment(Qt::AlignCenter);
    pnlTitulo->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt; padding: 6px;"));

    // Qt's default Tab order follows the order of creation, not the place in the layout.
    // chAtuAutFB is made before edSeqAtuFB and so comes first with Tab, though it stands to the
    // right of it in the grid.
    edCamDBF = new QLineEdit(this);
    edCamFDB = new QLineEdit(this);
    edCamDBF->setMinimumWidth(280);
    edCamFDB->setMinimumWidth(220);
    btPathFDB = NewButton(QStringLiteral("..."), this);
    edHostFDB = new QLineEdit(this);
    chServidor = new QCheckBox(QStringLiteral("SERVIDOR BD"), this);
    chAtuAutFB = new QCheckBox(QStringLiteral("Atualização Automatica"), this);
    edSeqAtuFB = new QLineEdit(this);
    edCamImpressora = new QLineEdit(this);

    edModeloNFCE = new QLineEdit(this);
    edSerieNFCE = new QLineEdit(this);
    edSequenciaNFCE = new QLineEdit(this);
    edCfop = new QLineEdit(this);
    edAliqIcms = new QLineEdit(this);
    edCstProd = new QLineEdit(this);
    edAliqPis = new QLineEdit(this);
    edAliqCofins = new QLineEdit(this);
    cbGrupoProd = new QComboBox(this);
    chAlteraPrecoVenda = new QCheckBox(QStringLiteral("ALTERAR PREÇO VENDA"), this);
    chImportacao = new QCheckBox(QStringLiteral("TRAB. COM IMPORTAÇÃO"), this);
    chLoginAuto = new QCheckBox(QStringLiteral("LOGIN AUTOMATICO"), this);
    chIcmsVenda = new QCheckBox(QStringLiteral("INFORMAR ICMS NA VENDA"), this);
    chContEstoque = new QCheckBox(QStringLiteral("CONTROLA ESTOQUE"), this);
    chMod55 = new QCheckBox(QStringLiteral("EMITE NOTA MOD. 55"), this);
    chAjusAuto = new QCheckBox(QStringLiteral("AJUSTE AUTOMATICO"), this);
    chPisCofins = new QCheckBox(QStringLiteral("CALCULA PIS/COFINS"), this);
    chAtualizar = new QCheckBox(QStringLiteral("AT. SIST.  AUTOMATICA"), this);
    chXmlValido = new QCheckBox(QStringLiteral("VERIFICA XML VALIDO"), this);
    chEmailAut = new QCheckBox(QStringLiteral("ENVIA EMAIL AUT."), this);

    edCrtEmp = new QLineEdit(this);
    edCrtEmp->setMaxLength(1);
    // With this policy a right click lists the widget's own actions in place of the standard cut
    // and paste menu. The action therefore has to be added to the edit itself; being its child, it
    // is also deleted with it.
    edCrtEmp->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *carregarCrt = new QAction(QStringLiteral("CARREGAR CRT"), edCrtEmp);
    edCrtEmp->addAction(carregarCrt);
    connect(carregarCrt, &QAction::triggered, this, [this] {
        try {
            CarregarCrtClick();
        } catch (const std::exception &) {
            // The copy is a convenience: a failure leaves the fields as they are.
        }
    });

    lstImpLocal = new QListWidget(this);
    lstImpRede = new QListWidget(this);
    btLimparImpressora = NewButton(QStringLiteral("LIMPAR IMPRESSORA"), this);

    btnSalvarConfig = NewButton(QStringLiteral("SALVAR"), this);
    btCancAlteracao = NewButton(QStringLiteral("CANCELAR"), this);
    btFechar = NewButton(QStringLiteral("FECHAR"), this);
    btAtuParam = NewButton(QStringLiteral("ATUALIZAR PARAMETROS"), this);
    btAtualizarFB = NewButton(QStringLiteral("ATUALIZAR FB"), this);
    btCadEmpresa = NewButton(QStringLiteral("CADASTRO EMPRESA"), this);
    btCorrigeNFCe = NewButton(QStringLiteral("CORRIGIR CAMPOS NFCE"), this);
    btVerificaSeq = NewButton(QStringLiteral("VERIFICA SEQUENCIA NFCE [PERIODO]"), this);
    btNotasEnviadas = NewButton(QStringLiteral("IMPORTAR ARQUIVOS XML"), this);
    btAjusPisCofins = NewButton(QStringLiteral("AJUSTAR PIS /COFINS "), this);
    btNFExcluida = NewButton(QStringLiteral("AJ. NF. EXCLUIDA"), this);
    btAjusProdCodBarraDupl = NewButton(QStringLiteral("AJUSTA PROD. COD. BARRAS REPETIDO"), this);
    btAjusSemGTin = NewButton(QStringLiteral("RETIRAR \"SEM GETIN\" [COD. BARRA]"), this);
    btProdDupli = NewButton(QStringLiteral("AJUSTA PROD. DUPLICADOS"), this);
    btProdImpVend = NewButton(QStringLiteral("IMPORTAR PRODUTOS VENDAS"), this);
    btRemoveAcentosProd = NewButton(QStringLiteral("REMOVER ACENTOS DESCRIÇÃO PRODUTOS"), this);

    // Only the interval is set here, one second; the timer isn't started in this method. It
    // repeats until it is stopped, which is how the window retries a load that failed.
    tVerificaDadosNFCe = new QTimer(this);
    tVerificaDadosNFCe->setInterval(1000);

    auto *conexao = new QGroupBox(QStringLiteral("CONEXÃO"), this);
    auto *gc = new QGridLayout(conexao);
    Linha(gc, QStringLiteral("CAM. DBF"), edCamDBF);
    Linha(gc, QStringLiteral("CAM. BD NFCE"), edCamFDB, 0, btPathFDB);
    Linha(gc, QStringLiteral("S. NFCE"), edHostFDB, 0, chServidor);
    Linha(gc, QStringLiteral("SEQ. Atualização"), edSeqAtuFB, 0, chAtuAutFB);
    Linha(gc, QStringLiteral("CRT EMPRESA"), edCrtEmp);

    auto *nfce = new QGroupBox(QStringLiteral("NFC-e"), this);
    auto *gn = new QGridLayout(nfce);
    Linha(gn, QStringLiteral("MODELO"), edModeloNFCE);
    Linha(gn, QStringLiteral("SERIE"), edSerieNFCE);
    Linha(gn, QStringLiteral("SEQUENCIA"), edSequenciaNFCE);
    Linha(gn, QStringLiteral("CFOP PADRÃO"), edCfop);
    Linha(gn, QStringLiteral("ALIQ. ICMS"), edAliqIcms);
    Linha(gn, QStringLiteral("CST.  PROD."), edCstProd);
    Linha(gn, QStringLiteral("ALIQ. PIS"), edAliqPis);
    Linha(gn, QStringLiteral("ALIQ. COFINS"), edAliqCofins);
    Linha(gn, QStringLiteral("GRP. PROD."), cbGrupoProd);
    auto *flags = new QGridLayout;
    const QList<QCheckBox *> checks{chAlteraPrecoVenda, chImportacao, chLoginAuto, chIcmsVenda,
                                    chContEstoque,      chMod55,      chAjusAuto,  chPisCofins,
                                    chAtualizar,        chXmlValido,  chEmailAut};
    // Fills two columns from left to right: index 4 goes to row 2, column 0, and index 5 to row 2,
    // column 1. The eleven boxes take six rows, the last with one box. A new box needs only an
    // entry in the list, at the place where it should appear.
    for (int i = 0; i < checks.size(); ++i)
        flags->addWidget(checks[i], i / 2, i % 2);
    // The nine Linha calls above used rows 1 to 9, so rowCount() is 10 and the boxes go below
    // them. The nested grid spans one row and both columns; in a single column it would widen the
    // labels or the edits.
    gn->addLayout(flags, gn->rowCount(), 0, 1, 2);

    auto *impressoras = new QGroupBox(QStringLiteral("IMPRESSORAS"), this);
    auto *gi = new QGridLayout(impressoras);
    // This grid is filled by fixed cells and not through Linha, because the two printer lists
    // stand side by side, each under its own heading.
    gi->addWidget(new QLabel(QStringLiteral("IMP. LOCAL")), 0, 0);
    gi->addWidget(new QLabel(QStringLiteral("IMP. REDE")), 0, 1);
    gi->addWidget(lstImpLocal, 1, 0);
    gi->addWidget(lstImpRede, 1, 1);
    gi->addWidget(edCamImpressora, 2, 0);
    gi->addWidget(btLimparImpressora, 2, 1);

    auto *manutencao = new QGroupBox(QStringLiteral("MANUTENÇÃO"), this);
    auto *gm = new QGridLayout(manutencao);
    const QList<QPushButton *> botoes{btAtuParam,   btAtualizarFB,          btCadEmpresa,  btCorrigeNFCe,
                                      btVerificaSeq, btNotasEnviadas,        btAjusPisCofins, btNFExcluida,
                                      btAjusProdCodBarraDupl, btAjusSemGTin, btProdDupli,   btProdImpVend,
                                      btRemoveAcentosProd};
    // Same two-column rule as the check boxes: thirteen buttons take seven rows, the last one
    // alone in row 6, column 0.
    for (int i = 0; i < botoes.size(); ++i)
        gm->addWidget(botoes[i], i / 2, i % 2);

    // Two columns, so that the window fits a screen 768 px high.
    auto *esquerda = new QVBoxLayout;
    esquerda->addWidget(conexao);
    esquerda->addWidget(nfce);
    auto *direita = new QVBoxLayout;
    direita->addWidget(impressoras);
    direita->addWidget(manutencao);
    auto *colunas = new QHBoxLayout;
    colunas->addLayout(esquerda);
    colunas->addLayout(direita);
    auto *rodape = new QHBoxLayout;
    // The stretch takes the free width, which pushes the three buttons to the right edge.
    rodape->addStretch();
    rodape->addWidget(btnSalvarConfig);
    rodape->addWidget(btCancAlteracao);
    rodape->addWidget(btFechar);
    // This is the one layout installed on the window itself. The columns and the footer were made
    // without a parent and pass to it, or to a layout inside it, when they are added; one that was
    // left out would neither show nor be freed with the window.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pnlTitulo);
    layout->addLayout(colunas);
    layout->addLayout(rodape);
    // The type selector keeps the border on the window alone; a bare rule would draw it around the
    // child controls too.
    setStyleSheet(QStringLiteral("TfrmParametros { border: 1px solid gray; }"));
}

// Connects the controls made by MontarJanela, so it must run after it: the pointers are used at
// once. Values put into the controls before this call don't reach the handlers connected here.
void TfrmParametros::LigarEventos()
{
    // Takes a pointer to a handler without parameters, so the button's checked argument is
    // dropped. Guarded wraps the connection and not the handler: code that calls
    // btnSalvarConfigClick directly gets its exception, as the tests do.
    auto on = [this](QPushButton *b, void (TfrmParametros::*handler)()) {
        connect(b, &QPushButton::clicked, this, Guarded([this, handler] { (this->*handler)(); }));
    };
    on(btnSalvarConfig, &TfrmParametros::btnSalvarConfigClick);
    on(btCancAlteracao, &TfrmParametros::btCancAlteracaoClick);
    on(btFechar, &TfrmParametros::btFecharClick);
    on(btAtuParam, &TfrmParametros::btAtuParamClick);
    on(btAtualizarFB, &TfrmParametros::btAtualizarFBClick);
    on(btCadEmpresa, &TfrmParametros::btCadEmpresaClick);
    on(btCorrigeNFCe, &TfrmParametros::btCorrigeNFCeClick);
    on(btVerificaSeq, &TfrmParametros::btVerificaSeqClick);
    on(btNotasEnviadas, &TfrmParametros::btNotasEnviadasClick);
    on(btPathFDB, &TfrmParametros::btPathFDBClick);
    on(btLimparImpressora, &TfrmParametros::btLimparImpressoraClick);
    on(btAjusPisCofins, &TfrmParametros::btAjusPisCofinsClick);
    on(btNFExcluida, &TfrmParametros::btNFExcluidaClick);
    on(btAjusProdCodBarraDupl, &TfrmParametros::btAjusProdCodBarraDuplClick);
    on(btAjusSemGTin, &TfrmParametros::btAjusSemGTinClick);
    on(btProdDupli, &TfrmParametros::btProdDupliClick);
    on(btProdImpVend, &TfrmParametros::btProdImpVendClick);
    on(btRemoveAcentosProd, &TfrmParametros::btRemoveAcentosProdClick);

    // clicked comes from the user or from click(), not from setChecked, so loading a stored value
    // into the box doesn't run the handler. The same handler runs again when the box loses the
    // focus.
    connect(chPisCofins, &QCheckBox::clicked, this, Guarded([this] { chPisCofinsClick(); }));
    SetOnExit(chPisCofins, Guarded([this] { chPisCofinsClick(); }));
    SetOnExit(edAliqPis, Guarded([this] { edAliqPisExit(); }));
    SetOnExit(edAliqCofins, Guarded([this] { edAliqCofinsExit(); }));
    SetOnExit(edAliqIcms, Guarded([this] { edAliqIcmsExit(); }));
    SetOnExit(edCamFDB, Guarded([this] { edCamFDBExit(); }));
    // textChanged also fires on setText, so a path chosen through btPathFDB empties the fields
    // just as typing does. The reload waits until the focus leaves the edit.
    connect(edCamFDB, &QLineEdit::textChanged, this, [this] { edCamFDBChange(); });
    connect(lstImpLocal, &QListWidget::itemClicked, this, [this] { lstImpLocalClick(); });
    connect(lstImpRede, &QListWidget::itemClicked, this, [this] { lstImpRedeClick(); });
    connect(tVerificaDadosNFCe, &QTimer::timeout, this, [this] { tVerificaDadosNFCeTimer(); });
    // Return then leaves an edit as Tab does and so runs the exit handlers above: 1,5 typed in
    // edAliqPis becomes 1,50.
    EnterMovesFocus(this);
}
