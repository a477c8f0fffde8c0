/*
 * Checks that a block disables the windows and restores them, also when an exception ends it, and
 * that a message box lifts it while open. The state is read from the widgets and from the
 * application's override cursor, which is null when none is set.
 */
#include "platform/ui/input_block.h"

#include "platform/ui/box_script.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/offscreen_app_test_support.h"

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
        // Leaving by exception runs the block's destructor during unwinding, before the checks
        // after the catch.
        throw std::runtime_error("falha no meio");
    } catch (const std::runtime_error &) {
    }
    EXPECT_FALSE(TInputBlock::Active());
    EXPECT_TRUE(a.isEnabled());
    EXPECT_TRUE(b.isEnabled());
    EXPECT_FALSE(off.isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A box shown under the block can be answered: the windows are enabled while
// it is open and disabled again after it.
TEST(InputBlock, ABoxLiftsTheBlockWhileItIsOpen)
{
    OffscreenApp();
    QWidget a;
    // Stands in for the real dialog and notes the state at the moment the box would be open.
    class Recorder : public TBoxHandler {
    public:
        explicit Recorder(QWidget &w) : w_(w) {}
        TBoxAnswer Show(const TBoxRequest &) override
        {
            enabled = w_.isEnabled();
            cursor = QApplication::overrideCursor() != nullptr;
            return {};
        }
        // Both start at the value the test rejects, so the checks pass only if Show really ran.
        bool enabled = false, cursor = true;

    private:
        QWidget &w_;
    } recorder(a);
    TBoxHandler *previous = SetBoxHandler(&recorder);
    {
        TInputBlock block;
        ShowMessage("Arquivo NFe Inválido");
        EXPECT_TRUE(recorder.enabled);
        EXPECT_FALSE(recorder.cursor);
        EXPECT_FALSE(a.isEnabled());
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_TRUE(a.isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The recorder is a local object, so the former handler must be back before it goes out of
    // scope.
    SetBoxHandler(previous);
}

} // namespace
