// How the preview window opens: zoom mode, the icons of its border and
// whether its buttons show captions.
//
//   report.PreviewOptions.ZoomMode = Report::zmPageWidth;
//   report.PreviewOptions.BorderIcons = Report::biSystemMenu | Report::biMaximize;
#pragma once

#include <QString>

namespace Report {

enum TZoomMode { zmDefault, zmWholePage, zmPageWidth, zmManyPages };

enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };

struct TPreviewOptions {
    TZoomMode ZoomMode = zmDefault;
    unsigned BorderIcons = biSystemMenu | biMinimize | biMaximize;
    bool ShowCaptions = false;
    QString Caption = QStringLiteral("Visualização");
};

} // namespace Report
