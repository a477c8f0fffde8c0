#include "fiscal/util/unzip.h"
#include "testing/qstring_printer.h"

#include <QBuffer>

#include <gtest/gtest.h>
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

void Put16(QByteArray &b, uint32_t v) { b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); }
void Put32(QByteArray &b, uint32_t v) { Put16(b, v & 0xFFFF); Put16(b, v >> 16); }

enum class ZipMode { Stored, Deflated, DeflatedWithDescriptor, DeflatedZip64 };

// A one-entry zip archive: local header, data, (descriptor), central directory, end record.
QByteArray MakeZip(const QByteArray &content, ZipMode mode, const QByteArray &name = "municipios.json")
{
    const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef *>(content.constData()), uInt(content.size())));
    const QByteArray data = mode == ZipMode::Stored ? content : Deflate(content, -15);
    const uint16_t method = mode == ZipMode::Stored ? 0 : 8;
    const uint16_t flags = mode == ZipMode::DeflatedWithDescriptor ? 0x0008 : 0;
    const bool descriptor = mode == ZipMode::DeflatedWithDescriptor;
    const bool zip64 = mode == ZipMode::DeflatedZip64;   // sizes in the extra field, as "zip -" writes them
    auto header = [&](QByteArray &b, bool central) {
        Put32(b, central ? 0x02014b50 : 0x04034b50);
        if (central)
            Put16(b, 20);              // made by
        Put16(b, 20);                  // needed to extract
        Put16(b, flags);
        Put16(b, method);
        Put16(b, 0);                   // time
        Put16(b, 0x21);                // date 1980-01-01
        Put32(b, descriptor && !central ? 0 : crc);
        const bool local64 = zip64 && !central;
        Put32(b, descriptor && !central ? 0 : local64 ? 0xFFFFFFFFu : uint32_t(data.size()));
        Put32(b, descriptor && !central ? 0 : local64 ? 0xFFFFFFFFu : uint32_t(content.size()));
        Put16(b, uint16_t(name.size()));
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
            Put32(b, uint32_t(content.size()));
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
        Put32(zip, uint32_t(content.size()));
    }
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

QByteArray EmptyZip()
{
    QByteArray zip;
    Put32(zip, 0x06054b50);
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
    badCrc[badCrc.size() - 6] = char(badCrc[badCrc.size() - 6] ^ 0x55);   // gzip trailer CRC
    QByteArray zipBadCrc = MakeZip(kPayload, ZipMode::Stored);
    zipBadCrc[14] = char(zipBadCrc[14] ^ 0x01);
    QByteArray zipEncrypted = MakeZip(kPayload, ZipMode::Deflated);
    zipEncrypted[6] = char(zipEncrypted[6] | 0x01);
    QByteArray zipMethod = MakeZip(kPayload, ZipMode::Deflated);
    zipMethod[8] = 14;   // LZMA
    QByteArray zipGarbage = MakeZip(kPayload, ZipMode::Deflated);
    zipGarbage[50] = char(0xFF);
    zipGarbage[51] = char(0xFF);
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
