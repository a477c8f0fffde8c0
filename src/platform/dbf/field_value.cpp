/*
 * Turns record bytes into QVariant values and back, with one switch on the field's type letter for
 * each direction. Decoding asks IsNull first and only then reads the bytes at the field's offset;
 * memo fields take a second step, from MemoBlock's number to the memo file. Encoding never sees a
 * record: it returns bytes for the caller to place, and neither sets a null flag nor stores memo
 * text.
 */
#include "platform/dbf/field_value.h"

#include "fiscal/core/variant_number.h"
#include "platform/dbf/dbf_error.h"
#include "platform/dbf/memo_file.h"

#include <QDate>
#include <QDateTime>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace dbf {
namespace {

QByteArray Trimmed(const char *p, int n)
{
    return QByteArray(p, n).trimmed();
}

DbfError Mismatch(const QString &table, const DbfField &field, const QVariant &value)
{
    return DbfError(QStringLiteral("Valor \"%1\" não serve ao campo %2 (%3) da tabela %4")
                        .arg(value.toString(), field.name, QChar::fromLatin1(field.type), table));
}

} // namespace

bool IsNull(const char *record, const DbfField &field, const DbfHeader &header)
{
    // A negative index stands for no null bit or no flags column; such a field never reads as
    // null.
    if (field.nullBit < 0 || header.nullFlagsField < 0)
        return false;
    const DbfField &flags = header.fields[header.nullFlagsField];
    // Bit 10 lies in byte 1 as bit 2, counted from the lowest. A byte beyond the flags column
    // counts as not null.
    const int byte = field.nullBit / 8;
    return byte < flags.length && (uchar(record[flags.offset + byte]) >> (field.nullBit % 8)) & 1;
}

quint32 MemoBlock(const char *record, const DbfField &field, const DbfHeader &header)
{
    const char *p = record + field.offset;
    // Here the pointer is a little-endian integer; otherwise it is decimal text, and blanks fail
    // to parse and give block 0.
    if (header.IsVisualFoxPro() && field.length == 4)
        return qFromLittleEndian<quint32>(p);
    return Trimmed(p, field.length).toUInt();
}

QByteArray MemoPointer(quint32 block, const DbfField &field, const DbfHeader &header)
{
    // This test must match the one in MemoBlock, or a pointer written in one form would be read
    // back in the other.
    if (header.IsVisualFoxPro() && field.length == 4) {
        QByteArray b(4, '\0');
        qToLittleEndian(block, b.data());
        return b;
    }
    if (block == 0)
        return QByteArray(field.length, ' ');
    return QByteArray::number(block).rightJustified(field.length, ' ');
}

