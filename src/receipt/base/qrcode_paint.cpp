#include "receipt/base/qrcode_paint.h"

#include "nfe/engine/nfe_exception.h"

#include <QByteArray>
#include <QImage>

#include <qrencode.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace {

struct QRcodeDeleter {
    void operator()(QRcode *code) const { QRcode_free(code); }
};

QRcode *Codificar(const QString &texto, TQRCodeEncoding encoding)
{
    switch (encoding) {
    case qrAuto:
    case qrNumeric:
    case qrAlphanumeric:
        // The encoder picks numeric, alphanumeric or byte segments itself.
        return QRcode_encodeString(texto.toUtf8().constData(), 0, QR_ECLEVEL_L, QR_MODE_8, 1);
    case qrISO88591: {
        const QByteArray bytes = texto.toLatin1();
        return QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.constData()), 0,
                                 QR_ECLEVEL_L);
    }
    case qrUTF8NoBOM:
    case qrUTF8BOM: {
        QByteArray bytes = texto.toUtf8();
        if (encoding == qrUTF8BOM)
            bytes.prepend("\xEF\xBB\xBF");
        return QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.constData()), 0,
                                 QR_ECLEVEL_L);
    }
    }
    return nullptr;
}

} // namespace

void PintarQRCode(const QString &QRCodeData, QImage &ABitMap, TQRCodeEncoding AEncoding)
{
    errno = 0;
    const std::unique_ptr<QRcode, QRcodeDeleter> code(Codificar(QRCodeData, AEncoding));
    if (!code)
        throw EFisNFeException(QStringLiteral("Não foi possível gerar o QR Code: ") +
                               QString::fromLocal8Bit(std::strerror(errno)));

    const int modulos = code->width;
    QImage bitmap(modulos + 2, modulos + 2, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    const QRgb preto = qRgb(0, 0, 0);
    for (int linha = 0; linha < modulos; ++linha)
        for (int coluna = 0; coluna < modulos; ++coluna)
            if (code->data[linha * modulos + coluna] & 1)
                bitmap.setPixel(coluna + 1, linha + 1, preto);
    ABitMap = bitmap;
}
