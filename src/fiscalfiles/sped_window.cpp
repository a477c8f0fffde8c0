/*
 * Runs the life of a SPED generation dialog. The constructor makes the shared controls; the
 * derived constructor adds its own and ends with Concluir, which makes the button row, wires the
 * clicks and loads the stored data through the virtual methods. Gerar takes the generator from
 * folder and name through the blocks to the saved file, and IniciaBloco0 and Concomitante serve
 * the fillers of those blocks. Messages gather in memoError, which ComAvisos reads afterwards, so
 * a written file and a clean list are two separate answers.
 */
#include "fiscalfiles/sped_window.h"

#include "fiscalfiles/sales_left_out.h"
#include "fiscalfiles/typed_dates.h"
#include "data/dm_conexao.h"
#include "fiscal/core/ini_file.h"
#include "fiscal/core/scope_guard.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/window_helpers.h"
#include "sped/common/sped_gerador.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>

// The derived part does not exist yet, so its virtual methods cannot be called here; what needs
// them waits for Concluir. The pointers btGerar, btDadosComp and btClose are not set until then
// either.
TJanelaSped::TJanelaSped(QWidget *owner, QString programa, QString arquivoIni, const QString &titulo,
                         const QString &arquivo)
    : QDialog(owner), FPrograma(std::move(programa)), FArquivoIni(std::move(arquivoIni))
{
    setWindowTitle(titulo);
    pnlTitulo = new QLabel(titulo, this);
    pnlTitulo->setAlignment(Qt::AlignCenter);
    pnlTitulo->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt; padding: 6px;"));

    edtFile = new QLineEdit(arquivo, this);
    cbConcomitante = new QCheckBox(QStringLiteral("Gerar Concomitante"), this);
    cbConcomitante->setChecked(true);
    cbConcomitante->setToolTip(QStringLiteral("Grava os Registros a medida que são alimentados\r\nEconomizando "
                                              "memória. \r\nÚtil para evitar erros em arquivos Enormes"));
    DtRefIni = SeletorData(this);
    DtRefFim = SeletorData(this);
    cbTipoArq = Lista(this, {QStringLiteral("Original"), QStringLiteral("Substituto")});

    // Has no parent until Concluir puts it in the root layout, so a derived window can still add
    // controls to its free cells.
    fOpcoes = new QGridLayout;
    fOpcoes->addWidget(new QLabel(QStringLiteral("Nome do Arquivo"), this), 0, 0);
    fOpcoes->addWidget(edtFile, 0, 1);
    fOpcoes->addWidget(cbConcomitante, 0, 2);
    fOpcoes->addWidget(new QLabel(QStringLiteral("Ano Referência"), this), 1, 0);
    fPeriodo = new QHBoxLayout;
    fPeriodo->addWidget(DtRefIni);
    fPeriodo->addWidget(new QLabel(QStringLiteral("A"), this));
    fPeriodo->addWidget(DtRefFim);
    fOpcoes->addLayout(fPeriodo, 1, 1);
    fOpcoes->addWidget(new QLabel(QStringLiteral("Tipo Arquivo"), this), 2, 0);
    fOpcoes->addWidget(cbTipoArq, 2, 1);

    pgPrincipal = new QTabWidget(this);
    // Sets memoError and memoTXT and adds its own tab at once, which puts this page before the
    // complementary one that Concluir adds.
    tbsGeracao = PaginaGeracao(pgPrincipal, memoError, memoTXT);
    tbsDadosComplementar = new QWidget(pgPrincipal);
    edSuframa = new QLineEdit(tbsDadosComplementar);
    // FContador holds the addresses of the edCont members, so this call is what makes them point
    // to real edits.
    fGrupoContador = GrupoContador(tbsDadosComplementar, FContador);
    chNaoGera150 = new QCheckBox(QStringLiteral("NÃO GERAR REGISTRO 0150 [CLIENTE]"), tbsDadosComplementar);
    btGravaDComplemento = NewButton(QStringLiteral("GRAVAR DADOS COMPLEMENTARES"), tbsDadosComplementar);
    btCarregaComplemento = NewButton(QStringLiteral("CARREGAR DADOS COMPLEMENTARES"), tbsDadosComplementar);
}