QVariant DecodeField(const char *record, const DbfField &field, const DbfHeader &header, CodePage codePage,
                     const MemoFile *memo)
{
    if (IsNull(record, field, header))
        return {};
    const char *p = record + field.offset;
    switch (field.type) {
    case 'C':
    case 'V':
        return codePage.Decode(p, field.length);
    case 'N':
    case 'F': {
        const QByteArray t = Trimmed(p, field.length);
        // Blank and unreadable differ: blanks give 0.0, while text such as asterisks fails to
        // parse and gives null.
        if (t.isEmpty())
            return 0.0;
        bool ok = false;
        const double v = t.toDouble(&ok);
        return ok ? QVariant(v) : QVariant();
    }
    case 'I':
        return qint64(qFromLittleEndian<qint32>(p));
    case 'Y':
        // The stored integer counts ten-thousandths: 15000 reads as 1.5.
        return double(qFromLittleEndian<qint64>(p)) / 10000.0;
    case 'D': {
        const QDate d = QDate::fromString(QString::fromLatin1(Trimmed(p, field.length)), u"yyyyMMdd");
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case 'T': {
        // Two integers: a Julian day number, then milliseconds since midnight. UTC has no daylight
        // saving, so the stored wall clock time is not shifted.
        const qint32 day = qFromLittleEndian<qint32>(p);
        const qint32 ms = qFromLittleEndian<qint32>(p + 4);
        if (day == 0)
            return {};
        return QDateTime(QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(ms), Qt::UTC);
    }
    case 'L':
        return field.length > 0 && (*p == 'T' || *p == 't' || *p == 'Y' || *p == 'y');
    case 'B':
        if (header.IsVisualFoxPro()) {
            double v;
            const quint64 bits = qFromLittleEndian<quint64>(p);
            std::memcpy(&v, &bits, 8);
            return v;
        }
        [[fallthrough]];
    default:
        if (field.IsMemo()) {
            // Without a memo file the field reads as empty, not as an error. Flag 0x04 keeps an M
            // field as raw bytes instead of decoded text.
            const QByteArray bytes = memo ? memo->Read(MemoBlock(record, field, header)) : QByteArray();
            if (field.type == 'M' && !(field.flags & 0x04))
                return codePage.Decode(bytes);
            return bytes;
        }
        return QByteArray(p, field.length);
    }
}

QByteArray EncodeField(const QVariant &value, const DbfField &field, CodePage codePage, const QString &table)
{
    const int n = field.length;
    // C and L handle null in their own cases. A null N becomes blanks, which DecodeField reads as
    // 0 unless the record's null bit is set as well.
    if (value.isNull() && field.type != 'C' && field.type != 'L') {
        if (field.type == 'I' || field.type == 'Y' || field.type == 'T' || field.type == 'B')
            return QByteArray(n, '\0');
        return QByteArray(n, ' ');
    }
    switch (field.type) {
    case 'C':
    case 'V': {
        if (!value.isNull() && value.typeId() != QMetaType::QString)
            throw Mismatch(table, field, value);
        // The cut is made after encoding, so n counts bytes of the code page, not characters.
        QByteArray b = codePage.Encode(value.toString()).left(n);
        return b + QByteArray(n - b.size(), ' ');
    }
    case 'N':
    case 'F': {
        if (!IsNumericVariant(value))
            throw Mismatch(table, field, value);
        const double v = value.toDouble();
        const QByteArray t = QByteArray::number(v, 'f', field.decimals);
        // 1234.5 with width 6 and two decimals formats as 1234.50, seven characters, and is
        // refused rather than cut. Infinity and NaN format as short words that could fit, hence
        // the separate test.
        if (!std::isfinite(v) || t.size() > n)
            throw DbfError(QStringLiteral("Número %1 não cabe no campo %2 (%3,%4) da tabela %5")
                               .arg(QString::fromLatin1(t), field.name)
                               .arg(n)
                               .arg(field.decimals)
                               .arg(table));
        return t.rightJustified(n, ' ');
    }
    case 'I': {
        if (!IsNumericVariant(value) || std::fabs(value.toDouble()) > 2147483647.0)
            throw Mismatch(table, field, value);
        QByteArray b(4, '\0');
        qToLittleEndian(qint32(std::llround(value.toDouble())), b.data());
        return b;
    }
    case 'Y': {
        if (!IsNumericVariant(value))
            throw Mismatch(table, field, value);
        QByteArray b(8, '\0');
        // Rounding instead of truncating keeps a product that falls just below a whole number from
        // losing 0.0001.
        qToLittleEndian(qint64(std::llround(value.toDouble() * 10000.0)), b.data());
        return b;
    }
    case 'B': {
        if (!IsNumericVariant(value))
            throw Mismatch(table, field, value);
        const double v = value.toDouble();
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        QByteArray b(8, '\0');
        qToLittleEndian(bits, b.data());
        return b;
    }
    case 'D': {
        if (value.typeId() != QMetaType::QDate)
            throw Mismatch(table, field, value);
        return value.toDate().toString(u"yyyyMMdd").toLatin1();
    }
    case 'T': {
        if (value.typeId() != QMetaType::QDateTime)
            throw Mismatch(table, field, value);
        const QDateTime dt = value.toDateTime();
        QByteArray b(8, '\0');
        // Date and time are taken as the value shows them, with no time zone conversion.
        qToLittleEndian(qint32(dt.date().toJulianDay()), b.data());
        qToLittleEndian(qint32(dt.time().msecsSinceStartOfDay()), b.data() + 4);
        return b;
    }
    case 'L':
        if (!value.isNull() && value.typeId() != QMetaType::Bool)
            throw Mismatch(table, field, value);
        return value.isNull() ? QByteArray(" ") : QByteArray(value.toBool() ? "T" : "F");
    // A non-null M value ends here; its pointer bytes come from MemoPointer.
    default:
        throw DbfError(QStringLiteral("Campo %1 (%2) da tabela %3 não pode ser gravado")
                           .arg(field.name, QChar::fromLatin1(field.type), table));
    }
}

} // namespace dbf
