// Test support: checks a table's structural index against its records with
// keys computed here, apart from the layer's evaluator, for the expression
// forms of the sample indexes (a char or integer field, STR(field) + field).
//
//   ExpectIndexConsistent(folder.Table(u"calls"_s));
#pragma once

#include "platform/dbf/dbf.h"

#include <QRegularExpression>
#include <QtEndian>

#include <gtest/gtest.h>

namespace dbf_test {

// Long names of a database container are cut to ten characters in the table.
inline const dbf::DbfField &FieldNamed(const dbf::DbfHeader &h, const QString &name)
{
    return h.fields[h.FieldIndex(name.left(10))];
}

inline QByteArray RawField(const dbf::DbfRecord &r, const dbf::DbfHeader &h, const QString &name)
{
    const dbf::DbfField &f = FieldNamed(h, name);
    return r.Bytes().mid(f.offset, f.length);
}

inline QByteArray ExpectedKey(const dbf::DbfRecord &r, const dbf::DbfHeader &h, const QString &expression)
{
    QByteArray key;
    for (const QString &part : expression.split(u'+')) {
        static const QRegularExpression str(QStringLiteral("^STR\\((\\w+)\\)$"), QRegularExpression::CaseInsensitiveOption);
        const auto m = str.match(part.trimmed());
        if (m.hasMatch()) {
            key += QByteArray::number(r.Value(m.captured(1).left(10)).toLongLong()).rightJustified(10, ' ');
            continue;
        }
        const dbf::DbfField &f = FieldNamed(h, part.trimmed());
        if (f.type == 'I') {
            QByteArray b(4, '\0');
            qToBigEndian(quint32(qint32(r.Value(f.name).toLongLong())) ^ 0x80000000u, b.data());
            key += b;
        } else {
            key += RawField(r, h, part.trimmed());
        }
    }
    return key;
}

// Each live record (and each deleted one, unless the tag's FOR clause
// leaves deleted records out) is found under each tag with its key, the
// entries are in order and no entry is left over.
inline void ExpectIndexConsistent(const dbf::DbfTable &table, const QSet<QString> &skipTags = {})
{
    const dbf::DbfHeader h = table.Header();
    const QList<dbf::DbfRecord> live = table.Select();
    for (const dbf::CdxTag &tag : table.Tags()) {
        if (skipTags.contains(tag.name))
            continue;
        SCOPED_TRACE(tag.name.toStdString());
        const QList<dbf::CdxEntry> entries = table.TagEntries(tag.name);
        for (qsizetype i = 1; i < entries.size(); ++i)
            EXPECT_TRUE(entries[i - 1] < entries[i]) << "entry " << i << " out of order";
        const bool liveOnly = tag.forExpression.contains(u"DELETED", Qt::CaseInsensitive);
        qsizetype expected = 0;
        for (const dbf::DbfRecord &r : live) {
            ++expected;
            const dbf::CdxEntry want{ExpectedKey(r, h, tag.keyExpression), r.RecNo()};
            EXPECT_TRUE(std::binary_search(entries.begin(), entries.end(), want))
                << "record " << r.RecNo() << " missing";
        }
        if (liveOnly)
            EXPECT_EQ(entries.size(), expected);
        else
            EXPECT_EQ(entries.size(), qsizetype(h.recordCount));
    }
}

} // namespace dbf_test
