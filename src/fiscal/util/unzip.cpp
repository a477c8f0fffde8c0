/*
 * Unpacks a compressed buffer held in memory. The leading bytes choose the route: gzip and zlib
 * data go straight to Inflate, while a zip archive first has its local header parsed to find where
 * the packed bytes start and how many there are. Inflate works through a fixed buffer and checks
 * the size limit before each append, so the result cannot outgrow it whatever a header declares.
 * Errors found on the way are thrown through Fail.
 */
#include "fiscal/util/unzip.h"

#include <QIODevice>
#include <QString>

#include <algorithm>
#include <stdexcept>
#include <zlib.h>

namespace FisUtil {

namespace {

constexpr int kZipLocalHeaderSize = 30;
constexpr uint16_t kZipFlagEncrypted = 0x0001;
constexpr uint16_t kZipFlagDataDescriptor = 0x0008;
constexpr uint16_t kZipStored = 0;
constexpr uint16_t kZipDeflated = 8;

[[noreturn]] void Fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

[[noreturn]] void FailLimit()
{
    Fail(QStringLiteral("Erro ao descompactar: o conteúdo passa do limite de %1 MB")
             .arg(kLimiteDescompactado / (1024 * 1024)));
}

// Assembled byte by byte, low byte first, so neither the host's byte order nor the alignment of p
// matters.
uint16_t Le16(const uchar *p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t Le32(const uchar *p) { return uint32_t(Le16(p)) | (uint32_t(Le16(p + 2)) << 16); }

// Inflates `size` bytes at `src`, at most kLimiteDescompactado bytes out;
// windowBits selects zlib (15), gzip (31) or raw deflate (-15).
QByteArray Inflate(const uchar *src, qsizetype size, int windowBits)
{
    z_stream zs{};
    if (inflateInit2(&zs, windowBits) != Z_OK)
        Fail(QStringLiteral("Erro ao descompactar: falha ao iniciar o zlib"));
    QByteArray out;
    char buffer[16384];
    int rc = Z_OK;
    qsizetype left = size;
    while (rc != Z_STREAM_END) {
        if (zs.avail_in == 0 && left > 0) {
            // avail_in is narrower than qsizetype, so longer input is handed over in pieces of at
            // most 1 GiB.
            const uInt chunk = uInt(std::min<qsizetype>(left, 1 << 30));
            zs.next_in = const_cast<Bytef *>(src + (size - left));
            zs.avail_in = chunk;
            left -= chunk;
        }
        zs.next_out = reinterpret_cast<Bytef *>(buffer);
        zs.avail_out = sizeof buffer;
        rc = inflate(&zs, Z_NO_FLUSH);
        const qsizetype produced = qsizetype(sizeof buffer - zs.avail_out);
        // Tested before the append: with out already at the limit, a pass producing 0 bytes is
        // accepted and one producing 1 byte fails.
        if (produced > kLimiteDescompactado - out.size()) {
            inflateEnd(&zs);
            FailLimit();
        }
        out.append(buffer, produced);
        if (rc == Z_STREAM_END)
            break;
        // inflate made no progress and nothing is left to feed it, so the stream was cut before
        // its end. With input still left, Z_BUF_ERROR just goes round the loop again.
        if (rc == Z_BUF_ERROR && zs.avail_in == 0 && left == 0) {
            inflateEnd(&zs);
            Fail(QStringLiteral("Erro ao descompactar: dados incompletos"));
        }
        if (rc != Z_OK && rc != Z_BUF_ERROR) {
            // The text is copied before inflateEnd releases the stream.
            const QString why = QString::fromLatin1(zs.msg ? zs.msg : "erro do zlib");
            inflateEnd(&zs);
            Fail(QStringLiteral("Erro ao descompactar: %1").arg(why));
        }
    }
    inflateEnd(&zs);
    return out;
}

// Sizes of 0xFFFFFFFF are held in the ZIP64 extra field (tag 1): full size, then packed size.
void ReadZip64Sizes(const uchar *extra, const uchar *end, uint64_t &fullSize, uint64_t &packedSize)
{
    while (end - extra >= 4) {
        const uint16_t tag = Le16(extra), length = Le16(extra + 2);
        extra += 4;
        if (length > end - extra)
            break;
        if (tag == 0x0001) {
            const uchar *field = extra;
            // The field holds 8 bytes only for a size marked 0xFFFFFFFF, in this order; if just
            // the packed size is marked, its value comes first.
            for (uint64_t *value : {&fullSize, &packedSize}) {
                if (*value != 0xFFFFFFFFu)
                    continue;
                if (field + 8 > extra + length)
                    Fail(QStringLiteral("Erro ao descompactar: cabeçalho zip incompleto"));
                *value = Le32(field) | (uint64_t(Le32(field + 4)) << 32);
                field += 8;
            }
            return;
        }
        extra += length;
    }
    Fail(QStringLiteral("Erro ao descompactar: cabeçalho zip incompleto"));
}

QByteArray UnZipFirstEntry(const QByteArray &data)
{
    const auto *p = reinterpret_cast<const uchar *>(data.constData());
    const qsizetype size = data.size();
    if (size < kZipLocalHeaderSize)
        Fail(QStringLiteral("Erro ao descompactar: cabeçalho zip incompleto"));
    const uint16_t flags = Le16(p + 6);
    const uint16_t method = Le16(p + 8);
    const uint32_t crc = Le32(p + 14);
    uint64_t packedSize = Le32(p + 18);
    uint64_t fullSize = Le32(p + 22);
    const qsizetype extraAt = kZipLocalHeaderSize + qsizetype(Le16(p + 26));
    const qsizetype start = extraAt + Le16(p + 28);
    // Must precede ReadZip64Sizes, which walks the extra field up to start.
    if (start > size)
        Fail(QStringLiteral("Erro ao descompactar: dados incompletos"));
    if (flags & kZipFlagEncrypted)
        Fail(QStringLiteral("Erro ao descompactar: arquivo zip criptografado"));
    if (packedSize == 0xFFFFFFFFu || fullSize == 0xFFFFFFFFu)
        ReadZip64Sizes(p + extraAt, p + start, fullSize, packedSize);
    const bool sizesKnown = !(flags & kZipFlagDataDescriptor);
    // Compared as unsigned 64-bit before the cast below, so a huge ZIP64 size cannot turn
    // negative.
    if (sizesKnown && packedSize > uint64_t(size - start))
        Fail(QStringLiteral("Erro ao descompactar: dados incompletos"));
    // With a descriptor the length is unknown here, so everything to the end of the archive is
    // offered; Inflate stops at the end of the deflate stream and ignores what follows.
    const qsizetype available = sizesKnown ? qsizetype(packedSize) : size - start;
    // Rejects an honest oversized entry before any work; a false size is caught by the limit in
    // Inflate.
    if (sizesKnown && fullSize > uint64_t(kLimiteDescompactado))
        FailLimit();

    QByteArray out;
    if (method == kZipStored) {
        // Stored bytes carry no end mark, so without a size their end cannot be found.
        if (!sizesKnown)
            Fail(QStringLiteral("Erro ao descompactar: tamanho da entrada zip desconhecido"));
        if (available > kLimiteDescompactado)
            FailLimit();
        out = data.mid(start, available);
    } else if (method == kZipDeflated) {
        out = Inflate(p + start, available, -MAX_WBITS);
    } else {
        Fail(QStringLiteral("Erro ao descompactar: método zip %1 não suportado").arg(method));
    }
    // With a descriptor the header's CRC and sizes are not relied on, so this comparison is
    // skipped.
    if (sizesKnown) {
        const uLong actual = crc32_z(0L, reinterpret_cast<const Bytef *>(out.constData()), z_size_t(out.size()));
        if (uint64_t(out.size()) != fullSize || uint32_t(actual) != crc)
            Fail(QStringLiteral("Erro ao descompactar: CRC ou tamanho da entrada zip não confere"));
    }
    return out;
}

} // namespace

TCompressType DetectCompressType(const QByteArray &data)
{
    if (data.size() < 2)
        return ctUnknown;
    const auto b0 = uchar(data[0]), b1 = uchar(data[1]);
    if (b0 == 0x1F && b1 == 0x8B)
        return ctGZip;
    if (data.startsWith("PK\x03\x04") || data.startsWith("PK\x05\x06"))
        return ctZipFile;
    // A zlib header has method 8 in its low nibble, a window code up to 7 in the high one, and is
    // a multiple of 31 as a big-endian number: 0x78DA = 30938 = 31 * 998.
    if ((b0 & 0x0F) == Z_DEFLATED && (b0 >> 4) <= 7 && ((b0 << 8) | b1) % 31 == 0)
        return ctZLib;
    return ctUnknown;
}

QByteArray UnZip(const QByteArray &data)
{
    const auto *p = reinterpret_cast<const uchar *>(data.constData());
    switch (DetectCompressType(data)) {
    case ctGZip:
        return Inflate(p, data.size(), MAX_WBITS + 16);
    case ctZLib:
        return Inflate(p, data.size(), MAX_WBITS);
    case ctZipFile:
        // An archive without entries holds only its end record.
        return data.startsWith("PK\x05\x06") ? QByteArray() : UnZipFirstEntry(data);
    case ctUnknown:
        break;
    }
    Fail(QStringLiteral("Erro ao descompactar: formato de compressão não reconhecido"));
}

QByteArray UnZip(QIODevice &stream)
{
    return UnZip(stream.readAll());
}

} // namespace FisUtil
