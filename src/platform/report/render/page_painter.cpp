#include "platform/report/render/page_painter.h"

#include "platform/report/fill/prepared_page.h"
#include "platform/report/fill/text_layout.h"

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
    double Largura = -1; // the metrics' advance, measured when first asked
};

// A template font on the device, with the lines drawn in it.
struct TFontePronta {
    TFontSpec FonteModelo; // the template's font
    double PxMm = 0;
    QFont Fonte;
    double Escala = 1;
    std::unique_ptr<QFontMetricsF> Metricas;
    double Ascendente = 0;
    QHash<QString, TLinhaPronta> Linhas;
};

// Beyond this many lines of one font, the font's lines are shaped afresh.
constexpr qsizetype kLinhasGuardadas = 20000;

} // namespace

struct TPintorPaginas::TLinhasProntas {
    std::vector<std::unique_ptr<TFontePronta>> Fontes;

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
        c->Metricas = std::make_unique<QFontMetricsF>(p.font(), p.device());
        c->Ascendente = c->Metricas->ascent() * c->Escala;
        Fontes.push_back(std::move(c));
        return *Fontes.back();
    }

    // The glyphs QPainter::drawText would draw for `texto` at the origin,
    // in the painter's font (f's, set before).
    static TLinhaPronta &Linha(TFontePronta &f, const QString &texto, QPainter &p)
    {
        auto it = f.Linhas.find(texto);
        if (it != f.Linhas.end())
            return *it;
        if (f.Linhas.size() >= kLinhasGuardadas)
            f.Linhas.clear();
        TLinhaPronta linha;
        if (!texto.isEmpty()) {
            QTextLayout layout(texto, p.font(), p.device());
            QTextOption opcao = layout.textOption();
            opcao.setTextDirection(p.layoutDirection());
            layout.setTextOption(opcao);
            layout.beginLayout();
            QTextLine l = layout.createLine();
            layout.endLayout();
            const double base = l.y() + l.ascent();
            linha.Glifos = l.glyphRuns();
            for (QGlyphRun &g : linha.Glifos) {
                QList<QPointF> posicoes = g.positions();
                for (QPointF &pos : posicoes)
                    pos.ry() -= base;
                g.setPositions(posicoes);
            }
        }
        return *f.Linhas.insert(texto, std::move(linha));
    }
};

namespace {

class TPintor {
public:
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
            QRCode(item, r);
            break;
        case TObjectKind::Barcode:
            for (const auto &[inicio, largura] : item.Bars)
                P.fillRect(QRectF(r.left() + inicio * r.width(), r.top(), largura * r.width(), r.height()), Qt::black);
            break;
        case TObjectKind::Line:
            P.setPen(Caneta(item.Color, item.LineWidth));
            P.drawLine(r.topLeft(), r.bottomRight());
            break;
        case TObjectKind::Rectangle:
            if (item.Fill.isValid())
                P.fillRect(r, item.Fill);
            P.setPen(Caneta(item.Color, item.LineWidth));
            P.setBrush(Qt::NoBrush);
            P.drawRect(r);
            break;
        }
    }

private:
    QRectF Px(const QRectF &mm) const
    {
        return QRectF((mm.left() + FOrigem.x()) * FPxMm, (mm.top() + FOrigem.y()) * FPxMm, mm.width() * FPxMm,
                      mm.height() * FPxMm);
    }
    QPen Caneta(const QColor &cor, double larguraMm) const
    {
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
        const double total = item.Lines.size() * linha;
        const double recuoY = kRecuoTextoY * FPxMm;
        double y = r.top() + recuoY;
        if (item.VAlign == TVAlign::Center)
            y = r.top() + (r.height() - total) / 2;
        else if (item.VAlign == TVAlign::Bottom)
            y = r.bottom() - total - recuoY;
        Fonte(item.Font);
        P.setPen(item.Color);
        const double recuoX = kRecuoTextoX * FPxMm;
        // Each line at its baseline, the font scaled to its exact size: as
        // wide as the filler measured it, so it ends inside its cell.
        // The glyphs of each distinct line are shaped once for the whole output.
        for (const QString &l : item.Lines) {
            TLinhaPronta &pronta = TPintorPaginas::TLinhasProntas::Linha(*FFonte, l, P);
            double x = r.left() + recuoX;
            if (item.HAlign != THAlign::Left) {
                if (pronta.Largura < 0)
                    pronta.Largura = FFonte->Metricas->horizontalAdvance(l);
                const double livre = r.width() - 2 * recuoX - pronta.Largura * FFonte->Escala;
                x += item.HAlign == THAlign::Center ? livre / 2 : livre;
            }
            P.setWorldTransform(QTransform(FFonte->Escala, 0, 0, FFonte->Escala, x, y + FFonte->Ascendente) * FBase);
            for (const QGlyphRun &g : pronta.Glifos)
                P.drawGlyphRun(QPointF(0, 0), g);
            y += linha;
        }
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
        if (item.Picture.isNull() || r.isEmpty())
            return;
        QSizeF tamanho = r.size();
        if (item.KeepAspectRatio)
            tamanho = QSizeF(item.Picture.size()).scaled(r.size(), Qt::KeepAspectRatio);
        QPointF canto = r.topLeft();
        if (item.Center)
            canto += QPointF((r.width() - tamanho.width()) / 2, (r.height() - tamanho.height()) / 2);
        // Small pictures (a QR bitmap of one pixel per module) are enlarged
        // pixel by pixel, so that their edges stay sharp in any output.
        QImage imagem = item.Picture;
        const int fator = int(std::min(std::floor(tamanho.width() / imagem.width()), 512.0 / imagem.width()));
        if (fator >= 2)
            imagem = imagem.scaled(imagem.size() * fator, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        P.drawImage(QRectF(canto, tamanho), imagem);
    }

    void QRCode(const TPreparedItem &item, const QRectF &r)
    {
        if (item.Modules <= 0)
            return;
        // One module of quiet zone around the symbol.
        const double lado = std::min(r.width(), r.height());
        const double modulo = lado / (item.Modules + 2);
        const QPointF canto(r.left() + (r.width() - lado) / 2 + modulo, r.top() + (r.height() - lado) / 2 + modulo);
        for (int y = 0; y < item.Modules; ++y)
            for (int x = 0; x < item.Modules;) {
                if (!item.Dark.at(y * item.Modules + x)) {
                    ++x;
                    continue;
                }
                int fim = x;
                while (fim < item.Modules && item.Dark.at(y * item.Modules + fim))
                    ++fim;
                P.fillRect(QRectF(canto.x() + x * modulo, canto.y() + y * modulo, (fim - x) * modulo, modulo),
                           Qt::black);
                x = fim;
            }
    }

    QPainter &P;
    TPintorPaginas::TLinhasProntas &FProntas;
    TFontePronta *FFonte = nullptr;
    const double FPxMm;
    const QPointF FOrigem;
    const QTransform FBase;
};

} // namespace

TPintorPaginas::TPintorPaginas() : FProntas(std::make_unique<TLinhasProntas>()) {}
TPintorPaginas::~TPintorPaginas() = default;

void TPintorPaginas::Pintar(QPainter &painter, const TPreparedPage &pagina)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    TPintor pintor(painter, pagina, *FProntas);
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
    const QSizeF tamanho = deitada ? QSizeF(p.Height(), p.Width) : QSizeF(p.Width, p.Height());
    return QPageLayout(QPageSize(tamanho, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       deitada ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
}

} // namespace Report
