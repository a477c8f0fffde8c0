/*
 * Turns a text into a QR Code bitmap in two steps. Codificar picks the bytes and the encoder mode
 * for the requested encoding, and PintarQRCode raises if no symbol comes back or else draws it.
 * The caller's image is assigned last, so a failure leaves it as it was.
 */
#include "receipt/base/qrcode_paint.h"

#include "nfe/engine/nfe_exception.h"
#include "platform/report/render/qr_code.h"

#include <QByteArray>
#include <QImage>

#include <cerrno>
#include <cstring>

namespace {

std::optional<Report::TSimboloQR> Codificar(const QString &texto, TQRCodeEncoding encoding)
{
    switch (encoding) {
    case qrAuto:
    case qrNumeric:
    case qrAlphanumeric:
        // The encoder picks numeric, alphanumeric or byte segments itself.
        return Report::TentarQRCode(texto.toUtf8(), Report::TModoQR::Segmentos);
    case qrISO88591:
        return Report::TentarQRCode(texto.toLatin1(), Report::TModoQR::Bytes);
    case qrUTF8NoBOM:
    case qrUTF8BOM: {
        QByteArray bytes = texto.toUtf8();
        if (encoding == qrUTF8BOM)
            bytes.prepend("\xEF\xBB\xBF");
        return Report::TentarQRCode(bytes, Report::TModoQR::Bytes);
    }
    }
    return std::nullopt;
}

} // namespace

void PintarQRCode(const QString &QRCodeData, QImage &ABitMap, TQRCodeEncoding AEncoding)
{
    // Cleared so that the message below cannot show an error number left by an earlier call.
    errno = 0;
    const std::optional<Report::TSimboloQR> code = Codificar(QRCodeData, AEncoding);
    if (!code)
        throw EFisNFeException(QStringLiteral("Não foi possível gerar o QR Code: ") +
                               QString::fromLocal8Bit(std::strerror(errno)));

    const int modulos = code->Modulos;
    // A symbol of 25 modules needs 27 pixels a side; the extra border is why modules are drawn at
    // an offset of 1.
    QImage bitmap(modulos + 2, modulos + 2, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    const QRgb preto = qRgb(0, 0, 0);
    for (int linha = 0; linha < modulos; ++linha)
        for (int coluna = 0; coluna < modulos; ++coluna)
            if (code->Escuro(coluna, linha))
                bitmap.setPixel(coluna + 1, linha + 1, preto);
    ABitMap = bitmap;
}
