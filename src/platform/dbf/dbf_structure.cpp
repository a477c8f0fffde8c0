/*
 * Turns the raw header bytes of a table into a DbfHeader and looks fields up by name. Parse reads
 * the fixed part, then walks the 32-byte field descriptors, adding up offsets and handing out null
 * bits as it goes. It raises DbfError when sizes disagree, so the offsets in a header it returns
 * lie within the record length.
 */
#include "platform/dbf/dbf_structure.h"

#include "platform/dbf/dbf_error.h"

#include <QtEndian>

namespace dbf {

namespace {

// The width that fields of a binary type always have (0: any).
int FixedWidth(char type, bool visualFoxPro)
{
    // Type B has a set width only in Visual FoxPro, where it is an 8-byte double; elsewhere it can
    // be a ten-byte memo pointer, which IsMemo recognizes by that length.
    switch (type) {
    case 'I':
        return 4;
    case 'Y':
    case 'T':
        return 8;
    case 'B':
        return visualFoxPro ? 8 : 0;
    default:
        return 0;
    }
}

} // namespace

bool DbfField::IsMemo() const
{
    return type == 'M' || type == 'G' || type == 'P' || type == 'W' || (type == 'B' && length == 10);
}

DbfHeader DbfHeader::Parse(const QByteArray &bytes, const QString &table)
{
    const auto bad = [&](const QString &why) {
        return DbfError(QStringLiteral("Tabela %1 inválida: %2").arg(table, why));
    };
    // The 32 fixed bytes and at least one more for the descriptor area.
    if (bytes.size() < 33)
        throw bad(QStringLiteral("cabeçalho incompleto"));
    const auto *u = reinterpret_cast<const uchar *>(bytes.constData());
    DbfHeader h;
    h.version = u[0];
    h.recordCount = qFromLittleEndian<quint32>(u + 4);
    h.headerLength = qFromLittleEndian<quint16>(u + 8);
    h.recordLength = qFromLittleEndian<quint16>(u + 10);
    h.tableFlags = u[28];
    h.languageDriver = u[29];
    // The loop below reads up to headerLength, so this bound keeps it inside the buffer. A record
    // length of at least 1 also lets SelectRows divide by it.
    if (h.recordLength < 1 || h.headerLength < 33 || h.headerLength > bytes.size())
        throw bad(QStringLiteral("tamanhos do cabeçalho"));
    // Byte 0 is the deletion flag. With C(13) and N(12,4) the fields start at 1 and 14, and offset
    // ends at 26, which the record length must equal.
    int offset = 1;
    int nullBits = 0;
    // Ends at the 0x0D mark or when a whole descriptor no longer fits; the length is tested before
    // u[p] is read.
    for (qsizetype p = 32; p + 32 <= h.headerLength && u[p] != 0x0D; p += 32) {
        DbfField f;
        qsizetype n = 0;
        while (n < 11 && u[p + n] != 0)
            ++n;
        f.name = QString::fromLatin1(bytes.constData() + p, n);
        f.type = static_cast<char>(u[p + 11]);
        f.length = u[p + 16];
        f.decimals = u[p + 17];
        f.flags = h.IsVisualFoxPro() ? u[p + 18] : 0;
        f.offset = offset;
        offset += f.length;
        if (const int width = FixedWidth(f.type, h.IsVisualFoxPro()); width && f.length != width)
            throw bad(QStringLiteral("campo %1 (%2) de tamanho %3, e não %4")
                          .arg(f.name, QChar::fromLatin1(f.type))
                          .arg(f.length)
                          .arg(width));
        // Null bits are numbered over nullable fields only: nullable, plain, nullable gives 0, -1,
        // 1. The flags field itself takes none.
        if (f.type == '0')
            h.nullFlagsField = int(h.fields.size());
        else if (f.flags & 0x02)
            f.nullBit = nullBits++;
        h.fields.append(f);
    }
    if (h.fields.isEmpty())
        throw bad(QStringLiteral("sem campos"));
    if (offset != h.recordLength)
        throw bad(QStringLiteral("tamanho do registro"));
    // One byte serves eight nullable fields, so nine of them need a length of at least 2.
    if (h.nullFlagsField >= 0 && nullBits > 8 * h.fields[h.nullFlagsField].length)
        throw bad(QStringLiteral("_NullFlags curto para %1 campos nulos").arg(nullBits));
    return h;
}

int DbfHeader::FieldIndex(const QString &name) const
{
    // The full name is tried on all fields before the shortened one. The second call gets exactly
    // ten characters, so it cannot recurse again.
    for (qsizetype i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    // A table outside a database container holds ten characters of a longer name.
    if (name.size() > kFieldNameLength)
        return FieldIndex(name.left(kFieldNameLength));
    return -1;
}

} // namespace dbf
