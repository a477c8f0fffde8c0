// Code-128 bars (libzint): where each bar starts and how wide it is, as
// fractions of the symbol's width, quiet zones left to the layout.
//
//   auto barras = Report::BarrasCode128(u"35180812345678000190550010000001231000001234"_s);
//   // barras[0] == {0.0, w}: the start character's first bar
#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace Report {

// Raises EReport when zint refuses the value (characters outside Latin-1,
// too long).
QList<QPair<double, double>> BarrasCode128(const QString &valor);

} // namespace Report
