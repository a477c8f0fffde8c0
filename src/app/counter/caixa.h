// TCaixa: the sale counter of the main window: the button bar, the sale's
// panels (customer, product, items) and the receipt view (totals, payments,
// change), the in-memory tables of the sale, its timers, its state and its
// handlers, from starting a sale to storing and sending it. It builds its
// controls on the host window and reads the registers through the host's
// shared read query. The host hosts one (frm_Principal->Caixa), maps the
// keys to its buttons and connects btMenu and btClose to its own handlers;
// other windows reach the sale through it.
//
//   TCaixa caixa(janela, qryConsultaFB);   // the controls now on janela
//   caixa.btGerarClick();                  // a sale starts: the panels enabled
//   caixa.btLimpaNFCEClick();              // and is left: the counter cleared
#pragma once

#include "fiscal/core/currency.h"
#include "platform/dataset/client_data_set.h"

#include <QObject>
#include <QString>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QWidget;
class TDBGrid;
class TZQuery;
struct TVendaPendente;

class TCaixa : public QObject {
public:
    // janela: the host (the controls' parent, the owner of the windows the
    // counter opens); qryConsultaFB: the host's shared read query.
    TCaixa(QWidget &janela, TZQuery &qryConsultaFB);
    ~TCaixa() override;
    TCaixa(const TCaixa &) = delete;
    TCaixa &operator=(const TCaixa &) = delete;

    // ---- Components: the button bar -------------------------------------
    QFrame *pnlOpcao;
    QPushButton *btGerar, *btGravaNFCE, *btLimpaNFCE, *btEnviaBFCE, *btMenu, *btConsultarNFCE, *btClose;

    // ---- Components: the sale's data (left) ------------------------------
    QFrame *pnlDadosVenda;
    QLabel *lbCodCliente, *lbNomeCliente;
    QLineEdit *edCodCliente, *edNomeCliente;
    TDBGrid *dbListaCliente;
    QFrame *pnlProduto;
    QLabel *lbCodProd, *lbDescProd, *lbCodBarra, *lbUn, *lbIcms, *lbQuant, *lbPrVenda;
    QLineEdit *edCodProd, *edDescProd, *edCodBarraProd, *edUnProd, *edIcms, *edQuantProd, *edPrVendaProd;
    QPushButton *btConfirmaProd, *btCancProd;
    TDBGrid *dbProdVendidos;
    TDBGrid *dbListaProduto;

    // ---- Components: the receipt view (right) ----------------------------
    QFrame *pnlCupomVisual;
    QFrame *pnlTotais;
    QLabel *lbSubTotal, *lbDescValor, *lbDesPerc, *lbTotalRec;
    QLineEdit *edVlrTotalVenda, *edDesValor, *edDescPerc, *edTotalRec;
    QLabel *pnlEncerramento;
    QFrame *pnlFormaOgto;
    QLabel *lbFormaPgto, *lbValorFormaPgto;
    QComboBox *cbFormaPgto;
    QLineEdit *edVlrPgto;
    TDBGrid *dbFormaPgto;
    QFrame *pnlTroco;
    QLabel *lbVlrRecebido, *lbVlrTroco;
    QLineEdit *edVlrRecebido, *edTroco;
    QFrame *pnlImage;
    QLabel *imgLogo;
    QLabel *lbImagem1, *lbImagem2, *lbImagem3, *lbImagem4;

    // ---- Components: in-memory tables, timers ----------------------------
    TClientDataSet cdsItens;        // the items of the sale being entered
    TClientDataSet cdsFormaPgto;    // the payments of the sale
    // The rows of qryConsultaFB that the pick lists show.
    TClientDataSet cdsListaCliente, cdsListaProduto;
    QTimer *tVerificaGravar;        // 1000 ms, off at start
    QTimer *tVerificaContigencia;   // 600000 ms, on at start

