/*
 * Turns the choices made on one dialog into a Sintegra file. A click on GERAR checks the request,
 * asks for the destination and hands both dates to the generation step, which works on the writer
 * object held by the window. That step empties the writer, fills the header records from the
 * issuer, adds the records checked in the list and only then writes. The error memo ties the steps
 * together: the writer's callback and the left-out documents append to it, and the closing message
 * depends on whether it is empty.
 */
#include "fiscalfiles/frm_sintegra.h"

#include "fiscalfiles/issuer.h"
#include "fiscalfiles/sales_left_out.h"
#include "fiscalfiles/sintegra_fill.h"
#include "fiscalfiles/sintegra_request.h"
#include "fiscalfiles/typed_dates.h"
#include "data/dm_conexao.h"
#include "issuing/issuing_service.h"
#include "platform/ui/edit_mask.h"
#include "platform/ui/edits.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/window_helpers.h"
#include "fiscal/core/scope_guard.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace {

// The position here is also the row in chListaReg: Gerar and SetGerar look a name up and use its
// index, so "61" at index 7 is row 7. It is also the order in which GerarArquivo fills the
// records.
const QStringList kRegistros = {"50", "51", "53", "54", "60M", "60A", "60D", "61", "70"};

// selecionado is a zero-based index, so 2 selects the third entry. The parent owns the new box.
QComboBox *Lista(QWidget *parent, const QStringList &itens, int selecionado)
{
    auto *cb = new QComboBox(parent);
    cb->addItems(itens);
    cb->setCurrentIndex(selecionado);
    return cb;
}

} // namespace

// The order matters: MontarJanela creates memoError, which the OnError callback writes to, and
// chListaReg, where FormCreate checks an entry.
TfrmSintegra::TfrmSintegra(QWidget *owner, QString programa) : QDialog(owner), FPrograma(std::move(programa))
{
    setObjectName(QStringLiteral("TfrmSintegra"));
    FisSintegra.VersaoValidador = Sintegra::vv523;
    MontarJanela();
    FisSintegra.OnError = [this](const QString &msg) { memoError->appendPlainText(msg); };
    FormCreate();
}

TfrmSintegra::~TfrmSintegra() = default;

