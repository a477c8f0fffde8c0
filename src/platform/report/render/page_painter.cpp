/*
 * Paints a prepared page item by item, turning millimetres from the page margins into device
 * pixels. A TPintor lives for one page, while the store of fonts and shaped lines belongs to
 * TPintorPaginas and outlasts it, so text repeated on later pages is drawn from glyphs already
 * shaped. For a text item the font is chosen first, since shaping and measuring both rely on the
 * painter holding it. Each line is then drawn under its own transform, and the base transform is
 * put back afterwards for the next item.
 */
#include "platform/report/render/page_painter.h"

#include "platform/report/fill/prepared_page.h"
#include "platform/report/fill/text_layout.h"
#include "platform/report/render/page_geometry.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace Report {

namespace {

// A line of text shaped once: its glyphs, the baseline at y = 0.
struct TLinhaPronta {
    QList<QGlyphRun> Glifos;
    // Any negative value means not yet measured; left-aligned lines do not ask for it.
    double Largura = -1; // the metrics' advance, measured when first asked
};

// A template font on the device, with the lines drawn in it.
struct TFontePronta {
    TFontSpec FonteModelo; // the template's font
    double PxMm = 0;
    QFont Fonte;
    // Brings the device font to its exact size. Metricas and the glyphs are unscaled, so this
    // factor is applied to the advance and in the drawing transform.
    double Escala = 1;
    std::unique_ptr<QFontMetricsF> Metricas;
    // Already multiplied by Escala, in device pixels.
    double Ascendente = 0;
    QHash<QString, TLinhaPronta> Linhas;
};

// Beyond this many lines of one font, the font's lines are shaped afresh.
constexpr qsizetype kLinhasGuardadas = 20000;

} // namespace

struct TPintorPaginas::TLinhasProntas {
    // Held by pointer so that an entry keeps its address when the vector grows: TPintor holds on
    // to one between calls.
    std::vector<std::unique_ptr<TFontePronta>> Fontes;

    // Finds the entry for this font at this resolution, or makes it. Only making one touches the
    // painter's font, so the caller still has to set the font of an entry found here.
    TFontePronta &Fonte(const TFontSpec &f, double pxMm, QPainter &p)
    {
        for (const auto &c : Fontes)
            if (c->PxMm == pxMm && c->FonteModelo == f)
                return *c;
        auto c = std::make_unique<TFontePronta>();
        c->FonteModelo = f;
        c->PxMm = pxMm;
        const TFonteNoDispositivo d = FonteNoDispositivo(f, pxMm);
        c->Fonte = d.Fonte;
        c->Escala = d.Escala;
        p.setFont(d.Fonte);
        // Measured from the painter's own font and device, the same pair used to shape the lines.
        c->Metricas = std::make_unique<QFontMetricsF>(p.font(), p.device());
        c->Ascendente = c->Metricas->ascent() * c->Escala;
        Fontes.push_back(std::move(c));
        return *Fontes.back();
    }

    // The glyphs QPainter::drawText would draw for `texto` at the origin,
    // in the painter's font (f's, set before).
    static TLinhaPronta &Linha(TFontePronta &f, const QString &texto, QPainter &p)
    {
        // The reference returned is good only until the next insertion or clear, so a caller
        // finishes with one line before asking for another.
        auto it = f.Linhas.find(texto);
        if (it != f.Linhas.end())
            return *it;
        // Drops every line of this font at once, which bounds memory when nearly all texts differ;
        // the font and its metrics stay.
        if (f.Linhas.size() >= kLinhasGuardadas)
            f.Linhas.clear();
        TLinhaPronta linha;
        if (!texto.isEmpty()) {
            QTextLayout layout(texto, p.font(), p.device());
            QTextOption opcao = layout.textOption();
            opcao.setTextDirection(p.layoutDirection());
            layout.setTextOption(opcao);
            layout.beginLayout();
            // One line with no width limit: the item's text comes already split into lines, and
            // nothing wraps here.
            QTextLine l = layout.createLine();
            layout.endLayout();
            // Layout positions count from the top of the line. Taking the baseline away from each
            // puts it at y = 0, so the glyphs can be drawn at the origin of a transform placed on
            // the baseline.
            const double base = l.y() + l.ascent();
            linha.Glifos = l.glyphRuns();
            for (QGlyphRun &g : linha.Glifos) {
                QList<QPointF> posicoes = g.positions();
                for (QPointF &pos : posicoes)
                    pos.ry() -= base;
                // positions() gives a copy, so the shifted points have to be stored back.
                g.setPositions(posicoes);
            }
        }
        return *f.Linhas.insert(texto, std::move(linha));
    }
};

