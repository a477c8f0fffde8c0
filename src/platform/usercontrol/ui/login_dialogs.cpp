/*
 * Builds the login, change-password and user-management dialogs and runs them modally for
 * TUserControl, whose window methods are defined at the end. The dialogs hold just widgets and
 * typed input; checking, saving and deleting go through the fUC pointer, which must therefore
 * outlive them. In the user window the current grid row decides what the fields mean: id 0 stands
 * for a new user, and a completed save or deletion reloads the grid and returns to that state. The
 * rights list is filled once, when the window is built; afterwards only its ticks change.
 */
#include "platform/usercontrol/ui/login_dialogs.h"

#include "platform/ui/edits.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/modal_windows.h"
#include "platform/usercontrol/user_control.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <exception>
#include <functional>

namespace {

// Shared by the three dialogs, so that a password typed in any of them gets the same SetUpperCase
// treatment; a field built another way could yield different text for the same keys.
QLineEdit *PasswordEdit(QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    SetUpperCase(e);
    e->setEchoMode(QLineEdit::Password);
    return e;
}

// The stretch comes first and pushes the buttons to the right. With auto-default off, a button
// that gets the focus does not become the dialog's default. The row has no parent until the caller
// adds it to a layout, which then owns it; the buttons remain children of the dialog.
QHBoxLayout *ButtonRow(std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton *b : buttons) {
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    return row;
}

// Every named item of the menu and its submenus, in menu order, with its
// depth in the menu (0 for the menu's own items).
void MenuItems(QMenu *menu, QList<std::pair<QAction *, int>> &out, int depth = 0)
{
    for (QAction *a : menu->actions()) {
        // The object name is the key a right is stored under, so an item without one cannot be
        // granted; its whole submenu is left out with it.
        if (a->objectName().isEmpty())
            continue;
        out.append({a, depth});
        if (a->menu())
            MenuItems(a->menu(), out, depth + 1);
    }
}

// What the rights list shows of a menu item: its caption as the menu shows
// it, under its menu by indent; a separator as a rule.
QString CaptionOfRight(const QAction &a, int depth)
{
    // Four spaces a level: at depth 2, "&Clientes" becomes eight spaces and "Clientes". The
    // caption is trimmed before the indent is added, which would otherwise be lost.
    const QString indent(4 * depth, u' ');
    if (a.isSeparator())
        return indent + QStringLiteral("──────────");
    return indent + QString(a.text()).remove(u'&').trimmed();
}

} // namespace

TfrmLogin::TfrmLogin(TUserControl *uc, QWidget *owner)
    : QDialog(owner), edUsuario(new QLineEdit(this)), edSenha(PasswordEdit(this)),
      btOK(new QPushButton(QStringLiteral("OK"), this)), btCancelar(new QPushButton(QStringLiteral("Cancelar"), this)),
      fUC(uc)
{
    setObjectName(QStringLiteral("TfrmLogin"));
    setWindowTitle(QStringLiteral("Login"));
    SetUpperCase(edUsuario);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Usuário"), edUsuario);
    form->addRow(QStringLiteral("Senha"), edSenha);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ButtonRow({btOK, btCancelar}));
    btOK->setDefault(true);
    connect(btOK, &QPushButton::clicked, this, &TfrmLogin::btOKClick);
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(edSenha, &QLineEdit::returnPressed, this, &TfrmLogin::btOKClick);
    resize(320, sizeHint().height());
}

// Closes with Accepted only after VerificaLogin has agreed. On refusal the dialog stays open and
// keeps the user name, and only the password has to be typed again.
void TfrmLogin::btOKClick()
{
    if (fUC->VerificaLogin(edUsuario->text(), edSenha->text())) {
        accept();
        return;
    }
    MessageDlg(QStringLiteral("Usuário ou senha inválidos."), mtWarning, {mbOK});
    edSenha->clear();
    edSenha->setFocus();
}

