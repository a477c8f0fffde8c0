#include "platform/report/output/pdf_output.h"

#include "platform/report/fill/prepared_page.h"
#include "platform/report/output/pdf_fonts.h"
#include "platform/report/render/page_geometry.h"
#include "platform/report/report_error.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

namespace Report {

namespace {

constexpr double kPontosPorMm = 72 / 25.4;
// The thinnest line, one dot of a 600 dpi printer; pictures are enlarged
// for the same resolution.
constexpr double kPontosImpressora = 600 / 25.4;
constexpr double kTracoMinimo = 1 / kPontosImpressora;
// How much lower, in em, a line goes that would follow another on its
// baseline: more than cairo's tolerance of a thousandth of an em.
constexpr double kFioDeLinha = 0.002;
// How far, in em, the viewer's pen may fall behind along a line.
constexpr double kPassoDoAtraso = 0.004;

EReport ErroDeGravacao(const QString &arquivo, cairo_status_t status)
{
    return EReport(QStringLiteral("PDF \"%1\" não pode ser gravado: %2")
                       .arg(arquivo, QString::fromUtf8(cairo_status_to_string(status))));
}

// The file's bytes as cairo gives them, gathered in blocks of 64 KB and
// written at the end, one write a block. Each block is taken while cairo
// ends a page with its compression buffers (some 260 KB) still in use, so it
// lies above them in the heap: freed, they stay with the process for the next
// page instead of going back to the system after every page and being
// faulted in again.
class TSaidaPdf {
public:
    explicit TSaidaPdf(const QString &arquivo) : FArquivo(arquivo)
    {
        if (!FArquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw ErroDeGravacao(arquivo, CAIRO_STATUS_WRITE_ERROR);
    }

    // cairo's write function.
    static cairo_status_t Escrever(void *saida, const unsigned char *dados, unsigned int tamanho) noexcept
    {
        auto &s = *static_cast<TSaidaPdf *>(saida);
        try {
            while (tamanho > 0) {
                if (s.FBlocos.empty() || s.FBlocos.back().size() == kBloco) {
                    s.FBlocos.emplace_back();
                    s.FBlocos.back().reserve(kBloco);
                }
                QByteArray &bloco = s.FBlocos.back();
                const unsigned int parte = std::min<unsigned int>(tamanho, unsigned(kBloco - bloco.size()));
                bloco.append(reinterpret_cast<const char *>(dados), parte);
                dados += parte;
                tamanho -= parte;
            }
        } catch (const std::bad_alloc &) {
            return CAIRO_STATUS_WRITE_ERROR;
        }
        return CAIRO_STATUS_SUCCESS;
    }

    void Gravar()
    {
        for (const QByteArray &bloco : FBlocos)
            if (FArquivo.write(bloco) != bloco.size())
                throw ErroDeGravacao(FArquivo.fileName(), CAIRO_STATUS_WRITE_ERROR);
        if (!FArquivo.flush())
            throw ErroDeGravacao(FArquivo.fileName(), CAIRO_STATUS_WRITE_ERROR);
        FArquivo.close();
    }

private:
    // Below the size the allocator maps on its own.
    static constexpr qsizetype kBloco = 64 * 1024 - 64;
    QFile FArquivo;
    std::vector<QByteArray> FBlocos;
};

// Draws the pages on a cairo PDF surface, in millimetres from each page's
// printable area. Consecutive lines of one font, size and colour go to
// cairo as one run of glyphs.
class TEscritorPdf {
public:
    explicit TEscritorPdf(const QString &arquivo) : FArquivo(arquivo), FSaida(arquivo)
    {
        FSuperficie = cairo_pdf_surface_create_for_stream(&TSaidaPdf::Escrever, &FSaida, 595.276, 841.89);
        if (cairo_surface_status(FSuperficie) != CAIRO_STATUS_SUCCESS) {
            const cairo_status_t s = cairo_surface_status(FSuperficie);
            cairo_surface_destroy(FSuperficie);
            throw ErroDeGravacao(arquivo, s);
        }
        FCr = cairo_create(FSuperficie);
        cairo_font_options_t *opcoes = cairo_font_options_create();
        cairo_font_options_set_hint_style(opcoes, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(opcoes, CAIRO_HINT_METRICS_OFF);
        cairo_set_font_options(FCr, opcoes);
        cairo_font_options_destroy(opcoes);
        cairo_set_line_cap(FCr, CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(FCr, CAIRO_LINE_JOIN_BEVEL);
    }
    ~TEscritorPdf()
    {
        cairo_destroy(FCr);
        cairo_surface_destroy(FSuperficie);
    }
    TEscritorPdf(const TEscritorPdf &) = delete;
    TEscritorPdf &operator=(const TEscritorPdf &) = delete;

    void Pagina(const TPreparedPage &p)
    {
        cairo_pdf_surface_set_size(FSuperficie, p.Width * kPontosPorMm, p.Height() * kPontosPorMm);
        cairo_identity_matrix(FCr);
        cairo_scale(FCr, kPontosPorMm, kPontosPorMm);
        cairo_translate(FCr, p.Margins.Left, p.Margins.Top);
        for (const TPreparedItem &item : p.Items)
            Desenhar(item);
        Descarregar();
        cairo_show_page(FCr);
    }

    void Terminar()
    {
        cairo_surface_finish(FSuperficie);
        if (cairo_surface_status(FSuperficie) != CAIRO_STATUS_SUCCESS)
            throw ErroDeGravacao(FArquivo, cairo_surface_status(FSuperficie));
        if (cairo_status(FCr) != CAIRO_STATUS_SUCCESS)
            throw ErroDeGravacao(FArquivo, cairo_status(FCr));
        FSaida.Gravar();
    }

private:
    void Desenhar(const TPreparedItem &item)
    {
        const QRectF &r = item.Rect;
        if (item.Kind == TObjectKind::Text) {
            Texto(item);
            return;
        }
        Descarregar();
        switch (item.Kind) {
        case TObjectKind::Text:
            break;
        case TObjectKind::Picture:
            Figura(item);
            break;
        case TObjectKind::QRCode:
            Preencher(TrechosEscuros(item, r), Qt::black);
            break;
        case TObjectKind::Barcode:
            Preencher(Barras(item, r), Qt::black);
            break;
        case TObjectKind::Line:
            cairo_move_to(FCr, r.left(), r.top());
            cairo_line_to(FCr, r.right(), r.bottom());
            Tracar(item.Color, item.LineWidth);
            break;
        case TObjectKind::Rectangle:
            if (item.Fill.isValid())
                Preencher({r}, item.Fill);
            cairo_rectangle(FCr, r.left(), r.top(), r.width(), r.height());
            Tracar(item.Color, item.LineWidth);
            break;
        }
    }

    void Cor(const QColor &c) { cairo_set_source_rgba(FCr, c.redF(), c.greenF(), c.blueF(), c.alphaF()); }

    void Tracar(const QColor &cor, double largura)
    {
        Cor(cor);
        cairo_set_line_width(FCr, std::max(kTracoMinimo, largura));
        cairo_stroke(FCr);
    }

    // Each rectangle filled alone, as the painter fills it, so that viewers
    // align its edges to their pixels alike.
    void Preencher(const QList<QRectF> &retangulos, const QColor &cor)
    {
        Cor(cor);
        for (const QRectF &r : retangulos) {
            cairo_rectangle(FCr, r.left(), r.top(), r.width(), r.height());
            cairo_fill(FCr);
        }
    }

    void Texto(const TPreparedItem &item)
    {
        const QRectF &r = item.Rect;
        if (item.Fill.isValid() || item.Frame != fsNone) {
            Descarregar();
            if (item.Fill.isValid())
                Preencher({r}, item.Fill);
            const std::pair<unsigned, QLineF> lados[] = {{fsLeft, QLineF(r.topLeft(), r.bottomLeft())},
                                                         {fsTop, QLineF(r.topLeft(), r.topRight())},
                                                         {fsRight, QLineF(r.topRight(), r.bottomRight())},
                                                         {fsBottom, QLineF(r.bottomLeft(), r.bottomRight())}};
            for (const auto &[lado, l] : lados)
                if (item.Frame & lado) {
                    cairo_move_to(FCr, l.x1(), l.y1());
                    cairo_line_to(FCr, l.x2(), l.y2());
                    Tracar(Qt::black, item.LineWidth);
                }
        }
        if (item.Lines.isEmpty())
            return;
        TFacePdf &face = FFontes.Face(item.Font);
        const double tamanho = item.Font.Size / kPontosPorMm;
        if (&face != FFace || tamanho != FTamanho || item.Color != FCor) {
            Descarregar();
            FFace = &face;
            FTamanho = tamanho;
            FCor = item.Color;
        }
        double y = r.top() + TopoDasLinhas(item) + face.Ascendente() * tamanho;
        for (const QString &linha : item.Lines) {
            // cairo joins glyphs that follow on one baseline into one string,
            // the viewer's pen then moving by the font's widths rounded to
            // thousandths of an em: a line on the baseline of the one before
            // it goes a hair lower (far below a pixel), so that it is
            // positioned afresh and starts exactly where it is placed.
            const double fio = kFioDeLinha * tamanho;
            const double base = std::abs(y - FUltimaBase) < fio / 2 ? y + fio : y;
            FUltimaBase = base;
            const size_t inicio = FGlifos.size();
            // Along the line, cairo moves its pen by the glyphs' advances,
            // the viewer by the font's widths as cairo writes them, cut to
            // thousandths of an em: once the viewer's pen has fallen
            // kPassoDoAtraso behind, the glyphs go to cairo that much to
            // the right, so that cairo moves the pen on and every glyph is
            // seen within that step of where it is placed.
            double x = 0, atraso = 0, corrigido = 0;
            for (qsizetype i = 0; i < linha.size(); ++i) {
                char32_t c = linha[i].unicode();
                if (QChar::isHighSurrogate(c) && i + 1 < linha.size() && linha[i + 1].isLowSurrogate()) {
                    c = QChar::surrogateToUcs4(linha[i], linha[i + 1]);
                    ++i;
                }
                const TGlifoPdf g = face.Glifo(c);
                FGlifos.push_back({g.Indice, x + corrigido, base});
                x += g.Avanco * tamanho;
                atraso += (g.Avanco - std::floor(g.Avanco * 1000) / 1000) * tamanho;
                if (atraso - corrigido >= kPassoDoAtraso * tamanho)
                    corrigido = atraso;
            }
            const double esquerda = r.left() + InicioDaLinha(item, x);
            for (size_t i = inicio; i < FGlifos.size(); ++i)
                FGlifos[i].x += esquerda;
            y += item.LineHeight;
        }
    }

    // The glyphs gathered, in their font.
    void Descarregar()
    {
        if (FGlifos.empty())
            return;
        cairo_set_font_face(FCr, FFace->Cairo());
        cairo_set_font_size(FCr, FTamanho);
        Cor(FCor);
        cairo_show_glyphs(FCr, FGlifos.data(), int(FGlifos.size()));
        FGlifos.clear();
        FUltimaBase = -1;
    }

    void Figura(const TPreparedItem &item)
    {
        TFiguraPosta f = FiguraPosta(item, item.Rect, kPontosImpressora);
        if (f.Imagem.isNull())
            return;
        const bool alfa = f.Imagem.hasAlphaChannel();
        FImagens.push_back(f.Imagem.convertToFormat(alfa ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32));
        const QImage &img = FImagens.back();
        cairo_surface_t *s = cairo_image_surface_create_for_data(const_cast<uchar *>(img.constBits()),
                                                                 alfa ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24,
                                                                 img.width(), img.height(), int(img.bytesPerLine()));
        cairo_save(FCr);
        cairo_translate(FCr, f.Rect.left(), f.Rect.top());
        cairo_scale(FCr, f.Rect.width() / img.width(), f.Rect.height() / img.height());
        cairo_set_source_surface(FCr, s, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(FCr), CAIRO_FILTER_FAST);
        cairo_paint(FCr);
        cairo_restore(FCr);
        cairo_surface_destroy(s);
    }

    const QString FArquivo;
    TSaidaPdf FSaida;
    cairo_surface_t *FSuperficie = nullptr;
    cairo_t *FCr = nullptr;
    TFontesPdf FFontes;
    // The run being gathered and its font.
    std::vector<cairo_glyph_t> FGlifos;
    TFacePdf *FFace = nullptr;
    double FTamanho = 0;
    QColor FCor;
    double FUltimaBase = -1; // of the run's last line
    // Pixels cairo reads until the file is finished.
    std::vector<QImage> FImagens;
};

QByteArray TextoPdf(const QString &s)
{
    // UTF-16BE with its byte-order mark, in hexadecimal.
    QByteArray b("FEFF");
    for (QChar c : s)
        b += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return '<' + b + '>';
}

// The information dictionary, with the properties cairo does not write, is
// replaced by an incremental update at the end of the file.
void GravarPropriedades(const QString &arquivo, const TPdfProperties &pr)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadWrite))
        throw EReport(QStringLiteral("PDF \"%1\" não pode ser gravado: %2").arg(arquivo, f.errorString()));
    const qint64 tamanho = f.size();
    constexpr qint64 kFim = 8192;
    if (!f.seek(std::max<qint64>(0, tamanho - kFim)))
        throw EReport(QStringLiteral("PDF \"%1\" não pode ser lido: %2").arg(arquivo, f.errorString()));
    const QByteArray fimDoArquivo = f.read(kFim);
    static const QRegularExpression trailer(QStringLiteral("trailer\\s*<<(.*?)>>\\s*startxref\\s*(\\d+)"),
                                            QRegularExpression::DotMatchesEverythingOption);
    QRegularExpressionMatch m;
    for (auto it = trailer.globalMatch(QString::fromLatin1(fimDoArquivo)); it.hasNext();)
        m = it.next();
    static const QRegularExpression size(QStringLiteral("/Size\\s+(\\d+)"));
    static const QRegularExpression root(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)"));
    const auto ms = size.match(m.captured(1));
    const auto mr = root.match(m.captured(1));
    if (!m.hasMatch() || !ms.hasMatch() || !mr.hasMatch())
        throw EReport(QStringLiteral("PDF \"%1\" gravado sem trailer legível").arg(arquivo));
    const int n = ms.captured(1).toInt();
    QByteArray info = QByteArray::number(n) + " 0 obj\n<<";
    const std::pair<const char *, const QString *> campos[] = {
        {"/Title", &pr.Title},       {"/Author", &pr.Author},   {"/Subject", &pr.Subject},
        {"/Keywords", &pr.Keywords}, {"/Creator", &pr.Creator}, {"/Producer", &pr.Producer}};
    for (const auto &[nome, valor] : campos)
        if (!valor->isEmpty())
            info += QByteArray(nome) + ' ' + TextoPdf(*valor) + '\n';
    info += "/CreationDate (D:" + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() +
            "Z)\n>>\nendobj\n";
    QByteArray fim = fimDoArquivo.endsWith('\n') ? QByteArray() : QByteArray("\n");
    const qint64 inicioInfo = tamanho + fim.size();
    fim += info;
    const qint64 inicioXref = tamanho + fim.size();
    fim += "xref\n" + QByteArray::number(n) + " 1\n" + QByteArray::number(inicioInfo).rightJustified(10, '0') +
           " 00000 n \ntrailer\n<< /Size " + QByteArray::number(n + 1) + " /Root " + mr.captured(1).toLatin1() +
           " /Info " + QByteArray::number(n) + " 0 R /Prev " + m.captured(2).toLatin1() + " >>\nstartxref\n" +
           QByteArray::number(inicioXref) + "\n%%EOF\n";
    if (!f.seek(tamanho) || f.write(fim) != fim.size())
        throw EReport(QStringLiteral("PDF \"%1\" não pode ser gravado: %2").arg(arquivo, f.errorString()));
}

} // namespace

void GravarPdf(const QList<TPreparedPage> &paginas, const QString &arquivo, const TPdfProperties &propriedades)
{
    if (paginas.isEmpty())
        throw EReport(QStringLiteral("Relatório sem páginas preparadas para gravar em PDF"));
    {
        TEscritorPdf escritor(arquivo);
        for (const TPreparedPage &p : paginas)
            escritor.Pagina(p);
        escritor.Terminar();
    }
    GravarPropriedades(arquivo, propriedades);
}

} // namespace Report