namespace {

class TPintor {
public:
    // The horizontal resolution serves both axes; at 254 dpi a millimetre is 10 pixels. The
    // painter's transform is captured here, so it must be in place before construction.
    TPintor(QPainter &p, const TPreparedPage &pagina, TPintorPaginas::TLinhasProntas &prontas)
        : P(p), FProntas(prontas), FPxMm(p.device()->logicalDpiX() / 25.4),
          FOrigem(pagina.Margins.Left, pagina.Margins.Top), FBase(p.worldTransform())
    {
    }

    void Desenhar(const TPreparedItem &item)
    {
        const QRectF r = Px(item.Rect);
        switch (item.Kind) {
        case TObjectKind::Text:
            Texto(item, r);
            break;
        case TObjectKind::Picture:
            Figura(item, r);
            break;
        case TObjectKind::QRCode:
            for (const QRectF &m : TrechosEscuros(item, r))
                P.fillRect(m, Qt::black);
            break;
        case TObjectKind::Barcode:
            for (const QRectF &b : Barras(item, r))
                P.fillRect(b, Qt::black);
            break;
        case TObjectKind::Line:
            P.setPen(Caneta(item.Color, item.LineWidth));
            // The line is the rectangle's diagonal: zero height makes it horizontal, zero width
            // vertical.
            P.drawLine(r.topLeft(), r.bottomRight());
            break;
        case TObjectKind::Rectangle:
            if (item.Fill.isValid())
                P.fillRect(r, item.Fill);
            // Outlined after the fill, which would otherwise cover the inner half of the pen.
            P.setPen(Caneta(item.Color, item.LineWidth));
            P.setBrush(Qt::NoBrush);
            P.drawRect(r);
            break;
        }
    }

private:
    QRectF Px(const QRectF &mm) const
    {
        // The margin is added before scaling: with a left margin of 10 mm and 10 pixels per mm, an
        // item at 5 mm starts at pixel 150.
        return QRectF((mm.left() + FOrigem.x()) * FPxMm, (mm.top() + FOrigem.y()) * FPxMm, mm.width() * FPxMm,
                      mm.height() * FPxMm);
    }
    QPen Caneta(const QColor &cor, double larguraMm) const
    {
        // At least one pixel, so that a thin line still shows on a coarse device: 0.1 mm at 4
        // pixels per mm would be 0.4.
        QPen pen(cor, std::max(1.0, larguraMm * FPxMm));
        pen.setCapStyle(Qt::FlatCap);
        return pen;
    }

