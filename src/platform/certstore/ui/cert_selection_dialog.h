// The certificate selection window of the store layer (Qt Widgets): a prompt
// over a table of the certificates (issued to, issued by, purposes, expiry,
// location, serial number), one row picked with OK or a double click.
// InstalarDialogoSelecao makes it the window the back-ends ask through.
//
//   CertStoreUi::InstalarDialogoSelecao();          // once, at start-up
//   ssl.SelecionarCertificado();                     // shows it
#pragma once

#include "platform/certstore/cert_selection.h"

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QTableWidget;

class TDialogoSelecaoCertificado : public QDialog {
    Q_OBJECT
public:
    explicit TDialogoSelecaoCertificado(const CertStore::TPedidoSelecao &pedido, QWidget *parent = nullptr);

    // The row picked, -1 when none.
    int Escolhido() const;

    QLabel *lbTexto;
    QTableWidget *grCertificados;
    QDialogButtonBox *btBotoes;

private:
    void grCertificadosSelectionChanged();
    void grCertificadosDoubleClick();
};

namespace CertStoreUi {

// Column headers, in order.
enum TColuna { colEmitidoPara, colEmitidoPor, colFinalidades, colValidade, colLocal, colSerie, colQuantidade };

// Sets the store layer's selection hook to show the window (modal, over
// `parent`).
void InstalarDialogoSelecao(QWidget *parent = nullptr);

} // namespace CertStoreUi
