// TReport: the report object. Loads a template (from a file or from its
// text), runs it over the data sets enabled for it, calls OnBeforePrint for
// every band and object about to print, keeps the prepared pages (several
// documents may be appended into one job) and sends them to the preview,
// a printer or a PDF file.
//
//   Report::TReport r;
//   r.LoadFromFile(u"nfce.xml"_s);                  // or LoadFromText(xml)
//   r.DataSets() = {&identificacao, &itens};
//   r.OnBeforePrint = [&](Report::TReportComponent &c) {
//       if (c.Name == u"Memo25") c.Visible = temContingencia;
//   };
//   r.PrepareReport();                              // first document
//   r.PrepareReport(false);                         // second one appended
//   r.PdfProperties.Title = u"Nota Fiscal Eletrônica"_s;
//   r.ExportToPdf(u"/tmp/notas.pdf"_s);
#pragma once

#include "platform/report/data/data_source.h"
#include "platform/report/fill/prepared_page.h"
#include "platform/report/fill/report_filler.h"
#include "platform/report/model/report_template.h"
#include "platform/report/output/pdf_output.h"
#include "platform/report/output/printer_output.h"
#include "platform/report/preview/preview_options.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace Report {

class TReport {
public:
    // Both raise EReport for a file that cannot be read or is not our
    // template format; the template loaded before is then kept.
    void LoadFromFile(const QString &caminho);
    // The template's own text (UTF-8); FileName is cleared.
    void LoadFromText(const QByteArray &texto);
    // The file the template came from; empty for one loaded from text.
    QString FileName;
    bool Loaded() const { return FTemplate.has_value(); }
    // Raises EReport when no template is loaded.
    TReportTemplate &Template();

    // The data sets the template may read; others are unknown to it.
    QList<TReportDataSource *> &DataSets() { return FDataSets; }
    // A band or object of the template by name; null when absent.
    TReportComponent *FindObject(const QString &nome);

    TBeforePrint OnBeforePrint;

    // Lays the template out over the data sets: the pages replace the
    // prepared ones, or are appended to them (their own page numbers).
    // True when pages were prepared. Raises EReport (no template, unknown
    // data set or field, bad value).
    bool PrepareReport(bool ClearLastReport = true);
    QList<TPreparedPage> &PreparedPages() { return FPaginas; }

    TPrintOptions PrintOptions;
    TPreviewOptions PreviewOptions;
    TPdfProperties PdfProperties;

    // Raises EReport when nothing is prepared or the file cannot be written.
    void ExportToPdf(const QString &arquivo) const;
    // With PrintOptions; false when the user cancels the print dialog.
    bool Print() const;
    // The modal preview of the prepared pages (print and save PDF from it).
    void ShowPreparedReport(QWidget *pai = nullptr) const;

private:
    std::optional<TReportTemplate> FTemplate;
    QList<TReportDataSource *> FDataSets;
    QList<TPreparedPage> FPaginas;
};

// The modal preview of a template's text laid out over the data sets given
// (the template editor's preview). Raises EReport as TReport does.
void VisualizarModelo(const QByteArray &texto, const QList<TReportDataSource *> &conjuntos, QWidget *pai = nullptr);

} // namespace Report
