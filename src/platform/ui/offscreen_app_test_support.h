// Test support: the one QApplication of a window test program, on the
// offscreen platform with one screen of 1366 x 768 (the smallest desktop the
// windows must fit) and the program's window font, made at the first call.
//
//   TEST(Window, Shows) { OffscreenApp(); TfrmX frm; frm.show(); ... }
#pragma once

#include "platform/ui/window_font.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

inline QApplication &OffscreenApp()
{
    static int argc = 1;
    static char name[] = "vnf_test";
    static char *argv[] = {name, nullptr};
    if (!qApp) {
        // The platform reads its screens from a file; programs run by a test
        // inherit the setting, so the file stays. Test programs start side by
        // side: one that finds the file as it should be leaves it alone, and
        // one that writes it replaces it whole.
        const QString config = QDir::tempPath() + QStringLiteral("/vnf-offscreen-1366x768.json");
        const QByteArray tela = R"({"screens": [{"name": "tela", "x": 0, "y": 0, "width": 1366, "height": 768,)"
                                R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
        QFile atual(config);
        if (!atual.open(QIODevice::ReadOnly) || atual.readAll() != tela) {
            QSaveFile f(config);
            if (f.open(QIODevice::WriteOnly)) {
                f.write(tela);
                f.commit();
            }
        }
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());
        new QApplication(argc, argv);
        ApplyWindowFont();
    }
    return *static_cast<QApplication *>(qApp);
}
