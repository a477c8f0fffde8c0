#include "platform/report/render/qr_code.h"

#include "platform/report/report_error.h"

#include <qrencode.h>

#include <memory>

namespace Report {

TSimboloQR CodificarQRCode(const QString &texto)
{
    const QByteArray utf8 = texto.toUtf8();
    std::unique_ptr<QRcode, decltype(&QRcode_free)> qr(
        QRcode_encodeData(int(utf8.size()), reinterpret_cast<const unsigned char *>(utf8.constData()), 0,
                          QR_ECLEVEL_L),
        &QRcode_free);
    if (!qr)
        throw EReport(QStringLiteral("Texto de %1 bytes não cabe em um QR Code").arg(utf8.size()));
    TSimboloQR s;
    s.Modulos = qr->width;
    s.Pontos.resize(qsizetype(qr->width) * qr->width);
    for (int i = 0; i < qr->width * qr->width; ++i)
        s.Pontos[i] = char(qr->data[i] & 1);
    return s;
}

} // namespace Report
