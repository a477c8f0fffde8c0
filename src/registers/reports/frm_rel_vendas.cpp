/*
 * Reports NFC-e sales with their items, filtered by the window's fields, and adds up totals while
 * the report is being prepared. btGerarClick turns Filtro() into a query and titles, clears totais
 * and prepares the report; BeforePrint then fills the labels of each band from the current row.
 * The group band also adds its sale to totais, and the summary band prints the result, so the sums
 * exist only after the groups have run. Customer searches use qryConsulta, apart from the report's
 * qryNFCE.
 */
#include "registers/reports/frm_rel_vendas.h"

#include "platform/ui/control_events.h"
#include "platform/ui/edit_mask.h"
#include "platform/ui/edits.h"
#include "platform/ui/enter_focus.h"
#include "platform/ui/error_report.h"
#include "registers/pick_list.h"
#include "registers/reports/query_data_source.h"
#include "registers/reports/report_format.h"
#include "registers/reports/report_preview.h"
#include "registers/reports/report_window_parts.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Both queries take the connection from the parameter; they are declared before principal_, so
// this happens before the move.
TfrmRelVendas::TfrmRelVendas(TPrincipalCadastro principal, QWidget *owner)
    : QDialog(owner), qryNFCE(principal.qryConsultaFB->Connection), qryConsulta(principal.qryConsultaFB->Connection),
      principal_(std::move(principal))
{
    MontarJanela();
}

// Kept out of the header because TListaEscolha is incomplete there and its unique_ptr could not
// delete it.
TfrmRelVendas::~TfrmRelVendas() = default;

void TfrmRelVendas::MontarJanela()
{
    setObjectName(QStringLiteral("TfrmRelVendas"));
    resize(640, 300);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(TituloJanela(this, QStringLiteral("RELATORIOS [NFCE - VENDAS]")));
    edCodCliente = new QLineEdit(this);
    edCodCliente->setMaximumWidth(80);
    edNomeCliente = new QLineEdit(this);
    SetUpperCase(edNomeCliente);
    edNomeCliente->setMinimumWidth(360);
    edPIniGerada = NovoCampoData(this);
    edPFimGerada = NovoCampoData(this);
    edPIniEnviada = NovoCampoData(this);
    edPFimEnviada = NovoCampoData(this);
    cbStatusNFCE = new QComboBox(this);
    // The chosen text goes unchanged into the filter and totais.status, so rewording an entry also
    // changes what ConsultaVendas receives. The blank first entry is the initial choice.
    cbStatusNFCE->addItems({QString(), QStringLiteral("GERADA"), QStringLiteral("AUTORIZADA"), QStringLiteral("PENDENTE"),
                            QStringLiteral("CANCELADA"), QStringLiteral("EXCLUIDA"), QStringLiteral("CONTIGENCIA")});
    layout->addLayout(Linha(this, QStringLiteral("CLIENTE"), {edCodCliente, edNomeCliente}));
    layout->addLayout(Linha(this, QStringLiteral("PERIODO GERADA"), {edPIniGerada, Rotulo(this, QStringLiteral("A")), edPFimGerada}));
    layout->addLayout(
        Linha(this, QStringLiteral("PERIODO ENVIADA"), {edPIniEnviada, Rotulo(this, QStringLiteral("A")), edPFimEnviada}));
    layout->addLayout(Linha(this, QStringLiteral("STATUS NFCE"), {cbStatusNFCE}));
    BotoesRelatorio(this, layout, btGerar, btClose);

    dbListaCliente = std::make_unique<TListaEscolha>(
        this, edNomeCliente,
        std::vector<std::pair<QString, QString>>{{QStringLiteral("CODIGO"), QString()},
                                                 {QStringLiteral("CGC"), QStringLiteral("CPF")},
                                                 {QStringLiteral("COMERC"), QStringLiteral("CLIENTE")}});
    // Choosing a row only copies the name; the double click also moves the focus on to the first
    // date.
    dbListaCliente->SetOnEscolha([this](const TClientDataSet &l) {
        edNomeCliente->setText(l.FieldByName(QStringLiteral("COMERC")).AsString());
    });
    dbListaCliente->SetOnDuploClique([this](const TClientDataSet &) { dbListaClienteDblClick(); });

    connect(btGerar, &QPushButton::clicked, this, Guarded([this] { btGerarClick(); }));
    connect(btClose, &QPushButton::clicked, this, [this] { btCloseClick(); });
    OnKeyDown(edNomeCliente, [this](QKeyEvent *e) { return edNomeClienteKeyDown(e); });
    OnKeyDown(cbStatusNFCE, [this](QKeyEvent *e) {
        if (!IsEnterKey(e))
            return false;
        btGerar->setFocus(Qt::OtherFocusReason);
        return true;
    });
    EnterMovesFocus(this, {.leaveEnter = [this] { return dbListaCliente->Visivel(); }});
    // Totals and labels depend on this hook; it has to be set before the first PrepareReport.
    rlVenda.OnBeforePrint = [this](Report::TReportComponent &c) { BeforePrint(c); };
}

