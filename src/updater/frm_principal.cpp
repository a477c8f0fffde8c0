/*
 * Runs the updater's dialog: it looks for 7-Zip, fetches the version list, and either offers a
 * newer package or ends the application. The constructor builds the widgets and calls FormCreate;
 * the caller then sets sistema, shows the window and calls FormShow. FormShow loads the list first
 * and the versions second, and reads the outcome from atualizado and erroLista_. Downloading and
 * installing are left to a TAtualizacao made afresh for each step, whose progress lines come back
 * through Log. A failed installation goes to the log and erroAtu, so the user can try again.
 */
#include "updater/frm_principal.h"

#include "platform/ui/error_report.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/modal_windows.h"
#include "platform/ui/terminate.h"
#include "platform/ui/window_helpers.h"
#include "updater/atualizacao.h"
#include "updater/frm_registros.h"
#include "updater/produtos.h"
#include "updater/renova_erro.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmPrincipal::TfrmPrincipal(const QString &pasta, QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint),
      // Nothing is offered until a list was read: the title and versions come from it.
      pnlTitulo(new QLabel(QStringLiteral("PROGRAMA: VERIFICANDO VERSÃO"), this)),
      rcHistorico(new QPlainTextEdit(this)),
      lbVersaoAtual(new QLabel(QStringLiteral("VERSÃO ATUAL: VERIFICANDO"), this)),
      lbVersaoNova(new QLabel(QStringLiteral("VERSÃO NOVA: VERIFICANDO"), this)),
      lbDiretorio(new QLabel(QStringLiteral("DIRETORIO SISTEMA"), this)),
      edDiretorio(new QLineEdit(this)),
      btHistorico(NewButton(QStringLiteral("HISTORICO DE ATUALIZAÇÃO"), this)),
      btAtuNow(NewButton(QStringLiteral("ATUALIZAR"), this)),
      btAtuLater(NewButton(QStringLiteral("ATUALIZAR DEPOIS"), this)),
      btIgVersao(NewButton(QStringLiteral("IGNORAR VERSÃO"), this)),
      pasta_(pasta)
{
    setObjectName(QStringLiteral("TfrmPrincipal"));
    setWindowTitle(QStringLiteral("frmPrincipal"));
    resize(950, 460);

    pnlTitulo->setAlignment(Qt::AlignCenter);
    pnlTitulo->setFrameShape(QFrame::Panel);
    pnlTitulo->setMinimumHeight(56);
    QFont titulo = pnlTitulo->font();
    titulo.setBold(true);
    titulo.setPointSize(titulo.pointSize() + 6);
    pnlTitulo->setFont(titulo);
    QFont negrito = lbVersaoAtual->font();
    negrito.setBold(true);
    negrito.setPointSize(negrito.pointSize() + 2);
    lbVersaoAtual->setFont(negrito);
    lbVersaoNova->setFont(negrito);
    rcHistorico->setReadOnly(true);
    edDiretorio->setReadOnly(true);

    auto *dados = new QVBoxLayout;
    dados->addWidget(lbVersaoAtual);
    dados->addWidget(lbVersaoNova);
    dados->addSpacing(12);
    dados->addWidget(lbDiretorio);
    dados->addWidget(edDiretorio);
    dados->addStretch();
    dados->addWidget(btHistorico);
    auto *meio = new QHBoxLayout;
    meio->addLayout(dados, 2);
    meio->addWidget(rcHistorico, 3);
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {btAtuNow, btAtuLater, btIgVersao}) {
        b->setMinimumHeight(40);
        botoes->addWidget(b);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pnlTitulo);
    layout->addLayout(meio, 1);
    layout->addLayout(botoes);

    MostraOferta(false);
    connect(btHistorico, &QPushButton::clicked, this, Guarded([this] { btHistoricoClick(); }));
    connect(btAtuNow, &QPushButton::clicked, this, Guarded([this] { btAtuNowClick(); }));
    connect(btAtuLater, &QPushButton::clicked, this, Guarded([this] { btAtuLaterClick(); }));
    connect(btIgVersao, &QPushButton::clicked, this, Guarded([this] { btIgVersaoClick(); }));
    // Last, because it fills a widget and may call Encerra; the window is then complete but
    // already marked as ended.
    FormCreate();
}

TfrmPrincipal::~TfrmPrincipal() = default;

