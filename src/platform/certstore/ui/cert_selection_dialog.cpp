/*
 * Lets the user pick one certificate out of a request and gives its position back to the store
 * layer. InstalarDialogoSelecao registers a callback; when the store layer calls it with a
 * request, a dialog is built on the stack, shown modally and asked for the chosen row. The table
 * is filled in request order and is not sorted, so a row number is also an index into the
 * request's list. Cancelling and choosing nothing both come back as -1.
 */
#include "platform/certstore/ui/cert_selection_dialog.h"

#include "platform/ui/modal_windows.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// In the order of TColuna, which indexes both the headers and the cells. A column added to the
// enum without a text here leaves a null pointer at the end and so an empty header.
const char *const kCabecalhos[CertStoreUi::colQuantidade] = {"Emitido para", "Emitido por", "Finalidades",
                                                              "Validade",     "Local",       "Número de série"};

// Text of one cell. The location comes from the request, as it is the same for its whole list; the
// other columns read the certificate.
QString TextoCelula(const CertStore::TPedidoSelecao &p, const CertStore::TContextoCertificado &ctx, int coluna)
{
    const CertStore::TCertificadoX509 &c = ctx.Certificado();
    switch (coluna) {
    case CertStoreUi::colEmitidoPara:
        return c.NomeComum();
    case CertStoreUi::colEmitidoPor:
        return c.NomeComumEmissor();
    case CertStoreUi::colFinalidades:
        return c.Finalidades().join(QStringLiteral(", "));
    case CertStoreUi::colValidade:
        // The expiry is held in UTC, so the day shown can differ from the one in the certificate:
        // 01:00 UTC on 1 January reads 31 December at UTC-3.
        return c.ValidoAte().toLocalTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    case CertStoreUi::colLocal:
        return p.Local;
    default:
        return c.TextoNumeroSerie();
    }
}

} // namespace

TDialogoSelecaoCertificado::TDialogoSelecaoCertificado(const CertStore::TPedidoSelecao &pedido, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(pedido.Titulo);
    lbTexto = new QLabel(pedido.Texto, this);
    grCertificados = new QTableWidget(int(pedido.Certificados.size()), CertStoreUi::colQuantidade, this);
    grCertificados->setObjectName(QStringLiteral("grCertificados"));
    grCertificados->setSelectionBehavior(QAbstractItemView::SelectRows);
    grCertificados->setSelectionMode(QAbstractItemView::SingleSelection);
    grCertificados->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grCertificados->verticalHeader()->hide();
    QStringList cabecalhos;
    // The headers hold accented letters, so they are decoded as UTF-8.
    for (const char *c : kCabecalhos)
        cabecalhos << QString::fromUtf8(c);
    grCertificados->setHorizontalHeaderLabels(cabecalhos);
    for (int r = 0; r < pedido.Certificados.size(); ++r)
        for (int col = 0; col < CertStoreUi::colQuantidade; ++col)
            grCertificados->setItem(r, col, new QTableWidgetItem(TextoCelula(pedido, *pedido.Certificados.at(r), col)));
    // Hidden columns are still filled, which keeps the TColuna positions valid whatever the
    // request hides.
    grCertificados->setColumnHidden(CertStoreUi::colEmitidoPor, pedido.OcultarEmissor);
    grCertificados->setColumnHidden(CertStoreUi::colFinalidades, pedido.OcultarFinalidade);
    grCertificados->setColumnHidden(CertStoreUi::colLocal, pedido.OcultarLocal);
    grCertificados->resizeColumnsToContents();

    btBotoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Nothing is selected yet; grCertificadosSelectionChanged enables the button once a row is.
    btBotoes->button(QDialogButtonBox::Ok)->setEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbTexto);
    layout->addWidget(grCertificados);
    layout->addWidget(btBotoes);
    resize(720, 320);

    connect(btBotoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(btBotoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(grCertificados, &QTableWidget::itemSelectionChanged, this,
            &TDialogoSelecaoCertificado::grCertificadosSelectionChanged);
    connect(grCertificados, &QTableWidget::itemDoubleClicked, this,
            &TDialogoSelecaoCertificado::grCertificadosDoubleClick);
}

int TDialogoSelecaoCertificado::Escolhido() const
{
    // Selecting a row marks several cells, all of the same row because of the single selection
    // mode, so the first cell is enough.
    const QList<QTableWidgetItem *> selected = grCertificados->selectedItems();
    return selected.isEmpty() ? -1 : selected.first()->row();
}

// Keeps OK in step with the selection, also turning it off again when the selection is cleared.
void TDialogoSelecaoCertificado::grCertificadosSelectionChanged()
{
    btBotoes->button(QDialogButtonBox::Ok)->setEnabled(Escolhido() >= 0);
}

// Accepts as OK does, under the same condition, so an accepted dialog has a row to report.
void TDialogoSelecaoCertificado::grCertificadosDoubleClick()
{
    if (Escolhido() >= 0)
        accept();
}

namespace CertStoreUi {

void InstalarDialogoSelecao(QWidget *parent)
{
    // The callback can outlive the parent window. QPointer turns null when the widget is
    // destroyed, and the dialog then opens without a parent.
    QPointer<QWidget> owner(parent);
    CertStore::DefinirSelecionador([owner](const CertStore::TPedidoSelecao &pedido) {
        TDialogoSelecaoCertificado dialog(pedido, owner.data());
        // The result code is tested first, since a row may still be selected when the user
        // cancels.
        return ShowModalWindow(dialog) == QDialog::Accepted ? dialog.Escolhido() : -1;
    });
}

} // namespace CertStoreUi
