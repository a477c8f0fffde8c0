/*
 * Builds compressed data in memory with zlib and checks that UnZip gives back the payload or
 * raises. Deflate makes the gzip, zlib and raw streams; ZipOf wraps packed bytes in a hand-written
 * archive whose CRC and full size come from the caller, so a test can make the headers lie.
 * MakeZip fills those in truthfully, and the damage cases then alter single bytes at known header
 * offsets. The limit test feeds highly compressed zeros and also watches the process's peak
 * memory.
 */
#include "fiscal/util/unzip.h"
#include "testing/qstring_printer.h"
#include "testing/sanitizer.h"

#include <QBuffer>

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <stdexcept>
#include <zlib.h>

using namespace FisUtil;

namespace {

const QByteArray kPayload = QByteArray(R"([{"id":35,"sigla":"SP","nome":"S\u00e3o Paulo"},)").repeated(40) + "\xC3\xA3]";

// windowBits: 15 zlib, 31 gzip, -15 raw deflate.
QByteArray Deflate(const QByteArray &in, int windowBits)
{
    z_stream zs{};
    EXPECT_EQ(deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound gives the largest output a single call can need, so one Z_FINISH is expected to
    // end the stream.
    QByteArray out(qsizetype(deflateBound(&zs, uLong(in.size()))) + 32, '\0');
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
    zs.avail_in = uInt(in.size());
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
    out.resize(qsizetype(zs.total_out));
    deflateEnd(&zs);
    return out;
}

// Low byte first, as zip fields are stored: 0x04034b50 comes out as 50 4B 03 04, the "PK\x03\x04"
// that DetectCompressType looks for.
void Put16(QByteArray &b, uint32_t v) { b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); }
void Put32(QByteArray &b, uint32_t v) { Put16(b, v & 0xFFFF); Put16(b, v >> 16); }

// Each mode leads UnZip down a different path: a plain copy, inflating with known sizes, inflating
// with sizes absent from the local header, and sizes taken from the extra field.
enum class ZipMode { Stored, Deflated, DeflatedWithDescriptor, DeflatedZip64 };

// The packed bytes of a zip entry with the CRC and size its headers declare.
struct ZipEntry {
    QByteArray data;
    uint32_t crc = 0;
    uint32_t fullSize = 0;
};

// A one-entry zip archive: local header, data, (descriptor), central directory, end record.
QByteArray ZipOf(const ZipEntry &entry, ZipMode mode, const QByteArray &name = "municipios.json")
{
    const QByteArray &data = entry.data;
    const uint32_t crc = entry.crc;
    const uint16_t method = mode == ZipMode::Stored ? 0 : 8;
    const uint16_t flags = mode == ZipMode::DeflatedWithDescriptor ? 0x0008 : 0;
    const bool descriptor = mode == ZipMode::DeflatedWithDescriptor;
    const bool zip64 = mode == ZipMode::DeflatedZip64;   // sizes in the extra field, as "zip -" writes them
    // Writes either header, since the central one repeats the local fields with a few more around
    // them.
    auto header = [&](QByteArray &b, bool central) {
        Put32(b, central ? 0x02014b50 : 0x04034b50);
        if (central)
            Put16(b, 20);              // made by
        Put16(b, 20);                  // needed to extract
        Put16(b, flags);
        Put16(b, method);
        Put16(b, 0);                   // time
        Put16(b, 0x21);                // date 1980-01-01
        // With a descriptor the local header carries zeros for CRC and sizes; the real values
        // follow the data and stand in the central header.
        Put32(b, descriptor && !central ? 0 : crc);
        // Only the local header gets the ZIP64 form; the central one keeps the plain 32-bit sizes.
        const bool local64 = zip64 && !central;
        Put32(b, descriptor && !central ? 0 : local64 ? 0xFFFFFFFFu : uint32_t(data.size()));
        Put32(b, descriptor && !central ? 0 : local64 ? 0xFFFFFFFFu : entry.fullSize);
        Put16(b, uint16_t(name.size()));
        // 20 bytes: 2 for the tag, 2 for the length and two sizes of 8.
        Put16(b, local64 ? 20 : 0);    // extra
        if (central) {
            Put16(b, 0);               // comment
            Put16(b, 0);               // disk
            Put16(b, 0);               // internal attributes
            Put32(b, 0);               // external attributes
            Put32(b, 0);               // local header offset
        }
        b.append(name);
        if (local64) {
            Put16(b, 0x0001);
            Put16(b, 16);
            // Full size before packed size, the order ReadZip64Sizes expects, each as a low half
            // and a zero high half.
            Put32(b, entry.fullSize);
            Put32(b, 0);
            Put32(b, uint32_t(data.size()));
            Put32(b, 0);
        }
    };
    QByteArray zip;
    header(zip, false);
    zip.append(data);
    if (descriptor) {
        Put32(zip, 0x08074b50);
        Put32(zip, crc);
        Put32(zip, uint32_t(data.size()));
        Put32(zip, entry.fullSize);
    }
    // Taken before the central header is appended, so it is both that header's offset and the base
    // for its length.
    const auto centralAt = uint32_t(zip.size());
    header(zip, true);
    const auto centralSize = uint32_t(zip.size()) - centralAt;
    Put32(zip, 0x06054b50);
    Put16(zip, 0);
    Put16(zip, 0);
    Put16(zip, 1);
    Put16(zip, 1);
    Put32(zip, centralSize);
    Put32(zip, centralAt);
    Put16(zip, 0);
    return zip;
}

QByteArray MakeZip(const QByteArray &content, ZipMode mode, const QByteArray &name = "municipios.json")
{
    const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef *>(content.constData()), uInt(content.size())));
    // The CRC and full size describe the unpacked content in every mode; for Stored the packed
    // bytes are that content.
    return ZipOf({mode == ZipMode::Stored ? content : Deflate(content, -15), crc, uint32_t(content.size())}, mode, name);
}

