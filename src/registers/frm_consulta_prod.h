// TfrmConsultaProd: the product lookup ("CONSULTA DE PRODUTO", F9 at the
// counter): every product in a list ordered by description, the highlighted
// one's price, stock and supplier in a panel, a search by code or by
// description. The list is editable: a changed row is written when the
// cursor leaves it or the window closes, its changed columns only, by CODIG.
//
//   TfrmConsultaProd frm(principal, owner);
//   frm.exec();   // Esc anywhere closes it
#pragma once

#include "platform/dataset/client_data_set.h"
#include "registers/pick_list.h"
#include "registers/register_host.h"

#include <QDialog>
#include <QVariant>

#include <memory>
#include <vector>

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
    // Closing writes the row being shown when it was changed.
    void done(int r) override;

private:
    void CarregaLista();
    void LinhaMudou(int linha);
    void GravaLinha(int linha, const std::vector<QVariant> &lida);
    bool BuscaCodigo();

    TPrincipalCadastro principal_;
    int linhaAtual_ = 0;               // 1-based row of the list whose values are kept below
    std::vector<QVariant> original_;   // its values when the cursor reached it
};