TJanelaSped::~TJanelaSped() = default;

// Belongs at the end of the derived constructor's body: it calls Gerador and, through FormCreate,
// DiaDoPeriodoInicial and CarregarComplemento, which must find their generator and controls ready.
void TJanelaSped::Concluir(QLayout *complementar)
{
    tbsDadosComplementar->setLayout(complementar);
    pgPrincipal->addTab(tbsDadosComplementar, QStringLiteral("Dados Complementares"));
    QHBoxLayout *botoes = BotoesSped(this, btGerar, btDadosComp, btClose);
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(pnlTitulo);
    raiz->addLayout(fOpcoes);
    raiz->addWidget(pgPrincipal, 1);
    raiz->addLayout(botoes);
    resize(900, 680);

    connect(btGerar, &QPushButton::clicked, this, [this] { btGerarClick(); });
    connect(btDadosComp, &QPushButton::clicked, this, [this] { btDadosCompClick(); });
    connect(btClose, &QPushButton::clicked, this, [this] { btCloseClick(); });
    connect(btGravaDComplemento, &QPushButton::clicked, this, [this] { btGravaDComplementoClick(); });
    connect(btCarregaComplemento, &QPushButton::clicked, this, [this] { btCarregaComplementoClick(); });

    // Only a starting folder; Gerar sets the one from FPrograma before the first block runs.
    Gerador().SetPath(QStringLiteral("./"));
    // The handler keeps a pointer to this window, so the generator must not report errors through
    // it once the window is destroyed.
    Gerador().SetOnError([this](const QString &msg) { memoError->appendPlainText(msg); });
    FormCreate();
}

void TJanelaSped::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CenterOnOwner(this);
}

void TJanelaSped::FormCreate()
{
    pgPrincipal->setCurrentWidget(tbsGeracao);
    // Disabling stops the user's input only; the load that follows can still fill the controls of
    // the page.
    tbsDadosComplementar->setEnabled(false);
    btCarregaComplementoClick();
    // One day is enough to fix the whole period: 10/02/2024 gives 01/02/2024 to 29/02/2024.
    const TDateTime dia = DiaDoPeriodoInicial();
    DtRefIni->setDate(FiscalFiles::ParaQDate(FiscalFiles::PrimeiroDiaDoMes(dia)));
    DtRefFim->setDate(FiscalFiles::ParaQDate(FiscalFiles::UltimoDiaDoMes(dia)));
}

TDateTime TJanelaSped::DiaDoPeriodoInicial() const { return Date(); }

void TJanelaSped::btCloseClick() { close(); }

void TJanelaSped::btDadosCompClick()
{
    tbsDadosComplementar->setEnabled(true);
    pgPrincipal->setCurrentWidget(tbsDadosComplementar);
    btCarregaComplementoClick();
}

// Each load reads the file again into a temporary that ends with the call, so CarregarComplemento
// must not keep a reference to it.
void TJanelaSped::btCarregaComplementoClick() { CarregarComplemento(TMemIniFile(FArquivoIni)); }

void TJanelaSped::btGravaDComplementoClick()
{
    // Checked before the settings are touched; on a refusal the page stays open and enabled for
    // correction.
    if (const QString recusa = ComplementoRecusado(); !recusa.isEmpty()) {
        MostrarErro(recusa);
        return;
    }
    TMemIniFile ini(FArquivoIni);
    GravarComplemento(ini);
    // GravarComplemento changes the settings in memory only; without this call nothing reaches the
    // disk.
    ini.UpdateFile();
    pgPrincipal->setCurrentWidget(tbsGeracao);
    tbsDadosComplementar->setEnabled(false);
}

void TJanelaSped::pCarregaMemo() { CarregarArquivo(memoTXT, Gerador().Path() + Gerador().Arquivo()); }

TDateTime TJanelaSped::Dia(const QDateEdit *d) { return FromQDate(d->date()); }

