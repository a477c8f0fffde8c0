#include "platform/ui/input_block.h"

#include "testing/offscreen_app.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(InputBlock, DisablesEveryWindowAndGivesThemBackOnEveryPath)
{
    OffscreenApp();
    QWidget a, b, off;
    off.setEnabled(false);   // stays as it was
    try {
        TInputBlock block;
        EXPECT_TRUE(TInputBlock::Active());
        EXPECT_FALSE(a.isEnabled());
        EXPECT_FALSE(b.isEnabled());
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            TInputBlock nested;
        }
        EXPECT_FALSE(a.isEnabled());   // the outer block still holds
        throw std::runtime_error("falha no meio");
    } catch (const std::runtime_error &) {
    }
    EXPECT_FALSE(TInputBlock::Active());
    EXPECT_TRUE(a.isEnabled());
    EXPECT_TRUE(b.isEnabled());
    EXPECT_FALSE(off.isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
