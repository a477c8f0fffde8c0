// TfrmRelMovProd: the product-movement report window ("RELATORIOS
// [ENTRADA/SAIDA PRODUTOS]"): for one product and a period, the opening
// balance, each count, manual movement, goods receipt and NFC-e sale in the
// period in date order, the period's totals and the final balance.
//
//   TfrmRelMovProd frm(principal, owner);
//   frm.edCodProd->setText("1");  // Enter: the product looked up
//   frm.btGerarClick();           // input blocked while gathering, then the preview
#pragma once

#include "platform/report/data/data_source.h"
#include "platform/report/report.h"
#include "registers/register_host.h"
#include "registers/reports/movement_report.h"

#include <QDialog>

#include <memory>

class QKeyEvent;
class QLineEdit;
class QPushButton;
class TListaEscolha;

class TfrmRelMovProd : public QDialog {
public:
    explicit TfrmRelMovProd(TPrincipalCadastro principal, QWidget *owner = nullptr);
    ~TfrmRelMovProd() override;

    QLineEdit *edCodProd, *edNomeProd, *edFornecedor;
    QLineEdit *edDataMov_INI, *edDataMov_FIM;
    std::unique_ptr<TListaEscolha> dbListaProd;
    QPushButton *btGerar, *btClose;

    // The report's lines: DATA, DESCRICAO, QUANT, TIPO.
    Report::TMemoryDataSource cdsMovimentoDet;
    Relatorios::TMovimentoProduto movimento;
    Report::TReport rlMovimentacao;

    void btGerarClick();
    void btCloseClick();
    bool edCodProdKeyDown(QKeyEvent *e);
    bool edNomeProdKeyDown(QKeyEvent *e);
    void dbListaProdDblClick();

private:
    void MontarJanela();
    // Shows the product of the query's current row.
    void MostrarProduto(const QString &codigo, const QString &descricao, const QString &fornecedor);

    TPrincipalCadastro principal_;
};
