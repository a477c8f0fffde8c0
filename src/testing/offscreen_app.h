// Test support: the one QApplication of a window test program, on the
// offscreen platform, made at the first call. (Header-only; the test
// program links Qt Widgets.)
//
//   TEST(Window, Shows) { OffscreenApp(); TfrmX frm; frm.show(); ... }
#pragma once

#include <QApplication>

inline QApplication &OffscreenApp()
{
    static int argc = 1;
    static char name[] = "vnf_test";
    static char *argv[] = {name, nullptr};
    if (!qApp) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
    return *static_cast<QApplication *>(qApp);
}