// Raw deflate of `size` zero bytes, made in chunks (a bomb: about 1 KB per MB).
QByteArray DeflatedZeros(qsizetype size)
{
    z_stream zs{};
    EXPECT_EQ(deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY), Z_OK);
    const QByteArray zeros(1 << 20, '\0');
    QByteArray out;
    char buffer[65536];
    // Input is refilled from the same 1 MB block, so a large expansion is made without ever
    // holding it in memory.
    for (qsizetype left = size; left > 0 || zs.avail_in > 0;) {
        if (zs.avail_in == 0) {
            const qsizetype chunk = std::min<qsizetype>(left, zeros.size());
            zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.constData()));
            zs.avail_in = uInt(chunk);
            left -= chunk;
        }
        // A completely filled buffer may mean more output is pending, so deflate is called again
        // until it leaves room.
        do {
            zs.next_out = reinterpret_cast<Bytef *>(buffer);
            zs.avail_out = sizeof buffer;
            deflate(&zs, Z_NO_FLUSH);
            out.append(buffer, qsizetype(sizeof buffer - zs.avail_out));
        } while (zs.avail_out == 0);
    }
    int rc;
    // Z_FINISH returns Z_OK while output remains to be collected and Z_STREAM_END once the stream
    // is closed.
    do {
        zs.next_out = reinterpret_cast<Bytef *>(buffer);
        zs.avail_out = sizeof buffer;
        rc = deflate(&zs, Z_FINISH);
        out.append(buffer, qsizetype(sizeof buffer - zs.avail_out));
    } while (rc == Z_OK);
    EXPECT_EQ(rc, Z_STREAM_END);
    deflateEnd(&zs);
    return out;
}

// Peak resident memory of this process, in bytes.
qint64 PeakMemory()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in kilobytes. It is a high-water mark, so it does not fall when
    // memory is freed.
    return qint64(usage.ru_maxrss) * 1024;
}