    // ---- Fields: parameters set by the host at start-up ------------------
    bool vVerificaXML = false;      // query the document back after a send
    bool enviaEmailAut = false;     // e-mail the document after a send
    // ---- Fields: state of the sale ---------------------------------------
    bool consultaNF = false;
    bool cupomContigencia = false;
    int CodigoNota = 0;
    QString vChaveEnvidada;
    QString altDesconto;
    Currency descPercAnterior, descVlrAnterior;
    Currency vICMS;
    QString vCST;

    // ---- Entering a sale ---------------------------------------------------
    void btGerarClick();
    void btConsultarNFCEClick();
    void pLimpaCampos();
    void pLimpaCamposProd(const QString &cAtual);
    void pCalculaSubTotal();
    void pCalculoFinal();
    void pAjustaTotal();
    // Routines other windows borrow.
    QString fGeraEspacoCodigo(const QString &cod, int quantMax, const QString &carac);
    int fLocCodCidade(const QString &UF, const QString &Cidade);
    QString fRemoveAcento(const QString &aText);
    // The handlers of the counter's controls.
    void edCodClienteEnter();
    void edCodClienteExit();
    void edNomeClienteEnter();
    void edNomeClienteKeyDown();
    void dbListaClienteDblClick();
    void dbListaClienteEsc();
    void dbListaClienteExit();
    void edCodProdEnter();
    void edCodProdKeyDown();
    void edDescProdEnter();
    void edDescProdKeyDown();
    void dbListaProdutoDblClick();
    void dbListaProdutoEsc();
    void dbListaProdutoExit();
    void edCodBarraProdChange();
    void edCodBarraProdEnter();
    void edCodBarraProdKeyDown();
    void edIcmsEnter();
    void edIcmsExit();
    void edQuantProdEnter();
    void edQuantProdExit();
    void edPrVendaProdEnter();
    void edPrVendaProdExit();
    void btConfirmaProdClick();
    void btCancProdClick();
    void cdsItensCalcFields(TClientDataSet &DataSet);
    void cdsItensAfterPost();
    void cdsItensAfterDelete();
    void dbProdVendidosDblClick();
    void dbProdVendidosKeyPress();
    void edDesValorEnter();
    void edDescPercEnter();
    void edDesValorChange();
    void edDescPercChange();
    void edDesValorExit();
    void edDescPercExit();
    void cbFormaPgtoEnter();
    void edVlrPgtoEnter();
    void edVlrPgtoKeyDown();
    void edVlrPgtoExit();
    void dbFormaPgtoDblClick();
    void edVlrRecebidoExit();
    void edTrocoExit();
    void tVerificaGravarTimer();

    // ---- Storing, sending and contingency ----------------------------------
    void btGravaNFCEClick();
    void pGravaDadosTb();
    void btEnviaBFCEClick();
    void pTransContigencia();
    void tVerificaContigenciaTimer();
    void btLimpaNFCEClick();
    void pacInutiNFCeClick();

private:
    void CriarBotoes();
    void CriarDadosVenda();
    void CriarCupomVisual();
    void CriarTabelas();
    void pLigaBalcao();   // connects the handlers to the controls
    // Counter internals.
    void pPreencheProduto(bool descricaoAparada);
    // Products by condicao on :VALOR, compared with the column coluna (none when longer).
    void pBuscaProdutos(const QString &condicao, const QString &valor, const QString &coluna);
    bool fConverteBarras();
    void pEsvaziaPagamentos();
    void pAdicionaPagamento();
    bool fConfereSequencia();
    // The last stored sale when it is not settled (neither authorised,
    // cancelled, withdrawn nor in contingency); false when none is pending.
    bool fVendaPendente(TVendaPendente &v);
    // The pending sale's box and what it answered done: sent again or
    // discarded. True when no sale is left pending.
    bool fResolvePendente(const TVendaPendente &v);

    QWidget &fJanela;
    TZQuery &qryConsultaFB;
};
