// TfrmRegistros: the updater's history window, the change history of the
// new version as plain text and the button that closes it.
//
//   TfrmRegistros frm(owner);
//   frm.rcRegistro->setPlainText(historico);
//   ShowModalWindow(frm);    // "FECHAR REGISTRO" closes it
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class TfrmRegistros : public QDialog {
public:
    explicit TfrmRegistros(QWidget *owner = nullptr);

    QPlainTextEdit *rcRegistro;
    QPushButton *btFechar;

    void btFecharClick();

protected:
    void showEvent(QShowEvent *event) override;
};
