/*
 * Disables the top-level windows and shows the wait cursor when the first block starts, and undoes
 * both when the last one ends; blocks in between only change the depth. A pause uses the same
 * window list to enable those windows and disable them again. The state is shared without a lock,
 * so blocks and pauses belong on the GUI thread.
 */
#include "platform/ui/input_block.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace {

int depth = 0;
bool lifted = false;   // a pause holds the block lifted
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
        // A window already disabled is not noted, so the block's end leaves it disabled.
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
    // A pause has already taken the wait cursor off; a second restore would remove somebody
    // else's.
    if (!lifted)
        QApplication::restoreOverrideCursor();
}

bool TInputBlock::Active()
{
    return depth > 0;
}

TInputBlockPause::TInputBlockPause()
{
    // A pause inside another keeps paused_ false, so only the outer one puts the block back.
    if (depth == 0 || lifted)
        return;
    lifted = paused_ = true;
    for (const QPointer<QWidget> &w : Disabled())
        if (w)
            w->setEnabled(true);
    QApplication::restoreOverrideCursor();
}

TInputBlockPause::~TInputBlockPause()
{
    if (!paused_)
        return;
    lifted = false;
    if (depth == 0)
        return;   // the block ended meanwhile
    for (const QPointer<QWidget> &w : Disabled())
        if (w)
            w->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
}