void TfrmRelVendas::btCloseClick() { close(); }

// Looks the typed name up on Enter. No match or one match returns false, so Enter carries on;
// several matches open the list and hold the key.
bool TfrmRelVendas::edNomeClienteKeyDown(QKeyEvent *e)
{
    if (!IsEnterKey(e) || edNomeCliente->text().isEmpty())
        return false;
    Guarded([this] {
        Relatorios::ConsultaClientes(edNomeCliente->text()).Aplicar(qryConsulta);
        qryConsulta.Open();
    })();
    // A failed or empty search keeps the typed text, which Filtro() still passes on as the
    // customer name.
    if (!qryConsulta.Active() || qryConsulta.IsEmpty())
        return false;
    if (qryConsulta.RecordCount() == 1) {
        qryConsulta.First();
        // The numeric code is written with five digits, so 7 becomes 00007.
        edCodCliente->setText(
            Relatorios::Numero(qryConsulta.FieldByName(QStringLiteral("CODIGO")).AsFloat(), QStringLiteral("00000")));
        edNomeCliente->setText(qryConsulta.FieldByName(QStringLiteral("COMERC")).AsString());
        return false; // Enter goes on to the next field
    }
    // The rows are handed to the list with the same three fields it was built with in
    // MontarJanela.
    dbListaCliente->Mostrar(LinhasDaConsulta(qryConsulta, {QStringLiteral("CODIGO"), QStringLiteral("CGC"), QStringLiteral("COMERC")}));
    return true;
}

void TfrmRelVendas::dbListaClienteDblClick()
{
    edNomeCliente->setText(dbListaCliente->Linhas().FieldByName(QStringLiteral("COMERC")).AsString());
    edPIniGerada->setFocus(Qt::OtherFocusReason);
}

Relatorios::TFiltroVendas TfrmRelVendas::Filtro() const
{
    // The values are matched by position with the fields of TFiltroVendas, so their order here
    // must follow that struct.
    return {edCodCliente->text(), edNomeCliente->text(), MaskedText(edPIniGerada), MaskedText(edPFimGerada),
            MaskedText(edPIniEnviada), MaskedText(edPFimEnviada), cbStatusNFCE->currentText()};
}

void TfrmRelVendas::btGerarClick()
{
    // Read once, so the query, the titles and the totals all describe the same filter.
    const Relatorios::TFiltroVendas filtro = Filtro();
    Relatorios::ConsultaVendas(filtro, QDate::currentDate()).Aplicar(qryNFCE);
    const Relatorios::TTextos titulos = Relatorios::TitulosVendas(filtro);
    qryNFCE.Open();
    // The group handler adds to totais, so a second run without this reset would print the sums of
    // both: 100 listed twice would show 200. The status is set afterwards because the reset clears
    // it.
    totais = {};
    totais.status = filtro.status;
    CarregarModeloRelatorio(rlVenda, QStringLiteral("rel_vendas"));
    DefinirTextos(rlVenda, titulos);
    // The source must stay alive while the report points to it, hence the member; the group and
    // item handlers also read their current row through it.
    dsVendas_ = std::make_unique<TQueryDataSource>(QStringLiteral("qryNFCE"), qryNFCE);
    rlVenda.DataSets() = {dsVendas_.get()};
    rlVenda.PdfProperties.Title = QStringLiteral("RELATÓRIO [NFCE - VENDAS]");
    rlVenda.PrepareReport();
    MostrarRelatorio()(rlVenda, this);
}

// Picks the handler by component name, so the names must match those in the rel_vendas template;
// other components pass untouched.
void TfrmRelVendas::BeforePrint(Report::TReportComponent &c)
{
    if (c.Name == u"rl_Group")
        rl_GroupBeforePrint();
    else if (c.Name == u"rl_band_itens_NFCE")
        rl_band_itens_NFCEBeforePrint();
    else if (c.Name == u"rl_band_Sumary")
        rl_band_SumaryBeforePrint();
}

void TfrmRelVendas::rl_GroupBeforePrint()
{
    DefinirTextos(rlVenda, Relatorios::TextosGrupoVenda(*dsVendas_));
    // Added once for each group, not for each item: a sale with three items counts its total once,
    // not three times.
    totais.Somar(*dsVendas_);
}

// Runs for each item row, so the item labels are rewritten before every print of the band.
void TfrmRelVendas::rl_band_itens_NFCEBeforePrint() { DefinirTextos(rlVenda, Relatorios::TextosItemVenda(*dsVendas_)); }

// The summary comes after the last group, when totais holds all the listed sales.
void TfrmRelVendas::rl_band_SumaryBeforePrint() { DefinirTextos(rlVenda, totais.Textos()); }
