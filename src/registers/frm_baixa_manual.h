// TfrmBaixaManual: the manual stock movement ("MOVIMENTO MANUAL"): one entry
// ("E") or exit ("S") of a quantity of one product, logged in MOV_AVULSA_PROD
// and moved in its stock at once (stock_store.h).
//
//   TfrmBaixaManual frm(principal, owner);
//   frm.btNovoClick();   // a code and Enter, the quantity, the type and Enter: saved
#pragma once

#include "registers/stock_window.h"

class TfrmBaixaManual : public TJanelaEstoque {
public:
    explicit TfrmBaixaManual(TPrincipalCadastro principal, QWidget *owner = nullptr);

    QLineEdit *edBaixa, *edTpMov;

    void btGravarClick() override;
    void edBaixaExit();
    void edTpMovExit();
    bool edTpMovKeyDown(QKeyEvent *key);

protected:
    void LimpaQuantidades() override;

private:
    // False, with the message and the focus on the type, for a type other than "S" or "E".
    bool TipoAceito();
};
