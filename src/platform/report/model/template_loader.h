// Reads a report template from our XML format into a TReportTemplate.
// Anything else (another program's template, a binary file, an unknown
// element or attribute, a bad number) raises EReport naming the line.
//
//   auto t = Report::CarregarModeloDeTexto(QByteArrayLiteral(
//       "<vnfreport version=\"1\"><page paper=\"roll80\" margins=\"2 2 2 2\">"
//       "<band type=\"masterData\" name=\"Itens\" dataset=\"Itens\" height=\"4\">"
//       "<text name=\"Desc\" left=\"0\" top=\"0\" width=\"76\" height=\"4\">[Itens.\"xProd\"]</text>"
//       "</band></page></vnfreport>"));
//
// The format (every length in millimetres, font sizes in points, numbers
// with a point as decimal separator, booleans "true"/"false"):
//
//   <vnfreport version="1">                     the root; one or more pages
//     <page name paper="A4|roll80|custom" orientation="portrait|landscape"
//           width height margins="left top right bottom">
//         A4 is 210 x 297 (297 x 210 landscape); roll80 is 80 wide and as
//         tall as its content plus margins; custom takes width and height.
//       <band type="..." name height dataset key printOnFirstPage visible printIf>
//           reportTitle   once, at the start (before the page header)
//           pageHeader    at the top of every page (printOnFirstPage="false":
//                         from the second page on)
//           columnHeader  above the rows of the masterData that follows it,
//                         again at the top of each page while they run
//           group         with key="DataSet.Field": before the first row of
//                         the masterData that follows it and before each
//                         row whose key differs from the previous row's
//           masterData    once per row of the data set named by dataset
//           footer        after the rows of the masterData before it
//                         (column header and footer only when it has rows)
//           pageFooter    at the bottom of every page
//           summary       once, at the end
//         printIf="DataSet.Field=value" (or !=): the band prints only when
//         the current row's field, as text and trimmed, equals the value.
//         A band holds objects and nested <band type="child"> elements,
//         printed right after it (a child's own children after the child).
//         <text name left top width height font="Arial" size="8" bold italic
//               align="left|center|right" valign="top|center|bottom"
//               wrap="true" grow="false" frame="ltrb" frameWidth color fill
//               format plain visible>Total: [Totais."vNF"]</text>
//             Expressions in brackets: [DataSet."Field"] (or [DataSet.Field]),
//             [Page] and [TotalPages] of the document. format applies to each
//             value: "number:2" (1.234,56), "integer" (1.234), "fixed:2"
//             (1234.56), "date:dd/MM/yyyy", "datetime:dd/MM/yyyy hh:mm:ss".
//             plain="true": the text as it is, brackets and all.
//             No text runs past its cell: wrap="true" breaks it into lines
//             inside the width (a word wider than it in pieces), the lines
//             that do not fit the height left out; wrap="false" cuts each
//             line at the cell's right edge, whatever the alignment.
//             grow: the object takes the height of its lines and pushes the
//             band and the objects that start below it.
//         <picture name left top width height file="logo.png"
//                  data="DataSet.Field" keepAspect="true" center="true"/>
//         <qrcode name left top width height>[NFe."qrCode"]</qrcode>
//         <barcode name type="code128" left top width height>[NFe."Chave"]</barcode>
//         <line name left top width height lineWidth color/>
//         <rect name left top width height lineWidth color fill/>
//
// Colours are "#rrggbb". Names are optional but unique when given. No DTD,
// no entities, no script.
#pragma once

#include "platform/report/model/report_template.h"

#include <QByteArray>
#include <QString>

namespace Report {

// Raises EReport with the file name when it cannot be read or parsed.
TReportTemplate CarregarModeloDeArquivo(const QString &caminho);
// `origem` names the source in messages.
TReportTemplate CarregarModeloDeTexto(const QByteArray &xml, const QString &origem = QString());

} // namespace Report
