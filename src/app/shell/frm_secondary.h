// TfrmProcessando: the progress window of long operations, shown without
// blocking while the operation blocks the program's input (TInputBlock).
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

// The progress window that exists (null when none).
extern TfrmProcessando *frmProcessando;
