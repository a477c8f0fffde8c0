#include "platform/ui/enter_focus.h"

#include "platform/ui/control_events.h"
#include "platform/ui/key_preview.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace {

// The control Qt named the next focus widget while an exit runs: when the
// exit moves the focus, that control loses a focus it never had, which runs
// no exit of its own.
QPointer<QWidget> gIntended;

// Watches one control; keeps the exit handler.
class ExitFilter : public QObject {
public:
    ExitFilter(QWidget *control, std::function<void()> onExit) : QObject(control), onExit_(std::move(onExit)) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusOut || running_)
            return false;
        if (gIntended && watched == gIntended.data())
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        // A closed window runs no exit: its controls lose the focus as they
        // are destroyed, after the window's own members.
        if (!static_cast<QWidget *>(watched)->window()->isVisible())
            return false;
        // Qt has already named the next control the focus widget: an exit
        // that sets the focus itself replaces it, and Qt then gives the
        // control the user went to no focus-in.
        running_ = true;
        QPointer<QObject> alive(this);
        const QPointer<QWidget> before = gIntended;
        QWidget *intended = QApplication::focusWidget();
        gIntended = intended == watched ? nullptr : intended;
        onExit_();
        gIntended = before;
        if (alive)
            running_ = false;
        return false;
    }

private:
    std::function<void()> onExit_;
    bool running_ = false;
};

} // namespace

void EnterMovesFocus(QWidget *window, TEnterFocusOptions options)
{
    SetKeyPreview(window, [options = std::move(options)](QKeyEvent *key) {
        if (options.formKeyDown && options.formKeyDown(key))
            return true;
        QWidget *focused = QApplication::focusWidget();
        if (!focused)
            return false;
        if (key->key() == Qt::Key_Escape && options.escMovesBack && key->modifiers() == Qt::NoModifier) {
            if (DeliverKeyDown(focused, key))
                return true;
            SelectPrevious(focused);
            return true;
        }
        if (!IsEnterKey(key) || (options.leaveEnter && options.leaveEnter()))
            return false;
        if (DeliverKeyDown(focused, key))
            return true;
        if (auto *button = qobject_cast<QAbstractButton *>(focused))
            button->click();
        else
            SelectNext(focused);
        return true;
    });
}

void SetOnExit(QWidget *control, std::function<void()> onExit)
{
    control->installEventFilter(new ExitFilter(control, std::move(onExit)));
}

bool ExitLeaves(const QWidget *container)
{
    const QWidget *next = QApplication::focusWidget();
    return !next || !container->isAncestorOf(next);
}
