// Where the parts of a prepared item go on the page, the same for every
// output (the painter of the preview and the printer, the PDF writer): the
// lines of a text, a picture's rectangle and image, a QR Code's dark runs
// and a barcode's bars. Lengths in the output's own unit unless named mm.
//
//   double y = r.top() + Report::TopoDasLinhas(item) * pxPorMm;        // first line's top
//   double x = r.left() + Report::InicioDaLinha(item, larguraMm) * pxPorMm;
//   for (const QRectF &m : Report::TrechosEscuros(item, r)) fill(m);
#pragma once

#include <QImage>
#include <QList>
#include <QRectF>

namespace Report {

struct TPreparedItem;

// Millimetres from the text item's top to its first line's top.
double TopoDasLinhas(const TPreparedItem &texto);
// Millimetres from the text item's left to the left end of a line as wide
// as larguraMm (ignored for a left-aligned text).
double InicioDaLinha(const TPreparedItem &texto, double larguraMm);

// A picture as drawn in r: where, and the image, small ones (a QR bitmap of
// one pixel per module) enlarged pixel by pixel so that their edges stay
// sharp at pxPorUnidade pixels per unit of r.
struct TFiguraPosta {
    QRectF Rect;
    QImage Imagem;
};
TFiguraPosta FiguraPosta(const TPreparedItem &figura, const QRectF &r, double pxPorUnidade);

// The QR Code's dark modules in r, run by run along each row, a module of
// quiet zone around the symbol.
QList<QRectF> TrechosEscuros(const TPreparedItem &qr, const QRectF &r);
// The barcode's bars in r.
QList<QRectF> Barras(const TPreparedItem &codigo, const QRectF &r);

} // namespace Report