QByteArray EmptyZip()
{
    QByteArray zip;
    Put32(zip, 0x06054b50);
    // With the 4-byte signature this makes the 22-byte end record, its counts, sizes and offsets
    // all zero.
    zip.append(QByteArray(18, '\0'));
    return zip;
}

} // namespace

TEST(UnZip, EachKindIsDetectedFromTheDataAndUnpacked)
{
    const struct {
        const char *label;
        QByteArray data;
        TCompressType kind;
    } cases[] = {
        {"gzip", Deflate(kPayload, 31), ctGZip},
        {"zlib", Deflate(kPayload, 15), ctZLib},
        {"zip deflated", MakeZip(kPayload, ZipMode::Deflated), ctZipFile},
        {"zip stored", MakeZip(kPayload, ZipMode::Stored), ctZipFile},
        {"zip with data descriptor", MakeZip(kPayload, ZipMode::DeflatedWithDescriptor), ctZipFile},
        {"zip64 sizes", MakeZip(kPayload, ZipMode::DeflatedZip64), ctZipFile},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(DetectCompressType(c.data), c.kind) << c.label;
        EXPECT_EQ(UnZip(c.data), kPayload) << c.label;
    }
    // Empty content still has a gzip header and trailer, so it goes through Inflate; the archive
    // without entries returns before any header is parsed.
    EXPECT_EQ(UnZip(Deflate(QByteArray(), 31)), QByteArray());
    EXPECT_EQ(UnZip(EmptyZip()), QByteArray());
}

TEST(UnZip, ReadsTheStreamFromItsPosition)
{
    QByteArray held = "skip" + Deflate(kPayload, 31);
    QBuffer buffer(&held);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    buffer.seek(4);
    EXPECT_EQ(UnZip(buffer), kPayload);
}

TEST(UnZip, PlainDataIsNoKnownKind)
{
    // The first two are shorter than the two-byte minimum. '[' (0x5B) and '<' (0x3C) lack the low
    // nibble 8 of zlib, and "PK\x01\x02" opens a central header, which is not accepted as a start.
    for (const QByteArray &plain : {QByteArray(), QByteArray("["), kPayload, QByteArray("<?xml version=\"1.0\"?>"),
                                    QByteArray("PK\x01\x02")}) {
        EXPECT_EQ(DetectCompressType(plain), ctUnknown) << plain.left(20).constData();
        EXPECT_THROW(UnZip(plain), std::runtime_error);
    }
}

TEST(UnZip, DamagedOrTruncatedDataRaises)
{
    const QByteArray gz = Deflate(kPayload, 31);
    QByteArray badCrc = gz;
    // The trailer is 4 bytes of CRC and 4 of length, so the sixth byte from the end is the third
    // of the CRC.
    badCrc[badCrc.size() - 6] = char(badCrc[badCrc.size() - 6] ^ 0x55);   // gzip trailer CRC
    QByteArray zipBadCrc = MakeZip(kPayload, ZipMode::Stored);
    // Offset 14 is the low byte of the local header's CRC, offset 6 below that of its flags, and
    // offset 8 that of its method.
    zipBadCrc[14] = char(zipBadCrc[14] ^ 0x01);
    QByteArray zipEncrypted = MakeZip(kPayload, ZipMode::Deflated);
    zipEncrypted[6] = char(zipEncrypted[6] | 0x01);
    QByteArray zipMethod = MakeZip(kPayload, ZipMode::Deflated);
    zipMethod[8] = 14;   // LZMA
    QByteArray zipGarbage = MakeZip(kPayload, ZipMode::Deflated);
    // The 30-byte header and the 15-character name end at offset 45, so these bytes fall inside
    // the deflate data.
    zipGarbage[50] = char(0xFF);
    zipGarbage[51] = char(0xFF);
    // The cuts hit different checks: 20 bytes are less than a local header, 60 leave 15 bytes of a
    // stored entry that declares more, and 55 end inside the extra field, which runs from 45 to
    // 65.
    const struct {
        const char *label;
        QByteArray data;
    } cases[] = {
        {"gzip truncated", gz.left(gz.size() / 2)},
        {"gzip header only", gz.left(10)},
        {"gzip bad crc", badCrc},
        {"zlib truncated", Deflate(kPayload, 15).chopped(8)},
        {"zip header cut", MakeZip(kPayload, ZipMode::Deflated).left(20)},
        {"zip data cut", MakeZip(kPayload, ZipMode::Stored).left(60)},
        {"zip bad crc", zipBadCrc},
        {"zip encrypted", zipEncrypted},
        {"zip unknown method", zipMethod},
        {"zip garbage deflate", zipGarbage},
        {"zip64 extra cut", MakeZip(kPayload, ZipMode::DeflatedZip64).left(55)},
    };
    for (const auto &c : cases)
        EXPECT_THROW(UnZip(c.data), std::runtime_error) << c.label;
}

