#include "platform/ui/window_helpers.h"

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
    if (QWidget *owner = window->parentWidget())
        window->move(owner->window()->geometry().center() - window->rect().center());
}
