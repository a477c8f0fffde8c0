// Decompression of downloaded documents: gzip, zlib and zip data told apart
// by their first bytes and unpacked with zlib. Of a zip archive the first
// entry is unpacked (stored or deflated). The output is bounded: data that
// would expand past the limit raises as soon as it passes it.
//
//   if (FisUtil::DetectCompressType(answer) != FisUtil::ctUnknown)
//       answer = FisUtil::UnZip(answer);
#pragma once

#include <QByteArray>

class QIODevice;

namespace FisUtil {

// Far above any real batch of documents; a bomb stops here.
constexpr qsizetype kLimiteDescompactado = qsizetype(64) * 1024 * 1024;

enum TCompressType { ctUnknown, ctZLib, ctGZip, ctZipFile };

// The kind of compressed data from its magic bytes; ctUnknown for anything else.
TCompressType DetectCompressType(const QByteArray &data);

// The decompressed bytes. Raises std::runtime_error when the data is of no
// known kind, damaged or truncated, a zip entry cannot be unpacked, or the
// output would pass kLimiteDescompactado ("Erro ao descompactar: o conteúdo
// passa do limite de 64 MB").
QByteArray UnZip(const QByteArray &data);
// Same, on everything the stream holds from its current position.
QByteArray UnZip(QIODevice &stream);

} // namespace FisUtil
