// The main window's popup menu: the items that open windows, the user
// control's items, the rights of the initial user and the visibility after
// the login; the counter's, imports' and synchronisations' items and the
// bar's menu and close buttons call their handlers.
#include "app/shell/frm_principal.h"

#include "app/counter/caixa.h"
#include "app/counter/number_voiding.h"
#include "app/imports/importacoes.h"
#include "app/login/frm_sel_banco.h"
#include "app/parameters/frm_parametros.h"
#include "app/sync/sincronizacao.h"
#include "platform/ui/error_report.h"
#include "platform/ui/modal_windows.h"
#include "platform/ui/terminate.h"
#include "platform/ui/window_registry.h"
#include "platform/usercontrol/user_control.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

namespace {

// The items whose right user 2 is given at every start, in this order (the
// repeated ones are asked twice; a right already there is not added again).
constexpr const char *kDireitosADM[] = {
    "CADASTROS1", "pacCadCliente", "pacCadProdutos", "pacCadFornecedor", "pacN1", "pacImpDados",
    "ATUALIZAR_TODOS", "ATUALIZAR_CLI", "ATUALIZAR_PROD", "ATUALIZAR_CIDADE", "pacCest", "pacExportaDados",
    "ATUALIZAR_ESTOQUE", "pacEstoque", "ENTRADA_EST", "AJUSTES1", "pacBaixaManual", "N6", "REPROCESSAMENTO1",
    "RELATORIOS1", "NFCEEMITIDAS1", "ESTOQUEATUAL1", "EXPORTAODEDADOS1", "SPEEDFISCAL1", "SPEEDPIS1",
    "SINTEGRA1", "CONFIGURAO1", "NFCE1", "N1", "pacConfifUsuario", "pacConfigTrocaSenhaUser", "N2",
    "pacFinalizaSessao", "ImpDadosInic", "impProdOrva", "impProdExcel", "impDadosXMLEnt", "N3", "N4", "N2",
    "RelProd", "pacConsulta", "pacConProduto", "MOVIMENTAOPRODUTO1", "pacInutiNFCe", "VENDANFE1", "CADTRANS",
    "CADCFOP", "VENDANFE1", "inuNFe", "INUTILIZAR", "pacTrocaBD", "AJUS_NOTA", "AjusNFCe",
};
// The count includes the repeats: N2 and VENDANFE1 stand twice, so the 54 entries name 52
// different items. Adding or removing a name means changing this number too.
static_assert(std::size(kDireitosADM) == 54);

} // namespace

// Wires an item so that its right is asked at the moment of the click, not when it is wired. One
// wiring therefore serves whichever user is logged in then. The right is looked up by the item's
// objectName, the same text kDireitosADM lists, so a renamed item needs its new name there as
// well.
void Tfrm_Principal::pLigaItemMenu(QAction *item, std::function<void()> acao)
{
    connect(item, &QAction::triggered, this, [this, item, acao = std::move(acao)] {
        // Before FormCreate has made the user control there is nobody to ask, and the action runs.
        if (userCTRL && !userCTRL->HasRight(item->objectName()))
            return;
        acao();
    });
}

void Tfrm_Principal::LigarMenu()
{
    // The windows of the other subsystems, from the registry.
#define VNF_MENU_WINDOW(item, parent, kind, caption, window)                                         \
    if (sizeof(window) > 1)                                                                         \
        pLigaItemMenu(item, [this] { ShowRegisteredWindow(QStringLiteral(window), this); });
    // sizeof counts the closing zero, so "" gives 1 and its item is passed over, while "TfrmVenda"
    // gives 10 and is wired. Items passed over here get their handler below or in LigarTelas, or
    // are submenus and separators.
    VNF_MENU_ITEMS(VNF_MENU_WINDOW)
#undef VNF_MENU_WINDOW

    pLigaItemMenu(NFCE1, [] {
        // The pointer is set in FormCreate once the issuing service exists; until then the item
        // does nothing.
        if (frmConfFIS)
            frmConfFIS->ShowModal();
    });
    pLigaItemMenu(PARAMETROS1, [this] {
        TfrmParametros frm(this);
        ShowModalWindow(frm);
    });
    pLigaItemMenu(pacAtualizar, [this] { pVerificaAtualizacaoAuto(); });
    pLigaItemMenu(pacTrocaBD, [this] {
        TfrmSelBanco frm(this);
        ShowModalWindow(frm);
    });
    pLigaItemMenu(pacConfifUsuario, [this] { userCTRL->ShowUserManager(this); });
    pLigaItemMenu(pacConfigTrocaSenhaUser, [this] { userCTRL->ShowChangePassword(this); });
    pLigaItemMenu(pacFinalizaSessao, [this] {
        // A logoff that returns false ends the program, and the return keeps the menu from being
        // touched after that. When it returns true another user may be in, so the visibility is
        // worked out again.
        if (!userCTRL->Logoff(this)) {
            close();
            TerminateApplication();
            return;
        }
        pAjustaVisibilidadeMenu();
    });
}

