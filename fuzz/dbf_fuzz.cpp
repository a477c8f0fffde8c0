// A legacy table with its memo and structural index on any bytes: every
// row, field and index entry read, or the layer's error.
//
// Input: the lengths of the table and of the memo (4 bytes each, little
// endian), the table, the memo, and the index (the rest). make_seeds.py packs
// real tables so.
#include "fuzz/fuzz_support.h"
#include "platform/dbf/dbf.h"

#include <QtEndian>

namespace {

// Part of the input; empty past its end.
QByteArray Part(const QByteArray &in, qint64 at, qint64 size)
{
    return at < in.size() ? in.mid(at, qMin(size, in.size() - at)) : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const FuzzFolder folder;
    const QByteArray in = FuzzBytes(data, size);
    if (in.size() < 8)
        return 0;
    const qint64 dbfSize = qFromLittleEndian<quint32>(in.constData());
    const qint64 fptSize = qFromLittleEndian<quint32>(in.constData() + 4);
    folder.Write(QStringLiteral("t.dbf"), Part(in, 8, dbfSize));
    folder.Write(QStringLiteral("t.fpt"), Part(in, 8 + dbfSize, fptSize));
    folder.Write(QStringLiteral("t.cdx"), Part(in, 8 + dbfSize + fptSize, in.size()));
    try {
        const dbf::DbfTable table = dbf::DbfFolder(folder.Path()).Table(QStringLiteral("t"));
        const dbf::DbfHeader header = table.Header();
        for (const dbf::DbfRecord &r : table.Select()) {
            for (int i = 0; i < header.fields.size(); ++i) {
                try {
                    r.Value(i);
                } catch (const dbf::DbfError &) {
                }
            }
        }
        if (!header.fields.isEmpty())
            table.Select({}, dbf::DbfOrder{header.fields.first().name, true});
        for (const dbf::CdxTag &tag : table.Tags()) {
            try {
                table.TagEntries(tag.name);
            } catch (const dbf::DbfError &) {
            }
        }
    } catch (const dbf::DbfError &) {
    }
    return 0;
}
