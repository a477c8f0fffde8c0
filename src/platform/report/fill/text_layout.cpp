#include "platform/report/fill/text_layout.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace Report {

namespace {

// The em of the measures, in pixels: a whole size, so that Qt rounds no
// font size, and large enough that the widths are the font's design widths.
constexpr int kPxEm = 1000;

double MmPorPixel(const TFontSpec &fonte) { return fonte.Size * 25.4 / 72 / kPxEm; }

} // namespace

QFont FonteQt(const TFontSpec &fonte)
{
    static const bool substituido = [] {
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        return true;
    }();
    (void)substituido;
    QFont f(fonte.Family);
    f.setPointSizeF(fonte.Size);
    f.setBold(fonte.Bold);
    f.setItalic(fonte.Italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

TFonteNoDispositivo FonteNoDispositivo(const TFontSpec &fonte, double pixelsPorMm)
{
    const double exato = fonte.Size * 25.4 / 72 * pixelsPorMm;
    const int inteiro = std::max(1, int(std::lround(exato)));
    QFont f = FonteQt(fonte);
    f.setPixelSize(inteiro);
    return {f, exato / inteiro};
}

struct TMedidorTexto::TFace {
    explicit TFace(const QFont &f) : Metricas(f) {}
    QFontMetricsF Metricas;
    QHash<QString, double> Avancos;
};

// Beyond this many texts of one face, the face's advances are measured afresh.
constexpr qsizetype kAvancosGuardados = 50000;

TMedidorTexto::TMedidorTexto() = default;
TMedidorTexto::~TMedidorTexto() = default;

TMedidorTexto::TFace &TMedidorTexto::Face(const TFontSpec &fonte)
{
    // The size only scales the widths: one set of metrics per face.
    if (FUltimaFace && fonte.Bold == FUltima.Bold && fonte.Italic == FUltima.Italic && fonte.Family == FUltima.Family)
        return *FUltimaFace;
    const QString chave = QStringLiteral("%1|%2%3").arg(fonte.Family).arg(fonte.Bold).arg(fonte.Italic);
    auto it = FFaces.find(chave);
    if (it == FFaces.end()) {
        QFont f = FonteQt(fonte);
        f.setPixelSize(kPxEm);
        it = FFaces.insert(chave, std::make_shared<TFace>(f));
    }
    FUltima = fonte;
    FUltimaFace = it->get();
    return **it;
}

double TMedidorTexto::Avanco(TFace &face, const QString &texto)
{
    auto it = face.Avancos.constFind(texto);
    if (it != face.Avancos.constEnd())
        return *it;
    if (face.Avancos.size() >= kAvancosGuardados)
        face.Avancos.clear();
    const double avanco = face.Metricas.horizontalAdvance(texto);
    face.Avancos.insert(texto, avanco);
    return avanco;
}

double TMedidorTexto::AlturaLinha(const TFontSpec &fonte)
{
    return Face(fonte).Metricas.lineSpacing() * MmPorPixel(fonte);
}

double TMedidorTexto::Largura(const TFontSpec &fonte, const QString &texto)
{
    return Avanco(Face(fonte), texto) * MmPorPixel(fonte);
}

namespace {

// How many of the first characters of `texto` fit `limite`, at least one;
// a surrogate pair is never split.
qsizetype QuantosCabem(const QFontMetricsF &m, const QString &texto, double limite)
{
    qsizetype cabem = 1, passa = texto.size() + 1;
    while (passa - cabem > 1) {
        const qsizetype meio = (cabem + passa) / 2;
        (m.horizontalAdvance(texto.left(meio)) <= limite ? cabem : passa) = meio;
    }
    if (cabem < texto.size() && texto[cabem].isLowSurrogate() && cabem > 1)
        --cabem;
    return cabem;
}

} // namespace

QStringList TMedidorTexto::Quebrar(const TFontSpec &fonte, const QString &texto, double largura, bool quebrar)
{
    QStringList paragrafos;
    if (texto.contains(u'\r') || texto.contains(u'\n')) {
        QString t = texto;
        // CR LF, LF CR and a lone CR each break the line, as LF does.
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        t.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
        t.replace(u'\r', u'\n');
        paragrafos = t.split(u'\n');
    } else {
        paragrafos = QStringList{texto};
    }
    TFace &face = Face(fonte);
    const QFontMetricsF &m = face.Metricas;
    const double limite = largura / MmPorPixel(fonte);
    if (!quebrar) {
        // Each line is cut where it passes the width.
        for (QString &p : paragrafos)
            if (p.size() > 1 && Avanco(face, p) > limite)
                p.truncate(QuantosCabem(m, p, limite));
        return paragrafos;
    }
    QStringList linhas;
    for (const QString &paragrafo : paragrafos) {
        if (Avanco(face, paragrafo) <= limite) {
            linhas << paragrafo;
            continue;
        }
        QString linha;
        for (QString palavra : paragrafo.split(u' ')) {
            const QString tentativa = linha.isEmpty() ? palavra : linha + u' ' + palavra;
            if (m.horizontalAdvance(tentativa) <= limite) {
                linha = tentativa;
                continue;
            }
            if (!linha.isEmpty())
                linhas << linha;
            // A word wider than the line is cut where it passes; an address
            // after its last "/" or "?" that fits, so that its parts stay whole.
            while (palavra.size() > 1 && m.horizontalAdvance(palavra) > limite) {
                qsizetype n = QuantosCabem(m, palavra, limite);
                const qsizetype separador = std::max(palavra.lastIndexOf(u'/', n - 1), palavra.lastIndexOf(u'?', n - 1));
                if (separador > 0)
                    n = separador + 1;
                linhas << palavra.left(n);
                palavra = palavra.mid(n);
            }
            linha = palavra;
        }
        linhas << linha;
    }
    return linhas;
}

} // namespace Report