void TfrmPrincipal::FormCreate()
{
    arquivador_ = LocalizaArquivador();
    if (arquivador_.isEmpty()) {
        ShowMessage(QStringLiteral("7ZIP NÃO ENCONTRADO - CONTACTE O SUPORTE"));
        Encerra();
        return;
    }
    edDiretorio->setText(pasta_);
    edDiretorio->setCursorPosition(0);
}

// Called by the program after show(), not by Qt. Unless a newer list was taken over, each way
// through it leaves the updater ended.
void TfrmPrincipal::FormShow()
{
    if (encerrado_)
        return;
    sistema = sistema.trimmed();
    if (!ProdutoConhecido(sistema)) {
        Encerra();
        return;
    }
    rcHistorico->clear();
    atualizado = false;
    MostraOferta(false);
    // Made before the list is loaded, because pCarregaListaProduto writes the history into it; the
    // delete covers a second call of FormShow.
    delete frmRegistros;
    frmRegistros = new TfrmRegistros(this);
    // Shown from the start: whatever box comes, no version line behind it is empty.
    MostraVersaoAtual(sistema);
    lbVersaoNova->setText(QStringLiteral("VERSÃO NOVA: VERIFICANDO"));
    pCarregaListaInicial();
    // Its message said what failed: the versions are not read for a second one.
    if (erroLista_) {
        Encerra();
        return;
    }
    // pCarregaVersaoProduto does not catch a failure of LeLista, so it is reported here.
    try {
        pCarregaVersaoSistema();
    } catch (const std::exception &e) {
        ShowException(e);
        Encerra();
        return;
    }
    // Comes after the version lines were filled, so they are complete even when the window closes
    // without an offer.
    if (!atualizado)
        Encerra();
}

void TfrmPrincipal::closeEvent(QCloseEvent *event)
{
    delete frmRegistros;
    // Cleared so that the delete in FormShow, or that of a second close, meets a null pointer.
    frmRegistros = nullptr;
    QDialog::closeEvent(event);
}

// Reads the settings again on each call, so MostraVersaoAtual sees the version that an
// installation has just recorded. The log callback holds this window, which must therefore outlive
// the returned object.
TAtualizacao TfrmPrincipal::Atualizacao(const QString &codigo)
{
    return TAtualizacao(pasta_, codigo, LerAjustesRenova(pasta_), TArquivador(arquivador_),
                        [this](const QString &linha) { Log(linha); });
}

void TfrmPrincipal::Log(const QString &linha)
{
    rcHistorico->appendPlainText(linha);
    // The steps run on the GUI thread; without this the line would be painted only after the whole
    // step.
    QCoreApplication::processEvents();
}

void TfrmPrincipal::MostraVersaoAtual(const QString &codigo)
{
    QString instalada;
    try {
        instalada = Atualizacao(codigo).VersaoInstalada();
    } catch (const std::exception &) {
        // The settings' own message comes with the list.
    }
    lbVersaoAtual->setText(QStringLiteral("VERSÃO ATUAL: ") +
                           (instalada.isEmpty() ? QStringLiteral("NÃO IDENTIFICADA") : instalada));
}

void TfrmPrincipal::MostraOferta(bool mostrar)
{
    for (QPushButton *b : {btHistorico, btAtuNow, btAtuLater, btIgVersao})
        b->setVisible(mostrar);
}

// A refused list sets erroLista_, which makes FormShow end without reading the versions. A list
// with nothing newer leaves it false: FormShow still fills both version lines and then ends
// because atualizado is false.
bool TfrmPrincipal::OfereceLista(const TAtualizacao &a, const TListaVersoes &lista, const QString &codigo)
{
    QString versao;
    try {
        versao = TAtualizacao::VersaoRecente(lista, codigo);
    } catch (const ERenova &e) {
        erroLista_ = true;
        QFile::remove(pasta_ + QStringLiteral("/LISTA.ZIP"));
        lbVersaoNova->setText(QStringLiteral("VERSÃO NOVA: NENHUMA"));
        Log(QStringLiteral("LISTA DE VERSOES RECUSADA"));
        ShowMessage(QStringLiteral("LISTA DE VERSÕES RECUSADA\r") + e.Message() +
                    QStringLiteral("\rNada foi instalado; avise o suporte."));
        return false;
    }
    // A newer list whose newest package is not newer than the installed version offers nothing.
    if (!a.MaisNovaQueInstalada(versao)) {
        lbVersaoNova->setText(QStringLiteral("VERSÃO NOVA: NENHUMA"));
        Log(QStringLiteral("VERSAO INSTALADA JA ATUALIZADA"));
        ShowMessage(QStringLiteral("NENHUMA VERSÃO NOVA\rA versão mais recente da lista (%1) não é mais nova que "
                                   "a instalada (%2)")
                        .arg(versao, a.VersaoInstalada()));
        return false;
    }
    return true;
}

