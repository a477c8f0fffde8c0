#include "platform/ui/enter_focus.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace {

class EnterFilter : public QObject {
public:
    explicit EnterFilter(QWidget *window) : QObject(window), window_(window) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w || w->window() != window_)
            return false;
        if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            button->click();
            return true;
        }
        QWidget *next = w->nextInFocusChain();
        while (next && next != w &&
               (!(next->focusPolicy() & Qt::TabFocus) || !next->isEnabled() || !next->isVisible() ||
                next->window() != window_ || next->focusProxy()))
            next = next->nextInFocusChain();
        if (next && next != w)
            next->setFocus(Qt::TabFocusReason);
        return true;
    }

private:
    QWidget *window_;
};

// Watches one control; keeps the exit handler.
class ExitFilter : public QObject {
public:
    ExitFilter(QWidget *control, std::function<void()> onExit) : QObject(control), onExit_(std::move(onExit)) {}

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::FocusOut || running_)
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        // Qt has already named the next control the focus widget: an exit
        // that sets the focus itself replaces it, and Qt then gives the
        // control the user went to no focus-in.
        running_ = true;
        QPointer<QObject> alive(this);
        onExit_();
        if (alive)
            running_ = false;
        return false;
    }

private:
    std::function<void()> onExit_;
    bool running_ = false;
};

void Watch(QObject *filter, QWidget *w)
{
    w->installEventFilter(filter);
    for (QWidget *child : w->findChildren<QWidget *>())
        child->installEventFilter(filter);
}

} // namespace

void EnterMovesFocus(QWidget *window)
{
    Watch(new EnterFilter(window), window);
}

void SetOnExit(QWidget *control, std::function<void()> onExit)
{
    control->installEventFilter(new ExitFilter(control, std::move(onExit)));
}
