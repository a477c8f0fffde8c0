/*
 * Checks the key preview with simulated keys and the focus movement with a tab order that differs
 * from the layout. Each test keeps its application in a local declared before the widgets, so that
 * it is destroyed after them.
 */
#include "platform/ui/key_preview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// An application for the test's lifetime, unless one runs already.
std::unique_ptr<QApplication> Application()
{
    // QApplication keeps references to argc and argv, so they must outlive this function.
    static int argc = 1;
    static char name[] = "platform_ui_test";
    static char *argv[] = {name, nullptr};
    if (qApp)
        return nullptr;
    // The platform is chosen when the application is built, so this has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QApplication>(argc, argv);
}

} // namespace

TEST(KeyPreview, TheWindowSeesKeysFirstAndMayConsumeThem)
{
    auto app = Application();
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *edit = new QLineEdit(&window);
    layout->addWidget(edit);
    window.show();
    edit->setFocus();

    QStringList seen;
    SetKeyPreview(&window, [&](QKeyEvent *e) {
        seen << QKeySequence(e->key()).toString();
        return e->key() == Qt::Key_F2; // F2 is the window's; letters reach the edit
    });
    QTest::keyClick(edit, Qt::Key_A);
    QTest::keyClick(edit, Qt::Key_F2);
    QTest::keyClick(edit, Qt::Key_F5); // no control takes it: it climbs to the window, seen once
    EXPECT_EQ(seen, QStringList({"A", "F2", "F5"}));
    // F2 was seen but consumed, and F5 types nothing, so only the letter is in the edit.
    EXPECT_EQ(edit->text(), "a");

    QWidget other;
    auto *otherEdit = new QLineEdit(&other);
    other.show();
    QTest::keyClick(otherEdit, Qt::Key_B);
    EXPECT_EQ(seen.size(), 3); // another window's keys are not previewed

    SetKeyPreview(&window, nullptr);
    QTest::keyClick(edit, Qt::Key_F2);
    EXPECT_EQ(seen.size(), 3);
}

TEST(KeyPreview, SelectNextSkipsHiddenAndDisabledControlsInTabOrder)
{
    auto app = Application();
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    QLineEdit *a = new QLineEdit, *b = new QLineEdit, *c = new QLineEdit, *d = new QLineEdit;
    auto *ok = new QPushButton("OK");
    // The widgets enter the layout in reverse, so the order expected below can come only from
    // SetTabOrder.
    for (QWidget *w : {static_cast<QWidget *>(ok), static_cast<QWidget *>(d), static_cast<QWidget *>(c),
                       static_cast<QWidget *>(b), static_cast<QWidget *>(a)})
        layout->addWidget(w);
    SetTabOrder({a, b, c, d, ok});
    b->setEnabled(false);
    c->hide();
    window.show();
    // A focus widget is reported only for an active window, and there is no window manager here to
    // activate this one.
    QApplication::setActiveWindow(&window);
    a->setFocus();
    SelectNext(a);
    // b is disabled and c hidden, so the next after a is d.
    EXPECT_EQ(QApplication::focusWidget(), d);
    SelectNext(d);
    EXPECT_EQ(QApplication::focusWidget(), ok);
    c->show();
    SelectNext(a);
    // With c visible again the walk from a skips only b.
    EXPECT_EQ(QApplication::focusWidget(), c);
}
