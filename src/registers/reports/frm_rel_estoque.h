// TfrmRelEstoque: the current-stock report window ("RELATORIOS [ESTOQUE
// ATUAL]"): all products, those with stock or those below zero, by code or
// description, on A4 or on 80 x 297 mm pages, with the sum of the listed
// stock.
//
//   TfrmRelEstoque frm(principal, owner);
//   frm.cbListaProd->setCurrentText("COM ESTOQUE");
//   frm.btGerarClick();        // the preview; frm.totalEstoque: the sum printed
#pragma once

#include "platform/db/z_query.h"
#include "platform/report/report.h"
#include "registers/register_host.h"

#include <QDialog>

#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TfrmRelEstoque : public QDialog {
public:
    explicit TfrmRelEstoque(TPrincipalCadastro principal, QWidget *owner = nullptr);
    ~TfrmRelEstoque() override;

    QLineEdit *edDataMov;
    QComboBox *cbListaProd;
    QCheckBox *chImp80Colunas;
    QRadioButton *rdgOrdemCodigo, *rdgOrdemDescricao; // "ORDENAR POR"
    QPushButton *btGerar, *btClose;

    TZQuery qryEstoque;
    Report::TReport rlEstoque;
    double totalEstoque = 0;

    void btGerarClick();
    void btCloseClick();
    void RLBand1BeforePrint();
    void rl_band_SumaryBeforePrint();
    void RLBand4BeforePrint();

private:
    void MontarJanela();

    TPrincipalCadastro principal_;
    std::unique_ptr<Report::TReportDataSource> dsEstoque_;
};
