/*
 * Builds the main window, its popup menu and its function-key map, and ends the program when the
 * window closes. The constructor makes the hosted screens and the menu before it wires them, and
 * publishes the window in frm_Principal last. Function keys press the counter's buttons, so key
 * and mouse share one path. Closing runs through closeEvent to FormClose, which drops the issuing
 * service and then quits the loop.
 */
#include "app/shell/frm_principal.h"

#include "app/company/frm_empresa.h"
#include "app/counter/caixa.h"
#include "app/imports/importacoes.h"
#include "app/home/program_folder.h"
#include "app/shell/frm_secondary.h"
#include "app/sync/sincronizacao.h"
#include "data/dm_conexao.h"
#include "platform/ui/grid/db_grid.h"
#include "platform/ui/key_preview.h"
#include "platform/ui/resize_kit.h"
#include "platform/ui/window_registry.h"
#include "platform/usercontrol/uc_history.h"
#include "platform/usercontrol/user_control.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cassert>

Tfrm_Principal *frm_Principal = nullptr;

namespace {

constexpr int kDesignWidth = 1594;
constexpr int kDesignHeight = 672;

} // namespace

Tfrm_Principal::Tfrm_Principal(QWidget *owner)
    : QWidget(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      qryComandoFB(dmConexao ? &dmConexao->conexFDB : nullptr),
      qryConsultaFB(dmConexao ? &dmConexao->conexFDB : nullptr),
      qryAtuBD(dmConexao ? &dmConexao->conexFDB : nullptr),
      qryTotaisMov(dmConexao ? &dmConexao->conexFDB : nullptr)
{
    // The queries are initialised before this body runs, so their own null tests on dmConexao are
    // what keep a missing module from being dereferenced before this check.
    assert(dmConexao && "the data module comes before the main window");
    setObjectName(QStringLiteral("frm_Principal"));
    setWindowTitle(QStringLiteral("'"));
    setFixedSize(kDesignWidth, kDesignHeight);

    // The counter borrows qryConsultaFB, which the class declares earlier and so destroys later.
    Caixa = std::make_unique<TCaixa>(*this, qryConsultaFB);
    mmBat = new QPlainTextEdit(this);
    mmBat->setObjectName(QStringLiteral("mmBat"));
    mmBat->setGeometry(0, 0, 10, 10);
    mmBat->hide();
    // Needs the counter already made, because its dbProdVendidos is dereferenced here.
    Importacoes = std::make_unique<TImportacoes>(*this, SettingsFileName(), *Caixa->dbProdVendidos,
                                                 [this](QWidget *painel) { AlinharPanel(this, painel, true); });
    Sincronizacao = std::make_unique<TSincronizacao>();
    Sincronizacao->janelaProgresso = [this] { return std::make_unique<TProgressoProcessando>(this); };
    CriarMenu();

    ResizeKit = new TResizeKit(this, QSize(kDesignWidth, kDesignHeight));

    LigarMenu();
    SetKeyPreview(this, [this](QKeyEvent *key) { return FormKeyDown(key->key(), key->modifiers()); });
    LigarTelas();
    TfrmEmpresa::DefinirTituloPrincipal = [this](const QString &titulo) { setWindowTitle(titulo); };

    frm_Principal = this;
}

Tfrm_Principal::~Tfrm_Principal()
{
    // Members die after this body, so the global is cleared while the service still exists. This
    // covers a window destroyed without having been closed.
    if (frmConfFIS == fConfFIS.get())
        frmConfFIS = nullptr;
    // A window created later takes over the global and the title hook; an older one must then
    // leave both alone. The hook captures this window, so it cannot outlive it.
    if (frm_Principal == this) {
        frm_Principal = nullptr;
        TfrmEmpresa::DefinirTituloPrincipal = nullptr;
    }
}

namespace {

enum MenuKind { Sub, Sep, Item };

// The menu that holds a child of pMenu or of a submenu item.
QMenu *MenuOf(QMenu *menu) { return menu; }
// Reads the submenu's action at once, so the table must list a submenu before its children: until
// created, the item is null.
QMenu *MenuOf(QAction *submenu) { return submenu->menu(); }

QAction *AddMenuItem(QMenu *parent, const char *name, MenuKind kind, const char *caption)
{
    QAction *a = nullptr;
    // A submenu is represented by its menuAction, so all three kinds fit a QAction member.
    if (kind == Sub)
        a = parent->addMenu(QString::fromUtf8(caption))->menuAction();
    else if (kind == Sep)
        a = parent->addSeparator();
    else
        a = parent->addAction(QString::fromUtf8(caption));
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

} // namespace

void Tfrm_Principal::CriarMenu()
{
    pMenu = new QMenu(this);
    pMenu->setObjectName(QStringLiteral("pMenu"));
#define VNF_MENU_CREATE(item, parent, kind, caption, window) item = AddMenuItem(MenuOf(parent), #item, kind, caption);
    VNF_MENU_ITEMS(VNF_MENU_CREATE)
#undef VNF_MENU_CREATE
    pacTrocaBD->setVisible(false);
}

// ---- Keys, menu, closing ----------------------------------------------------

bool Tfrm_Principal::FormKeyDown(int key, Qt::KeyboardModifiers)
{
    // A disabled button's key still counts as taken, so it does nothing and goes no further.
    auto press = [](QPushButton *button) {
        if (button->isEnabled())
            button->click();
        return true;
    };
    TCaixa &c = *Caixa;
    switch (key) {
    case Qt::Key_F2: return press(c.btGerar);
    case Qt::Key_F3: return press(c.btGravaNFCE);
    case Qt::Key_F4: return press(c.btLimpaNFCE);
    case Qt::Key_F5: return press(c.btEnviaBFCE);
    case Qt::Key_F6: return press(c.btMenu);
    case Qt::Key_F7: return press(c.btConsultarNFCE);
    case Qt::Key_F8:
        // With the panel disabled, F8 is swallowed in the same way.
        if (c.pnlCupomVisual->isEnabled()) {
            c.pAjustaTotal();
            c.edDesValor->setFocus();
        }
        return true;
    case Qt::Key_F9:
        ShowRegisteredWindow(QStringLiteral("TfrmConsultaProd"), this);
        return true;
    case Qt::Key_F10: return press(c.btClose);
    default: return false;
    }
}

void Tfrm_Principal::btMenuClick()
{
    const QPushButton *btMenu = Caixa->btMenu;
    // With btMenu at y 10 and 40 high, the menu opens at y 80.
    pMenu->popup(QPoint(586, btMenu->y() + btMenu->height() + 30));
}

void Tfrm_Principal::btCloseClick()
{
    close();
}

void Tfrm_Principal::closeEvent(QCloseEvent *event)
{
    FormClose();
    event->accept();
}

void Tfrm_Principal::FormClose()
{
    // Cleared before the reset, so nothing reached during the service's destruction finds a
    // dangling pointer.
    if (frmConfFIS == fConfFIS.get())
        frmConfFIS = nullptr;
    fConfFIS.reset();
    QCoreApplication::quit();
}

void Tfrm_Principal::AlinharPanel(QWidget *form, QWidget *panel, bool centro)
{
    const int w = form->width();   // the window's client area
    const int h = form->height();
    // A 400x200 panel in a 1594x672 form goes to (597, 236); without centro it goes to (1694,
    // 772), outside the visible area.
    if (centro)
        panel->move(w / 2 - panel->width() / 2, h / 2 - panel->height() / 2);
    else
        panel->move(w + 100, h + 100);
    // repaint draws immediately, so the move shows even if the caller continues without returning
    // to the event loop.
    panel->repaint();
    form->repaint();
}
