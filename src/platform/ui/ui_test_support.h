// Test support: an offscreen QApplication for the test's lifetime, unless
// one already exists.
//
//   TEST(EditMask, ...) { TestApplication app; QLineEdit ed; ... }
#pragma once

#include <QApplication>

#include <memory>

class TestApplication {
public:
    TestApplication()
    {
        if (!qApp) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            own_ = std::make_unique<QApplication>(argc_, argv_);
        }
    }

private:
    int argc_ = 1;
    char name_[8] = "ui_test";
    char *argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> own_;
};
