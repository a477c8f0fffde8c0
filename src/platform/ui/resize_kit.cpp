/*
 * Keeps a snapshot of the controls' geometry and fonts and lays them out from it at each resize of
 * the form. Switching on captures, then rescales; switching off puts the snapshot back and drops
 * it. Scaling starts from the snapshot and not from the present sizes, so rounding errors do not
 * pile up over many resizes.
 */
#include "platform/ui/resize_kit.h"

#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cmath>

// The form becomes the kit's QObject parent, so a kit made with new is deleted along with it.
TResizeKit::TResizeKit(QWidget *form, QSize designSize) : QObject(form), fForm(form), fDesign(designSize)
{
    form->installEventFilter(this);
}

void TResizeKit::SetEnabled(bool on)
{
    // Switching on twice would otherwise capture already scaled controls as the base.
    if (on == fEnabled)
        return;
    if (on) {
        Capture();
        // Must be set before Rescale, which does nothing while the kit is off.
        fEnabled = true;
        Rescale();
    } else {
        Restore();
        fEnabled = false;
    }
}

namespace {

// Panels and plain widgets hold controls of the window; the insides of
// grids, lists and combo boxes are laid out by their owners.
bool IsContainer(const QWidget *w)
{
    // Compares the exact class, not inheritance: item views also derive from QFrame and must not
    // be entered.
    const QMetaObject *m = w->metaObject();
    return m == &QFrame::staticMetaObject || m == &QWidget::staticMetaObject;
}

} // namespace

void TResizeKit::Capture()
{
    fBase.clear();
    std::vector<QWidget *> pending{fForm};
    while (!pending.empty()) {
        QWidget *parent = pending.back();
        pending.pop_back();
        for (QObject *o : parent->children()) {
            auto *w = qobject_cast<QWidget *>(o);
            // Child windows such as dialogs are placed in screen coordinates, not inside the form.
            if (!w || w->isWindow())
                continue;
            const QFont f = w->font();
            // Qt reports -1 for the size unit a font was not set in, which is how Restore and
            // Rescale later tell pixel fonts from point fonts.
            fBase.push_back(Base{w, w->geometry(), f.pointSizeF(), f.pixelSize()});
            if (IsContainer(w))
                pending.push_back(w);
        }
    }
}

void TResizeKit::Restore()
{
    for (const Base &b : fBase) {
        // The QPointer turns null when a control is deleted after the capture.
        if (!b.widget)
            continue;
        b.widget->setGeometry(b.geometry);
        QFont f = b.widget->font();
        if (b.pixelSize > 0)
            f.setPixelSize(b.pixelSize);
        else if (b.pointSize > 0)
            f.setPointSizeF(b.pointSize);
        b.widget->setFont(f);
    }
    fBase.clear();
}

void TResizeKit::Rescale()
{
    if (!fEnabled || fDesign.isEmpty())
        return;
    const qreal sx = qreal(fForm->width()) / fDesign.width();
    const qreal sy = qreal(fForm->height()) / fDesign.height();
    const qreal sf = std::min(sx, sy);
    fApplying = true;
    for (const Base &b : fBase) {
        if (!b.widget)
            continue;
        const QRect &g = b.geometry;
        const int left = int(std::lround(g.left() * sx));
        const int top = int(std::lround(g.top() * sy));
        // Scales the edges rather than the width, so that touching controls still touch. At 0.5, a
        // control at 101 with width 51 runs from 51 to 76, and its neighbour at 152 starts at 76;
        // a width rounded on its own to 26 would overlap it by a pixel.
        const int right = int(std::lround((g.left() + g.width()) * sx));
        const int bottom = int(std::lround((g.top() + g.height()) * sy));
        b.widget->setGeometry(left, top, right - left, bottom - top);
        QFont f = b.widget->font();
        if (b.pixelSize > 0)
            f.setPixelSize(std::max(1, int(std::lround(b.pixelSize * sf))));
        else if (b.pointSize > 0)
            f.setPointSizeF(std::max<qreal>(1, b.pointSize * sf));
        b.widget->setFont(f);
    }
    fApplying = false;
}

bool TResizeKit::eventFilter(QObject *watched, QEvent *event)
{
    // fApplying keeps a form resize set off by the layout itself from starting Rescale again
    // inside its own loop.
    if (watched == fForm && event->type() == QEvent::Resize && fEnabled && !fApplying)
        Rescale();
    return QObject::eventFilter(watched, event);
}
