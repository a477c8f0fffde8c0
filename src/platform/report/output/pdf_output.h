// Writes prepared pages to a PDF file (QPdfWriter, fonts embedded as
// subsets), each page its own size, with the document properties given.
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
