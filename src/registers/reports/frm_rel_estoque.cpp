/*
 * Shows the current stock report: the window gathers a product filter, an order and a paper width,
 * and btGerarClick turns them into a query, a loaded model and a preview. While the report is
 * prepared, its bands call back through OnBeforePrint, where the detail band adds up totalEstoque
 * and the closing bands print it.
 */
#include "registers/reports/frm_rel_estoque.h"

#include "platform/ui/control_events.h"
#include "platform/ui/enter_focus.h"
#include "platform/ui/error_report.h"
#include "registers/reports/query_data_source.h"
#include "registers/reports/report_format.h"
#include "registers/reports/report_preview.h"
#include "registers/reports/report_window_parts.h"
#include "registers/reports/stock_report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// The report runs on a query of its own over the main window's connection, leaving the rows of
// qryConsultaFB alone. That pointer is dereferenced here and must not be null.
TfrmRelEstoque::TfrmRelEstoque(TPrincipalCadastro principal, QWidget *owner)
    : QDialog(owner), qryEstoque(principal.qryConsultaFB->Connection), principal_(std::move(principal))
{
    MontarJanela();
}

// Defined here, where TQueryDataSource is a complete type, as destroying dsEstoque_ requires.
TfrmRelEstoque::~TfrmRelEstoque() = default;

void TfrmRelEstoque::MontarJanela()
{
    setObjectName(QStringLiteral("TfrmRelEstoque"));
    resize(520, 260);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(TituloJanela(this, QStringLiteral("RELATORIOS [ESTOQUE ATUAL]")));
    edDataMov = new QLineEdit(Relatorios::DataBr(QDate::currentDate()), this);
    edDataMov->setReadOnly(true);
    edDataMov->setMaximumWidth(100);
    cbListaProd = new QComboBox(this);
    cbListaProd->setEditable(true);
    cbListaProd->addItems({QString::fromUtf16(Relatorios::kTodosProdutos), QString::fromUtf16(Relatorios::kComEstoque),
                           QString::fromUtf16(Relatorios::kEstoqueZerado)});
    chImp80Colunas = new QCheckBox(QStringLiteral("IMPRESSÃO 80 COLUNAS"), this);
    auto *ordem = new QGroupBox(QStringLiteral("ORDENAR POR"), this);
    rdgOrdemCodigo = new QRadioButton(QStringLiteral("CODIGO"), ordem);
    rdgOrdemDescricao = new QRadioButton(QStringLiteral("DESCRICAO"), ordem);
    rdgOrdemCodigo->setChecked(true);
    auto *ordemLayout = new QHBoxLayout(ordem);
    ordemLayout->addWidget(rdgOrdemCodigo);
    ordemLayout->addWidget(rdgOrdemDescricao);
    layout->addLayout(Linha(this, QStringLiteral("DATA MOVIMENTO"), {edDataMov}));
    layout->addLayout(Linha(this, QStringLiteral("PRODUTOS"), {cbListaProd}));
    layout->addWidget(chImp80Colunas);
    layout->addWidget(ordem);
    BotoesRelatorio(this, layout, btGerar, btClose);

    connect(btGerar, &QPushButton::clicked, this, Guarded([this] { btGerarClick(); }));
    connect(btClose, &QPushButton::clicked, this, [this] { btCloseClick(); });
    // Enter goes on to the button and Esc steps back to the date; a QDialog left to itself would
    // close on Esc.
    OnKeyDown(cbListaProd, [this](QKeyEvent *e) {
        if (IsEnterKey(e))
            btGerar->setFocus(Qt::OtherFocusReason);
        else if (e->key() == Qt::Key_Escape)
            edDataMov->setFocus(Qt::OtherFocusReason);
        else
            return false;
        return true;
    });
    OnKeyDown(btGerar, [this](QKeyEvent *e) {
        if (e->key() != Qt::Key_Escape)
            return false;
        cbListaProd->setFocus(Qt::OtherFocusReason);
        return true;
    });
    EnterMovesFocus(this);
    // The names must match those in the model files. A band renamed there would raise no error,
    // but its step would be skipped and the total left wrong or unset.
    rlEstoque.OnBeforePrint = [this](Report::TReportComponent &c) {
        if (c.Name == u"RLBand1")
            RLBand1BeforePrint();
        else if (c.Name == u"rl_band_Sumary")
            rl_band_SumaryBeforePrint();
        else if (c.Name == u"RLBand4")
            RLBand4BeforePrint();
    };
}

void TfrmRelEstoque::btCloseClick() { close(); }

void TfrmRelEstoque::btGerarClick()
{
    // The window can generate again and again, so without this reset a second run over a stock of
    // 120 would print 240.
    totalEstoque = 0;
    Relatorios::ConsultaEstoque(cbListaProd->currentText(), rdgOrdemDescricao->isChecked()).Aplicar(qryEstoque);
    qryEstoque.Open();
    CarregarModeloRelatorio(rlEstoque, chImp80Colunas->isChecked() ? QStringLiteral("rel_estoque_80")
                                                                   : QStringLiteral("rel_estoque_a4"));
    // Must follow the loading of the model, since the label belongs to it.
    DefinirTextos(rlEstoque, {{QStringLiteral("lbDataMov"), edDataMov->text()}});
    dsEstoque_ = std::make_unique<TQueryDataSource>(QStringLiteral("qryEstoque"), qryEstoque);
    // Replaces the pointer to the previous run's source, which the line above has just destroyed,
    // before the report reads any data.
    rlEstoque.DataSets() = {dsEstoque_.get()};
    rlEstoque.PdfProperties.Title = QStringLiteral("RELATÓRIO [ESTOQUE ATUAL]");
    rlEstoque.PrepareReport();
    MostrarRelatorio()(rlEstoque, this);
}

// Adds the stock of the row the source stands on, so it counts on running once per printed row.
void TfrmRelEstoque::RLBand1BeforePrint() { totalEstoque += dsEstoque_->Value(QStringLiteral("ESTOQUE")).toDouble(); }

void TfrmRelEstoque::rl_band_SumaryBeforePrint()
{
    DefinirTextos(rlEstoque, {{QStringLiteral("lbTotalEstoque"), Relatorios::Numero(totalEstoque, QStringLiteral("0.00"))}});
}

// Fills the same total label as the summary band, with the sum reached when this band prints.
void TfrmRelEstoque::RLBand4BeforePrint() { rl_band_SumaryBeforePrint(); }
