// TJanelaEstoque: what the two stock windows (the count TfrmAjusteEstoque and
// the manual movement TfrmBaixaManual) share: the product fields with their
// lookups by code and by description (a pick list under them when several
// match), the buttons "NOVO", "GRAVAR", "LIMPAR CAMPOS", "FECHAR" and their
// states, Enter and Esc between the fields. A derived window adds its own
// fields to `dados` and calls Ligar() at the end of its constructor.
//
//   class TfrmBaixaManual : public TJanelaEstoque { ... };
//   TfrmBaixaManual frm(principal, owner);   // "NOVO", a code, Enter: the product is shown
#pragma once

#include "registers/pick_list.h"
#include "registers/register_host.h"

#include <QDialog>

#include <memory>

class QGridLayout;
class QKeyEvent;
class QLineEdit;
class QPushButton;

class TJanelaEstoque : public QDialog {
public:
    QWidget *pnlDados;
    QLineEdit *edCodProd, *edNomeProd, *edEstAtual, *edFornecedor;
    QPushButton *btNovo, *btGravar, *btLimpaCampos, *btClose;
    std::unique_ptr<TListaEscolha> dbListaProduto;

    virtual void btNovoClick();
    virtual void btGravarClick() = 0;
    void btLimpaCamposClick();
    void btCloseClick() { close(); }
    // Clears every field.
    virtual void pLimpaCampos();

    bool edCodProdKeyDown(QKeyEvent *key);
    bool edNomeProdKeyDown(QKeyEvent *key);
    void edCodProdExit();
    void edNomeProdExit();

    // The code of the product the last lookup showed; empty when none.
    const QString &ProdutoEncontrado() const { return encontrado_; }

protected:
    TJanelaEstoque(TPrincipalCadastro principal, QWidget *owner, const QString &classe, const QString &titulo,
                   bool colunaFornecedor, int alturaLista);
    ~TJanelaEstoque() override;

    // The fields after the product's (quantities, type) are cleared.
    virtual void LimpaQuantidades() = 0;
    // Connects the buttons and the keys; the derived window's fields exist then.
    void Ligar();
    void Ocioso();   // the state of an opened window, also after "LIMPAR CAMPOS" and a save
    void keyPressEvent(QKeyEvent *event) override;

    QGridLayout *dados;   // the fields' grid; the product fields take rows 0 and 1
    TPrincipalCadastro principal_;

private:
    void Consulta(const QString &sql, const QString &valor);
    void MostraProduto(const QString &codigo, const QString &descr, const QString &fornecedor, double estoque);
    QString encontrado_;
};