TfrmTrocaSenha::TfrmTrocaSenha(TUserControl *uc, QWidget *owner)
    : QDialog(owner), edSenhaAtual(PasswordEdit(this)), edNovaSenha(PasswordEdit(this)),
      edConfirma(PasswordEdit(this)), btOK(new QPushButton(QStringLiteral("OK"), this)),
      btCancelar(new QPushButton(QStringLiteral("Cancelar"), this)), fUC(uc)
{
    setObjectName(QStringLiteral("TfrmTrocaSenha"));
    setWindowTitle(QStringLiteral("Trocar senha"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Senha atual"), edSenhaAtual);
    form->addRow(QStringLiteral("Nova senha"), edNovaSenha);
    form->addRow(QStringLiteral("Confirmação"), edConfirma);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ButtonRow({btOK, btCancelar}));
    connect(btOK, &QPushButton::clicked, this, &TfrmTrocaSenha::btOKClick);
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// TrocarSenha answers with the message to show, empty when the password was changed. After an
// error the dialog stays open with the three fields as typed.
void TfrmTrocaSenha::btOKClick()
{
    const QString erro = fUC->TrocarSenha(edSenhaAtual->text(), edNovaSenha->text(), edConfirma->text());
    if (!erro.isEmpty()) {
        MessageDlg(erro, mtWarning, {mbOK});
        return;
    }
    MessageDlg(QStringLiteral("Senha alterada."), mtInformation, {mbOK});
    accept();
}

TfrmUsuarios::TfrmUsuarios(TUserControl *uc, QWidget *owner)
    : QDialog(owner), grdUsuarios(new QTableWidget(0, 3, this)), edNome(new QLineEdit(this)),
      edLogin(new QLineEdit(this)), edEmail(new QLineEdit(this)), edSenha(PasswordEdit(this)),
      chPrivilegiado(new QCheckBox(QStringLiteral("Privilegiado (todos os direitos)"), this)),
      chInativo(new QCheckBox(QStringLiteral("Inativo"), this)), lstDireitos(new QListWidget(this)),
      btNovo(new QPushButton(QStringLiteral("Novo"), this)), btGravar(new QPushButton(QStringLiteral("Gravar"), this)),
      btExcluir(new QPushButton(QStringLiteral("Excluir"), this)),
      btFechar(new QPushButton(QStringLiteral("Fechar"), this)), fUC(uc)
{
    setObjectName(QStringLiteral("TfrmUsuarios"));
    setWindowTitle(QStringLiteral("Usuários"));
    SetUpperCase(edLogin);
    grdUsuarios->setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("LOGIN"), QStringLiteral("NOME")});
    grdUsuarios->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdUsuarios->setSelectionMode(QAbstractItemView::SingleSelection);
    grdUsuarios->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdUsuarios->horizontalHeader()->setStretchLastSection(true);
    grdUsuarios->verticalHeader()->hide();
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Nome"), edNome);
    form->addRow(QStringLiteral("Login"), edLogin);
    form->addRow(QStringLiteral("E-mail"), edEmail);
    form->addRow(QStringLiteral("Senha"), edSenha);
    form->addRow(chPrivilegiado);
    form->addRow(chInativo);
    auto *dados = new QVBoxLayout;
    dados->addLayout(form);
    dados->addWidget(lstDireitos);
    auto *top = new QHBoxLayout;
    top->addWidget(grdUsuarios, 1);
    top->addLayout(dados, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(ButtonRow({btNovo, btGravar, btExcluir, btFechar}));

    // Giving the list as parent also inserts the item, so no addItem call is needed. The text is
    // for display only; the name under Qt::UserRole is what UsuarioEscolhido compares and
    // btGravarClick saves.
    const auto direito = [this](const QString &texto, const QString &nome) {
        auto *it = new QListWidgetItem(texto, lstDireitos);
        it->setData(Qt::UserRole, nome);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    };
    // Without a controlled menu the list holds just the rights from ControlledRights.
    if (QMenu *menu = fUC->ControlledMenu()) {
        QList<std::pair<QAction *, int>> items;
        MenuItems(menu, items);
        for (const auto &[a, depth] : items)
            direito(CaptionOfRight(*a, depth), a->objectName());
    }
    for (const TUserControl::TControlledRight &r : fUC->ControlledRights())
        direito(r.caption, r.compName);
    connect(grdUsuarios, &QTableWidget::itemSelectionChanged, this, &TfrmUsuarios::UsuarioEscolhido);
    connect(btNovo, &QPushButton::clicked, this, &TfrmUsuarios::btNovoClick);
    connect(btGravar, &QPushButton::clicked, this, &TfrmUsuarios::btGravarClick);
    connect(btExcluir, &QPushButton::clicked, this, &TfrmUsuarios::btExcluirClick);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::accept);
    resize(820, 520);
    // Comes after the fields, the rights list and the connections, since it resets them all to the
    // new-user state.
    Carregar();
}

// Returns 0 when no row is current, which the other methods take as "new user" or "nothing to
// delete". It goes by the current row, not the selection, so clearing the selection alone does not
// bring it to 0.
int TfrmUsuarios::IdEscolhido() const
{
    const int row = grdUsuarios->currentRow();
    return row < 0 ? 0 : grdUsuarios->item(row, 0)->text().toInt();
}

void TfrmUsuarios::Carregar()
{
    // Keeps itemSelectionChanged from running UsuarioEscolhido while rows are removed and
    // refilled. It lasts to the end of the method and so covers btNovoClick below as well.
    const QSignalBlocker block(grdUsuarios);
    grdUsuarios->setRowCount(0);
    for (const TUserRecord &u : fUC->Usuarios()) {
        const int row = grdUsuarios->rowCount();
        grdUsuarios->insertRow(row);
        grdUsuarios->setItem(row, 0, new QTableWidgetItem(QString::number(u.UserID)));
        grdUsuarios->setItem(row, 1, new QTableWidgetItem(u.UserLogin));
        grdUsuarios->setItem(row, 2, new QTableWidgetItem(u.UserName));
    }
    btNovoClick();
}

