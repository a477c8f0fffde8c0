/*
 * Sends a list of prepared pages to a printer as one job, and answers whether a named or default
 * printer exists. Imprimir builds the QPrinter from the options, lets the print dialog change it
 * when asked, and hands it to ImprimirEm, which paints page after page. A printer that is missing
 * or does not start is reported as EReport.
 */
#include "platform/report/output/printer_output.h"

#include "platform/report/fill/prepared_page.h"
#include "platform/report/render/page_painter.h"
#include "platform/report/report_error.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace Report {

void ImprimirEm(QPrinter &impressora, const QList<TPreparedPage> &paginas)
{
    if (paginas.isEmpty())
        return;
    impressora.setFullPage(true);
    impressora.setPageLayout(LayoutDaPagina(paginas.first()));
    // Where the driver makes no copies, the pages are sent again.
    const int vezes = impressora.supportsMultipleCopies() ? 1 : std::max(1, impressora.copyCount());
    QPainter p;
    if (!p.begin(&impressora))
        throw EReport(QStringLiteral("Impressora \"%1\" não pôde iniciar a impressão").arg(impressora.printerName()));
    // Beginning the job already opens a page, so only later pages call newPage, after setting
    // their layout because it applies to the page about to open. The flag spans all the passes: 2
    // pages sent 3 times make 5 newPage calls.
    bool primeira = true;
    TPintorPaginas pintor;
    for (int c = 0; c < vezes; ++c)
        for (const TPreparedPage &pagina : paginas) {
            if (!primeira) {
                impressora.setPageLayout(LayoutDaPagina(pagina));
                impressora.newPage();
            }
            primeira = false;
            pintor.Pintar(p, pagina);
        }
    p.end();
}

bool ImpressoraDisponivel(const QString &nome)
{
    return nome.isEmpty() ? !QPrinterInfo::defaultPrinterName().isEmpty()
                          : QPrinterInfo::availablePrinterNames().contains(nome);
}

// An empty list also gives false, before any printer is looked up.
bool Imprimir(const QList<TPreparedPage> &paginas, const TPrintOptions &opcoes)
{
    if (paginas.isEmpty())
        return false;
    QPrinter impressora(QPrinter::HighResolution);
    if (!opcoes.PrinterName.isEmpty()) {
        if (!QPrinterInfo::availablePrinterNames().contains(opcoes.PrinterName))
            throw EReport(QStringLiteral("Impressora \"%1\" não encontrada").arg(opcoes.PrinterName));
        impressora.setPrinterName(opcoes.PrinterName);
    } else if (QPrinterInfo::defaultPrinterName().isEmpty() && !opcoes.ShowDialog) {
        // With the dialog on, a missing default is let through, since the user can still pick a
        // printer there.
        throw EReport(QStringLiteral("Nenhuma impressora padrão configurada"));
    }
    impressora.setCopyCount(std::max(1, opcoes.Copies));
    impressora.setDocName(opcoes.JobName);
    if (opcoes.ShowDialog) {
        QPrintDialog dialogo(&impressora);
        if (dialogo.exec() != QDialog::Accepted)
            return false;
    }
    ImprimirEm(impressora, paginas);
    return true;
}

} // namespace Report
