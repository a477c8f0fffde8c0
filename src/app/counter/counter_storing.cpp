// Storing, sending and contingency (to come).
#include "app/shell/frm_principal.h"

#include <QFrame>
#include <QPushButton>
#include <QTimer>

void Tfrm_Principal::btGravaNFCEClick() {}
void Tfrm_Principal::pGravaDadosTb() {}
void Tfrm_Principal::btEnviaBFCEClick() {}
void Tfrm_Principal::pTransContigencia() {}
void Tfrm_Principal::tVerificaContigenciaTimer() {}
void Tfrm_Principal::btLimpaNFCEClick()
{
    btGerar->setEnabled(true);
    btGravaNFCE->setEnabled(false);
    tVerificaGravar->stop();
    btLimpaNFCE->setEnabled(false);
    btEnviaBFCE->setEnabled(false);
    btMenu->setEnabled(true);
    btConsultarNFCE->setEnabled(true);
    btClose->setEnabled(true);
    btGerar->setFocus();
    pnlDadosVenda->setEnabled(false);
    pnlCupomVisual->setEnabled(false);
    pLimpaCampos();
}
void Tfrm_Principal::pacInutiNFCeClick() {}
