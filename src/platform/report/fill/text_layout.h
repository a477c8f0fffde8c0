// Measures text for the filler: breaks it into lines that fit a width and
// gives the height of a line, in millimetres, for a template font ("Arial"
// is served by Liberation Sans), by the font's design widths, whatever the
// device. Needs a QGuiApplication.
//
//   Report::TMedidorTexto m;
//   QStringList linhas = m.Quebrar(fonte, u"um texto longo ..."_s, 40, true);
//   double altura = linhas.size() * m.AlturaLinha(fonte);
#pragma once

#include "platform/report/model/report_template.h"

#include <QFont>
#include <QHash>
#include <QStringList>

#include <memory>

class QFontMetricsF;

namespace Report {

// The Qt font of a template font, at its point size.
QFont FonteQt(const TFontSpec &fonte);

// A template font on a device of `pixelsPorMm`, at its exact size: Qt
// rounds a font's pixel size, so the font comes at a whole pixel size and
// is drawn scaled by Escala. The measures below use the same design widths,
// so that a line measured to fit its cell fits it in every output.
struct TFonteNoDispositivo {
    QFont Fonte;
    double Escala = 1;
};
TFonteNoDispositivo FonteNoDispositivo(const TFontSpec &fonte, double pixelsPorMm);

class TMedidorTexto {
public:
    TMedidorTexto();
    ~TMedidorTexto();

    // Lines of `texto` (its own line breaks kept), none wider than
    // `largura`: with `quebrar`, words go to the next line when they pass
    // it and a word longer than the width is cut into pieces (an address
    // after a "/" or "?" where one fits on the line); without, each
    // line is cut where it passes the width (one character at least).
    QStringList Quebrar(const TFontSpec &fonte, const QString &texto, double largura, bool quebrar);
    double AlturaLinha(const TFontSpec &fonte);
    double Largura(const TFontSpec &fonte, const QString &texto);

private:
    // A face's metrics at the measuring size, and the advances of the
    // texts measured in it (a report repeats most of its texts).
    struct TFace;
    TFace &Face(const TFontSpec &fonte);
    static double Avanco(TFace &face, const QString &texto);

    QHash<QString, std::shared_ptr<TFace>> FFaces;
    // The font of the last call and its face: most calls repeat it.
    TFontSpec FUltima;
    TFace *FUltimaFace = nullptr;
};

} // namespace Report
