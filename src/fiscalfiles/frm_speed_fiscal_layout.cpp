// The SPED Fiscal window's complementary page.
#include "fiscalfiles/frm_speed_fiscal.h"

#include "fiscalfiles/sped_window_parts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The complementary page: block 0, the obligations of block E and the
// accountant at the left, the card operator and the choices of blocks C, H
// and 1 at the right.
QLayout *TfrmSpeedFiscal::MontarPaginaComplementar()
{
    QWidget *p = tbsDadosComplementar;
    edCPF_REG0100 = new QLineEdit(p);
    auto *bloco0 = new QFormLayout;
    bloco0->addRow(QStringLiteral("SUFRAMA"), edSuframa);
    bloco0->addRow(QStringLiteral("CPF (REG 0000)"), edCPF_REG0100);

    auto *grpCartao = new QGroupBox(QStringLiteral("0150 - CARTÃO"), p);
    edCartNomeEmp = new QLineEdit(grpCartao);
    edCartaoEndereco = new QLineEdit(grpCartao);
    edCartCodMun = new QLineEdit(grpCartao);
    SoDigitos(edCartCodMun);
    edCartCPF = new QLineEdit(grpCartao);
    edCartCNPJ = new QLineEdit(grpCartao);
    auto *cartao = new QFormLayout(grpCartao);
    cartao->addRow(QStringLiteral("NOME"), edCartNomeEmp);
    cartao->addRow(QStringLiteral("ENDEREÇO"), edCartaoEndereco);
    cartao->addRow(QStringLiteral("COD. MUN."), edCartCodMun);
    cartao->addRow(QStringLiteral("CPF"), edCartCPF);
    cartao->addRow(QStringLiteral("CNPJ"), edCartCNPJ);

    edCtaC170 = new QLineEdit(p);
    edCtaH010 = new QLineEdit(p);
    cbAverbacaoExp = NaoSim(p);
    cbCreditICMS = NaoSim(p);
    cb1400 = NaoSim(p);
    cb1600 = NaoSim(p);
    cb1700 = NaoSim(p);
    cbH010SemCusto = new QComboBox(p);
    cbH010SemCusto->addItems({QStringLiteral("PREÇO DE VENDA"), QStringLiteral("ZERO")});
    auto *outros = new QFormLayout;
    outros->addRow(chNaoGera150);
    outros->addRow(QStringLiteral("COD. CONTA C170"), edCtaC170);
    outros->addRow(QStringLiteral("COD. CONTA H010"), edCtaH010);
    outros->addRow(QStringLiteral("H010 SEM CUSTO"), cbH010SemCusto);
    outros->addRow(QStringLiteral("1100 - AVERBAÇÃO EXPORTAÇÃO"), cbAverbacaoExp);
    outros->addRow(QStringLiteral("1200 - CREDITO ICMS"), cbCreditICMS);
    outros->addRow(QStringLiteral("1400 - REG OBRIG. UNID. FED."), cb1400);
    outros->addRow(QStringLiteral("1600 - VENDA CARTÃO"), cb1600);
    outros->addRow(QStringLiteral("1700 - DOC. FISCAL EM PAPEL"), cb1700);

    // The obligations of block E in one row: the due day (its text kept as
    // typed, so that a day the setting cannot take is named) and the two revenue codes.
    edDiaVcto = new QLineEdit(p);
    edDiaVcto->setMaxLength(2);
    edDiaVcto->setMaximumWidth(edDiaVcto->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 16);
    edCodRec = new QLineEdit(p);
    edCodRecST = new QLineEdit(p);
    auto *recolher = new QHBoxLayout;
    recolher->addWidget(edDiaVcto);
    recolher->addWidget(new QLabel(QStringLiteral("COD. REC. ICMS"), p));
    recolher->addWidget(edCodRec);
    recolher->addWidget(new QLabel(QStringLiteral("COD. REC. ST"), p));
    recolher->addWidget(edCodRecST);
    bloco0->addRow(QStringLiteral("E116 DIA VENC."), recolher);

    auto *esquerda = new QVBoxLayout;
    esquerda->addLayout(bloco0);
    esquerda->addWidget(GrupoDoContador());
    auto *direita = new QVBoxLayout;
    direita->addWidget(grpCartao);
    direita->addLayout(outros);
    direita->addStretch();
    direita->addWidget(btCarregaComplemento);
    direita->addWidget(btGravaDComplemento);
    auto *raiz = new QHBoxLayout;
    raiz->addLayout(esquerda);
    raiz->addLayout(direita);
    return raiz;
}