// Closing runs closeEvent, which deletes frmRegistros, so callers must return right after this and
// not use that window again.
void TfrmPrincipal::Encerra()
{
    encerrado_ = true;
    TerminateApplication();
    close();
}

void TfrmPrincipal::pCarregaListaInicial()
{
    pCarregaListaProduto(sistema);
}

void TfrmPrincipal::pCarregaListaProduto(const QString &codigo)
{
    erroLista_ = false;
    try {
        TAtualizacao a = Atualizacao(codigo);
        // False means there is no newer list to take over, which is not an error: both flags stay
        // false.
        if (!a.CarregaLista())
            return;
        const TListaVersoes lista = a.LeLista();
        if (!OfereceLista(a, lista, codigo))
            return;
        // Set only after OfereceLista has accepted the newest package, so a refused one does not
        // bring up the buttons.
        atualizado = true;
        pnlTitulo->setText(codigo.toUpper() + QStringLiteral(".: NOVA VERSÃO DO PROGRAMA ENCONTRADA"));
        frmRegistros->rcRegistro->setPlainText(lista.historico.join(u'\n'));
    } catch (const std::exception &e) {
        erroLista_ = true;
        ShowFailure(QStringLiteral("Erro ao Conectar no Servidor"), e);
    }
}

void TfrmPrincipal::pCarregaVersaoSistema()
{
    pCarregaVersaoProduto(sistema);
}

void TfrmPrincipal::pCarregaVersaoProduto(const QString &codigo)
{
    const TAtualizacao a = Atualizacao(codigo);
    const TListaVersoes lista = a.LeLista();
    nomeArquivo = lista.Recente();
    // The version the updater compares the packages with.
    MostraVersaoAtual(codigo);
    if (atualizado) {
        // The list's newest was checked when it was taken over.
        lbVersaoNova->setText(QStringLiteral("VERSÃO NOVA: ") + TAtualizacao::VersaoRecente(lista, codigo));
        MostraOferta(true);
        return;
    }
    // A list kept from before: its newest when newer than the installed version.
    QString nova = QStringLiteral("NENHUMA");
    // Here a refused name just leaves NENHUMA standing; no message is due, because FormShow ends
    // the updater next.
    try {
        const QString versao = TAtualizacao::VersaoRecente(lista, codigo);
        if (a.MaisNovaQueInstalada(versao))
            nova = versao;
    } catch (const ERenova &) {
    }
    lbVersaoNova->setText(QStringLiteral("VERSÃO NOVA: ") + nova);
}

void TfrmPrincipal::pAtualizaVersao()
{
    pAtualizaProduto(sistema);
}

// A failure shows no box: it sets erroAtu, logs the text and leaves the offer up for another try.
void TfrmPrincipal::pAtualizaProduto(const QString &codigo)
{
    try {
        Atualizacao(codigo).AtualizaProduto();
    } catch (const std::exception &e) {
        erroAtu = true;
        Log(QString::fromUtf8(e.what()));
        return;
    }
    // Installed: nothing more is offered behind the message.
    MostraOferta(false);
    pnlTitulo->setText(codigo.toUpper() + QStringLiteral(".: PROGRAMA ATUALIZADO"));
    MostraVersaoAtual(codigo);
    lbVersaoNova->setText(QStringLiteral("VERSÃO NOVA: NENHUMA"));
    ShowMessage(QStringLiteral("SISTEMA ATUALIZADO COM SUCESSO!\rABRA O SISTEMA NOVAMENTE"));
}

void TfrmPrincipal::btHistoricoClick()
{
    ShowModalWindow(*frmRegistros);
}

void TfrmPrincipal::btAtuNowClick()
{
    // pAtualizaProduto sets the flag but does not reset it, so a failure of an earlier click must
    // be cleared first.
    erroAtu = false;
    pAtualizaVersao();
    if (!erroAtu)
        close();
}

void TfrmPrincipal::btAtuLaterClick()
{
    // With the kept list gone, the next start takes the server's list for a new one.
    QFile::remove(pasta_ + QStringLiteral("/LISTA.ZIP"));
    close();
}

void TfrmPrincipal::btIgVersaoClick()
{
    // LISTA.ZIP stays, so the same list is not offered again; one with a later time still can be.
    close();
}