// Small inputs that expand far past the limit (256 MB of zeros in about a
// quarter of a megabyte) raise the limit error as soon as the output passes
// it: the process never holds the whole expansion. Their trailers are never
// reached, so their check values are left empty.
TEST(UnZip, BombsStopAtTheLimit)
{
    constexpr qsizetype kBomb = qsizetype(256) * 1024 * 1024;
    // Keeps the bomb well above the memory allowance of three limits used below.
    static_assert(kBomb >= 4 * kLimiteDescompactado);
    const QByteArray raw = DeflatedZeros(kBomb);
    ASSERT_LT(raw.size(), 512 * 1024);
    const QByteArray trailer(8, '\0');
    // The true size is refused from the header alone. The entry with a descriptor declares nothing
    // usable and the lying one claims 1000 bytes, so both must be stopped while inflating.
    const struct {
        const char *label;
        QByteArray data;
    } cases[] = {
        {"gzip", QByteArray("\x1F\x8B\x08\0\0\0\0\0\x02\xFF", 10) + raw + trailer},
        {"zlib", QByteArray("\x78\xDA") + raw + trailer.left(4)},
        {"zip, true sizes", ZipOf({raw, 0, uint32_t(kBomb)}, ZipMode::Deflated)},
        {"zip, sizes after the data", ZipOf({raw, 0, uint32_t(kBomb)}, ZipMode::DeflatedWithDescriptor)},
        {"zip, header that lies", ZipOf({raw, 0, 1000}, ZipMode::Deflated)},
    };
    // Read after the inputs are built, so the memory used to make them is already in the peak.
    qint64 before = PeakMemory();
    for (const auto &c : cases) {
        ASSERT_NE(DetectCompressType(c.data), ctUnknown) << c.label;
        try {
            UnZip(c.data);
            ADD_FAILURE() << c.label << ": no error";
        } catch (const std::runtime_error &e) {
            EXPECT_STREQ(e.what(), "Erro ao descompactar: o conteúdo passa do limite de 64 MB") << c.label;
        }
        if (before > 0) {   // the first case alone: freed memory may stay with the process
            EXPECT_LT(PeakMemory() - before, 3 * kLimiteDescompactado + vnftest::kMemoriaRetida) << c.label;
            before = 0;
        }
    }
    // Exactly the limit still unpacks.
    const QByteArray zeros(1 << 20, '\0');
    // With a null buffer adler32 returns its starting value; the loop then adds 64 blocks of 1 MB,
    // exactly the limit.
    uLong adler = adler32(0L, nullptr, 0);
    for (qsizetype n = 0; n < kLimiteDescompactado; n += zeros.size())
        adler = adler32(adler, reinterpret_cast<const Bytef *>(zeros.constData()), uInt(zeros.size()));
    QByteArray atLimit = QByteArray("\x78\xDA") + DeflatedZeros(kLimiteDescompactado);
    // The zlib trailer stores the Adler-32 high byte first, unlike the little-endian zip fields.
    for (int shift : {24, 16, 8, 0})
        atLimit.append(char((adler >> shift) & 0xFF));
    EXPECT_EQ(UnZip(atLimit).size(), kLimiteDescompactado);
}
