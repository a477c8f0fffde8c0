// TfrmProcessando: the progress window of long operations, shown without
// blocking while the operation blocks the program's input (TInputBlock).
//
//   TInputBlock block;
//   TfrmProcessando frm(frm_Principal);
//   frm.show();
//   frm.pgProgresso->setRange(0, n);
//   for (...) { frm.pgProgresso->setValue(i); frm.pnlAviso->setText(code); QCoreApplication::processEvents(); }
#pragma once

#include "app/sync/sync_progress.h"

#include <QDialog>

#include <memory>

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

// The progress of a synchronisation handler in a TfrmProcessando shown over
// the owner for its lifetime: the bar follows the rows, a notice goes to the
// message panel.
//
//   sincronizacao.janelaProgresso = [this] { return std::make_unique<TProgressoProcessando>(this); };
class TProgressoProcessando : public TProgressoSync {
public:
    explicit TProgressoProcessando(QWidget *owner);
    ~TProgressoProcessando() override;
    void Inicia(int maximo) override;
    void Avanca(const QString &aviso) override;

private:
    std::unique_ptr<TfrmProcessando> janela_;
};
