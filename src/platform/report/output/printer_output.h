// Prints prepared pages on a printer (QPrinter, CUPS): printer by name,
// copies, the print dialog first when asked, the job's name. Each page
// goes out in its own size (an 80 mm roll as tall as its content).
//
//   Report::TPrintOptions o;
//   o.PrinterName = u"Bematech"_s;
//   o.Copies = 2;
//   Report::Imprimir(report.PreparedPages(), o);
#pragma once

#include <QList>
#include <QString>

class QPrinter;

namespace Report {

struct TPreparedPage;

struct TPrintOptions {
    QString PrinterName; // empty: the default printer
    int Copies = 1;
    bool ShowDialog = false;
    QString JobName;
};

// Whether that printer exists; for an empty name, whether a default printer is set.
bool ImpressoraDisponivel(const QString &nome);

// False when the user cancels the dialog; raises EReport for a printer
// that does not exist or does not start.
bool Imprimir(const QList<TPreparedPage> &paginas, const TPrintOptions &opcoes);

// Prints on a printer already set up (its copy count honoured even where
// the driver does not make copies).
void ImprimirEm(QPrinter &impressora, const QList<TPreparedPage> &paginas);

} // namespace Report