void TfrmSintegra::MontarJanela()
{
    setWindowTitle(QStringLiteral("SINTEGRA"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    pnlTitulo = new QLabel(QStringLiteral("SINTEGRA"), this);
    pnlTitulo->setAlignment(Qt::AlignCenter);
    pnlTitulo->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt; padding: 6px;"));

    grpCabecArquivo = new QGroupBox(QStringLiteral(" Cabeçalho do Arquivo "), this);
    // The position carries the code: pGerarRegistro10 writes index + 1, so the default index 2
    // becomes "3". Inserting or reordering entries here changes what goes into the file; the same
    // holds for cbNatureza.
    cbConvenio = Lista(grpCabecArquivo,
                       {"1 - Convênio 57/95 Versão 31/99 Alt. 30/02", "2 - Convênio 57/95 Versão 69/02 Alt. 142/02  ",
                        "3 - Convênio 57/95 Alt. 76/03"},
                       2);
    cbNatureza = Lista(grpCabecArquivo,
                       {"1 - Interestaduais - Somente operações sujeitas ao regime de Substituição Tributária",
                        "2 - Interestaduais - Operações com ou sem Substituição Tributária",
                        "3 - Totalidade das operações do informante"},
                       2);
    // The codes skip from 2 to 5, so the position cannot stand for them; pGerarRegistro10 takes
    // the first character of the text instead. An entry must therefore begin with its one-digit
    // code.
    cbFinalidade = Lista(grpCabecArquivo,
                         {"1 - Normal", "2 - Retificação Total de Arquivo", "5 - Desfazimento de Arquivo"}, 0);
    auto *cabec = new QFormLayout(grpCabecArquivo);
    cabec->addRow(QStringLiteral("Código de Identificação do Convênio"), cbConvenio);
    cabec->addRow(QStringLiteral("Natureza das Operações Informadas"), cbNatureza);
    cabec->addRow(QStringLiteral("Finalidade do Arquivo"), cbFinalidade);

    grpResposavel = new QGroupBox(QStringLiteral(" Dados Complementares "), this);
    edResp = new QLineEdit(QStringLiteral("FIS"), grpResposavel);
    SetUpperCase(edResp);
    edResp->setMaxLength(28);
    auto *resp = new QFormLayout(grpResposavel);
    resp->addRow(QStringLiteral("Responsável"), edResp);

    grpPeriodo = new QGroupBox(QStringLiteral(" Período "), this);
    mskDtIni = new QLineEdit(grpPeriodo);
    mskDtFim = new QLineEdit(grpPeriodo);
    for (QLineEdit *ed : {mskDtIni, mskDtFim})
        SetEditMask(ed, QStringLiteral("99/99/9999"));
    SetMaskedText(mskDtIni, QStringLiteral("01/07/2008"));
    SetMaskedText(mskDtFim, QStringLiteral("31/07/2008"));
    auto *periodo = new QFormLayout(grpPeriodo);
    periodo->addRow(QStringLiteral("Inicial"), mskDtIni);
    periodo->addRow(QStringLiteral("Final"), mskDtFim);

    auto *grpRegistros = new QGroupBox(QStringLiteral(" Gerar registros "), this);
    chListaReg = new QListWidget(grpRegistros);
    chListaReg->setFlow(QListView::TopToBottom);
    chListaReg->setWrapping(true);
    chListaReg->setGridSize(QSize(110, 24));
    // Three rows and room for the list's own margins: the nine entries in three columns.
    chListaReg->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With a frame of 1 pixel this gives 72 + 2 + 12 = 86 pixels. A fourth row would need 96, so
    // the list wraps after the third.
    chListaReg->setFixedHeight(3 * 24 + 2 * chListaReg->frameWidth() + 12);
    for (const QString &r : kRegistros) {
        auto *item = new QListWidgetItem(QStringLiteral("Gerar ") + r, chListaReg);
        // Without the selectable flag an entry can be ticked but not highlighted. The check state
        // must be set as well, since Qt draws no check box for an item that has none.
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(Qt::Unchecked);
    }
    (new QVBoxLayout(grpRegistros))->addWidget(chListaReg);

    cbEngGeracao = Lista(this, {"VCL"}, 0);
    // GerarArquivo compares the text with "5.2.4" and takes anything else as 5.2.3, so a new
    // version needs a branch there too.
    cbVersaoValid = Lista(this, {"5.2.3", "5.2.4"}, 0);
    memoError = new QPlainTextEdit(this);
    memoError->setReadOnly(true);
    memoError->setFixedHeight(90);
    auto *opcoes = new QFormLayout;
    opcoes->addRow(QStringLiteral("Engine de geração"), cbEngGeracao);
    opcoes->addRow(QStringLiteral("Versão do validador"), cbVersaoValid);

    btGerar = NewButton(QStringLiteral("GERAR"), this);
    btClose = NewButton(QStringLiteral("FECHAR"), this);
    btVersao = NewButton(QStringLiteral("VERSÃO"), this);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btVersao);
    botoes->addStretch();
    botoes->addWidget(btGerar);
    botoes->addWidget(btClose);

    auto *meio = new QHBoxLayout;
    meio->addWidget(grpResposavel);
    meio->addWidget(grpPeriodo);
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(pnlTitulo);
    raiz->addWidget(grpCabecArquivo);
    raiz->addLayout(meio);
    raiz->addWidget(grpRegistros);
    raiz->addLayout(opcoes);
    raiz->addWidget(new QLabel(QStringLiteral("Lista de erros"), this));
    raiz->addWidget(memoError);
    raiz->addLayout(botoes);

    connect(btGerar, &QPushButton::clicked, this, [this] { btGerarClick(); });
    connect(btClose, &QPushButton::clicked, this, [this] { btCloseClick(); });
    connect(btVersao, &QPushButton::clicked, this, [this] { btVersaoClick(); });
}

void TfrmSintegra::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CenterOnOwner(this);
}

