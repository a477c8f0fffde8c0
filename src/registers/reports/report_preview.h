// How the report windows load their templates (project files built in as
// resources, ":/relatorios/<name>.xml") and show a prepared report: the
// engine's preview, which prints and writes PDF ("Documento PDF"). Tests
// replace the showing, e.g. to write the pages to a PDF file.
//
//   Report::TReport rl;
//   CarregarModeloRelatorio(rl, u"rel_vendas"_s);
//   rl.PrepareReport();
//   MostrarRelatorio()(rl, this);
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace Report {
class TReport;
}

using TMostrarRelatorio = std::function<void(Report::TReport &relatorio, QWidget *janela)>;

// The showing in force (by default the modal preview).
TMostrarRelatorio &MostrarRelatorio();
// Raises EReport when the template is not built in.
void CarregarModeloRelatorio(Report::TReport &relatorio, const QString &nome);
