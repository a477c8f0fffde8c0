/*
 * Shows prepared pages in a modal dialog and lets the user move through them, zoom, print and save
 * a PDF. Buttons, keys and resizes change the current page, the zoom mode or the visible area, and
 * then go through Atualizar, which works out the scale and the number of pages and passes them to
 * TPreviewPages::Mostrar. The page widget sizes itself from those values and paints from them
 * later. Both classes read the caller's page list by reference, so it must outlive the window.
 */
#include "platform/report/preview/preview_window.h"

#include "platform/report/fill/prepared_page.h"
#include "platform/report/render/page_painter.h"
#include "platform/report/report_error.h"

#include <QAction>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Report {

namespace {
constexpr int kEspaco = 12; // pixels around and between pages
}

// The pages shown: the current one, or several side by side.
class TPreviewPages : public QWidget {
public:
    explicit TPreviewPages(const QList<TPreparedPage> &paginas) : FPaginas(paginas)
    {
        // The grey fill shows around the pages and below those shorter than their neighbours;
        // without auto-fill the palette colour would not be painted.
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
        setPalette(p);
    }

    // Expects primeira to be a valid index or the list to be empty, because Fim() limits just the
    // end of the range. The width starts with one gap and adds a page and a gap each time: two
    // pages 353 pixels wide give 12 + 365 + 365 = 742. The height is that of the tallest page plus
    // a gap above and below.
    void Mostrar(int primeira, int quantas, double pxPorMm)
    {
        FPrimeira = primeira;
        FQuantas = std::max(1, quantas);
        FPxMm = pxPorMm;
        int largura = kEspaco, altura = 0;
        for (int i = FPrimeira; i < Fim(); ++i) {
            const QSize s = Tamanho(FPaginas[i]);
            largura += s.width() + kEspaco;
            altura = std::max(altura, s.height());
        }
        setFixedSize(largura, altura + 2 * kEspaco);
        update();
    }

    // Sizing and painting both use this rounding, so the painted pages end exactly where the fixed
    // size expects them.
    QSize Tamanho(const TPreparedPage &p) const
    {
        return QSize(int(std::lround(p.Width * FPxMm)), int(std::lround(p.Height() * FPxMm)));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter tela(this);
        int x = kEspaco;
        for (int i = FPrimeira; i < Fim(); ++i) {
            const QSize s = Tamanho(FPaginas[i]);
            QImage imagem(s, QImage::Format_RGB32);
            // PintarPagina gets no scale argument, so the zoom travels in the image's resolution:
            // 3.78 pixels per mm becomes 3780 dots per metre. It must be set before the painter is
            // opened on the image.
            const int dpm = int(std::lround(FPxMm * 1000));
            imagem.setDotsPerMeterX(dpm);
            imagem.setDotsPerMeterY(dpm);
            imagem.fill(Qt::white);
            {
                // This painter has to end before the image is drawn on the widget, hence the inner
                // block.
                QPainter p(&imagem);
                PintarPagina(p, FPaginas[i]);
            }
            tela.drawImage(x, kEspaco, imagem);
            x += s.width() + kEspaco;
        }
    }

private:
    // One past the last page shown. Near the end of the list fewer pages appear than were asked
    // for: with 5 pages, starting at index 4 and asking for 3 gives 5, so one page is drawn.
    int Fim() const { return std::min<int>(int(FPaginas.size()), FPrimeira + FQuantas); }

    const QList<TPreparedPage> &FPaginas;
    int FPrimeira = 0;
    int FQuantas = 1;
    double FPxMm = 96 / 25.4;
};

