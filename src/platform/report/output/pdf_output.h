// Writes prepared pages to a PDF file through cairo's PDF surface, each
// page its own size, with the document properties given: texts as runs of
// glyphs (a line one string, positioned once) in embedded font subsets with
// their ToUnicode maps, lines, rectangles, pictures, QR Codes and barcodes
// as vectors, placed as the preview and the printer place them.
//
//   Report::TPdfProperties props;
//   props.Title = u"Nota Fiscal Eletrônica"_s;
//   props.Author = u"vnFiscor"_s;
//   Report::GravarPdf(report.PreparedPages(), u"/tmp/nota.pdf"_s, props);
#pragma once

#include <QList>
#include <QString>

namespace Report {

struct TPreparedPage;

struct TPdfProperties {
    QString Title;
    QString Author;
    QString Subject;
    QString Keywords;
    QString Creator;
    QString Producer;
};

// Raises EReport when there are no pages or the file cannot be written.
void GravarPdf(const QList<TPreparedPage> &paginas, const QString &arquivo, const TPdfProperties &propriedades);

} // namespace Report
