// The SPED Contribuições window's drop-downs and its complementary page.
#include "fiscalfiles/frm_speed_contrib.h"

#include "fiscalfiles/sped_window_parts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The complementary page: the accountant at the left, the choices of
// blocks 0 and C at the right.
QLayout *TfrmSpeedContrib::MontarPaginaComplementar()
{
    QWidget *p = tbsDadosComplementar;
    // The widgets made here get p as parent, which deletes them. edSuframa, chNaoGera150 and the
    // two buttons are placed here but not created, so they must exist before this method runs.
    edRecAnterior = new QLineEdit(p);
    // The position of an entry is what the complementary data holds ("2 - Fusão" is 2), so an
    // entry put in the middle would change the meaning of numbers already kept.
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

    // The account typed here ends up in the C175 records and in record 0500.
    edCtaC175 = new QLineEdit(p);
    cbIndEscri = Lista(p, {"CONSOLIDADO", "INDIVIDUALIZADO"});
    auto *blocoC = new QFormLayout;
    blocoC->addRow(QStringLiteral("COD. CONTA C170"), edCtaC175);
    blocoC->addRow(QStringLiteral("IND. ESCRITURAÇÃO"), cbIndEscri);
    blocoC->addRow(chNaoGera150);

    auto *direita = new QVBoxLayout;
    direita->addLayout(bloco0);
    direita->addLayout(blocoC);
    // Takes up the spare height, which keeps the two buttons at the bottom.
    direita->addStretch();
    direita->addWidget(btCarregaComplemento);
    direita->addWidget(btGravaDComplemento);
    auto *raiz = new QHBoxLayout;
    raiz->addWidget(GrupoDoContador());
    raiz->addLayout(direita);
    // addLayout made raiz the owner of the inner layouts; raiz itself has no parent yet, and the
    // constructor hands it to Concluir.
    return raiz;
}
