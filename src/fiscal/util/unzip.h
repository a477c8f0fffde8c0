// Decompression of downloaded documents: gzip, zlib and zip data told apart
// by their first bytes and unpacked with zlib. Of a zip archive the first
// entry is unpacked (stored or deflated).
//
//   if (FisUtil::DetectCompressType(answer) != FisUtil::ctUnknown)
//       answer = FisUtil::UnZip(answer);
#pragma once

#include <QByteArray>

class QIODevice;

namespace FisUtil {

enum TCompressType { ctUnknown, ctZLib, ctGZip, ctZipFile };

// The kind of compressed data from its magic bytes; ctUnknown for anything else.
TCompressType DetectCompressType(const QByteArray &data);

// The decompressed bytes. Raises std::runtime_error when the data is of no
// known kind, damaged or truncated, or a zip entry cannot be unpacked.
QByteArray UnZip(const QByteArray &data);
// Same, on everything the stream holds from its current position.
QByteArray UnZip(QIODevice &stream);

} // namespace FisUtil
