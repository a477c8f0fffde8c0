/*
 * Looks up one product, gathers its stock movement for a period and shows it as a report. The
 * product arrives by exact code, by a search on the description or from the pick list, and all
 * three ways end in MostrarProduto, which fills the edits that btGerarClick reads later.
 * btGerarClick checks those edits, has CalcularMovimento collect the figures, copies the lines
 * into cdsMovimentoDet and then prepares and shows the report. The lookups share
 * principal_.qryConsultaFB, so each one replaces the rows of the one before, and values must be
 * taken from it before the next lookup.
 */
#include "registers/reports/frm_rel_mov_prod.h"

#include "platform/db/z_query.h"
#include "platform/ui/control_events.h"
#include "platform/ui/edit_mask.h"
#include "platform/ui/edits.h"
#include "platform/ui/enter_focus.h"
#include "platform/ui/error_report.h"
#include "platform/ui/input_block.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/regional_settings.h"
#include "platform/ui/window_helpers.h"
#include "registers/name_search.h"
#include "registers/pick_list.h"
#include "registers/reports/report_format.h"
#include "registers/reports/report_preview.h"
#include "registers/reports/report_window_parts.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The field names given here fix the column order of cdsMovimentoDet: btGerarClick appends its
// values by position, so the two lists must change together.
TfrmRelMovProd::TfrmRelMovProd(TPrincipalCadastro principal, QWidget *owner)
    : QDialog(owner),
      cdsMovimentoDet(QStringLiteral("cdsMovimentoDet"),
                      {QStringLiteral("DATA"), QStringLiteral("DESCRICAO"), QStringLiteral("QUANT"), QStringLiteral("TIPO")}),
      principal_(std::move(principal))
{
    MontarJanela();
}

// Defined here because the header only forward-declares TListaEscolha, and the unique_ptr needs
// the complete type to delete it.
TfrmRelMovProd::~TfrmRelMovProd() = default;

void TfrmRelMovProd::MontarJanela()
{
    setObjectName(QStringLiteral("TfrmRelMovProd"));
    resize(640, 240);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(TituloJanela(this, QStringLiteral("RELATORIOS [ENTRADA/SAIDA PRODUTOS]")));
    edCodProd = new QLineEdit(this);
    SetDigitsOnly(edCodProd);
    edCodProd->setMaxLength(13);
    WideEnoughFor(edCodProd, QString(13, u'0'));
    edCodProd->setMaximumWidth(120);
    edNomeProd = new QLineEdit(this);
    SetUpperCase(edNomeProd);
    edNomeProd->setMinimumWidth(380);
    edFornecedor = new QLineEdit(this);
    edFornecedor->setEnabled(false);
    edFornecedor->setMinimumWidth(380);
    edDataMov_INI = NovoCampoData(this);
    edDataMov_FIM = NovoCampoData(this);
    layout->addLayout(Linha(this, QStringLiteral("PRODUTO"), {edCodProd, edNomeProd}));
    layout->addLayout(Linha(this, QStringLiteral("FORNECEDOR"), {edFornecedor}));
    layout->addLayout(Linha(this, QStringLiteral("PERIODO"), {edDataMov_INI, Rotulo(this, QStringLiteral("A")), edDataMov_FIM}));
    BotoesRelatorio(this, layout, btGerar, btClose);

    // The first name of each pair is the field, which must also be in the select that
    // edNomeProdKeyDown hands to TBuscaPorNome; the second is its heading.
    dbListaProd = std::make_unique<TListaEscolha>(
        this, edNomeProd,
        std::vector<std::pair<QString, QString>>{{QStringLiteral("CODIG"), QString()},
                                                 {QStringLiteral("BARRAC"), QStringLiteral("COD. BARRA")},
                                                 {QStringLiteral("DESCR"), QStringLiteral("DESCRIÇÃO")}},
        90);
    dbListaProd->SetOnEscolha([this](const TClientDataSet &) { dbListaProdDblClick(); });
    dbListaProd->SetAncora(edCodProd);

    connect(btGerar, &QPushButton::clicked, this, Guarded([this] { btGerarClick(); }));
    connect(btClose, &QPushButton::clicked, this, [this] { btCloseClick(); });
    OnKeyDown(edCodProd, [this](QKeyEvent *e) { return edCodProdKeyDown(e); });
    OnKeyDown(edNomeProd, [this](QKeyEvent *e) { return edNomeProdKeyDown(e); });
    // Enter goes forward to the final date and Escape back to the description; for other keys
    // false leaves them to the edit, so typing still works.
    OnKeyDown(edDataMov_INI, [this](QKeyEvent *e) {
        if (IsEnterKey(e))
            edDataMov_FIM->setFocus(Qt::OtherFocusReason);
        else if (e->key() == Qt::Key_Escape)
            edNomeProd->setFocus(Qt::OtherFocusReason);
        else
            return false;
        return true;
    });
    // Enter in the last field generates the report directly, through the same Guarded wrapper as
    // the button.
    OnKeyDown(edDataMov_FIM, [this](QKeyEvent *e) {
        if (IsEnterKey(e))
            Guarded([this] { btGerarClick(); })();
        else if (e->key() == Qt::Key_Escape)
            edDataMov_INI->setFocus(Qt::OtherFocusReason);
        else
            return false;
        return true;
    });
    EnterMovesFocus(this, {.leaveEnter = [this] { return dbListaProd->Visivel(); }});
    // Runs for each component about to print; only the movement band matters. The quantity is a
    // number in the data set, so it is formatted here for the row being printed.
    rlMovimentacao.OnBeforePrint = [this](Report::TReportComponent &c) {
        if (c.Name == u"rl_band_Movimento")
            DefinirTextos(rlMovimentacao,
                          {{QStringLiteral("lbQuant"),
                            Relatorios::Numero(cdsMovimentoDet.Value(QStringLiteral("QUANT")).toDouble(), QString())}});
    };
    edCodProd->setFocus(Qt::OtherFocusReason);
}

