/*
 * Attaches enter, key and double-click handlers to a control through one event filter object that
 * lives as the control's child. The setters find or create that object, so handlers of different
 * kinds share it and setting the same kind again replaces the old one. Key presses from Qt and
 * from DeliverKeyDown reach the same handler.
 */
#include "platform/ui/control_events.h"

#include <QAbstractScrollArea>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {

// The handlers of one control, living as its child.
class ControlEvents : public QObject {
public:
    explicit ControlEvents(QWidget *control) : QObject(control), control_(control)
    {
        control->installEventFilter(this);
        // A scroll area gets its mouse events on the viewport, so without this a double click on a
        // grid's cells would be missed.
        if (auto *area = qobject_cast<QAbstractScrollArea *>(control))
            area->viewport()->installEventFilter(this);
    }

    std::function<void()> enter, dblClick;
    std::function<bool(QKeyEvent *)> keyDown;

protected:
    bool eventFilter(QObject *obj, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            // The viewport is filtered too, so focus and keys count only when they arrive at the
            // control itself.
            if (obj == control_ && enter && !Passing(static_cast<QFocusEvent *>(event)))
                enter();
            break;
        case QEvent::KeyPress:
            if (obj == control_ && keyDown)
                return keyDown(static_cast<QKeyEvent *>(event));
            break;
        case QEvent::MouseButtonDblClick:
            if (dblClick) {
                dblClick();
                return true;
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    // The focus coming back from a dialog, a popup or another window.
    static bool Passing(const QFocusEvent *e)
    {
        return e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason;
    }

    QWidget *control_;
};

ControlEvents *FindEvents(QWidget *control)
{
    // ControlEvents has no Q_OBJECT macro, so dynamic_cast finds it, not qobject_cast.
    for (QObject *child : control->children())
        if (auto *events = dynamic_cast<ControlEvents *>(child))
            return events;
    return nullptr;
}

ControlEvents &EventsOf(QWidget *control)
{
    ControlEvents *events = FindEvents(control);
    // The new object is not leaked: its constructor makes the control its parent.
    return events ? *events : *new ControlEvents(control);
}

} // namespace

void OnEnter(QWidget *control, std::function<void()> handler) { EventsOf(control).enter = std::move(handler); }

void OnKeyDown(QWidget *control, std::function<bool(QKeyEvent *)> handler)
{
    EventsOf(control).keyDown = std::move(handler);
}

void OnDblClick(QWidget *control, std::function<void()> handler) { EventsOf(control).dblClick = std::move(handler); }

bool DeliverKeyDown(QWidget *control, QKeyEvent *event)
{
    const ControlEvents *events = FindEvents(control);
    return events && events->keyDown && events->keyDown(event);
}

bool IsEnterKey(const QKeyEvent *event) { return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter; }
