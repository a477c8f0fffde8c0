// Builds the new bytes of a record from assignments: values encoded into
// their fields (field_value.h), numbers added to what the record holds, the
// null flags kept; memo values are held back and stored by Commit, after
// every check has passed.
//
//   RecordBuilder b(state, header);
//   RecordBuilder::Built n = b.Apply(old, {DbfAssignment::Set(u"NOME"_s, u"X"_s)});
//   b.Commit(n);   // memo blocks written, their pointers in n.record
#pragma once

#include "platform/dbf/dbf_structure.h"
#include "platform/dbf/dbf_table.h"

#include <QByteArray>
#include <QList>

namespace dbf {

struct TableState;

class RecordBuilder {
public:
    RecordBuilder(TableState &state, const DbfHeader &header);

    struct Built {
        QByteArray record;
        struct Memo {
            int field;
            quint32 oldBlock;
            QByteArray bytes;
        };
        QList<Memo> memos;
    };

    // Index of a field by name; raises DbfError for an unknown one.
    int FieldOf(const QString &name) const;
    // A blank record: blanks, zero binary fields, no memo.
    QByteArray Blank() const;
    Built Apply(const QByteArray &old, const QList<DbfAssignment> &set) const;
    // Stores the held memo values (under the memo file's lock) and puts
    // their blocks into the record.
    void Commit(Built &built) const;

private:
    TableState &state_;
    DbfHeader header_;
};

} // namespace dbf
