// TfrmEntrada: the goods receipt ("ENTRADA DE PRODUTOS"): a supplier's
// invoice typed line by line or taken from its NF-e XML (creating the products
// it lacks), its printed totals typed in a panel and checked against the
// totals of the lines, stored with its stock, loaded back, saved again and
// deleted. The rules and the database work are goods_receipt_rules.h and
// goods_receipt_store.h; the window moves values and asks.
//
//   TfrmEntrada frm(principal, owner);
//   frm.btNovoClick();                   // a new receipt: number, supplier, lines...
//   frm.btImpXMLClick();                 // or from the supplier's XML
//   frm.btGravarClick();                 // checks, then COMPRAS_CAP, COMPRAS_ITENS, ITENS.ESTOQUE
#pragma once

#include "platform/dataset/client_data_set.h"
#include "registers/pick_list.h"
#include "registers/register_host.h"

#include <QDialog>

#include <array>
#include <memory>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class TDBGrid;
class TZConnection;
struct TTotaisEntrada;

class TfrmEntrada : public QDialog {
public:
    TfrmEntrada(TPrincipalCadastro principal, QWidget *owner = nullptr);
    ~TfrmEntrada() override;

    QString tipoReg;            // "NOVO" after "NOVA", "EDITAR" after "CONSULTAR"
    bool fecharTotais = false;  // the typed-totals panel is being closed

    QWidget *pnlDados;          // header and item fields
    QLineEdit *edNumDoc, *edCodFor, *edNomeFor, *edDataEmissao, *edChaveNFe, *edMod, *edSerie;
    QLineEdit *edCodProd, *edNomeProd, *edFornecedor, *edQtde, *edVlrUnit, *edVlrTot;
    TDBGrid *dbgItens;
    std::unique_ptr<TListaEscolha> dbListaFor, dbListaProduto;

    QWidget *pnlTotais;         // the computed totals
    QLabel *lbVlrProd, *lbVlrTotal, *lbBcIcms, *lbVIcms, *lbBcIcmsST, *lbVIcmsST, *lbBIpi, *lbVIpi;
    QLabel *lbVrlFrete, *lbVrlSeguro, *lbVrlDesconto, *lbVrlOutras, *lbVPis, *lbVCofins;

    QWidget *pnlTotaisNF;       // "TOTAIS NF": the invoice's printed totals
    QLineEdit *edTotProd, *edTotNF, *edBcIcms, *edVIcms, *edbcST, *edVIcmsST, *edBIpi, *edVIpi;
    QLineEdit *edFrete, *edSeguro, *edDesconto, *edVPis, *edVCofins, *edVOutros;
    std::array<QLineEdit *, 14> edTotaisNF{};   // the same, in the order of kTotaisNF
    QPushButton *btConfirmar, *btRecarregar, *btFechar;

    QWidget *pnlImpXML;         // "XML IMPORTADOS"
    QTreeWidget *trvwNFeEntrada;
    QPushButton *btFecharNFeImp;

    QWidget *pnlAjustImpostos;  // the item list with every field editable
    TDBGrid *dbgAjuste;
    QPushButton *btFecharAjust;

    QPushButton *btNovo, *btImpXML, *btInfTotaisNF, *btGravar, *btExcluir, *btConsultar, *btLimpaCampos, *btClose;

    TClientDataSet cdsItens;     // the invoice lines
    TClientDataSet cdsTotaisNF;  // one record: the typed totals

    void btNovoClick();
    void btConsultarClick();
    void btLimpaCamposClick();
    void btImpXMLClick();
    void btFecharNFeImpClick();
    void btCloseClick();
    void btInfTotaisNFClick();
    void btConfirmarClick();
    void btRecarregarClick();
    void btFecharClick();
    void btGravarClick();
    void btFecharAjustClick();
    void btExcluirClick();

    void pCalcTotal();
    void pCarregaFornec();
    bool fVerificaExistencia(bool imp);
    void pLimpaCampos();
    void pCarregaTotais();
    void pCarregaEntrada();
    void pCarregaAjust();

    // Field events (true from a key handler: the key is taken).
    void edNumDocExit();
    void edCodForExit();
    void edNomeForExit();
    bool edCodForKeyDown(QKeyEvent *key);
    bool edNomeForKeyDown(QKeyEvent *key);
    bool edCodProdKeyDown(QKeyEvent *key);
    bool edNomeProdKeyDown(QKeyEvent *key);
    void edCodProdExit();
    void edNomeProdExit();
    void edQtdeExit();
    void edVlrUnitExit();
    bool edVlrTotKeyDown(QKeyEvent *key);
    void dbgItensDblClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum class TEstado { Aberta, Nova, Consulta };
    void MontarJanela();
    void MontarTotais();
    void MontarPaineis();
    void LigarEventos();
    void pAplicaEstado(TEstado estado);
    void pCriaListas();
    void pCriaTabelas();
    void HabilitaItens(bool habilita);
    void LimpaItem();
    void EscreveTotais(const TTotaisEntrada &t);
    QString TextoFornecedor() const;
    // Pads the typed supplier code, looks it up and fills code and name;
    // false when not found (told in a box, the focus back, when `avisa`).
    bool BuscaFornecedor(bool avisa);
    TZConnection &Conexao() const;
    // Reads the rows of a statement with one text parameter into qryConsultaFB.
    void Consulta(const QString &sql, const QString &valor);
    void ImportaItens();
    QString ProdutoImportado(const QString &fornecedor);
    void TotaisPainelFoco(QWidget *agora);

    TPrincipalCadastro principal_;
    // The totals panel's hold on the focus, let go before the controls are destroyed.
    QMetaObject::Connection focoTotais_;
};
