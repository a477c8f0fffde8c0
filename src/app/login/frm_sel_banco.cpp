/*
 * Shows the developer's databases as a list and writes the chosen one into the settings file. The
 * list is filled once, during construction, so a reading error appears before the window does and
 * leaves an empty list. A valid choice ends the program whether or not the write succeeded, while
 * FECHAR only closes the window.
 */
#include "app/login/frm_sel_banco.h"

#include "app/login/developer_databases.h"
#include "app/home/program_folder.h"
#include "platform/ui/window_helpers.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/terminate.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

TfrmSelBanco::TfrmSelBanco(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint),
      lsBancoDados(new QListWidget(this)),
      btSelecionar(new QPushButton(QStringLiteral("SELECIONAR BANCO"), this)),
      btFechar(new QPushButton(QStringLiteral("FECHAR"), this))
{
    setObjectName(QStringLiteral("TfrmSelBanco"));
    for (QPushButton *b : {btSelecionar, btFechar})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btSelecionar);
    buttons->addWidget(btFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lsBancoDados);
    layout->addLayout(buttons);
    resize(520, 300);

    connect(btSelecionar, &QPushButton::clicked, this, &TfrmSelBanco::btSelecionarClick);
    connect(btFechar, &QPushButton::clicked, this, &TfrmSelBanco::btFecharClick);
    FormCreate();
}

void TfrmSelBanco::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CenterOnOwner(this);
}

void TfrmSelBanco::FormCreate()
{
    lsBancoDados->clear();
    try {
        lsBancoDados->addItems(LerBancosDesenv(ArquivoBancosDesenv()));
    } catch (const std::exception &e) {
        MessageDlg(QString::fromUtf8(e.what()), mtError, {mbOK});
    }
}

void TfrmSelBanco::btSelecionarClick()
{
    QListWidgetItem *item = lsBancoDados->currentItem();
    // A list view can have a current row that is not selected, for example after merely gaining
    // focus, so both are tested before a line counts as chosen.
    if (!item || !item->isSelected()) {
        ShowMessage(QStringLiteral("SELECIONE UMA OPÇÃO PRIMEIRO"));
        return;
    }
    // The error text is kept rather than shown in the handler, so that the closing notice comes
    // first and the program still ends after a failure.
    QString erro;
    try {
        // The extraction stands inside the try as well, so a line it refuses is reported like a
        // failed write.
        GravarBancoDesenv(SettingsFileName(), ExtraiBancoDesenv(item->text()));
    } catch (const std::exception &e) {
        erro = QString::fromUtf8(e.what());
    }
    ShowMessage(QStringLiteral("O APLICATIVO SERA FINALIZADO AGORA!"));
    close();
    // The program ends at once: a writing failure is reported before it does.
    if (!erro.isEmpty())
        MessageDlg(erro, mtError, {mbOK});
    TerminateApplication();
}

void TfrmSelBanco::btFecharClick()
{
    close();
}
