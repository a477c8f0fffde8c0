// Two small windows other windows share. TfrmProcessando: the progress
// window of long operations, shown without blocking while the operation
// blocks the program's input (TInputBlock). TfrmSelecionarCertificado: the
// certificate picker that the fiscal-document settings fill and show.
//
//   TInputBlock block;
//   TfrmProcessando frm(frm_Principal);
//   frm.show();
//   frm.pgProgresso->setRange(0, n);
//   for (...) { frm.pgProgresso->setValue(i); frm.pnlAviso->setText(code); QCoreApplication::processEvents(); }
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

class TfrmProcessando : public QDialog {
public:
    explicit TfrmProcessando(QWidget *owner = nullptr);
    QLabel *lbAguarde;       // "AGUARDE!"
    QLabel *lbProcessando;   // "PROCESSANDO INFORMAÇÃO"
    QLabel *pnlAviso;
    QProgressBar *pgProgresso;

protected:
    void showEvent(QShowEvent *event) override;
};

class TfrmSelecionarCertificado : public QDialog {
public:
    explicit TfrmSelecionarCertificado(QWidget *owner = nullptr);
    QTableWidget *StringGrid1;   // one fixed header row, columns resizable
    QPushButton *BitBtn1;        // Cancel
    QPushButton *BitBtn2;        // OK
};

// The progress window that exists (null when none).
extern TfrmProcessando *frmProcessando;
extern TfrmSelecionarCertificado *frmSelecionarCertificado;
