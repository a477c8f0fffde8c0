/*
 * Works out where the parts of an item fall, without drawing them. The text functions answer in
 * millimetres from the item's own corner, while those for pictures, QR Codes and barcodes take a
 * rectangle already in the output's unit and answer in that unit.
 */
#include "platform/report/render/page_geometry.h"

#include "platform/report/fill/prepared_page.h"

#include <algorithm>
#include <cmath>

namespace Report {

double TopoDasLinhas(const TPreparedItem &t)
{
    const double total = t.Lines.size() * t.LineHeight;
    switch (t.VAlign) {
    case TVAlign::Center:
        // Negative when the lines are taller than the item, so the excess spills evenly above and
        // below.
        return (t.Rect.height() - total) / 2;
    case TVAlign::Bottom:
        return t.Rect.height() - total - kRecuoTextoY;
    case TVAlign::Top:
        break;
    }
    return kRecuoTextoY;
}

double InicioDaLinha(const TPreparedItem &t, double larguraMm)
{
    if (t.HAlign == THAlign::Left)
        return kRecuoTextoX;
    const double livre = t.Rect.width() - 2 * kRecuoTextoX - larguraMm;
    return kRecuoTextoX + (t.HAlign == THAlign::Center ? livre / 2 : livre);
}

TFiguraPosta FiguraPosta(const TPreparedItem &f, const QRectF &r, double pxPorUnidade)
{
    // The empty result carries a null image, which the caller can test before drawing.
    if (f.Picture.isNull() || r.isEmpty())
        return {};
    QSizeF tamanho = r.size();
    if (f.KeepAspectRatio)
        tamanho = QSizeF(f.Picture.size()).scaled(r.size(), Qt::KeepAspectRatio);
    QPointF canto = r.topLeft();
    if (f.Center)
        canto += QPointF((r.width() - tamanho.width()) / 2, (r.height() - tamanho.height()) / 2);
    QImage imagem = f.Picture;
    // A whole factor keeps the pixels equal in size, and the second term holds the enlarged width
    // to 512: 25 pixels drawn over 300 give min(12, 20.48), so 12, while an image 300 wide gets 1
    // and stays as it is.
    const int fator =
        int(std::min(std::floor(tamanho.width() * pxPorUnidade / imagem.width()), 512.0 / imagem.width()));
    if (fator >= 2)
        imagem = imagem.scaled(imagem.size() * fator, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return {QRectF(canto, tamanho), imagem};
}

QList<QRectF> TrechosEscuros(const TPreparedItem &q, const QRectF &r)
{
    QList<QRectF> trechos;
    if (q.Modules <= 0)
        return trechos;
    const double lado = std::min(r.width(), r.height());
    // The two extra modules are the quiet zone, one on each side: 25 modules in a 54 by 60
    // rectangle are 2 wide, and the first starts 2 from the left and 5 from the top.
    const double modulo = lado / (q.Modules + 2);
    const QPointF canto(r.left() + (r.width() - lado) / 2 + modulo, r.top() + (r.height() - lado) / 2 + modulo);
    for (int y = 0; y < q.Modules; ++y)
        for (int x = 0; x < q.Modules;) {
            if (!q.Dark.at(y * q.Modules + x)) {
                ++x;
                continue;
            }
            // A run becomes one rectangle, leaving no seams between its modules; fim ends past x
            // because module x is dark.
            int fim = x;
            while (fim < q.Modules && q.Dark.at(y * q.Modules + fim))
                ++fim;
            trechos.append(QRectF(canto.x() + x * modulo, canto.y() + y * modulo, (fim - x) * modulo, modulo));
            x = fim;
        }
    return trechos;
}

QList<QRectF> Barras(const TPreparedItem &c, const QRectF &r)
{
    QList<QRectF> barras;
    barras.reserve(c.Bars.size());
    for (const auto &[inicio, largura] : c.Bars)
        barras.append(QRectF(r.left() + inicio * r.width(), r.top(), largura * r.width(), r.height()));
    return barras;
}

} // namespace Report
