// TfrmConsultaProd: the product lookup ("CONSULTA DE PRODUTO", F9 at the
// counter): every product in a list ordered by description, the highlighted
// one's price, stock and supplier in a panel, a search by code or by
// description. The list is read-only: typing in it searches by description,
// it never writes a product.
//
//   TfrmConsultaProd frm(principal, owner);
//   frm.exec();   // Esc anywhere closes it
#pragma once

#include "platform/dataset/client_data_set.h"
#include "registers/pick_list.h"
#include "registers/register_host.h"

#include <QDialog>

#include <memory>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class TDBGrid;

// The supplier's name from its stored text "00003 - NAME": from the ninth
// character on, upper case, at most 200 characters.
QString NomeFornecedorExibido(const QString &fornecedor);

class TfrmConsultaProd : public QDialog {
public:
    explicit TfrmConsultaProd(TPrincipalCadastro principal, QWidget *owner = nullptr);
    ~TfrmConsultaProd() override;

    TDBGrid *dbListaProd;
    TClientDataSet qryListaProduto;   // every ITENS row, as read when the window was created
    QLabel *lbProduto, *lbPreco, *lbEstoque, *lbFornecedor;
    QLineEdit *edCodProd, *edDescProd;
    std::unique_ptr<TListaEscolha> dbListaProduto;
    QPushButton *btClose;
    QString codAntigo;   // the product shown last

    // Shows the product whose stored code this is, unless it is shown already.
    void pApresentaDadosProd(const QString &codigo);
    void edCodProdExit();
    bool edCodProdKeyDown(QKeyEvent *key);
    bool edDescProdKeyDown(QKeyEvent *key);
    // Text typed in the list goes to the description field, which searches on Enter.
    bool dbListaProdKeyDown(QKeyEvent *key);

private:
    void CarregaLista();
    // Shows the list's current product.
    void MostraAtual();
    bool BuscaCodigo();

    TPrincipalCadastro principal_;
};
