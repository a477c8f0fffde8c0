/*
 * Loads report templates from the resources compiled into the program and keeps the one
 * replaceable function that shows a prepared report.
 */
#include "registers/reports/report_preview.h"

#include "platform/report/report.h"
#include "platform/report/report_error.h"

#include <QFile>

TMostrarRelatorio &MostrarRelatorio()
{
    // Created on the first call and returned by reference, so assigning to the result changes the
    // showing for later callers.
    static TMostrarRelatorio mostrar = [](Report::TReport &r, QWidget *janela) {
        r.PreviewOptions.ZoomMode = Report::zmPageWidth;
        r.ShowPreparedReport(janela);
    };
    return mostrar;
}

void CarregarModeloRelatorio(Report::TReport &relatorio, const QString &nome)
{
    QFile f(QStringLiteral(":/relatorios/%1.xml").arg(nome));
    if (!f.open(QIODevice::ReadOnly))
        throw Report::EReport(QStringLiteral("Modelo de relatório \"%1\" ausente").arg(nome));
    relatorio.LoadFromText(f.readAll());
}
