/*
 * Turns the four filter fields into one query, copies its rows as display text into the in-memory
 * qryConsNFe and lets the grid show that copy. Leaving a filter field loads the list again, which
 * makes the first row current. Picking a row stores its number in numNFe and closes the window.
 * The menu actions read the current row through NotaAtual and pass its number to the service;
 * printing and cancelling also need a PROTO that is not blank.
 */
#include "issuing/nfe_entry/frm_consulta_nfe.h"

#include "fiscal/core/convert_error.h"
#include "fiscal/core/number_format.h"
#include "fiscal/core/scope_guard.h"
#include "issuing/builder/nfe_note.h"
#include "issuing/nfe_entry/nfe_list_rules.h"
#include "issuing/nfe_entry/nfe_service.h"
#include "issuing/send/send_answers.h"
#include "issuing/tools/tool_window.h"
#include "platform/db/z_query.h"
#include "platform/ui/control_events.h"
#include "platform/ui/edit_mask.h"
#include "platform/ui/enter_focus.h"
#include "platform/ui/error_report.h"
#include "platform/ui/grid/db_grid.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/regional_settings.h"
#include "platform/ui/window_helpers.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>
#include <tuple>

namespace {

// The grid's columns: ARQ_SAI's column and its title.
constexpr std::pair<const char *, const char *> kColunas[] = {
    {"NR_NF", "NR_NF"},   {"DTEMI", "D. EMISSÃO"}, {"COD", "CFOP"},          {"CODIGO", "COD. FIRMA"},
    {"FIRMA", "FIRMA"},   {"CGC1", "CNPJ / CPF"},  {"VR_CONT", "VLR. NF"},   {"TPRODU", "Tot. PROD."},
    {"HORAS", "HORAS"},   {"CHAVE_NF", "CHAVE"},
};

// The text a cell shows. Null is tested first, so a missing date or amount stays blank instead of
// being formatted. With a comma as decimal separator an amount of 1234.5 becomes "1234,50",
// without thousands marks.
QString Texto(const TZField &f, const char *coluna)
{
    const QLatin1String c(coluna);
    if (f.IsNull())
        return QString();
    if (c == QLatin1String("DTEMI"))
        return f.AsDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (c == QLatin1String("VR_CONT") || c == QLatin1String("TPRODU"))
        return FormatCurr(QStringLiteral("0.00"), f.AsCurrency(), RegionalSettings());
    return f.AsString();
}

// Label and edit are created without a parent. They get one when the filter row joins the window's
// layout, and from then on the window deletes them.
QLineEdit *Filtro(QHBoxLayout *linha, const QString &rotulo, const char *nome)
{
    auto *coluna = new QVBoxLayout;
    coluna->addWidget(new QLabel(rotulo));
    auto *ed = new QLineEdit;
    ed->setObjectName(QLatin1String(nome));
    coluna->addWidget(ed);
    linha->addLayout(coluna);
    return ed;
}

}  // namespace

// The first load reads the filter fields and fills the dataset, so it must come after MontarJanela
// has made both. The filters are still empty then, so it lists the notes unfiltered.
TfrmConsultaNFe::TfrmConsultaNFe(TZConnection &conexao, TServicoNFe &servico, QWidget *owner)
    : QDialog(owner), fConexao(conexao), fServico(servico)
{
    MontarJanela();
    LigarEventos();
    if (owner)
        resize(owner->size());
    pCarregaNFe();
}

void TfrmConsultaNFe::MontarJanela()
{
    setObjectName(QStringLiteral("TfrmConsultaNFe"));
    setWindowTitle(QStringLiteral("VARNEL - CONSULTA NFE"));
    auto *janela = new QVBoxLayout(this);
    auto *filtros = new QHBoxLayout;
    edNota = Filtro(filtros, QStringLiteral("N. NOTA"), "edNota");
    edCnpj = Filtro(filtros, QStringLiteral("CNPJ / CPF"), "edCnpj");
    edNome = Filtro(filtros, QStringLiteral("NOME"), "edNome");
    edEmissao = Filtro(filtros, QStringLiteral("EMISSÃO"), "edEmissao");
    SetEditMask(edEmissao, QStringLiteral("99/99/9999"));
    filtros->addStretch();
    spSelecionar = NewButton(QStringLiteral("SELECIONAR"), this);
    spFechar = NewButton(QStringLiteral("FECHAR"), this);
    for (QPushButton *b : {spSelecionar, spFechar}) {
        // Without a focus policy a click leaves the focus where it is. A filter field's exit
        // therefore does not run first and reload the list, and SELECIONAR takes the row that was
        // current when it was clicked.
        b->setFocusPolicy(Qt::NoFocus);
        filtros->addWidget(b, 0, Qt::AlignBottom);
    }
    janela->addLayout(filtros);

    dbListaNFe = new TDBGrid(this);
    dbListaNFe->setObjectName(QStringLiteral("dbListaNFe"));
    // All columns are strings, dates and amounts too, because the rows hold text already formatted
    // by Texto. The definitions must be complete before CreateDataSet.
    for (const auto &[coluna, titulo] : kColunas)
        qryConsNFe.FieldDefs().Add(QLatin1String(coluna), ftString, 60);
    qryConsNFe.FieldDefs().Add(QStringLiteral("PROTO"), ftString, 120);   // not shown: tells an authorised note
    qryConsNFe.CreateDataSet();
    dbListaNFe->SetDataSet(&qryConsNFe);
    const int larguraChave = dbListaNFe->fontMetrics().horizontalAdvance(QString(44, u'0')) + 16;   // the key whole
    for (const auto &[coluna, titulo] : kColunas)
        dbListaNFe->AddColumn(QLatin1String(coluna), QString::fromUtf8(titulo),
                              QLatin1String(coluna) == QLatin1String("CHAVE_NF") ? larguraChave : 90, true);
    janela->addWidget(dbListaNFe, 1);

    pMenu = new QMenu(this);
    CONSULTARNFe1 = pMenu->addAction(QStringLiteral("CONSULTAR NFe"));
    ENVIARNFE1 = pMenu->addAction(QStringLiteral("ENVIAR NFe"));
    I1 = pMenu->addAction(QStringLiteral("IMPRIMIR NFe"));
    CANCELARNFe1 = pMenu->addAction(QStringLiteral("CANCELAR NFe"));
    EMAILNFe1 = pMenu->addAction(QStringLiteral("ENVIAR EMAIL NFe"));
    // Makes the grid emit customContextMenuRequested, which LigarEventos answers with pMenu.
    dbListaNFe->setContextMenuPolicy(Qt::CustomContextMenu);
}

