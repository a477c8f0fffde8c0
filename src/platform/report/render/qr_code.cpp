/*
 * Encodes bytes through libqrencode and copies the symbol into one byte per module;
 * CodificarQRCode uses the byte mode of TentarQRCode and turns its empty result into an EReport.
 */
#include "platform/report/render/qr_code.h"

#include "platform/report/report_error.h"

#include <qrencode.h>

#include <memory>

namespace Report {

std::optional<TSimboloQR> TentarQRCode(const QByteArray &dados, TModoQR modo)
{
    // Version 0 lets the library choose the smallest symbol that fits at this correction level.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> qr(
        modo == TModoQR::Segmentos
            ? QRcode_encodeString(dados.constData(), 0, QR_ECLEVEL_L, QR_MODE_8, 1)
            : QRcode_encodeData(int(dados.size()), reinterpret_cast<const unsigned char *>(dados.constData()), 0,
                                QR_ECLEVEL_L),
        &QRcode_free);
    if (!qr)
        return std::nullopt;
    TSimboloQR s;
    s.Modulos = qr->width;
    s.Pontos.resize(qsizetype(qr->width) * qr->width);
    // Only the lowest bit tells dark from light; libqrencode keeps other marks in the rest.
    for (int i = 0; i < qr->width * qr->width; ++i)
        s.Pontos[i] = char(qr->data[i] & 1);
    return s;
}

TSimboloQR CodificarQRCode(const QString &texto)
{
    const QByteArray utf8 = texto.toUtf8();
    std::optional<TSimboloQR> s = TentarQRCode(utf8, TModoQR::Bytes);
    if (!s)
        throw EReport(QStringLiteral("Texto de %1 bytes não cabe em um QR Code").arg(utf8.size()));
    return *s;
}

} // namespace Report