void Tfrm_Principal::LigarTelas()
{
    TCaixa &caixa = *Caixa;
    connect(caixa.btMenu, &QPushButton::clicked, this, &Tfrm_Principal::btMenuClick);
    connect(caixa.btClose, &QPushButton::clicked, this, &Tfrm_Principal::btCloseClick);
    connect(pacInutiNFCe, &QAction::triggered, &caixa, &TCaixa::pacInutiNFCeClick);
    // The NF-e are model 55 of series 001.
    connect(inuNFe, &QAction::triggered, this, [] { pInutilizaNumeracao(55, 1); });

    // Both names are references to the objects themselves, so the lambdas that capture them stay
    // valid after this method returns, for as long as those objects live.
    TImportacoes &imp = *Importacoes;
    TSincronizacao &sinc = *Sincronizacao;
    const std::pair<QAction *, std::function<void()>> itens[] = {
        {impProdOrva, [&imp] { imp.impProdOrvaClick(); }},
        {impProdExcel, [&imp] { imp.impProdExcelClick(); }},
        {impDadosXMLEnt, [&imp] { imp.impDadosXMLEntClick(); }},
        {REPROCESSAMENTO1, [&sinc] { sinc.REPROCESSAMENTO1Click(); }},
        {pacCest, [&sinc] { sinc.pacCestClick(); }},
        {ATUALIZAR_TODOS, [&sinc] { sinc.ATUALIZAR_TODOSClick(); }},
        {ATUALIZAR_CLI, [&sinc] { sinc.ATUALIZAR_CLIClick(); }},
        {ATUALIZAR_PROD, [&sinc] { sinc.ATUALIZAR_PRODClick(); }},
        {ATUALIZAR_CIDADE, [&sinc] { sinc.ATUALIZAR_CIDADEClick(); }},
        {ATUALIZAR_ESTOQUE, [&sinc] { sinc.ATUALIZAR_ESTOQUEClick(); }},
    };
    for (const auto &[item, acao] : itens)
        connect(item, &QAction::triggered, this, Guarded(acao));
}

void Tfrm_Principal::pAdicPermissaoADM()
{
    // The rights go to user id 2. FormCreate calls this after CriarTabelas and before the login,
    // so they are in place when that user comes in.
    for (const char *item : kDireitosADM)
        userCTRL->AddRight(2, QString::fromLatin1(item));
}

void Tfrm_Principal::pAjustaVisibilidadeMenu()
{
    const auto permitido = [this](QAction *a) { return !userCTRL || userCTRL->HasRight(a->objectName()); };
    // Sets the visibility both ways, so a call after a new login can bring back what the last user
    // could not see. An item needs both its parameter and its right: with mod55 off, VENDANFE1
    // stays hidden even from a user who holds its right.
    const auto mostrarSe = [&](bool regra, std::initializer_list<QAction *> itens) {
        for (QAction *a : itens)
            a->setVisible(regra && permitido(a));
    };
    // Hiding a submenu takes its children along: ATUALIZAR_ESTOQUE goes with pacExportaDados.
    mostrarSe(cadImport, {N5, ATUALIZAR_CLI, ATUALIZAR_PROD, pacExportaDados});
    mostrarSe(control_estoque, {pacEstoque, pacCadFornecedor, ESTOQUEATUAL1});
    mostrarSe(mod55, {VENDANFE1, inuNFe});
    mostrarSe(maqDesenv, {pacTrocaBD});
    const QString login = userCTRL ? userCTRL->CurrentUser.UserLogin : QString();
    // This step only hides. For the support login it leaves the four items as it finds them.
    if (login != loginSuporte)
        for (QAction *a : {ImpDadosInic, NFCE1, PARAMETROS1, N1})
            a->setVisible(false);
}
