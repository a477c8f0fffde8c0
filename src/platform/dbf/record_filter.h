// A filter compiled against a table's fields: each condition holds the
// field and the value in the field's own form, so that a scan compares raw
// record bytes. Char fields compare as FoxPro compares a field with a
// literal: trailing blanks ignored, bytes in the table's code page, case
// counting. (The shorter-literal prefix match of the provider's default
// setting is not taken: the callers compare whole codes, where it would let
// "1" match "10".)
//
//   RecordFilter f({{u"codig"_s, u"   12"_s}}, header, cp, u"ITENS"_s);
//   f.Matches(recordBytes);
#pragma once

#include "platform/dbf/code_page.h"
#include "platform/dbf/dbf_structure.h"
#include "platform/dbf/dbf_table.h"

#include <QByteArray>
#include <QList>
#include <QVariant>

namespace dbf {

class RecordFilter {
public:
    // Raises DbfError for an unknown field or a value of the wrong kind.
    RecordFilter(const DbfFilter &where, const DbfHeader &header, CodePage codePage, const QString &table);

    bool Matches(const char *record) const;

private:
    struct Test {
        DbfField field;
        QByteArray bytes; // char fields: the value's bytes, trailing blanks cut
        QVariant value;   // other fields: the value, compared decoded
    };
    QList<Test> tests_;
    DbfHeader header_;
    CodePage codePage_;
};

} // namespace dbf
