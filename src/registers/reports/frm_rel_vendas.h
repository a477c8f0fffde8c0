// TfrmRelVendas: the NFC-e sales report window ("RELATORIOS [NFCE - VENDAS]").
// Filters by customer, creation and sending periods and status; "GERAR
// RELATORIO" lists the sales with their items, each sale its own block,
// and the totals of all listed sales, in the preview.
//
//   TfrmRelVendas frm(principal, owner);
//   frm.cbStatusNFCE->setCurrentText("CANCELADA");
//   frm.btGerarClick();        // the preview of the cancelled sales, any date
#pragma once

#include "platform/db/z_query.h"
#include "platform/report/report.h"
#include "registers/register_host.h"
#include "registers/reports/sales_report.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class TListaEscolha;

class TfrmRelVendas : public QDialog {
public:
    explicit TfrmRelVendas(TPrincipalCadastro principal, QWidget *owner = nullptr);
    ~TfrmRelVendas() override;

    QLineEdit *edCodCliente, *edNomeCliente;
    QLineEdit *edPIniGerada, *edPFimGerada, *edPIniEnviada, *edPFimEnviada;
    QComboBox *cbStatusNFCE;
    std::unique_ptr<TListaEscolha> dbListaCliente;
    QPushButton *btGerar, *btClose;

    TZQuery qryNFCE;
    TZQuery qryConsulta;
    Report::TReport rlVenda;
    Relatorios::TTotaisVendas totais; // vTotalVendido, vTotalBaseICMS, vTotalICMS

    void btGerarClick();
    void btCloseClick();
    bool edNomeClienteKeyDown(QKeyEvent *e);
    void dbListaClienteDblClick();
    void rl_GroupBeforePrint();
    void rl_band_itens_NFCEBeforePrint();
    void rl_band_SumaryBeforePrint();

private:
    void MontarJanela();
    Relatorios::TFiltroVendas Filtro() const;
    void BeforePrint(Report::TReportComponent &c);

    TPrincipalCadastro principal_;
    std::unique_ptr<Report::TReportDataSource> dsVendas_;
    Relatorios::TFiltroVendas filtroAtual_;
    bool listaAberta_ = false;
};
