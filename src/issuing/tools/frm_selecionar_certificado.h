// TfrmSelecionarCertificado: the certificate picker that the fiscal-document
// settings fill and show: a grid of one fixed header row and resizable
// columns, with OK and cancel; OK answers through the modal result.
//
//   TfrmSelecionarCertificado frm(owner);
//   frm.StringGrid1->setColumnCount(5); ...
//   if (ShowModalWindow(frm) == QDialog::Accepted) serie = frm.StringGrid1->item(row, 0)->text();
#pragma once

#include <QDialog>

class QPushButton;
class QTableWidget;

class TfrmSelecionarCertificado : public QDialog {
public:
    explicit TfrmSelecionarCertificado(QWidget *owner = nullptr);
    QTableWidget *StringGrid1;   // one fixed header row, columns resizable
    QPushButton *BitBtn1;        // Cancel
    QPushButton *BitBtn2;        // OK
};

// The picker that exists (null when none).
extern TfrmSelecionarCertificado *frmSelecionarCertificado;
