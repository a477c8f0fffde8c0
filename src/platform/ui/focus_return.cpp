#include "platform/ui/focus_return.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

// The display's X connection when the program runs on X without a window manager.
xcb_connection_t *XSemGerenciador()
{
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c)
        return nullptr;
    static const char kNome[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t *atomo =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, std::strlen(kNome), kNome), nullptr);
    if (!atomo)
        return nullptr;
    const xcb_atom_t verifica = atomo->atom;
    free(atomo);
    if (verifica == XCB_ATOM_NONE)
        return c;   // no client ever named it: no manager
    const xcb_window_t raiz = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_get_property_reply_t *p = xcb_get_property_reply(
        c, xcb_get_property(c, 0, raiz, verifica, XCB_ATOM_WINDOW, 0, 1), nullptr);
    const bool comGerenciador = p && xcb_get_property_value_length(p) > 0;
    free(p);
    return comGerenciador ? nullptr : c;
}

// The window last made active here: Qt names it the active window only when
// the display's answer comes, and a box may open before that.
QPointer<QWidget> &UltimaAtivada()
{
    static QPointer<QWidget> janela;
    return janela;
}

void AtivarAgora(QWidget &janela)
{
    UltimaAtivada() = &janela;
    janela.activateWindow();
    // Qt's own request carries the time of the last event it saw, older than
    // the focus change that closing the modal window caused: the server
    // ignores it. Without a manager the focus is set now, as a manager would.
    if (xcb_connection_t *c = XSemGerenciador()) {
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, xcb_window_t(janela.winId()), XCB_CURRENT_TIME);
        xcb_flush(c);
    }
}

// Activates the window once it is exposed, then goes.
class TAtivarAoMostrar : public QObject {
public:
    explicit TAtivarAoMostrar(QWidget &janela) : QObject(&janela), janela_(janela)
    {
        janela.windowHandle()->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Expose && janela_.windowHandle()->isExposed()) {
            AtivarAgora(janela_);
            deleteLater();
        }
        return false;
    }

private:
    QWidget &janela_;
};

// Makes the window the active one, as soon as it is on the screen.
void AtivarJanela(QWidget &janela)
{
    if (!janela.windowHandle())
        return;
    if (janela.windowHandle()->isExposed())
        AtivarAgora(janela);
    else
        new TAtivarAoMostrar(janela);
}

// Some window of the program is active, or has been made active here.
bool HaJanelaAtiva()
{
    const QWidget *ativa = QApplication::activeWindow();
    return (ativa && ativa->isVisible()) || (UltimaAtivada() && UltimaAtivada()->isVisible());
}

// Modal windows shown get the keyboard, and so does a window shown while no
// other has it (the main window after the login); a window shown beside the
// active one (a progress window) leaves it be. Installed on X without a manager.
class TAtivarJanelasMostradas : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::Show || !o->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(o);
        const Qt::WindowType tipo = w->windowType();
        if (w->isWindow() && (tipo == Qt::Window || tipo == Qt::Dialog) && (w->isModal() || !HaJanelaAtiva()))
            AtivarJanela(*w);
        return false;
    }
};

} // namespace

void AtivarJanelasSemGerenciador()
{
    static bool instalado = false;
    if (instalado || !XSemGerenciador())
        return;
    instalado = true;
    qApp->installEventFilter(new TAtivarJanelasMostradas(qApp));
}

TFocoDeVolta::TFocoDeVolta() : controle_(QApplication::focusWidget()), janela_(QApplication::activeWindow())
{
    if (controle_)
        janela_ = controle_->window();
    else if (!janela_ && UltimaAtivada() && UltimaAtivada()->isVisible())
        janela_ = UltimaAtivada();
    if (!controle_ && janela_)
        controle_ = janela_->focusWidget();
}

TFocoDeVolta::~TFocoDeVolta()
{
    if (!janela_ || !janela_->isVisible())
        return;
    if (!janela_->isActiveWindow())
        AtivarJanela(*janela_);
    if (controle_ && controle_->isVisible() && controle_->isEnabled() && controle_->window() == janela_ &&
        QApplication::focusWidget() != controle_)
        controle_->setFocus(Qt::ActiveWindowFocusReason);
}
