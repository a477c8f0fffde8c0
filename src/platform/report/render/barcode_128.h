// Code-128 bars: where each bar starts and how wide it is, as fractions of
// the symbol's width, quiet zones left to the layout. A text of digits and
// upper-case letters holding a letter (the access key of an issuer with an
// alphanumeric CNPJ) is encoded in code sets C and A as the alphanumeric-CNPJ
// note prescribes (SimbolosCode128CA); every other text by libzint, as ever.
//
//   auto barras = Report::BarrasCode128(u"35180812345678000190550010000001231000001234"_s);
//   // barras[0] == {0.0, w}: the start character's first bar
//   Report::SimbolosCode128CA(u"5225AB83"_s);
//   // {105, 52, 25, 101, 33, 34, 99, 83, 30, 106}: Start C, pairs, Code A,
//   // 'A', 'B', Code C, a pair, the check symbol and Stop
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVector>

namespace Report {

// Raises EReport when the value cannot be encoded (characters outside
// Latin-1, too long).
QList<QPair<double, double>> BarrasCode128(const QString &valor);

// The symbol values of a text of digits and upper-case letters in sets C and
// A, from the start character to Stop: Start C when it begins with two digits
// (else Start A); in set C digits go in pairs, and an odd run of digits
// switches to A before its last digit; in set A a run of four or more digits,
// or a closing run of two or more, switches to C (after its first digit when
// the run is odd). Empty for any other text.
QVector<int> SimbolosCode128CA(const QString &valor);
// The bars of those symbols, by the standard Code 128 widths.
QList<QPair<double, double>> BarrasDosSimbolos(const QVector<int> &simbolos);

} // namespace Report
