/*
 * Carries a report from template to output. Loading fills FTemplate, PrepareReport lays it out
 * into FPaginas, and the PDF, printer and preview calls work from those pages without laying
 * anything out again. Changing the template or data therefore shows only after another
 * PrepareReport.
 */
#include "platform/report/report.h"

#include "platform/report/model/template_loader.h"
#include "platform/report/preview/preview_window.h"
#include "platform/report/report_error.h"

namespace Report {

void TReport::LoadFromFile(const QString &caminho)
{
    // Loaded before FileName changes, so a throw leaves both the old template and its name.
    FTemplate = CarregarModeloDeArquivo(caminho);
    FileName = caminho;
}

void TReport::LoadFromText(const QByteArray &texto)
{
    FTemplate = CarregarModeloDeTexto(texto);
    FileName.clear();
}

TReportTemplate &TReport::Template()
{
    if (!FTemplate)
        throw EReport(QStringLiteral("Nenhum modelo de relatório carregado"));
    return *FTemplate;
}

TReportComponent *TReport::FindObject(const QString &nome)
{
    return FTemplate ? FTemplate->FindObject(nome) : nullptr;
}

bool TReport::PrepareReport(bool ClearLastReport)
{
    // Built apart from FPaginas, so a throw keeps the pages prepared earlier.
    QList<TPreparedPage> novas = PrepararPaginas(Template(), FDataSets, OnBeforePrint);
    // Read now because novas is moved from below.
    const bool preparadas = !novas.isEmpty();
    if (ClearLastReport)
        FPaginas = std::move(novas);
    else
        FPaginas.append(std::move(novas));
    return preparadas;
}

void TReport::ExportToPdf(const QString &arquivo) const { GravarPdf(FPaginas, arquivo, PdfProperties); }

bool TReport::Print() const { return Imprimir(FPaginas, PrintOptions); }

void TReport::ShowPreparedReport(QWidget *pai) const
{
    TPreviewWindow janela(FPaginas, PreviewOptions, PrintOptions, PdfProperties, pai);
    // Blocks until the window closes, so janela can live on the stack.
    janela.exec();
}

void VisualizarModelo(const QByteArray &texto, const QList<TReportDataSource *> &conjuntos, QWidget *pai)
{
    TReport r;
    r.LoadFromText(texto);
    r.DataSets() = conjuntos;
    r.PrepareReport();
    r.ShowPreparedReport(pai);
}

} // namespace Report
