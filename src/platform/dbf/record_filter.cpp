/*
 * Tests raw record bytes against a list of conditions that must all hold; an empty list matches
 * every record. The constructor resolves each condition to its field and throws on unknown fields,
 * memo fields and unsuitable values, so a scan meets these errors before its first record. Text is
 * encoded once there and then compared as bytes, while other types are decoded for each record.
 */
#include "platform/dbf/record_filter.h"

#include "platform/dbf/dbf_error.h"
#include "platform/dbf/field_value.h"

#include <cstring>

namespace dbf {
namespace {

QByteArray CutBlanks(QByteArray b)
{
    qsizetype n = b.size();
    while (n > 0 && b[n - 1] == ' ')
        --n;
    b.truncate(n);
    return b;
}

} // namespace

RecordFilter::RecordFilter(const DbfFilter &where, const DbfHeader &header, CodePage codePage, const QString &table)
    : header_(header), codePage_(codePage)
{
    for (const DbfCondition &c : where) {
        const int i = header.FieldIndex(c.field);
        if (i < 0)
            throw DbfError(QStringLiteral("Campo %1 inexistente na tabela %2").arg(c.field, table));
        Test t{header.fields[i], {}, c.value};
        const char type = t.field.type;
        if (type == 'C' || type == 'V') {
            if (c.value.typeId() != QMetaType::QString)
                throw DbfError(QStringLiteral("Valor \"%1\" não serve ao campo %2 da tabela %3")
                                   .arg(c.value.toString(), t.field.name, table));
            // Cut here just as Matches cuts the field, so a value of blanks becomes empty and
            // matches a blank field. Leading blanks still count.
            t.bytes = CutBlanks(codePage.Encode(c.value.toString()));
        } else if (t.field.IsMemo()) {
            throw DbfError(QStringLiteral("O campo memo %1 da tabela %2 não pode ser comparado").arg(t.field.name, table));
        } else {
            EncodeField(c.value, t.field, codePage, table); // checks the kind once
        }
        tests_.append(t);
    }
}

bool RecordFilter::Matches(const char *record) const
{
    for (const Test &t : tests_) {
        const char *p = record + t.field.offset;
        if (t.field.type == 'C' || t.field.type == 'V') {
            qsizetype n = t.field.length;
            while (n > 0 && p[n - 1] == ' ')
                --n;
            // The sizes are compared first, which keeps memcmp within both buffers.
            if (n != t.bytes.size() || std::memcmp(p, t.bytes.constData(), size_t(n)) != 0)
                return false;
            continue;
        }
        const QVariant v = DecodeField(record, t.field, header_, codePage_, nullptr);
        if (t.field.type == 'N' || t.field.type == 'F' || t.field.type == 'I' || t.field.type == 'Y' ||
            t.field.type == 'B') {
            if (v.isNull() || v.toDouble() != t.value.toDouble())
                return false;
        } else if (v != t.value) {
            return false;
        }
    }
    return true;
}

} // namespace dbf
