// The SPED Contribuições window's controls and their places.
#include "fiscalfiles/frm_speed_contrib.h"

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

namespace {

QComboBox *Lista(QWidget *parent, const QStringList &itens, int selecionado = 0)
{
    auto *cb = new QComboBox(parent);
    cb->addItems(itens);
    cb->setCurrentIndex(selecionado);
    return cb;
}

} // namespace

void TfrmSpeedContrib::MontarJanela()
{
    setWindowTitle(QStringLiteral("SPEED CONTRIBUIÇÃO [PIS-COFINS]"));
    pnlTitulo = new QLabel(QStringLiteral("SPEED CONTRIBUIÇÃO [PIS-COFINS]"), this);
    pnlTitulo->setAlignment(Qt::AlignCenter);
    pnlTitulo->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt; padding: 6px;"));

    edtFile = new QLineEdit(QStringLiteral("SpedContrib.txt"), this);
    cbConcomitante = new QCheckBox(QStringLiteral("Gerar Concomitante"), this);
    cbConcomitante->setChecked(true);
    cbConcomitante->setToolTip(QStringLiteral("Grava os Registros a medida que são alimentados\r\nEconomizando "
                                              "memória. \r\nÚtil para evitar erros em arquivos Enormes"));
    DtRefIni = SeletorData(this);
    DtRefFim = SeletorData(this);
    cbTipoArq = Lista(this, {QStringLiteral("Original"), QStringLiteral("Substituto")});
    cbVersao = Lista(this, {"1.00", "1.01", "2.00", "2.01", "2.02", "3.10", "3.20"}, 6);

    auto *opcoes = new QGridLayout;
    opcoes->addWidget(new QLabel(QStringLiteral("Nome do Arquivo"), this), 0, 0);
    opcoes->addWidget(edtFile, 0, 1);
    opcoes->addWidget(cbConcomitante, 0, 2);
    opcoes->addWidget(new QLabel(QStringLiteral("Ano Referência"), this), 1, 0);
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(DtRefIni);
    periodo->addWidget(new QLabel(QStringLiteral("A"), this));
    periodo->addWidget(DtRefFim);
    periodo->addStretch();
    opcoes->addLayout(periodo, 1, 1);
    opcoes->addWidget(new QLabel(QStringLiteral("Tipo Arquivo"), this), 2, 0);
    opcoes->addWidget(cbTipoArq, 2, 1);
    opcoes->addWidget(cbVersao, 2, 2);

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

QWidget *TfrmSpeedContrib::MontarPaginaComplementar()
{
    auto *p = new QWidget(pgPrincipal);
    edSuframa = new QLineEdit(p);
    edRecAnterior = new QLineEdit(p);
    cbSituacao = Lista(p, {"0 - Abertura", "1 - Cisão", "2 - Fusão", "3 - Incorporação", "4 - Encerramento",
                           "5 - Vazio"});
    cbIncidTrib = Lista(p, {"Esc. OP Incidencia Exc. Reg. Não Cumulativo", "Esc. OP Incidencia Exc. Regime Cumulativo",
                            "Esc. OP Incidencia Reg. Cumulativo e Não Cumulativo"});
    cbIND_APRO_CRED = Lista(p, {"Apropriação Direta", "Rateio Proporcional"});
    cbCodTipoCTA = Lista(p, {"ALIQ. BASICA", "ALIQ. ESPECIFICA"});
    auto *bloco0 = new QFormLayout;
    bloco0->addRow(QStringLiteral("SUFRAMA"), edSuframa);
    bloco0->addRow(QStringLiteral("Recibo Anterior"), edRecAnterior);
    bloco0->addRow(QStringLiteral("Ind. Sit. Esp."), cbSituacao);
    bloco0->addRow(QStringLiteral("INCID. TRIBUTARIA"), cbIncidTrib);
    bloco0->addRow(QStringLiteral("IND. APRO. CRED."), cbIND_APRO_CRED);
    bloco0->addRow(QStringLiteral("COD TIPO CTA."), cbCodTipoCTA);

    QGroupBox *grpContador = GrupoContador(p, FContador);

    edCtaC175 = new QLineEdit(p);
    cbIndEscri = Lista(p, {"CONSOLIDADO", "INDIVIDUALIZADO"});
    chNaoGera150 = new QCheckBox(QStringLiteral("NÃO GERAR REGISTRO 0150 [CLIENTE]"), p);
    auto *blocoC = new QFormLayout;
    blocoC->addRow(QStringLiteral("COD. CONTA C170"), edCtaC175);
    blocoC->addRow(QStringLiteral("IND. ESCRITURAÇÃO"), cbIndEscri);
    blocoC->addRow(chNaoGera150);

    btGravaDComplemento = NewButton(QStringLiteral("GRAVAR DADOS COMPLEMENTARES"), p);
    btCarregaComplemento = NewButton(QStringLiteral("CARREGAR DADOS COMPLEMENTARES"), p);

    auto *direita = new QVBoxLayout;
    direita->addLayout(bloco0);
    direita->addLayout(blocoC);
    direita->addStretch();
    direita->addWidget(btCarregaComplemento);
    direita->addWidget(btGravaDComplemento);
    auto *raiz = new QHBoxLayout(p);
    raiz->addWidget(grpContador);
    raiz->addLayout(direita);
    return p;
}
