// The SPED Fiscal window's controls and their places.
#include "fiscalfiles/frm_speed_fiscal.h"

#include "fiscalfiles/sped_window_parts.h"
#include "platform/ui/window_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

void TfrmSpeedFiscal::MontarJanela()
{
    setWindowTitle(QStringLiteral("SPEED FISCAL [ICMS-IPI]"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    pnlTitulo = new QLabel(QStringLiteral("SPEED FISCAL [ICMS-IPI]"), this);
    pnlTitulo->setAlignment(Qt::AlignCenter);
    pnlTitulo->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt; padding: 6px;"));

    edtFile = new QLineEdit(QStringLiteral("SpedFiscal.txt"), this);
    cbConcomitante = new QCheckBox(QStringLiteral("Gerar Concomitante"), this);
    cbConcomitante->setChecked(true);
    cbConcomitante->setToolTip(QStringLiteral("Grava os Registros a medida que são alimentados\r\nEconomizando "
                                              "memória. \r\nÚtil para evitar erros em arquivos Enormes"));
    DtRefIni = SeletorData(this);
    DtRefFim = SeletorData(this);
    cbTipoArq = new QComboBox(this);
    cbTipoArq->addItems({QStringLiteral("Original"), QStringLiteral("Substituto")});
    cbPerfil = new QComboBox(this);
    cbPerfil->addItems({QStringLiteral("Perfil A"), QStringLiteral("Perfil B"), QStringLiteral("Perfil C"),
                        QStringLiteral("Outros")});
    cbPerfil->setCurrentIndex(1);
    chInventario = new QCheckBox(QStringLiteral("Gerar Inventario"), this);

    auto *opcoes = new QGridLayout;
    opcoes->addWidget(new QLabel(QStringLiteral("Nome do Arquivo"), this), 0, 0);
    opcoes->addWidget(edtFile, 0, 1);
    opcoes->addWidget(cbConcomitante, 0, 2);
    opcoes->addWidget(new QLabel(QStringLiteral("Ano Referência"), this), 1, 0);
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(DtRefIni);
    periodo->addWidget(new QLabel(QStringLiteral("A"), this));
    periodo->addWidget(DtRefFim);
    opcoes->addLayout(periodo, 1, 1);
    opcoes->addWidget(chInventario, 1, 2);
    opcoes->addWidget(new QLabel(QStringLiteral("Tipo Arquivo"), this), 2, 0);
    opcoes->addWidget(cbTipoArq, 2, 1);
    opcoes->addWidget(new QLabel(QStringLiteral("Perfil"), this), 3, 0);
    opcoes->addWidget(cbPerfil, 3, 1);

    pgPrincipal = new QTabWidget(this);
    tbsGeracao = PaginaGeracao(pgPrincipal, memoError, memoTXT);
    tbsDadosComplementar = MontarPaginaComplementar();
    pgPrincipal->addTab(tbsDadosComplementar, QStringLiteral("Dados Complementares"));

    QHBoxLayout *botoes = BotoesSped(this, btGerar, btDadosComp, btClose);

    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(pnlTitulo);
    raiz->addLayout(opcoes);
    raiz->addWidget(pgPrincipal, 1);
    raiz->addLayout(botoes);
    resize(900, 680);

    connect(btGerar, &QPushButton::clicked, this, [this] { btGerarClick(); });
    connect(btDadosComp, &QPushButton::clicked, this, [this] { btDadosCompClick(); });
    connect(btClose, &QPushButton::clicked, this, [this] { btCloseClick(); });
    connect(btGravaDComplemento, &QPushButton::clicked, this, [this] { btGravaDComplementoClick(); });
    connect(btCarregaComplemento, &QPushButton::clicked, this, [this] { btCarregaComplementoClick(); });
}

QWidget *TfrmSpeedFiscal::MontarPaginaComplementar()
{
    auto *p = new QWidget(pgPrincipal);
    edSuframa = new QLineEdit(p);
    edCPF_REG0100 = new QLineEdit(p);
    auto *bloco0 = new QFormLayout;
    bloco0->addRow(QStringLiteral("SUFRAMA"), edSuframa);
    bloco0->addRow(QStringLiteral("CPF (REG 0000)"), edCPF_REG0100);

    QGroupBox *grpContador = GrupoContador(p, FContador);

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

    chNaoGera150 = new QCheckBox(QStringLiteral("NÃO GERAR REGISTRO 0150 [CLIENTE]"), p);
    edCtaC170 = new QLineEdit(p);
    edCtaH010 = new QLineEdit(p);
    cbAverbacaoExp = NaoSim(p);
    cbCreditICMS = NaoSim(p);
    cb1400 = NaoSim(p);
    cb1600 = NaoSim(p);
    cb1700 = NaoSim(p);
    auto *outros = new QFormLayout;
    outros->addRow(chNaoGera150);
    outros->addRow(QStringLiteral("COD. CONTA C170"), edCtaC170);
    outros->addRow(QStringLiteral("COD. CONTA H010"), edCtaH010);
    outros->addRow(QStringLiteral("1100 - AVERBAÇÃO EXPORTAÇÃO"), cbAverbacaoExp);
    outros->addRow(QStringLiteral("1200 - CREDITO ICMS"), cbCreditICMS);
    outros->addRow(QStringLiteral("1400 - REG OBRIG. UNID. FED."), cb1400);
    outros->addRow(QStringLiteral("1600 - VENDA CARTÃO"), cb1600);
    outros->addRow(QStringLiteral("1700 - DOC. FISCAL EM PAPEL"), cb1700);

    btGravaDComplemento = NewButton(QStringLiteral("GRAVAR DADOS COMPLEMENTARES"), p);
    btCarregaComplemento = NewButton(QStringLiteral("CARREGAR DADOS COMPLEMENTARES"), p);

    auto *esquerda = new QVBoxLayout;
    esquerda->addLayout(bloco0);
    esquerda->addWidget(grpContador);
    auto *direita = new QVBoxLayout;
    direita->addWidget(grpCartao);
    direita->addLayout(outros);
    direita->addStretch();
    direita->addWidget(btCarregaComplemento);
    direita->addWidget(btGravaDComplemento);
    auto *raiz = new QHBoxLayout(p);
    raiz->addLayout(esquerda);
    raiz->addLayout(direita);
    return p;
}