// The print and PDF options are copied, but the pages are not: if the list shrank while the window
// is open, FPagina could point past its end.
TPreviewWindow::TPreviewWindow(const QList<TPreparedPage> &paginas, const TPreviewOptions &opcoes,
                               const TPrintOptions &impressao, const TPdfProperties &pdf, QWidget *pai)
    : QDialog(pai), FPaginas(paginas), FImpressao(impressao), FPdf(pdf), FZoom(opcoes.ZoomMode)
{
    setWindowTitle(opcoes.Caption);
    setModal(true);
    // CustomizeWindowHint drops the default title bar buttons, so just the ones chosen in
    // BorderIcons are added back.
    Qt::WindowFlags f = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (opcoes.BorderIcons & biSystemMenu)
        f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (opcoes.BorderIcons & biMinimize)
        f |= Qt::WindowMinimizeButtonHint;
    if (opcoes.BorderIcons & biMaximize)
        f |= Qt::WindowMaximizeButtonHint;
    if (opcoes.BorderIcons & biHelp)
        f |= Qt::WindowContextHelpButtonHint;
    setWindowFlags(f);

    FBarra = new QToolBar(this);
    FBarra->setToolButtonStyle(opcoes.ShowCaptions ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    // Buttons appear in the order of these calls. The tooltip keeps the text reachable when
    // captions are off.
    auto acao = [this](QStyle::StandardPixmap icone, const QString &texto) {
        QAction *a = FBarra->addAction(style()->standardIcon(icone), texto);
        a->setToolTip(texto);
        return a;
    };
    btImprimir = acao(QStyle::SP_DialogApplyButton, QStringLiteral("Imprimir"));
    btSalvarPdf = acao(QStyle::SP_DialogSaveButton, QStringLiteral("Salvar PDF"));
    FBarra->addSeparator();
    btZoomPadrao = acao(QStyle::SP_FileDialogDetailedView, QStringLiteral("100%"));
    btPaginaInteira = acao(QStyle::SP_TitleBarMaxButton, QStringLiteral("Página inteira"));
    btLarguraPagina = acao(QStyle::SP_ToolBarHorizontalExtensionButton, QStringLiteral("Largura da página"));
    btVariasPaginas = acao(QStyle::SP_FileDialogListView, QStringLiteral("Várias páginas"));
    FBarra->addSeparator();
    btPrimeira = acao(QStyle::SP_MediaSkipBackward, QStringLiteral("Primeira página"));
    btAnterior = acao(QStyle::SP_MediaSeekBackward, QStringLiteral("Página anterior"));
    btProxima = acao(QStyle::SP_MediaSeekForward, QStringLiteral("Próxima página"));
    btUltima = acao(QStyle::SP_MediaSkipForward, QStringLiteral("Última página"));
    FRotulo = new QLabel(FBarra);
    FBarra->addWidget(FRotulo);

    // Created without a parent because setWidget hands its ownership to the scroll area.
    FVista = new TPreviewPages(FPaginas);
    FRolagem = new QScrollArea(this);
    FRolagem->setWidget(FVista);
    FRolagem->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    FRolagem->setBackgroundRole(QPalette::Dark);
    // Resizes are watched on the viewport rather than the window, as it is the viewport's size
    // that the fitting modes use.
    FRolagem->viewport()->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FBarra);
    layout->addWidget(FRolagem, 1);
    resize(900, 700);

    connect(btImprimir, &QAction::triggered, this, &TPreviewWindow::btImprimirClick);
    connect(btSalvarPdf, &QAction::triggered, this, &TPreviewWindow::btSalvarPdfClick);
    connect(btZoomPadrao, &QAction::triggered, this, [this] { SetZoomMode(zmDefault); });
    connect(btPaginaInteira, &QAction::triggered, this, [this] { SetZoomMode(zmWholePage); });
    connect(btLarguraPagina, &QAction::triggered, this, [this] { SetZoomMode(zmPageWidth); });
    connect(btVariasPaginas, &QAction::triggered, this, [this] { SetZoomMode(zmManyPages); });
    connect(btPrimeira, &QAction::triggered, this, [this] { IrParaPagina(0); });
    connect(btAnterior, &QAction::triggered, this, [this] { IrParaPagina(FPagina - 1); });
    connect(btProxima, &QAction::triggered, this, [this] { IrParaPagina(FPagina + 1); });
    connect(btUltima, &QAction::triggered, this, [this] { IrParaPagina(int(FPaginas.size()) - 1); });
    // Must come last: it uses the label, the buttons, the scroll area and the page widget created
    // above.
    Atualizar();
}

TPreviewWindow::~TPreviewWindow() = default;

void TPreviewWindow::SetZoomMode(TZoomMode modo)
{
    FZoom = modo;
    Atualizar();
}

// Out-of-range indexes are brought to the nearest page, so callers may pass FPagina - 1 or + 1
// unchecked: with 5 pages, -1 becomes 0 and 5 becomes 4. For an empty list the upper bound is held
// at 0, since clamp needs it not to fall below the lower one.
void TPreviewWindow::IrParaPagina(int indice)
{
    FPagina = std::clamp(indice, 0, std::max(0, int(FPaginas.size()) - 1));
    Atualizar();
}

void TPreviewWindow::SalvarPdf(const QString &arquivo) const { GravarPdf(FPaginas, arquivo, FPdf); }

