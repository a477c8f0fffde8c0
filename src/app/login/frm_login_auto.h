// TfrmLiginAuto: the window that stores the standard login of the counter in
// VNLogin.INI, then ends the program; start-up logs in with it next time.
//
//   TfrmLiginAuto frm(mainWindow);
//   frm.exec();    // "CONFIRMAR" writes the file; it and "FECHAR" end the program
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmLiginAuto : public QDialog {
public:
    explicit TfrmLiginAuto(QWidget *owner = nullptr);

    QLabel *lbUser;
    QLabel *lbPass;
    QLineEdit *edUser;
    QLineEdit *edPass;
    QPushButton *btConfirmar;
    QPushButton *btLimpar;
    QPushButton *btFechar;

    void btConfirmarClick();
    void btLimparClick();
    void btFecharClick();

protected:
    void showEvent(QShowEvent *event) override;
};
