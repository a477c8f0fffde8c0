// Lays a template out over its data sets into prepared pages: bands in
// order, master data once per row, a group band before the rows where its
// key changes, page header, column header and page
// footer again on every page the rows run over, growing texts pushing
// their band, [Page] and [TotalPages] counted per document. The
// before-print handler sees every band and object just before it prints
// and may hide it or change it.
//
//   QList<Report::TPreparedPage> paginas =
//       Report::PrepararPaginas(modelo, {&itens, &totais}, [](Report::TReportComponent &c) {
//           if (c.Name == u"Memo25") c.Visible = false;
//       });
#pragma once

#include "platform/report/data/data_source.h"
#include "platform/report/fill/prepared_page.h"
#include "platform/report/model/report_template.h"

#include <functional>

namespace Report {

using TBeforePrint = std::function<void(TReportComponent &)>;

// Raises EReport for an expression naming a data set that is not in
// `conjuntos` or a field it lacks, a bad format, a missing picture file or
// a value no symbol can hold.
QList<TPreparedPage> PrepararPaginas(TReportTemplate &modelo, const QList<TReportDataSource *> &conjuntos,
                                     const TBeforePrint &antesDeImprimir);

} // namespace Report
