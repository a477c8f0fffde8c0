// QR Code symbols (libqrencode), error correction L: the text's UTF-8
// bytes in byte mode, or given bytes in byte mode or in the segments the
// encoder picks (numeric, alphanumeric, byte). Dark modules row by row,
// without the quiet zone. The one wrapper of libqrencode.
//
//   Report::TSimboloQR s = Report::CodificarQRCode(u"https://exemplo/?p=1"_s);
//   s.Modulos;           // 25 for a short text
//   s.Escuro(0, 0);      // true: the top-left finder pattern
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace Report {

struct TSimboloQR {
    int Modulos = 0;
    QByteArray Pontos; // Modulos * Modulos bytes, 1 for a dark module
    bool Escuro(int x, int y) const { return Pontos.at(y * Modulos + x) != 0; }
};

// How the bytes are put into the symbol.
enum class TModoQR { Bytes, Segmentos };

// Raises EReport when the text does not fit a QR Code.
TSimboloQR CodificarQRCode(const QString &texto);
// The symbol of the bytes; none when they do not fit, errno then as the
// encoder left it.
std::optional<TSimboloQR> TentarQRCode(const QByteArray &dados, TModoQR modo);

} // namespace Report
