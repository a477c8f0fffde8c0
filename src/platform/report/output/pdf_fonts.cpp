/*
 * Resolves template fonts to font files and gives the PDF writer their glyph indices, advances and
 * ascent. TFontesPdf::Face finds or builds one TFacePdf per face; building goes from Qt's family
 * name through fontconfig's match to a FreeType face wrapped in a cairo one. Glifo then answers
 * from caches that Carregar fills on first use. The FreeType library and its lock are shared by
 * the process, and cairo decides when a face is finally dropped.
 */
#include "platform/report/output/pdf_fonts.h"

#include "platform/report/fill/text_layout.h"
#include "platform/report/report_error.h"

#include <QFontInfo>
#include <QFontMetricsF>

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <mutex>

namespace Report {

namespace {

// FreeType's library, one for the process: faces are made and dropped
// under its lock (a face is dropped when cairo lets it go).
std::mutex &TravaFreeType()
{
    static std::mutex m;
    return m;
}

FT_Library BibliotecaFreeType()
{
    static FT_Library biblioteca = [] {
        FT_Library b = nullptr;
        if (FT_Init_FreeType(&b) != 0)
            throw EReport(QStringLiteral("FreeType não pôde iniciar"));
        return b;
    }();
    return biblioteca;
}

// cairo runs this when the last reference to its font face goes, which can be after ~TFacePdf if a
// surface still holds one.
void SoltarFace(void *face)
{
    std::lock_guard trava(TravaFreeType());
    FT_Done_Face(static_cast<FT_Face>(face));
}

// cairo tells user data apart by the key's address, so its content does not matter.
const cairo_user_data_key_t kChaveFace{};

} // namespace

// The face fontconfig gives for the family Qt resolves the template's to
// (Arial is Liberation Sans).
std::pair<QByteArray, int> ArquivoDaFonte(const TFontSpec &fonte)
{
    const QByteArray familia = QFontInfo(FonteQt(fonte)).family().toUtf8();
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> padrao(FcPatternCreate(), &FcPatternDestroy);
    FcPatternAddString(padrao.get(), FC_FAMILY, reinterpret_cast<const FcChar8 *>(familia.constData()));
    FcPatternAddInteger(padrao.get(), FC_WEIGHT, fonte.Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(padrao.get(), FC_SLANT, fonte.Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(padrao.get(), FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, padrao.get(), FcMatchPattern);
    FcDefaultSubstitute(padrao.get());
    FcResult resultado = FcResultNoMatch;
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> achado(FcFontMatch(nullptr, padrao.get(), &resultado),
                                                                   &FcPatternDestroy);
    // Points into achado's memory, so the path is copied into a QByteArray before the pattern is
    // freed on return.
    FcChar8 *arquivo = nullptr;
    int indice = 0;
    if (!achado || FcPatternGetString(achado.get(), FC_FILE, 0, &arquivo) != FcResultMatch)
        throw EReport(QStringLiteral("Fonte \"%1\" não encontrada").arg(fonte.Family));
    FcPatternGetInteger(achado.get(), FC_INDEX, 0, &indice);
    return {QByteArray(reinterpret_cast<const char *>(arquivo)), indice};
}

TFacePdf::TFacePdf(FT_Library biblioteca, const TFontSpec &fonte)
    : FDiretos(kDiretos), FCarregados(kDiretos, false)
{
    const auto [arquivo, indice] = ArquivoDaFonte(fonte);
    {
        std::lock_guard trava(TravaFreeType());
        if (FT_New_Face(biblioteca, arquivo.constData(), indice, &FFace) != 0)
            throw EReport(QStringLiteral("Fonte \"%1\" ilegível").arg(QString::fromUtf8(arquivo)));
    }
    FCairo = cairo_ft_font_face_create_for_ft_face(FFace, FT_LOAD_NO_HINTING);
    // Once attached, FFace is cairo's to free and the destructor only drops the cairo reference.
    // On failure cairo has not taken it, so it is freed here, after the cairo face that uses it.
    if (cairo_font_face_set_user_data(FCairo, &kChaveFace, FFace, &SoltarFace) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(FCairo);
        SoltarFace(FFace);
        throw EReport(QStringLiteral("Sem memória para a fonte \"%1\"").arg(fonte.Family));
    }
    QFont medida = FonteQt(fonte);
    // With 1000 pixels to the em, an ascent of 905 pixels becomes 0.905 em.
    medida.setPixelSize(1000);
    FAscendente = QFontMetricsF(medida).ascent() / 1000;
}

TFacePdf::~TFacePdf() { cairo_font_face_destroy(FCairo); }

TGlifoPdf TFacePdf::Carregar(char32_t c) const
{
    TGlifoPdf g;
    g.Indice = FT_Get_Char_Index(FFace, c);
    FT_Fixed avanco = 0;
    // Unscaled advances come in font units: 1139 in a face of 2048 units per em gives 0.556 em. On
    // failure the advance stays 0.
    if (FT_Get_Advance(FFace, g.Indice, FT_LOAD_NO_SCALE, &avanco) == 0 && FFace->units_per_EM > 0)
        g.Avanco = double(avanco) / FFace->units_per_EM;
    return g;
}

TGlifoPdf TFacePdf::Glifo(char32_t c)
{
    if (c < kDiretos) {
        if (!FCarregados[c]) {
            FDiretos[c] = Carregar(c);
            FCarregados[c] = true;
        }
        return FDiretos[c];
    }
    auto it = FOutros.constFind(c);
    if (it == FOutros.constEnd())
        it = FOutros.insert(c, Carregar(c));
    return *it;
}

TFontesPdf::TFontesPdf() : FBiblioteca(BibliotecaFreeType()) {}
TFontesPdf::~TFontesPdf() = default;

TFacePdf &TFontesPdf::Face(const TFontSpec &fonte)
{
    if (FUltima && fonte.Bold == FUltimaFonte.Bold && fonte.Italic == FUltimaFonte.Italic &&
        fonte.Family == FUltimaFonte.Family)
        return *FUltima;
    TFontSpec face = fonte;
    // The size is left out of the key, so 8 and 12 point text of one face share its glyph caches.
    face.Size = 0;
    auto it = std::find_if(FFaces.begin(), FFaces.end(), [&](const auto &f) { return f.first == face; });
    if (it == FFaces.end()) {
        // Each face sits behind a unique_ptr, so references already given out stay valid when the
        // vector grows.
        FFaces.emplace_back(face, std::make_unique<TFacePdf>(FBiblioteca, fonte));
        it = FFaces.end() - 1;
    }
    FUltimaFonte = fonte;
    FUltima = it->second.get();
    return *FUltima;
}

} // namespace Report
