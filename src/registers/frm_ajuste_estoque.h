// TfrmAjusteEstoque: the stock count ("AJUSTE ESTOQUE PRODUTOS"): products
// listed with their counted quantity; saving logs each line in AJUSTE_EST
// with its difference to the stock held and sets the stock to the count
// (stock_store.h), after the stock recomputation when the user asks for it.
//
//   TfrmAjusteEstoque frm(principal, owner);
//   frm.btNovoClick();     // a code and Enter, the count and Enter: "Ajustar Estoque do Produto ?"
//   frm.btGravarClick();   // "Deseja Reprocessar Produto Prmeiro?", then the count is stored
#pragma once

#include "platform/dataset/client_data_set.h"
#include "registers/stock_window.h"

class TDBGrid;

class TfrmAjusteEstoque : public TJanelaEstoque {
public:
    explicit TfrmAjusteEstoque(TPrincipalCadastro principal, QWidget *owner = nullptr);

    QLineEdit *edAjuste;
    TDBGrid *dbgItens;
    TClientDataSet cdsItens;   // the count list

    void btNovoClick() override;
    void btGravarClick() override;
    void pLimpaCampos() override;
    void edAjusteExit();
    bool edAjusteKeyDown(QKeyEvent *key);
    void dbgItensDblClick();

protected:
    void LimpaQuantidades() override;
};
