// Tfrm_Principal: the main window, one instance (global frm_Principal) for the
// whole run. It holds the popup menu that opens the other windows, the key
// map, the queries that other windows borrow, the parameter fields read at
// start-up, the layout by screen size and the screens it hosts (the sale
// counter, the imports, the synchronisations).
//
//   TdmConexao dm;                       // the data module comes first
//   Tfrm_Principal frm;                  // frm_Principal == &frm
//   if (frm.FormCreate())                // the start-up sequence; false: the program ends
//   frm.show();
//
// The header has one section per concern. The sale counter, the imports and
// the synchronisations are screens of their own (Caixa, Importacoes,
// Sincronizacao): the keys press the counter's buttons, and the menu items
// call the screens' handlers.
#pragma once

#include "app/shell/frm_principal_menu_table.h"
#include "issuing/issuing_service.h"
#include "platform/db/z_query.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QPlainTextEdit;
class TCaixa;
class TResizeKit;
class TImportacoes;
struct TParametrosCarregados;
struct TParametrosIni;
class TSincronizacao;
class TUserControl;
class TUCHistory;

class Tfrm_Principal : public QWidget {
public:
    explicit Tfrm_Principal(QWidget *owner = nullptr);
    ~Tfrm_Principal() override;
    Tfrm_Principal(const Tfrm_Principal &) = delete;
    Tfrm_Principal &operator=(const Tfrm_Principal &) = delete;

    // ---- Components: the popup menu (items as in frm_principal_menu_table.h)
    QMenu *pMenu;
#define VNF_MENU_MEMBER(item, parent, kind, caption, window) QAction *item = nullptr;
    VNF_MENU_ITEMS(VNF_MENU_MEMBER)
#undef VNF_MENU_MEMBER

    // ---- Components: shared queries --------------------------------------
    TZQuery qryComandoFB;   // shared command query (inserts, updates, deletes)
    TZQuery qryConsultaFB;  // shared read query; the counter's customer and product lists
    TZQuery qryAtuBD;       // schema steps and bulk imports
    TZQuery qryTotaisMov;   // movement totals

    // ---- Components: user control, resizing ------------------------------
    std::unique_ptr<TUserControl> userCTRL;   // made at start-up, on dmConexao->conexFDB
    std::unique_ptr<TUCHistory> userHist;
    TResizeKit *ResizeKit;
    QPlainTextEdit *mmBat;   // the updater's batch-file lines (hidden)

    // ---- Fields: parameters copied at start-up ---------------------------
    QString cfop_Padrao, aliq_Padrao, cstProd_Padrao;
    double aliqPis = 0, aliqCofins = 0;
    bool calcPisCofins = false;
    bool control_estoque = false;
    bool mod55 = false;
    bool ajusAuto = false;
    bool atuAutomatico = false;
    bool cadImport = false;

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
    // Runs the pending schema steps; the settings keep the last one run.
    void pAtualizaFB(TParametrosCarregados &parametros);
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

    // ---- The screens it hosts --------------------------------------------
    // The sale counter: the button bar, the sale's panels, the receipt view.
    std::unique_ptr<TCaixa> Caixa;
    std::unique_ptr<TImportacoes> Importacoes;     // spreadsheet, foreign store, XML files
    std::unique_ptr<TSincronizacao> Sincronizacao; // stock recomputation, CEST, legacy folder

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void CriarMenu();
    void LigarMenu();
    void LigarTelas();   // the screens' buttons and menu items to their handlers
    void Realinhar();
    bool pConectaBancos(const TParametrosIni &ini, bool &fechar);
    void MostrarParametros();   // the parameters window, modal
    bool pLogin();
    void pDadosEmpresa();

    std::unique_ptr<TIssuingService> fConfFIS;   // frmConfFIS, from the login to the close
};

// The one main window (null before it is created and after it ends).
extern Tfrm_Principal *frm_Principal;
