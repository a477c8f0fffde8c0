/*
 * Lets a window's handler see key presses before its controls, and moves the focus along the tab
 * order. The filter sits on the application, since a key press goes first to the focused control
 * and a filter on the window alone would miss those the control accepts. SelectNext and
 * SelectPrevious walk Qt's focus chain in opposite directions under the same test.
 */
#include "platform/ui/key_preview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace {

// Sees the key presses of every widget of one window. A key press that no
// control accepts travels up to the parents as the same event: it is shown
// to the handler once, at its first receiver.
class KeyPreviewFilter : public QObject {
public:
    KeyPreviewFilter(QWidget *window, std::function<bool(QKeyEvent *)> handler)
        : QObject(window), window_(window), handler_(std::move(handler))
    {
        qApp->installEventFilter(this);
    }
    ~KeyPreviewFilter() override
    {
        if (qApp)
            qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject *obj, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress) {
            // Events are told apart by address, and a later key press may reuse one. Forgetting it
            // at any other event, such as the key's release, keeps the new press from being taken
            // for the old.
            seen_ = nullptr;
            return false;
        }
        if (event == seen_ || !obj->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(obj);
        if (widget->window() != window_)
            return false;
        seen_ = event;
        // True stops the event here, so the control never receives it.
        return handler_(static_cast<QKeyEvent *>(event));
    }

private:
    QPointer<QWidget> window_;
    std::function<bool(QKeyEvent *)> handler_;
    const QEvent *seen_ = nullptr;
};

bool CanTakeFocus(const QWidget *w)
{
    // A widget with a focus proxy is passed over, as the focus would land on another widget.
    return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
}

} // namespace

void SetKeyPreview(QWidget *window, std::function<bool(QKeyEvent *)> handler)
{
    for (QObject *child : window->children())
        if (auto *old = dynamic_cast<KeyPreviewFilter *>(child)) {
            // Deleting the filter takes it out of the list being walked, so the loop must stop at
            // once.
            delete old;
            break;
        }
    if (handler)
        new KeyPreviewFilter(window, std::move(handler));
}

void SetTabOrder(std::initializer_list<QWidget *> widgets)
{
    QWidget *previous = nullptr;
    for (QWidget *w : widgets) {
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

void SelectPrevious(QWidget *current)
{
    // The chain is a ring: coming back to the start means that no other control can take the
    // focus, which then stays put.
    for (QWidget *w = current->previousInFocusChain(); w && w != current; w = w->previousInFocusChain()) {
        if (w->window() == current->window() && CanTakeFocus(w)) {
            w->setFocus(Qt::BacktabFocusReason);
            return;
        }
    }
}

void SelectNext(QWidget *current)
{
    for (QWidget *w = current->nextInFocusChain(); w && w != current; w = w->nextInFocusChain()) {
        if (w->window() == current->window() && CanTakeFocus(w)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}
