// TPreviewWindow: the modal preview of prepared pages, with print, save as
// PDF, the four zoom modes and page navigation (buttons, PgUp/PgDn,
// Home/End). TReport::ShowPreparedReport opens it; tests drive it
// offscreen and grab it.
//
//   Report::TPreviewWindow w(report.PreparedPages(), report.PreviewOptions,
//                            report.PrintOptions, report.PdfProperties);
//   w.exec();
#pragma once

#include "platform/report/output/pdf_output.h"
#include "platform/report/output/printer_output.h"
#include "platform/report/preview/preview_options.h"

#include <QDialog>
#include <QList>

#include <functional>

class QAction;
class QLabel;
class QScrollArea;
class QToolBar;

namespace Report {

struct TPreparedPage;
class TPreviewPages;

class TPreviewWindow : public QDialog {
    Q_OBJECT
public:
    TPreviewWindow(const QList<TPreparedPage> &paginas, const TPreviewOptions &opcoes, const TPrintOptions &impressao,
                   const TPdfProperties &pdf, QWidget *pai = nullptr);
    ~TPreviewWindow() override;

    int PaginaAtual() const { return FPagina; }
    TZoomMode ZoomMode() const { return FZoom; }
    void SetZoomMode(TZoomMode modo);
    void IrParaPagina(int indice);
    // Writes the pages to a PDF file; raises EReport.
    void SalvarPdf(const QString &arquivo) const;

    // Asks where to save the PDF (a file dialog unless a test sets it);
    // empty cancels.
    std::function<QString()> PerguntarArquivoPdf;

    QAction *btImprimir, *btSalvarPdf, *btPaginaInteira, *btLarguraPagina, *btVariasPaginas, *btZoomPadrao;
    QAction *btPrimeira, *btAnterior, *btProxima, *btUltima;

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void btImprimirClick();
    void btSalvarPdfClick();
    void Atualizar();

    const QList<TPreparedPage> &FPaginas;
    TPrintOptions FImpressao;
    TPdfProperties FPdf;
    TZoomMode FZoom;
    int FPagina = 0;
    QToolBar *FBarra;
    QLabel *FRotulo;
    QScrollArea *FRolagem;
    TPreviewPages *FVista;
};

} // namespace Report
