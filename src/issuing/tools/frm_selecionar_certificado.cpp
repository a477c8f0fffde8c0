/*
 * Builds a modal picker around a grid that its caller fills and reads through the public members.
 * OK and Cancel only end the dialog with accept or reject, so the chosen row has to be read from
 * the grid while the dialog still exists. A global pointer is set on construction and cleared on
 * destruction.
 */
#include "issuing/tools/frm_selecionar_certificado.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmSelecionarCertificado *frmSelecionarCertificado = nullptr;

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
    // destroyed is emitted from the QObject destructor, when the dialog's own part is already
    // gone, so the lambda touches nothing but the global.
    connect(this, &QObject::destroyed, [] { frmSelecionarCertificado = nullptr; });
}
