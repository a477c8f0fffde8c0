// The user-control windows: the login, the password change and the user
// management (users with their rights per item of the controlled menu).
// Each sets its class name as object name, so tests answer it through the
// modal-window service.
//
//   TfrmLogin login(&uc, owner);
//   ShowModalWindow(login) == QDialog::Accepted;   // uc.CurrentUser is set
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class TUserControl;

class TfrmLogin : public QDialog {
public:
    TfrmLogin(TUserControl *uc, QWidget *owner = nullptr);
    QLineEdit *edUsuario;
    QLineEdit *edSenha;
    QPushButton *btOK;
    QPushButton *btCancelar;
    // Checks the pair: accepted, or "Usuário ou senha inválidos." and another try.
    void btOKClick();

private:
    TUserControl *fUC;
};

class TfrmTrocaSenha : public QDialog {
public:
    TfrmTrocaSenha(TUserControl *uc, QWidget *owner = nullptr);
    QLineEdit *edSenhaAtual;
    QLineEdit *edNovaSenha;
    QLineEdit *edConfirma;
    QPushButton *btOK;
    QPushButton *btCancelar;
    void btOKClick();

private:
    TUserControl *fUC;
};

class TfrmUsuarios : public QDialog {
public:
    TfrmUsuarios(TUserControl *uc, QWidget *owner = nullptr);
    QTableWidget *grdUsuarios;
    QLineEdit *edNome;
    QLineEdit *edLogin;
    QLineEdit *edEmail;
    QLineEdit *edSenha;
    QCheckBox *chPrivilegiado;
    QCheckBox *chInativo;
    QListWidget *lstDireitos;   // the controlled menu's items and the rights outside it, checked when granted
    QPushButton *btNovo;
    QPushButton *btGravar;
    QPushButton *btExcluir;
    QPushButton *btFechar;
    void Carregar();
    void UsuarioEscolhido();
    void btNovoClick();
    void btGravarClick();
    void btExcluirClick();

private:
    int IdEscolhido() const;
    TUserControl *fUC;
};