    void Texto(const TPreparedItem &item, const QRectF &r)
    {
        if (item.Fill.isValid())
            P.fillRect(r, item.Fill);
        if (item.Frame != fsNone) {
            P.setPen(Caneta(Qt::black, item.LineWidth));
            if (item.Frame & fsLeft)
                P.drawLine(r.topLeft(), r.bottomLeft());
            if (item.Frame & fsTop)
                P.drawLine(r.topLeft(), r.topRight());
            if (item.Frame & fsRight)
                P.drawLine(r.topRight(), r.bottomRight());
            if (item.Frame & fsBottom)
                P.drawLine(r.bottomLeft(), r.bottomRight());
        }
        const double linha = item.LineHeight * FPxMm;
        double y = r.top() + TopoDasLinhas(item) * FPxMm;
        Fonte(item.Font);
        P.setPen(item.Color);
        // Each line at its baseline, the font scaled to its exact size: as
        // wide as the filler measured it, so it ends inside its cell.
        // The glyphs of each distinct line are shaped once for the whole output.
        for (const QString &l : item.Lines) {
            TLinhaPronta &pronta = TPintorPaginas::TLinhasProntas::Linha(*FFonte, l, P);
            double largura = 0;
            if (item.HAlign != THAlign::Left) {
                if (pronta.Largura < 0)
                    pronta.Largura = FFonte->Metricas->horizontalAdvance(l);
                // Scaled to device pixels and then divided back to millimetres, the unit
                // InicioDaLinha takes.
                largura = pronta.Largura * FFonte->Escala / FPxMm;
            }
            const double x = r.left() + InicioDaLinha(item, largura) * FPxMm;
            // Qt applies the left matrix first: glyphs are scaled, moved to the line's start and
            // baseline, then carried through the painter's own transform.
            P.setWorldTransform(QTransform(FFonte->Escala, 0, 0, FFonte->Escala, x, y + FFonte->Ascendente) * FBase);
            for (const QGlyphRun &g : pronta.Glifos)
                P.drawGlyphRun(QPointF(0, 0), g);
            y += linha;
        }
        // The following items are placed in page pixels and would otherwise inherit the last
        // line's scale and offset.
        P.setWorldTransform(FBase);
    }

    // The painter's font, set again only when it changes.
    void Fonte(const TFontSpec &f)
    {
        TFontePronta &nova = FProntas.Fonte(f, FPxMm, P);
        if (&nova == FFonte)
            return;
        FFonte = &nova;
        P.setFont(nova.Fonte);
    }

    void Figura(const TPreparedItem &item, const QRectF &r)
    {
        // The rectangle is already in pixels, hence one pixel per unit.
        const TFiguraPosta f = FiguraPosta(item, r, 1);
        if (!f.Imagem.isNull())
            P.drawImage(f.Rect, f.Imagem);
    }

    QPainter &P;
    TPintorPaginas::TLinhasProntas &FProntas;
    // Starts null on each page, since Pintar restores the painter and with it the earlier font;
    // the first text then sets it again.
    TFontePronta *FFonte = nullptr;
    const double FPxMm;
    const QPointF FOrigem;
    const QTransform FBase;
};

} // namespace

TPintorPaginas::TPintorPaginas() : FProntas(std::make_unique<TLinhasProntas>()) {}
// Defined here because unique_ptr needs the complete TLinhasProntas to delete it.
TPintorPaginas::~TPintorPaginas() = default;

void TPintorPaginas::Pintar(QPainter &painter, const TPreparedPage &pagina)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Smoothing would blur the edges of bitmaps enlarged pixel by pixel.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    TPintor pintor(painter, pagina, *FProntas);
    // In list order, so later items cover earlier ones.
    for (const TPreparedItem &item : pagina.Items)
        pintor.Desenhar(item);
    painter.restore();
}

void PintarPagina(QPainter &painter, const TPreparedPage &pagina) { TPintorPaginas().Pintar(painter, pagina); }

QPageLayout LayoutDaPagina(const TPreparedPage &p)
{
    // Described upright; a wide page is a landscape one, so that viewers
    // and printers turn it the right way.
    const bool deitada = p.Width > p.Height();
    // A page 297 wide and 210 high is given as 210 by 297 with Landscape. ExactMatch keeps the
    // size from being replaced by a standard one close to it.
    const QSizeF tamanho = deitada ? QSizeF(p.Height(), p.Width) : QSizeF(p.Width, p.Height());
    return QPageLayout(QPageSize(tamanho, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       deitada ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
}

} // namespace Report
