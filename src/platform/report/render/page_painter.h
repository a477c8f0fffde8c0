// Draws prepared pages with QPainter, each page's top-left corner at the
// painter's origin, in the device's own resolution (fonts keep their point
// size): the preview and the printer draw through here, placing every part
// where the PDF writer places it (page_geometry.h). A TPintorPaginas keeps
// the fonts and the shaped lines it drew for the pages after: an output of
// many pages draws them all through one.
//
//   QPrinter impressora(QPrinter::HighResolution);
//   QPainter p(&impressora);
//   Report::TPintorPaginas pintor;
//   for (const Report::TPreparedPage &pagina : paginas)
//       pintor.Pintar(p, pagina);          // impressora.newPage() between them
//   Report::PintarPagina(p, paginas[0]);   // one page alone
#pragma once

#include <memory>

class QPageLayout;
class QPainter;

namespace Report {

struct TPreparedPage;

class TPintorPaginas {
public:
    TPintorPaginas();
    ~TPintorPaginas();
    TPintorPaginas(const TPintorPaginas &) = delete;
    TPintorPaginas &operator=(const TPintorPaginas &) = delete;

    void Pintar(QPainter &painter, const TPreparedPage &pagina);

    // The fonts and shaped lines kept (page_painter.cpp).
    struct TLinhasProntas;

private:
    std::unique_ptr<TLinhasProntas> FProntas;
};

void PintarPagina(QPainter &painter, const TPreparedPage &pagina);

// The printer's and the PDF's layout of a page: its own size, no margins.
QPageLayout LayoutDaPagina(const TPreparedPage &pagina);

} // namespace Report