void TfrmRelMovProd::btCloseClick() { close(); }

// Takes plain strings so that both a query row and a pick list row can feed it.
void TfrmRelMovProd::MostrarProduto(const QString &codigo, const QString &descricao, const QString &fornecedor)
{
    edCodProd->setText(codigo);
    SetTextFromStart(edNomeProd, descricao);
    SetTextFromStart(edFornecedor, fornecedor);
}

// Handles Enter on a filled code; an empty code returns false, so the key is not held here.
bool TfrmRelMovProd::edCodProdKeyDown(QKeyEvent *e)
{
    if (!IsEnterKey(e) || edCodProd->text().isEmpty())
        return false;
    TZQuery &q = *principal_.qryConsultaFB;
    // Becomes true only after Open has returned, so a lookup that stopped halfway takes the same
    // path as one that found nothing.
    bool lido = false;
    Guarded([&] {
        q.Close();
        q.SQL.Clear();
        q.SQL.Add(QStringLiteral("select CODIG, DESCR, FORNECEDOR from ITENS where CODIG = :CODIG"));
        // CODIG is matched right-aligned in 13 characters: a typed 1 is sent as twelve spaces and
        // the 1.
        q.ParamByName(QStringLiteral("CODIG")).SetAsString(edCodProd->text().rightJustified(13, u' '));
        q.Open();
        lido = true;
    })();
    if (!lido || q.IsEmpty()) {
        // The typed code stays for correction while the old description and supplier go; returning
        // true keeps Enter from moving the focus on.
        edNomeProd->clear();
        edFornecedor->clear();
        edCodProd->setFocus(Qt::OtherFocusReason);
        return true;
    }
    q.First();
    // The edit now holds CODIG as the table returned it, and this text is what btGerarClick passes
    // to CalcularMovimento.
    MostrarProduto(q.FieldByName(QStringLiteral("CODIG")).AsString(), q.FieldByName(QStringLiteral("DESCR")).AsString(),
                   q.FieldByName(QStringLiteral("FORNECEDOR")).AsString());
    edNomeProd->setFocus(Qt::OtherFocusReason);
    return true;
}

bool TfrmRelMovProd::edNomeProdKeyDown(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        edCodProd->setFocus(Qt::OtherFocusReason);
        return true;
    }
    const TBuscaPorNome busca{edNomeProd, dbListaProd.get(),
                              QStringLiteral("select CODIG, BARRAC, DESCR, FORNECEDOR from ITENS"), QStringLiteral("DESCR")};
    TZQuery &q = *principal_.qryConsultaFB;
    // Starts as none found, so a search that stops on an error also clears the code and supplier
    // below.
    TAchados achados = TAchados::Nenhum;
    Guarded([&] { achados = busca.Enter(e, q); })();
    if (achados == TAchados::Nenhum) {
        // Without this the previous product's code would stay beside the new text and still be
        // accepted by btGerarClick, which tests only the code.
        edCodProd->clear();
        edFornecedor->clear();
    }
    // With none or several found the key counts as handled and the focus is not moved here; an
    // ignored key returns false. Only a single match goes on.
    if (achados != TAchados::Um)
        return achados != TAchados::Ignorada;
    MostrarProduto(q.FieldByName(QStringLiteral("CODIG")).AsString(), q.FieldByName(QStringLiteral("DESCR")).AsString(),
                   q.FieldByName(QStringLiteral("FORNECEDOR")).AsString());
    edDataMov_INI->setFocus(Qt::OtherFocusReason);
    return true;
}

