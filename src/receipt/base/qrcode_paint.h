// PintarQRCode: the NFC-e QR Code of a text as a bitmap, one pixel a
// module, with a quiet zone of one module on each side (black modules,
// white elsewhere), error-correction level L, through the report engine's
// QR Code encoder.
//
//   QImage bmp;
//   PintarQRCode(url, bmp, qrUTF8NoBOM);     // a version-2 symbol: 27 x 27 pixels
#pragma once

#include <QString>

class QImage;

enum TQRCodeEncoding { qrAuto, qrNumeric, qrAlphanumeric, qrISO88591, qrUTF8NoBOM, qrUTF8BOM };

// Raises EFisNFeException when the text does not fit in a QR Code.
void PintarQRCode(const QString &QRCodeData, QImage &ABitMap, TQRCodeEncoding AEncoding);