void TfrmConsultaNFe::LigarEventos()
{
    for (QLineEdit *ed : {edNota, edCnpj, edNome})
        SetOnExit(ed, Guarded([this] { pCarregaNFe(); }));
    // The date has its own handler because its text must be checked before it may filter the list.
    SetOnExit(edEmissao, Guarded([this] { edEmissaoExit(); }));
    OnDblClick(dbListaNFe, [this] { Seleciona(); });
    // Enter picks the row and is reported as handled; other keys are left to the grid.
    OnKeyDown(dbListaNFe, [this](QKeyEvent *e) {
        if (!IsEnterKey(e))
            return false;
        Seleciona();
        return true;
    });
    connect(spSelecionar, &QPushButton::clicked, this, [this] { Seleciona(); });
    connect(spFechar, &QPushButton::clicked, this, [this] { close(); });
    // The point arrives in viewport coordinates, so it is mapped from the viewport and not from
    // the grid, whose header would shift the menu.
    connect(dbListaNFe, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { pMenu->popup(dbListaNFe->viewport()->mapToGlobal(p)); });
    connect(CONSULTARNFe1, &QAction::triggered, this, Guarded([this] { CONSULTARNFe1Click(); }));
    connect(ENVIARNFE1, &QAction::triggered, this, Guarded([this] { ENVIARNFE1Click(); }));
    connect(I1, &QAction::triggered, this, Guarded([this] { I1Click(); }));
    connect(CANCELARNFe1, &QAction::triggered, this, Guarded([this] { CANCELARNFe1Click(); }));
    connect(EMAILNFe1, &QAction::triggered, this, Guarded([this] { EMAILNFe1Click(); }));
    EnterMovesFocus(this);
}

void TfrmConsultaNFe::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CenterOnOwner(this);
}

// Runs the query before emptying the list, so a query that throws leaves the old rows on show.
// Afterwards the first row is current and the grid has the focus, whichever field started the
// load.
void TfrmConsultaNFe::pCarregaNFe()
{
    // All four filters are read each time, whichever field was left. A blank date mask gives an
    // invalid date, and the list is then not limited by date.
    const TConsultaNFe c = fMontaConsultaNFe({.numero = edNota->text(),
                                         .cnpj = edCnpj->text(),
                                         .nome = edNome->text(),
                                         .emissao = fDataDigitada(MaskedText(edEmissao))});
    TZQuery qry(&fConexao);
    qry.SQL.Add(c.sql);
    for (const auto &[nome, valor] : c.parametros) {
        // A date is bound as a date, anything else as text. The number is thus compared as text:
        // "000123" finds its note, "123" finds none.
        if (valor.typeId() == QMetaType::QDate)
            qry.ParamByName(nome).SetAsDate(valor.toDate());
        else
            qry.ParamByName(nome).SetAsString(valor.toString());
    }
    qry.Open();
    qryConsNFe.EmptyDataSet();
    for (qry.First(); !qry.Eof(); qry.Next()) {
        qryConsNFe.Append();
        // kColunas drives the field definitions, the grid and this copy, so a column added there
        // must also be in the query's result.
        for (const auto &[coluna, titulo] : kColunas)
            qryConsNFe.FieldByName(QLatin1String(coluna))
                .SetAsString(Texto(qry.FieldByName(QLatin1String(coluna)), coluna));
        const QString proto = qry.FieldByName(QStringLiteral("PROTO")).AsString();
        qryConsNFe.FieldByName(QStringLiteral("PROTO")).SetAsString(proto);
        // A note authorised before its key was kept apart shows the key of its protocol text.
        if (qryConsNFe.FieldByName(QStringLiteral("CHAVE_NF")).AsString().trimmed().isEmpty())
            qryConsNFe.FieldByName(QStringLiteral("CHAVE_NF")).SetAsString(ChaveDoProtocoloNFe(proto));
        qryConsNFe.Post();
    }
    qryConsNFe.First();
    dbListaNFe->Refresh();
    dbListaNFe->setFocus(Qt::OtherFocusReason);
}

