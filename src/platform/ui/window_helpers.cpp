/*
 * Sets up buttons, window positions and edit widths the same way for the windows that call it.
 */
#include "platform/ui/window_helpers.h"

#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

QPushButton *NewButton(const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    return b;
}

void CenterOnOwner(QWidget *window)
{
    // owner->window() is the top-level window, so a control deep inside it can serve as parent
    // too.
    if (QWidget *owner = window->parentWidget())
        window->move(owner->window()->geometry().center() - window->rect().center());
}

void WideEnoughFor(QLineEdit *edit, const QString &longest)
{
    // The frame and Qt's text margins on both sides.
    constexpr int kMargens = 2 * 2 + 2 * 2 + 4;
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(longest) + kMargens);
}
