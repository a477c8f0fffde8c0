/*
 * Builds a small frameless progress window and lets a synchronisation handler drive it.
 * TProgressoProcessando owns the window: its constructor shows it, Inicia sets the bar's range,
 * Avanca moves the bar one step, and destroying the object removes the window. The global
 * frmProcessando points to the window while it exists.
 */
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
    // destroyed comes from QObject's destructor, so the pointer is cleared whether the window goes
    // by its unique_ptr or with its owner.
    connect(this, &QObject::destroyed, [] { frmProcessando = nullptr; });
}

TProgressoProcessando::TProgressoProcessando(QWidget *owner) : janela_(std::make_unique<TfrmProcessando>(owner))
{
    janela_->show();
}

TProgressoProcessando::~TProgressoProcessando() = default;

void TProgressoProcessando::Inicia(int maximo)
{
    // After Inicia(3), three calls of Avanca fill the bar; a range of 0 to 0 makes Qt draw a busy
    // indicator.
    janela_->pgProgresso->setRange(0, maximo);
    janela_->pgProgresso->setValue(0);
}

void TProgressoProcessando::Avanca(const QString &aviso)
{
    janela_->pgProgresso->setValue(janela_->pgProgresso->value() + 1);
    if (!aviso.isEmpty())
        janela_->pnlAviso->setText(aviso);
}

void TfrmProcessando::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // For an owner's window of 800 x 600 at 0,0 the centres are (399, 299) and (229, 94), so this
    // one moves to (170, 205).
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
}
