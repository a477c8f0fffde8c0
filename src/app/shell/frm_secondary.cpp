#include "app/shell/frm_secondary.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmProcessando *frmProcessando = nullptr;
TfrmSelecionarCertificado *frmSelecionarCertificado = nullptr;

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

TfrmSelecionarCertificado::TfrmSelecionarCertificado(QWidget *owner)
    : QDialog(owner), StringGrid1(new QTableWidget(this)), BitBtn1(new QPushButton(QStringLiteral("Cancelar"), this)),
      BitBtn2(new QPushButton(QStringLiteral("OK"), this))
{
    setObjectName(QStringLiteral("TfrmSelecionarCertificado"));
    setWindowTitle(QStringLiteral("Selecione o Certificado"));
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    StringGrid1->verticalHeader()->hide();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(StringGrid1);
    layout->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::accept);
    resize(700, 300);
    frmSelecionarCertificado = this;
    connect(this, &QObject::destroyed, [] { frmSelecionarCertificado = nullptr; });
}