// A cancelled dialog just returns false and needs no message; an EReport is turned into a warning
// so that it does not escape into Qt's event loop.
void TPreviewWindow::btImprimirClick()
{
    try {
        Imprimir(FPaginas, FImpressao);
    } catch (const EReport &e) {
        QMessageBox::warning(this, windowTitle(), e.Mensagem());
    }
}

void TPreviewWindow::btSalvarPdfClick()
{
    const QString arquivo =
        PerguntarArquivoPdf ? PerguntarArquivoPdf()
                            : QFileDialog::getSaveFileName(this, btSalvarPdf->text(), QString(),
                                                           QStringLiteral("PDF (*.pdf)"));
    if (arquivo.isEmpty())
        return;
    try {
        SalvarPdf(arquivo);
    } catch (const EReport &e) {
        QMessageBox::warning(this, windowTitle(), e.Mensagem());
    }
}

void TPreviewWindow::keyPressEvent(QKeyEvent *evento)
{
    switch (evento->key()) {
    case Qt::Key_PageDown:
        IrParaPagina(FPagina + 1);
        return;
    case Qt::Key_PageUp:
        IrParaPagina(FPagina - 1);
        return;
    case Qt::Key_Home:
        IrParaPagina(0);
        return;
    case Qt::Key_End:
        IrParaPagina(int(FPaginas.size()) - 1);
        return;
    default:
        // Other keys keep their dialog behaviour, such as Escape closing the window.
        QDialog::keyPressEvent(evento);
    }
}

bool TPreviewWindow::eventFilter(QObject *objeto, QEvent *evento)
{
    // The zoom modes that fit the page follow the visible area.
    if (objeto == FRolagem->viewport() && evento->type() == QEvent::Resize && FZoom != zmDefault)
        Atualizar();
    // The event is passed on, so the scroll area still handles its own resize.
    return QDialog::eventFilter(objeto, evento);
}

void TPreviewWindow::Atualizar()
{
    const int total = int(FPaginas.size());
    FRotulo->setText(total ? QStringLiteral("  Página %1 de %2").arg(FPagina + 1).arg(total)
                           : QStringLiteral("  Nenhuma página"));
    btPrimeira->setEnabled(FPagina > 0);
    btAnterior->setEnabled(FPagina > 0);
    btProxima->setEnabled(FPagina + 1 < total);
    btUltima->setEnabled(FPagina + 1 < total);
    btImprimir->setEnabled(total > 0);
    btSalvarPdf->setEnabled(total > 0);
    // The label and buttons are already set for the empty state; going further would index a page
    // that does not exist.
    if (!total)
        return;
    const TPreparedPage &p = FPaginas[FPagina];
    const QSize area = FRolagem->viewport()->size() - QSize(2 * kEspaco, 2 * kEspaco);
    // Pixels per mm at which the page fills the area left inside the margins. The minimum of 1
    // pixel keeps the scale positive when the viewport is smaller than its margins.
    const double porLargura = std::max(1, area.width()) / p.Width;
    const double porAltura = std::max(1, area.height()) / p.Height();
    // Real size on screen: at 96 dpi this is 3.78 pixels per mm, so a 210 mm page is about 794
    // pixels wide.
    double pxMm = logicalDpiX() / 25.4;
    int quantas = 1;
    switch (FZoom) {
    case zmDefault:
        break;
    case zmPageWidth:
        pxMm = porLargura;
        break;
    case zmWholePage:
        pxMm = std::min(porLargura, porAltura);
        break;
    case zmManyPages:
        pxMm = std::min(porLargura, porAltura);
        // Counts the whole pages that fit across; the extra gap is added because n pages have n -
        // 1 gaps between them. For A4 in an area of 776 by 500 the scale is 1.68, a page takes
        // about 353.5 pixels, and 788 / 365.5 gives 2.
        quantas = std::max(1, int((area.width() + kEspaco) / (p.Width * pxMm + kEspaco)));
        // Shows at least two pages while another one follows, even if they must shrink. In an area
        // of 500 by 700 just one A4 page fits at 2.36 pixels per mm, so two are forced and the
        // scale falls to (500 - 12) / 420 = 1.16.
        quantas = std::max(quantas, std::min(2, total - FPagina));
        if (quantas > 1)
            pxMm = std::min(pxMm, (area.width() - (quantas - 1) * kEspaco) / (quantas * p.Width));
        break;
    }
    FVista->Mostrar(FPagina, quantas, pxMm);
}

} // namespace Report
