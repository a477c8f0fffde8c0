// QR Code symbols (libqrencode): the text's UTF-8 bytes in byte mode,
// error correction L. Dark modules row by row, without the quiet zone.
//
//   Report::TSimboloQR s = Report::CodificarQRCode(u"https://exemplo/?p=1"_s);
//   s.Modulos;           // 25 for a short text
//   s.Escuro(0, 0);      // true: the top-left finder pattern
#pragma once

#include <QByteArray>
#include <QString>

namespace Report {

struct TSimboloQR {
    int Modulos = 0;
    QByteArray Pontos; // Modulos * Modulos bytes, 1 for a dark module
    bool Escuro(int x, int y) const { return Pontos.at(y * Modulos + x) != 0; }
};

// Raises EReport when the text does not fit a QR Code.
TSimboloQR CodificarQRCode(const QString &texto);

} // namespace Report