// 61 is the one record checked when the window opens.
void TfrmSintegra::FormCreate() { SetGerar(QStringLiteral("61"), true); }

void TfrmSintegra::btCloseClick() { close(); }

void TfrmSintegra::btVersaoClick() { ShowMessage(FisSintegra.Versao()); }

// A name missing from kRegistros gives index -1 and counts as not checked. The comparison is
// case-sensitive, so "60m" is not found.
bool TfrmSintegra::Gerar(const QString &registro) const
{
    const qsizetype i = kRegistros.indexOf(registro);
    return i >= 0 && chListaReg->item(int(i))->checkState() == Qt::Checked;
}

// An unknown name is ignored without a message.
void TfrmSintegra::SetGerar(const QString &registro, bool gerar)
{
    const qsizetype i = kRegistros.indexOf(registro);
    if (i >= 0)
        chListaReg->item(int(i))->setCheckState(gerar ? Qt::Checked : Qt::Unchecked);
}

void TfrmSintegra::btGerarClick()
{
    TDateTime ini, fim;
    // A returned value means refusal, and its foco tells which field to return to. Otherwise the
    // call has filled ini and fim from the typed texts. Today's date is passed in because a final
    // date after it is refused.
    if (const auto falha = ChecarPedidoSintegra(edResp->text(), MaskedText(mskDtIni), MaskedText(mskDtFim), Date(),
                                                ini, fim)) {
        // A missing responsible is shown as information, a bad date as an error.
        MessageBox(falha->mensagem, falha->titulo,
                   falha->foco == TFalhaPedido::fcResponsavel ? mtInformation : mtError, {mbOK});
        (falha->foco == TFalhaPedido::fcResponsavel ? edResp
         : falha->foco == TFalhaPedido::fcDataInicial ? mskDtIni : mskDtFim)
            ->setFocus();
        return;
    }
    TSaveDialog dlg;
    dlg.Title = QStringLiteral("Salvar Arquivo");
    dlg.Filter = QStringLiteral("Arquivos Texto|*.txt");
    dlg.DefaultExt = QStringLiteral("txt");
    dlg.InitialDir = FPrograma;
    dlg.FileName = QStringLiteral("ArquivoSintegraVCL");
    if (!dlg.Execute())
        return;
    // Cleared only after a file was chosen, so cancelling the dialog keeps the previous list. It
    // must be empty before the run, because its content afterwards decides between the plain
    // message and the one with warnings.
    memoError->clear();
    try {
        GerarArquivo(dlg.FileName, ini, fim);
    } catch (const std::exception &e) {
        // The return below keeps the closing message from following the error.
        MessageBox(QStringLiteral("Erro ao gerar arquivo do sintegra!\rErro: ") + QString::fromUtf8(e.what()),
                   QStringLiteral("Erro"), mtError, {mbOK});
        return;
    }
    const bool avisos = !memoError->toPlainText().isEmpty();
    MessageBox(avisos ? QStringLiteral("Geração concluída com avisos: veja a Lista de erros")
                      : QStringLiteral("Geração concluída"),
               QStringLiteral("Informação"), avisos ? mtWarning : mtInformation, {mbOK});
}

