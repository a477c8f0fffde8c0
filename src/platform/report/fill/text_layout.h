// Measures text for the filler: breaks it into lines that fit a width and
// gives the height of a line, in millimetres, for a template font ("Arial"
// is served by Liberation Sans). Needs a QGuiApplication.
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

class TMedidorTexto {
public:
    TMedidorTexto();
    ~TMedidorTexto();

    // Lines of `texto` (its own line breaks kept), none wider than
    // `largura`: with `quebrar`, words go to the next line when they pass
    // it and a word longer than the width is cut into pieces; without, each
    // line is cut where it passes the width (one character at least).
    QStringList Quebrar(const TFontSpec &fonte, const QString &texto, double largura, bool quebrar);
    double AlturaLinha(const TFontSpec &fonte);
    double Largura(const TFontSpec &fonte, const QString &texto);

private:
    QFontMetricsF &Metricas(const TFontSpec &fonte);

    QHash<QString, std::shared_ptr<QFontMetricsF>> FMetricas;
    // The font of the last call and its metrics: most calls repeat it.
    TFontSpec FUltima;
    QFontMetricsF *FUltimas = nullptr;
};

} // namespace Report
