// Draws a prepared page with QPainter, its top-left corner at the painter's
// origin, in the device's own resolution (fonts keep their point size).
// Every output (preview, printer, PDF) draws through here.
//
//   QPdfWriter w(arquivo);
//   QPainter p(&w);
//   Report::PintarPagina(p, paginas[0]);
#pragma once

class QPageLayout;
class QPainter;

namespace Report {

struct TPreparedPage;

void PintarPagina(QPainter &painter, const TPreparedPage &pagina);

// The printer's and the PDF's layout of a page: its own size, no margins.
QPageLayout LayoutDaPagina(const TPreparedPage &pagina);

} // namespace Report