void TfrmSintegra::GerarArquivo(const QString &arquivo, TDateTime ini, TDateTime fim)
{
    // The controls wait while the file is made; records of an earlier failed click are dropped.
    setEnabled(false);
    // Runs on every way out, so the window is usable again when a fill or the writing throws.
    TScopeExit habilitar([this] { setEnabled(true); });
    FisSintegra.LimparRegistros();
    FisSintegra.FileName = arquivo;
    // Read at each click, so a change in the box applies to the next file.
    FisSintegra.VersaoValidador = cbVersaoValid->currentText() == u"5.2.4" ? Sintegra::vv524 : Sintegra::vv523;
    pGerarRegistro10(ini, fim);
    pGerarRegistro11();
    TZConnection &con = dmConexao->conexFDB;
    const TIssuingService &emitente = FiscalFiles::Emitente();
    // The NF-e the shop issued, for 50, 51 and 54.
    std::vector<NFeEmitidas::TNota> notas;
    // One query serves the three records. It is skipped when none of them is checked, and then no
    // NF-e can appear in the error list either. With 51 checked the notes are read even if the
    // issuer's activity keeps 51 out.
    if (Gerar(QStringLiteral("50")) || Gerar(QStringLiteral("51")) || Gerar(QStringLiteral("54")))
        notas = NFeEmitidas::DoPeriodo(con, emitente, FiscalFiles::ParaQDate(ini), FiscalFiles::ParaQDate(fim));
    for (const QString &r : kRegistros) {
        if (!Gerar(r))
            continue;
        if (r == u"50") {
            // Records 50 and 54 have two sources that add up: the database rows for the period,
            // then the issued notes.
            SintegraFill::pGerarRegistro50(con, FisSintegra, ini, fim);
            SintegraFill::pGerarRegistro50NFe(notas, FisSintegra, emitente.emitCRT);
        } else if (r == u"51" && emitente.emitRamoAtiv == u"IN") {
            SintegraFill::pGerarRegistro51NFe(notas, FisSintegra);   // an IPI taxpayer's
        } else if (r == u"54") {
            SintegraFill::pGerarRegistro54(con, FisSintegra, ini, fim);
            SintegraFill::pGerarRegistro54NFe(notas, FisSintegra, emitente.emitCRT);
        } else if (r == u"61") {
            SintegraFill::pGerarRegistro61(con, FisSintegra, ini, fim, emitente.emitCRT);
        }
        // 53, 60M, 60A, 60D and 70 add nothing
    }
    // Nothing may be added after this call; what follows only reports to the memo.
    FisSintegra.GeraArquivo();
    // Regular and cancelled notes are in the file, so neither is reported. A note issued in
    // contingency and not yet authorised, for instance, gets a line.
    for (const NFeEmitidas::TNota &n : notas)
        if (n.comoEntra != NFeEmitidas::TComoEntra::Regular && n.comoEntra != NFeEmitidas::TComoEntra::Cancelada)
            memoError->appendPlainText(NFeEmitidas::LinhaFora(n));
    // The list holds the statuses that count as included, so a cancelled NFC-e is reported, unlike
    // a cancelled NF-e. This runs whether or not 61 is checked.
    for (const QString &linha : VendasForaDoArquivo(con, FiscalFiles::ParaQDate(ini), FiscalFiles::ParaQDate(fim),
                                                    {QStringLiteral("AUTORIZADA")}))
        memoError->appendPlainText(linha);
}

void TfrmSintegra::pGerarRegistro10(TDateTime ini, TDateTime fim)
{
    const TIssuingService &emitente = FiscalFiles::Emitente();
    Sintegra::TRegistro10 &r = FisSintegra.Registro10;
    r.CNPJ = emitente.emitCNPJ;
    r.Inscricao = emitente.emitIE;
    r.RazaoSocial = emitente.emitRazao;
    r.Cidade = emitente.emitCidade;
    r.Estado = emitente.emitUF;
    r.Telefone = emitente.emitFone;
    r.DataInicial = ini;
    r.DataFinal = fim;
    // The third entry, index 2, gives "3".
    r.CodigoConvenio = QString::number(cbConvenio->currentIndex() + 1);
    r.NaturezaInformacoes = QString::number(cbNatureza->currentIndex() + 1);
    // "5 - Desfazimento de Arquivo" gives "5", although its index is 2.
    r.FinalidadeArquivo = cbFinalidade->currentText().left(1);
}

void TfrmSintegra::pGerarRegistro11()
{
    const TIssuingService &emitente = FiscalFiles::Emitente();
    Sintegra::TRegistro11 &r = FisSintegra.Registro11;
    r.Endereco = emitente.emitLogradouro;
    r.Numero = emitente.emitNumero;
    r.Bairro = emitente.emitBairro;
    r.Cep = emitente.emitCEP;
    // The text goes in as typed, blanks included; ChecarPedidoSintegra has already refused an
    // empty one.
    r.Responsavel = edResp->text();
    r.Telefone = emitente.emitFone;
}