// The order is fixed: folder and name, blocks, save, then the check of left-out sales. False means
// that generation or saving failed, and the user has already been told.
bool TJanelaSped::Gerar(std::initializer_list<TBloco> blocos)
{
    // The controls wait while the file is made.
    setEnabled(false);
    // Runs on every way out, exceptions included. The check box needs its own call because
    // IniciaBloco0 disables it explicitly, and enabling the parent does not undo that in Qt.
    TScopeExit habilitar([this] {
        setEnabled(true);
        cbConcomitante->setEnabled(true);
    });
    SpedGeracao::TGerador &gerador = Gerador();
    const auto falhou = [&](const QString &mensagem) {
        gerador.CancelaGeracao();
        MostrarErro(mensagem);
        return false;
    };
    try {
        // The file name is appended to the path directly, so a folder without a final slash gets
        // one: "C:/sped" becomes "C:/sped/".
        gerador.SetPath(FPrograma.endsWith(u'/') ? FPrograma : FPrograma + u'/');
        gerador.SetArquivo(edtFile->text());
    } catch (const std::exception &e) {
        return falhou(QString::fromUtf8(e.what()));
    }
    // The first block that fails ends the loop, so later fillers may count on the earlier ones
    // having finished.
    for (const TBloco &bloco : blocos) {
        try {
            bloco.Gera();
        } catch (const std::exception &e) {
            // Nothing of a failed generation is kept: the file is not written.
            const QString erro = QString::fromUtf8(e.what());
            gerador.CancelaGeracao();
            // Removes the partial text that Concomitante may have shown, so the memo does not
            // display a file that was cancelled.
            memoTXT->clear();
            ShowMessage(QStringLiteral("Erro ao Gerar Bloco ") + QLatin1String(bloco.Letra) + u'\r' + erro);
            return false;
        }
    }
    try {
        gerador.SaveFileTXT();
    } catch (const std::exception &e) {
        return falhou(QString::fromUtf8(e.what()));
    }
    // The file is already saved here, so a failure of this check becomes a line in memoError and
    // the result stays true.
    try {
        for (const QString &linha : VendasForaDoArquivo(dmConexao->conexFDB, FiscalFiles::ParaQDate(Dia(DtRefIni)),
                                                        FiscalFiles::ParaQDate(Dia(DtRefFim)),
                                                        {QStringLiteral("AUTORIZADA"), QStringLiteral("CANCELADA")}))
            memoError->appendPlainText(linha);
    } catch (const std::exception &e) {
        memoError->appendPlainText(QStringLiteral("Vendas fora do arquivo não verificadas: ") +
                                   QString::fromUtf8(e.what()));
    }
    return true;
}

bool TJanelaSped::ComAvisos() const { return !memoError->toPlainText().isEmpty(); }

QString TJanelaSped::MensagemComAvisos(const QString &recusa)
{
    // The parts are parted by a carriage return: the notice, then the refusal if there is one,
    // then folder and name.
    return QStringLiteral("ARQUIVO GERADO COM AVISOS: VEJA A LISTA DE ERROS\r") +
           (recusa.isEmpty() ? QString() : recusa + u'\r') + Gerador().Path() + Gerador().Arquivo();
}

// Has to run before the first use of Concomitante, since it starts the generation that the
// incremental writing continues.
void TJanelaSped::IniciaBloco0(TDateTime ini, TDateTime fim)
{
    cbConcomitante->setEnabled(false);
    Gerador().SetDT_INI(DateOf(ini));
    // The time of day is a fraction of a day added to the bare date, so 31/05/2024 ends at
    // 31/05/2024 23:59:59 whatever time the argument carried.
    Gerador().SetDT_FIN(TDateTime(DateOf(fim).Value + EncodeTime(23, 59, 59, 0).Value));
    if (cbConcomitante->isChecked()) {
        Gerador().IniciaGeracao();
        pCarregaMemo();
    }
}

// Without the check box this does nothing and `escreve` is not called; the text is then left to
// SaveFileTXT.
void TJanelaSped::Concomitante(const std::function<void()> &escreve)
{
    if (!cbConcomitante->isChecked())
        return;
    escreve();
    pCarregaMemo();
}
