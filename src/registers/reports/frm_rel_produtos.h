// TfrmRelProdutos: the product-list report window ("RELATORIOS [RELAÇÃO DE
// PRODUTOS]"): code, description, unit, sale price and supplier of every
// product or of one supplier's, by code or description, on A4 or on
// 80 x 297 mm pages.
//
//   TfrmRelProdutos frm(principal, owner);
//   frm.edCodFor->setText("7");  frm.edCodForExit();   // "00007" and its name
//   frm.btGerarClick();                                // that supplier's products
#pragma once

#include "platform/db/z_query.h"
#include "platform/report/report.h"
#include "registers/register_host.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TListaEscolha;

class TfrmRelProdutos : public QDialog {
public:
    explicit TfrmRelProdutos(TPrincipalCadastro principal, QWidget *owner = nullptr);
    ~TfrmRelProdutos() override;

    QLineEdit *edCodFor, *edNomeFor;
    std::unique_ptr<TListaEscolha> dbListaCliente;
    QCheckBox *chImp80Colunas;
    QRadioButton *rdgOrdemCodigo, *rdgOrdemDescricao; // "ORDENAR POR"
    QPushButton *btGerar, *btClose;

    TZQuery qryProduto;
    Report::TReport rlProduto;

    void btGerarClick();
    void btCloseClick();
    void edCodForExit();
    bool edNomeForKeyDown(QKeyEvent *e);
    void dbListaClienteDblClick();

private:
    void MontarJanela();

    TPrincipalCadastro principal_;
    std::unique_ptr<Report::TReportDataSource> dsProduto_;
};