void TfrmConsultaNFe::edEmissaoExit()
{
    const QString texto = MaskedText(edEmissao);
    // The blank mask takes the date filter away (the user could not leave the field otherwise).
    if (QString(texto).remove(u'/').trimmed().isEmpty() || fDataDigitada(texto).isValid()) {
        pCarregaNFe();
        return;
    }
    // The field is blanked before the refusal. After 31/02/2026 the next exit finds the empty
    // mask, accepts it and reloads without a date.
    SetMaskedText(edEmissao, QString());
    RecusaCampo(edEmissao, QStringLiteral("Data Invalida"));
}

// Without a row or a number nothing happens and the window stays open. The number is kept as text
// with its zeros, the form in which the entry window looks it up.
void TfrmConsultaNFe::Seleciona()
{
    if (qryConsNFe.IsEmpty())
        return;
    const QString numero = qryConsNFe.FieldByName(QStringLiteral("NR_NF")).AsString();
    if (numero.isEmpty())
        return;
    numNFe = numero;
    close();
}

// Turns "000124" into 124 for the service. When it returns false both outputs are untouched, so
// the result must be tested before they are used.
bool TfrmConsultaNFe::NotaAtual(int &numero, QString &proto) const
{
    if (qryConsNFe.IsEmpty())
        return false;
    numero = StrToInt(qryConsNFe.FieldByName(QStringLiteral("NR_NF")).AsString().trimmed());
    proto = qryConsNFe.FieldByName(QStringLiteral("PROTO")).AsString();
    return true;
}

// No protocol is asked for, so a note not yet authorised can be queried too.
void TfrmConsultaNFe::CONSULTARNFe1Click()
{
    int numero = 0;
    QString proto;
    if (NotaAtual(numero, proto))
        fServico.fConsultaNFe(numero);
}

void TfrmConsultaNFe::I1Click()
{
    int numero = 0;
    QString proto;
    if (!NotaAtual(numero, proto))
        return;
    // A protocol of blanks counts as none.
    if (proto.trimmed().isEmpty())
        ShowMessage(QStringLiteral("NFCE NÃO EMITIDO AINDA!"));
    else
        fServico.fImprimeDandeNFe(numero);
}

void TfrmConsultaNFe::CANCELARNFe1Click()
{
    int numero = 0;
    QString proto;
    if (!NotaAtual(numero, proto))
        return;
    // The list is read again only after a successful cancellation; a refused or failed one keeps
    // the current row.
    if (proto.trimmed().isEmpty())
        ShowMessage(QStringLiteral("NOTA NÃO CONSTA COMO AUTORIZADA USO!"));
    else if (fServico.fCancelaNFe(numero))
        pCarregaNFe();
}

void TfrmConsultaNFe::EMAILNFe1Click()
{
    int numero = 0;
    QString proto;
    if (NotaAtual(numero, proto))
        fServico.fEnviaEmailNFe(numero);
}

// Asks for the service status, lets fEnvioNFe decide from it and from the user's answer, then
// sends. With the service stopped, yes sends in contingency and no sends normally; with it out of
// reach, no sends nothing.
void TfrmConsultaNFe::ENVIARNFE1Click()
{
    int numero = 0;
    QString proto;
    if (!NotaAtual(numero, proto))
        return;
    // However the send ends, the next document is built in the normal form.
    const TScopeExit normal([this] { fServico.FormaEmissao(pcnConversao::teNormal); });
    std::optional<QString> motivo;   // none: the authority out of reach or its request failed (TLS, HTTP)
    // An exception does not end the send: motivo stays without a value, and fEnvioNFe decides on
    // that.
    try {
        motivo = fServico.MotivoStatusServico();
    } catch (const std::exception &) {
    }
    // The question is passed as a callback so that it appears only when the status calls for it.
    const TEnvioNFe envio = fEnvioNFe(motivo, [] {
        return MessageBox(kPerguntaContingenciaNFe, QStringLiteral("Atenção"), mtWarning, {mbYes, mbNo}) == mrYes;
    });
    if (!envio.enviar)
        return;
    // The form of emission must be switched before fEnviaNFe runs; the guard above sets it back.
    if (envio.contingencia) {
        fServico.FormaEmissao(pcnConversao::teOffLine);
        ShowMessage(QStringLiteral("NOTA SERA EMITIDA EM MODO CONTIGENCIA\rTRANSMITIR NFCE DENTRO DE 24HS"));
    }
    if (fServico.fEnviaNFe(numero, envio.contingencia, QString(), 0, QString()))
        ShowMessage(MensagemNFeEnviada(fServico.ProtocoloEnviado()));
}
