// The one font of the program's windows: the family and size their layouts
// are measured in, set at start-up whatever the system's default sans font
// is, so that what reads whole on one machine reads whole on every machine.
// Reports and receipts keep the fonts their templates name.
//
//   QApplication app(argc, argv);
//   ApplyWindowFont();   // QApplication::font(): "DejaVu Sans", 9 pt
#pragma once

#include <QString>

// "DejaVu Sans" (Debian's fonts-dejavu-core, installed with the program).
QString WindowFontFamily();
// 9: the point size of every window's text but where a window sets its own.
int WindowFontPointSize();

// Makes the window font the application's font; call once the QApplication
// exists, before any window is made.
void ApplyWindowFont();
