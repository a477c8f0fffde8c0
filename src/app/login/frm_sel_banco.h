// TfrmSelBanco: the developer's database switcher. It lists the lines of
// BD/MAQ. DESENVOLVEDOR.TXT; choosing one writes its host and path into the
// settings file and ends the program, so that the next start uses it.
//
//   TfrmSelBanco frm(mainWindow);   // FormCreate fills lsBancoDados
//   frm.exec();
#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

class TfrmSelBanco : public QDialog {
public:
    explicit TfrmSelBanco(QWidget *owner = nullptr);

    QListWidget *lsBancoDados;
    QPushButton *btSelecionar;
    QPushButton *btFechar;

    void FormCreate();
    void btSelecionarClick();
    void btFecharClick();

protected:
    void showEvent(QShowEvent *event) override;
};
