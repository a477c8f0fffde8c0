#include "app/shell/frm_secondary.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TfrmProcessando *frmProcessando = nullptr;

TfrmProcessando::TfrmProcessando(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint),
      lbAguarde(new QLabel(QStringLiteral("AGUARDE!"), this)),
      lbProcessando(new QLabel(QStringLiteral("PROCESSANDO INFORMAÇÃO"), this)),
      pnlAviso(new QLabel(this)), pgProgresso(new QProgressBar(this))
{
    setObjectName(QStringLiteral("TfrmProcessando"));
    QFont big = lbAguarde->font();
    big.setPointSize(24);
    big.setBold(true);
    lbAguarde->setFont(big);
    for (QLabel *l : {lbAguarde, lbProcessando, pnlAviso})
        l->setAlignment(Qt::AlignCenter);
    pnlAviso->setObjectName(QStringLiteral("pnlAviso"));
    pnlAviso->setFrameShape(QFrame::StyledPanel);
    pnlAviso->setMinimumHeight(28);
    pgProgresso->setObjectName(QStringLiteral("pgProgresso"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbAguarde);
    layout->addWidget(lbProcessando);
    layout->addWidget(pnlAviso);
    layout->addWidget(pgProgresso);
    setFixedSize(460, 190);
    frmProcessando = this;
    connect(this, &QObject::destroyed, [] { frmProcessando = nullptr; });
}

void TfrmProcessando::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
}
