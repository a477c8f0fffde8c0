// The header of a dBase/FoxPro table: version, record count and size, code
// page and the field list, read from and written back to the file's bytes.
//
//   DbfHeader h = DbfHeader::Parse(bytes, u"ITENS"_s);
//   h.recordCount; h.FieldIndex(u"codig"_s) (any case); h.fields[i].type == 'C'
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace dbf {

struct DbfField {
    QString name;           // as stored (usually upper case)
    char type = 'C';        // C N F D L M I Y T B G P V Q W 0
    int offset = 0;         // in the record; byte 0 is the deletion flag
    int length = 0;
    int decimals = 0;
    unsigned char flags = 0; // 0x01 system field, 0x02 nullable, 0x04 binary
    int nullBit = -1;       // bit in _NullFlags for a nullable field

    bool IsMemo() const;    // a value kept in the memo file
};

struct DbfHeader {
    unsigned char version = 0;
    quint32 recordCount = 0;
    quint16 headerLength = 0;
    quint16 recordLength = 0;
    unsigned char tableFlags = 0;     // 0x01 structural index, 0x02 memo
    unsigned char languageDriver = 0;
    QList<DbfField> fields;
    int nullFlagsField = -1;          // index of _NullFlags, or -1

    static DbfHeader Parse(const QByteArray &bytes, const QString &table);

    // Visual FoxPro tables (0x30 to 0x32): binary memo pointers, I/Y/T/B fields.
    bool IsVisualFoxPro() const { return version >= 0x30 && version <= 0x32; }
    // The header's flag of a structural index (".cdx" for FoxPro tables);
    // a table that has one is written only with the index beside it.
    bool HasStructuralIndex() const { return tableFlags & 0x01; }
    // Index of the field named name (compared without regard to case), or
    // -1; a name longer than a field name's ten characters also finds the
    // field holding its first ten ("DataHoraAltInc" finds DATAHORAAL).
    int FieldIndex(const QString &name) const;
    static constexpr int kFieldNameLength = 10;
    qint64 RecordOffset(quint32 recno) const
    {
        return headerLength + qint64(recno - 1) * recordLength;
    }
};

} // namespace dbf
