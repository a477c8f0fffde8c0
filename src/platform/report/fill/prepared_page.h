// Prepared pages: what the filler lays out and the renderers draw. Every
// item is placed in millimetres from the top-left corner of the page's
// printable area, so margins may change after preparing (a roll page's
// height follows its margins).
//
//   for (Report::TPreparedPage &p : report.PreparedPages())
//       p.Margins.Top = 5;                       // content moves down 5 mm
//   double alturaDoRolo = paginas[0].Height();   // content + top + bottom
#pragma once

#include "platform/report/model/report_template.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QStringList>

namespace Report {

// Inset of a text object's lines from its frame.
inline constexpr double kRecuoTextoX = 0.5;
inline constexpr double kRecuoTextoY = 0.3;

struct TPreparedItem {
    TObjectKind Kind = TObjectKind::Text;
    QString Name;   // the template object's
    QRectF Rect;    // mm, from the printable area's top-left corner
    QColor Color = Qt::black;
    QColor Fill;    // invalid: transparent
    double LineWidth = 0.2;
    // Text: lines already broken, drawn one under the other.
    QStringList Lines;
    double LineHeight = 0;
    TFontSpec Font;
    THAlign HAlign = THAlign::Left;
    TVAlign VAlign = TVAlign::Top;
    unsigned Frame = fsNone;
    // Picture.
    QImage Picture;
    bool KeepAspectRatio = true;
    bool Center = true;
    // QR Code: Modules x Modules, one byte per module (1 dark).
    int Modules = 0;
    QByteArray Dark;
    // Barcode: bars as start and width, in fractions of Rect's width.
    QList<QPair<double, double>> Bars;
};

struct TPreparedPage {
    double Width = 210;
    double PaperHeight = 297;
    // A roll is as tall as its content (ContentHeight) plus its margins.
    bool Roll = false;
    double ContentHeight = 0;
    TMargins Margins;
    // Number of this page in its document and the document's page count.
    int PageNo = 1;
    int TotalPages = 1;
    QList<TPreparedItem> Items;

    double Height() const { return Roll ? ContentHeight + Margins.Top + Margins.Bottom : PaperHeight; }
};

} // namespace Report

// Items and pages move in memory as their bytes: a growing list of them
// takes no copies.
Q_DECLARE_TYPEINFO(Report::TPreparedItem, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(Report::TPreparedPage, Q_RELOCATABLE_TYPE);