void TfrmUsuarios::UsuarioEscolhido()
{
    const int id = IdEscolhido();
    for (const TUserRecord &u : fUC->Usuarios()) {
        if (u.UserID != id)
            continue;
        edNome->setText(u.UserName);
        edLogin->setText(u.UserLogin);
        edEmail->setText(u.Email);
        // The password is not shown; left blank, it passes the length test in btGravarClick for an
        // existing user.
        edSenha->clear();
        chPrivilegiado->setChecked(u.Privileged);
        chInativo->setChecked(u.Inactive);
    }
    const QStringList granted = fUC->Direitos(id);
    for (int i = 0; i < lstDireitos->count(); ++i) {
        QListWidgetItem *it = lstDireitos->item(i);
        // Sets each item either way, so ticks left from the user shown before do not carry over.
        it->setCheckState(granted.contains(it->data(Qt::UserRole).toString()) ? Qt::Checked : Qt::Unchecked);
    }
}

void TfrmUsuarios::btNovoClick()
{
    // The grid is released before the fields are emptied. clearSelection can fire UsuarioEscolhido
    // while the old row is still current, which fills the fields with that user again; clearing
    // them first would leave the old data on screen. setCurrentCell(-1, -1) then makes IdEscolhido
    // return 0.
    grdUsuarios->clearSelection();
    grdUsuarios->setCurrentCell(-1, -1);
    for (QLineEdit *e : {edNome, edLogin, edEmail, edSenha})
        e->clear();
    chPrivilegiado->setChecked(false);
    chInativo->setChecked(false);
    for (int i = 0; i < lstDireitos->count(); ++i)
        lstDireitos->item(i)->setCheckState(Qt::Unchecked);
    edNome->setFocus();
}

void TfrmUsuarios::btGravarClick()
{
    TUserRecord u;
    u.UserID = IdEscolhido();
    u.UserName = edNome->text().trimmed();
    u.UserLogin = edLogin->text().trimmed();
    u.Email = edEmail->text().trimmed();
    u.Privileged = chPrivilegiado->isChecked();
    u.Inactive = chInativo->isChecked();
    if (u.UserLogin.isEmpty()) {
        MessageDlg(QStringLiteral("Informe o login."), mtWarning, {mbOK});
        return;
    }
    const int minimo = fUC->Settings.MinPasswordLength;
    // A new user must meet the minimum, an existing one only if something was typed. With a
    // minimum of 6, an empty password is refused for id 0 but accepted for id 7, while "ABC" is
    // refused for both.
    if ((u.UserID == 0 || !edSenha->text().isEmpty()) && edSenha->text().size() < minimo) {
        MessageDlg(QStringLiteral("A senha deve ter no mínimo %1 caracteres.").arg(minimo), mtWarning, {mbOK});
        return;
    }
    try {
        // The user is saved before the rights because a new one has no id until then;
        // DefinirDireitos needs the returned id, not u.UserID, which is still 0.
        const int id = fUC->GravarUsuario(u, edSenha->text());
        QStringList granted;
        for (int i = 0; i < lstDireitos->count(); ++i)
            if (lstDireitos->item(i)->checkState() == Qt::Checked)
                granted << lstDireitos->item(i)->data(Qt::UserRole).toString();
        // Receives the full set of ticked names, not the changes since the user was loaded.
        fUC->DefinirDireitos(id, granted);
    } catch (const std::exception &e) {
        MessageDlg(QString::fromUtf8(e.what()), mtError, {mbOK});
        // Leaves before Carregar, which would empty the fields, so the typed data can be corrected
        // and saved again.
        return;
    }
    Carregar();
}

void TfrmUsuarios::btExcluirClick()
{
    const int id = IdEscolhido();
    if (id == 0)
        return;
    // Refused before the question is asked, so the session cannot lose the user it runs under from
    // this window.
    if (id == fUC->CurrentUser.UserID) {
        MessageDlg(QStringLiteral("O usuário conectado não pode ser excluído."), mtWarning, {mbOK});
        return;
    }
    // Anything but an explicit yes keeps the user.
    if (MessageDlg(QStringLiteral("Excluir o usuário?"), mtConfirmation, {mbYes, mbNo}) != mrYes)
        return;
    fUC->ExcluirUsuario(id);
    Carregar();
}

// The windows of TUserControl (declared in user_control.h).

bool TUserControl::StartLogin(QWidget *owner)
{
    // The dialog lives on the stack and is gone when the method returns. True needs both an
    // accepted dialog and a logged user in CurrentUser, so cancelling gives false even if someone
    // was logged in before.
    TfrmLogin login(this, owner);
    return ShowModalWindow(login) == QDialog::Accepted && CurrentUser.Logged();
}

void TUserControl::ShowUserManager(QWidget *owner)
{
    // The result of the modal call is not needed: the window saves each change itself while it is
    // open, and closing it commits nothing more.
    TfrmUsuarios frm(this, owner);
    ShowModalWindow(frm);
}

void TUserControl::ShowChangePassword(QWidget *owner)
{
    TfrmTrocaSenha frm(this, owner);
    ShowModalWindow(frm);
}