void TfrmRelMovProd::dbListaProdDblClick()
{
    const TClientDataSet &l = dbListaProd->Linhas();
    const QString codigo = l.FieldByName(QStringLiteral("CODIG")).AsString();
    if (codigo.isEmpty())
        return; // back to the description
    // The supplier is blanked first, so if the read below fails or finds no row, the previous
    // product's supplier is not left on show.
    MostrarProduto(codigo, l.FieldByName(QStringLiteral("DESCR")).AsString(), QString());
    // The supplier text is read again: the list shows only its three columns.
    Guarded([this, codigo] {
        TZQuery &q = *principal_.qryConsultaFB;
        q.Close();
        q.SQL.Clear();
        q.SQL.Add(QStringLiteral("select FORNECEDOR from ITENS where CODIG = :CODIG"));
        q.ParamByName(QStringLiteral("CODIG")).SetAsString(codigo);
        q.Open();
        if (!q.IsEmpty())
            SetTextFromStart(edFornecedor, q.FieldByName(QStringLiteral("FORNECEDOR")).AsString());
    })();
    edDataMov_INI->setFocus(Qt::OtherFocusReason);
}

void TfrmRelMovProd::btGerarClick()
{
    const struct {
        bool vazio;
        const char16_t *mensagem;
        QLineEdit *campo;
    } obrigatorios[] = {
        {edCodProd->text().isEmpty(), u"PRODUTO OBRIGATORIO A INFORMAR", edCodProd},
        {Relatorios::DataVazia(MaskedText(edDataMov_INI)), u"DATA INICIAL OBRIGATORIA OBRIGATORIO A INFORMAR", edDataMov_INI},
        {Relatorios::DataVazia(MaskedText(edDataMov_FIM)), u"DATA FINAL OBRIGATORIA OBRIGATORIO A INFORMAR", edDataMov_FIM},
    };
    // The entries are tested in screen order; the first empty one gets its message and the focus,
    // and nothing is gathered.
    for (const auto &o : obrigatorios)
        if (o.vazio) {
            ShowMessage(QString::fromUtf16(o.mensagem));
            o.campo->setFocus(Qt::OtherFocusReason);
            return;
        }
    {
        // The braces limit the input block to the gathering; it has ended before the preview
        // opens.
        TInputBlock bloqueio;
        // The rows are appended below, so without this a second run would print the first run's
        // lines too.
        cdsMovimentoDet.Clear();
        const QDate inicio = *ReadDate(MaskedText(edDataMov_INI), QStringLiteral("PERIODO"));
        const QDate fim = *ReadDate(MaskedText(edDataMov_FIM), QStringLiteral("PERIODO"));
        movimento = Relatorios::CalcularMovimento(*principal_.qryConsultaFB->Connection, edCodProd->text(), inicio, fim);
        for (const Relatorios::TLinhaMovimento &l : movimento.linhas)
            cdsMovimentoDet.Append({Relatorios::DataBr(l.data), l.descricao, l.quant, l.tipo});
    }
    // The template comes first, because the texts set next belong to its labels.
    CarregarModeloRelatorio(rlMovimentacao, QStringLiteral("rel_mov_prod"));
    DefinirTextos(rlMovimentacao,
                  Relatorios::TextosTituloMovimento(movimento, edCodProd->text() + QStringLiteral(" - ") + edNomeProd->text(),
                                                    MaskedText(edDataMov_INI) + QStringLiteral(" A ") +
                                                        MaskedText(edDataMov_FIM)));
    rlMovimentacao.DataSets() = {&cdsMovimentoDet};
    rlMovimentacao.PdfProperties.Title = QStringLiteral("RELATÓRIO [ENTRADAS/SAIDAS PRODUTOS]");
    // Preparing fires OnBeforePrint, so the rows and the data set must be in place by now.
    rlMovimentacao.PrepareReport();
    MostrarRelatorio()(rlMovimentacao, this);
}
