// Tfrm_Principal: the main window, one instance (global frm_Principal) for the
// whole run. It holds the button bar, the sale counter's panels, the popup
// menu that opens the other windows, the queries and in-memory tables that
// other windows borrow, the parameter fields read at start-up and the
// screens it hosts (the imports, the synchronisations).
//
//   TdmConexao dm;                       // the data module comes first
//   Tfrm_Principal frm;                  // frm_Principal == &frm
//   if (frm.FormCreate())                // the start-up sequence; false: the program ends
//   frm.show();
//
// The header has one section per concern. The imports and the
// synchronisations are screens of their own (Importacoes, Sincronizacao),
// whose handlers the menu items call. The sale counter's handlers are still
// declared here and defined in src/app/counter, which also defines
// pLigaBalcao, called by the constructor to connect them.
#pragma once

#include "app/shell/frm_principal_menu_table.h"
#include "issuing/issuing_service.h"
#include "platform/dataset/client_data_set.h"
#include "platform/db/z_query.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class TDBGrid;
class TResizeKit;
class TfrmParametros;
class TImportacoes;
class TSincronizacao;
class TUserControl;
class TUCHistory;

class Tfrm_Principal : public QWidget {
public:
    explicit Tfrm_Principal(QWidget *owner = nullptr);
    ~Tfrm_Principal() override;
    Tfrm_Principal(const Tfrm_Principal &) = delete;
    Tfrm_Principal &operator=(const Tfrm_Principal &) = delete;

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
    QPlainTextEdit *mmBat;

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

    // ---- Components: the popup menu (items as in frm_principal_menu_table.h)
    QMenu *pMenu;
#define VNF_MENU_MEMBER(item, parent, kind, caption, window) QAction *item = nullptr;
    VNF_MENU_ITEMS(VNF_MENU_MEMBER)
#undef VNF_MENU_MEMBER

    // ---- Components: shared queries and in-memory tables -----------------
    TZQuery qryComandoFB;   // shared command query (inserts, updates, deletes)
    TZQuery qryConsultaFB;  // shared read query; the counter's customer and product lists
    TZQuery qryAtuBD;       // schema steps and bulk imports
    TZQuery qryTotaisMov;   // movement totals
    TClientDataSet cdsItens;        // the items of the sale being entered
    TClientDataSet cdsFormaPgto;    // the payments of the sale

    // ---- Components: timers, user control, resizing ---------------------
    QTimer *tVerificaGravar;        // 1000 ms, off at start
    QTimer *tVerificaContigencia;   // 600000 ms, on at start
    std::unique_ptr<TUserControl> userCTRL;   // made at start-up, on dmConexao->conexFDB
    std::unique_ptr<TUCHistory> userHist;
    TResizeKit *ResizeKit;

    // ---- Fields: parameters copied at start-up ---------------------------
    QString cfop_Padrao, aliq_Padrao, cstProd_Padrao;
    double aliqPis = 0, aliqCofins = 0;
    bool calcPisCofins = false;
    bool control_estoque = false;
    bool mod55 = false;
    bool ajusAuto = false;
    bool atuAutomatico = false;
    bool vVerificaXML = false;
    bool enviaEmailAut = false;
    bool cadImport = false;
    // ---- Fields: state of the run ----------------------------------------
    bool consultaNF = false;
    bool cupomContigencia = false;
    int CodigoNota = 0;
    QString vChaveEnvidada;
    QString altDesconto;
    double descPercAnterior = 0, descVlrAnterior = 0;
    double vICMS = 0;
    QString vCST;

    // ---- Shell: start-up, keys, menu, layout -----------------------------
    // Makes the issuing service window after the login (the program installs
    // the real one; tests a fake). Without it frmConfFIS stays null.
    static std::function<std::unique_ptr<TIssuingService>(QWidget *owner)> CriarServicoEmissao;
    // The support login that keeps the support items of the menu (a setting).
    QString loginSuporte = QStringLiteral("VARNEL");
    bool loginAuto = false;   // chLoginAuto, remembered for the login step
    bool maqDesenv = false;   // the developer database list exists: pacTrocaBD shows

    // The start-up sequence; false when it ends the program (the window is
    // then never shown).
    bool FormCreate();
    void FormClose();
    // The key map (the window sees every key first); true when the key was taken.
    bool FormKeyDown(int key, Qt::KeyboardModifiers shift);
    void btMenuClick();
    void btCloseClick();
    void pAdicPermissaoADM();
    void pVerificaAtualizacaoAuto();
    void pverificaMaqDesenv();
    void pAtualizaFB();
    void AlinharPanel(QWidget *form, QWidget *panel, bool centro);
    // Runs the program with its arguments (no shell) in the folder and waits
    // for it; its exit code, -1 when it could not start. The show mode is
    // kept for the callers; there is no window to hide.
    int ExecutaComando(const QString &programa, const QStringList &argumentos, const QString &pasta, int modo);
    // Start-up steps of their own: menu visibility after the login, the
    // layout by screen size, the payment list.
    void pAjustaVisibilidadeMenu();
    void pAjustaLayout(QSize tela);
    void pPreencheFormaPgto();
    // Connects a menu item to its action; the user's right to the item is
    // checked again each time it is chosen.
    void pLigaItemMenu(QAction *item, std::function<void()> acao);

    // ---- Sale counter: entering a sale (src/app/counter) -----------------
    // The counter's event handlers are declared here by the counter.
    void pLigaBalcao();   // connects the counter's handlers
    void btGerarClick();
    void btConsultarNFCEClick();
    void pLimpaCampos();
    void pLimpaCamposProd(const QString &cAtual);
    void pCalculaSubTotal();
    void pCalculoFinal();
    void pAjustaTotal();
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
    // The rows of qryConsultaFB that the pick lists show.
    TClientDataSet cdsListaCliente, cdsListaProduto;
    // Counter internals.
    void pPreencheProduto(bool descricaoAparada);
    // Products by condicao on :VALOR, compared with the column coluna (none when longer).
    void pBuscaProdutos(const QString &condicao, const QString &valor, const QString &coluna);
    bool fConverteBarras();
    void pEsvaziaPagamentos();
    void pAdicionaPagamento();
    bool fConfereSequencia();

    // ---- Sale counter: storing, sending and contingency (src/app/counter)
    void btGravaNFCEClick();
    void pGravaDadosTb();
    void btEnviaBFCEClick();
    void pTransContigencia();
    void tVerificaContigenciaTimer();
    void btLimpaNFCEClick();
    void pacInutiNFCeClick();

    // ---- The screens it hosts --------------------------------------------
    std::unique_ptr<TImportacoes> Importacoes;     // spreadsheet, foreign store, XML files
    std::unique_ptr<TSincronizacao> Sincronizacao; // stock recomputation, CEST, legacy folder

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void CriarBotoes();
    void CriarDadosVenda();
    void CriarCupomVisual();
    void CriarMenu();
    void CriarTabelas();
    void LigarMenu();
    void LigarTelas();   // the imports' and synchronisations' menu items to their screens
    void Realinhar();
    bool pConectaBancos(TfrmParametros &p, bool &fechar);
    bool pLogin();
    void pDadosEmpresa();

    std::unique_ptr<TIssuingService> fConfFIS;   // frmConfFIS, from the login to the close
};

// The one main window (null before it is created and after it ends).
extern Tfrm_Principal *frm_Principal;
