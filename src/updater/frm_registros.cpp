/*
 * Builds a frameless dialog around a read-only bold text box whose text the caller sets through
 * the public pointer, and centres it on its owner each time it is shown.
 */
#include "updater/frm_registros.h"

#include "platform/ui/window_helpers.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmRegistros::TfrmRegistros(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint),
      rcRegistro(new QPlainTextEdit(this)),
      btFechar(NewButton(QStringLiteral("FECHAR REGISTRO"), this))
{
    setObjectName(QStringLiteral("TfrmRegistros"));
    resize(880, 678);
    rcRegistro->setReadOnly(true);
    QFont negrito = rcRegistro->font();
    negrito.setBold(true);
    rcRegistro->setFont(negrito);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(rcRegistro);
    layout->addWidget(btFechar);
    // Connecting by member pointer works without Q_OBJECT, which the class does not declare.
    connect(btFechar, &QPushButton::clicked, this, &TfrmRegistros::btFecharClick);
}

void TfrmRegistros::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CenterOnOwner(this);
}

void TfrmRegistros::btFecharClick()
{
    close();
}
