// The template fonts as the PDF writer draws them: each face (family, bold,
// italic) is the file fontconfig gives for the family Qt resolves it to,
// loaded with FreeType and handed to cairo, which embeds the glyphs used as
// a subset with its ToUnicode map. A character's glyph comes from the
// face's own character map and its advance from the design widths, the
// widths the filler measured the lines by.
//
//   Report::TFontesPdf fontes;
//   Report::TFacePdf &face = fontes.Face(item.Font);
//   Report::TGlifoPdf g = face.Glifo(U'Ç');      // g.Indice, g.Avanco (em)
//   cairo_set_font_face(cr, face.Cairo());
#pragma once

#include "platform/report/model/report_template.h"

#include <QByteArray>
#include <QHash>

#include <memory>
#include <utility>
#include <vector>

typedef struct _cairo_font_face cairo_font_face_t;
typedef struct FT_LibraryRec_ *FT_Library;
typedef struct FT_FaceRec_ *FT_Face;

namespace Report {

// The file, and the face's index in it, that a template font is drawn
// from. Raises EReport when there is none.
std::pair<QByteArray, int> ArquivoDaFonte(const TFontSpec &fonte);

struct TGlifoPdf {
    unsigned Indice = 0; // in the face; 0: the face lacks the character
    double Avanco = 0;   // in em
};

class TFacePdf {
public:
    // Raises EReport when no font file is found or it does not load.
    TFacePdf(FT_Library biblioteca, const TFontSpec &fonte);
    ~TFacePdf();
    TFacePdf(const TFacePdf &) = delete;
    TFacePdf &operator=(const TFacePdf &) = delete;

    TGlifoPdf Glifo(char32_t c);
    // The baseline's distance from a line's top, in em, as Qt puts it.
    double Ascendente() const { return FAscendente; }
    cairo_font_face_t *Cairo() const { return FCairo; }

private:
    TGlifoPdf Carregar(char32_t c) const;

    FT_Face FFace = nullptr;
    cairo_font_face_t *FCairo = nullptr;
    double FAscendente = 0;
    // Glyphs of the characters below kDiretos by code, the others by hash.
    static constexpr char32_t kDiretos = 0x2200;
    std::vector<TGlifoPdf> FDiretos;
    std::vector<bool> FCarregados;
    QHash<char32_t, TGlifoPdf> FOutros;
};

class TFontesPdf {
public:
    TFontesPdf();
    ~TFontesPdf();
    TFontesPdf(const TFontesPdf &) = delete;
    TFontesPdf &operator=(const TFontesPdf &) = delete;

    // The face of the template font (its size aside).
    TFacePdf &Face(const TFontSpec &fonte);

private:
    FT_Library FBiblioteca = nullptr;
    std::vector<std::pair<TFontSpec, std::unique_ptr<TFacePdf>>> FFaces;
    TFacePdf *FUltima = nullptr;
    TFontSpec FUltimaFonte;
};

} // namespace Report
