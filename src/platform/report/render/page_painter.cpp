#include "platform/report/render/page_painter.h"

#include "platform/report/fill/prepared_page.h"
#include "platform/report/fill/text_layout.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>

namespace Report {

namespace {

class TPintor {
public:
    TPintor(QPainter &p, const TPreparedPage &pagina)
        : P(p), FPxMm(p.device()->logicalDpiX() / 25.4), FOrigem(pagina.Margins.Left, pagina.Margins.Top)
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
        const int alinhamento = item.HAlign == THAlign::Center  ? Qt::AlignHCenter
                                : item.HAlign == THAlign::Right ? Qt::AlignRight
                                                                : Qt::AlignLeft;
        Fonte(item.Font);
        P.setPen(item.Color);
        const double recuoX = kRecuoTextoX * FPxMm;
        const double largura = r.width() - 2 * recuoX;
        for (const QString &l : item.Lines) {
            // Lines go straight to their baseline, at the place the aligned
            // form gives them, without laying them out again; an empty line,
            // or one ending in a blank (which the aligned form does not
            // count), takes the aligned form.
            if (item.HAlign == THAlign::Left) {
                P.drawText(QPointF(r.left() + recuoX, y + FAscendente), l);
            } else if (!l.isEmpty() && !l.back().isSpace()) {
                const double sobra = largura - FMetricas->horizontalAdvance(l);
                P.drawText(QPointF(r.left() + recuoX + (item.HAlign == THAlign::Right ? sobra : sobra / 2),
                                   y + FAscendente),
                           l);
            } else {
                P.drawText(QRectF(r.left() + recuoX, y, largura, linha),
                           alinhamento | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, l);
            }
            y += linha;
        }
    }

    // The painter's font, set again only when it changes.
    void Fonte(const TFontSpec &f)
    {
        if (FTemFonte && f.Size == FFonte.Size && f.Bold == FFonte.Bold && f.Italic == FFonte.Italic &&
            f.Family == FFonte.Family)
            return;
        P.setFont(FonteQt(f));
        FFonte = f;
        FTemFonte = true;
        FMetricas.emplace(P.font(), P.device());
        FAscendente = FMetricas->ascent();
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
    TFontSpec FFonte;
    bool FTemFonte = false;
    std::optional<QFontMetricsF> FMetricas; // of the painter's font
    double FAscendente = 0;
    const double FPxMm;
    const QPointF FOrigem;
};

} // namespace

void PintarPagina(QPainter &painter, const TPreparedPage &pagina)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    TPintor pintor(painter, pagina);
    for (const TPreparedItem &item : pagina.Items)
        pintor.Desenhar(item);
    painter.restore();
}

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
