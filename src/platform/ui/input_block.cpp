#include "platform/ui/input_block.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace {

int depth = 0;
std::vector<QPointer<QWidget>> &Disabled()
{
    static std::vector<QPointer<QWidget>> windows;
    return windows;
}

} // namespace

TInputBlock::TInputBlock()
{
    if (depth++ > 0)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isEnabled()) {
            w->setEnabled(false);
            Disabled().emplace_back(w);
        }
    }
}

TInputBlock::~TInputBlock()
{
    if (--depth > 0)
        return;
    for (const QPointer<QWidget> &w : Disabled())
        if (w)
            w->setEnabled(true);
    Disabled().clear();
    QApplication::restoreOverrideCursor();
}

bool TInputBlock::Active()
{
    return depth > 0;
}
