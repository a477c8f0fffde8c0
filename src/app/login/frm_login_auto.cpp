/*
 * Takes a user name and a password in a small dialog and hands both to GravarLoginAuto, which
 * writes them to VNLogin.INI in the program folder. A successful CONFIRMAR goes on into the FECHAR
 * handler, so both buttons end the program, while a failed write leaves the window open with the
 * typed text for another try. The edits start empty, because a login stored earlier is not read
 * back.
 */
#include "app/login/frm_login_auto.h"

#include "app/login/login_file.h"
#include "app/home/program_folder.h"
#include "platform/ui/edits.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/terminate.h"
#include "platform/ui/window_helpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

TfrmLiginAuto::TfrmLiginAuto(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      lbUser(new QLabel(QStringLiteral("USUARIO"), this)),
      lbPass(new QLabel(QStringLiteral("SENHA"), this)),
      edUser(new QLineEdit(this)),
      edPass(new QLineEdit(this)),
      btConfirmar(new QPushButton(QStringLiteral("CONFIRMAR"), this)),
      btLimpar(new QPushButton(QStringLiteral("LIMPAR"), this)),
      btFechar(new QPushButton(QStringLiteral("FECHAR"), this))
{
    setObjectName(QStringLiteral("TfrmLiginAuto"));
    setWindowTitle(QStringLiteral("DEFINIR USUARIO E SENHA PADRÃO"));
    SetUpperCase(edUser);
    SetUpperCase(edPass);
    SetPasswordChar(edPass, u'#');
    // QDialog makes its push buttons auto-default, so Enter in an edit would press one of them.
    // With this off, Enter neither writes the file nor ends the program by accident.
    for (QPushButton *b : {btConfirmar, btLimpar, btFechar})
        b->setAutoDefault(false);

    auto *fields = new QGridLayout;
    fields->addWidget(lbUser, 0, 0);
    fields->addWidget(edUser, 0, 1);
    fields->addWidget(lbPass, 1, 0);
    fields->addWidget(edPass, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btConfirmar);
    buttons->addWidget(btLimpar);
    buttons->addWidget(btFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    setTabOrder(edUser, edPass);

    connect(btConfirmar, &QPushButton::clicked, this, &TfrmLiginAuto::btConfirmarClick);
    connect(btLimpar, &QPushButton::clicked, this, &TfrmLiginAuto::btLimparClick);
    connect(btFechar, &QPushButton::clicked, this, &TfrmLiginAuto::btFecharClick);
}

void TfrmLiginAuto::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CenterOnOwner(this);
    edUser->setFocus();
}

void TfrmLiginAuto::btConfirmarClick()
{
    try {
        // The texts go in untrimmed, so blanks typed at the ends belong to the stored name: "
        // CAIXA " stays " CAIXA ".
        GravarLoginAuto(ProgramFile(QStringLiteral("VNLogin.INI")), edUser->text(), edPass->text());
    } catch (const std::exception &e) {
        MessageDlg(QString::fromUtf8(e.what()), mtError, {mbOK});
        // Leaving here skips btFecharClick; otherwise the program would end with the login
        // unsaved.
        return;
    }
    btFecharClick();
}

void TfrmLiginAuto::btLimparClick()
{
    edUser->clear();
    edPass->clear();
    edUser->setFocus();
}

void TfrmLiginAuto::btFecharClick()
{
    close();
    TerminateApplication();
}
