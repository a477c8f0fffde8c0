// Keeps the structural index current across one write: the tags that the
// write touches are found and checked first (an expression that cannot be
// kept, a descending or unique tag, an index whose stored keys differ from
// the computed ones, or one whose pages cannot all be read refuses the
// write before a byte changes, naming table and tag); then each changed
// record's entries are moved, and what that wrote can be put back when a
// later step of the write fails.
//
//   IndexUpkeep index(state, header, changedFields, IndexUpkeep::Update);
//   index.Check(recno, oldRecord, newRecord, count);   // may raise DbfIndexError
//   ... write the record ...
//   try { index.Apply(recno, oldRecord, newRecord, count); }
//   catch (...) { index.Restore(); ... put the record back ...; throw; }
#pragma once

#include "platform/dbf/index/cdx_file.h"
#include "platform/dbf/dbf_structure.h"
#include "platform/dbf/index/key_expression.h"

#include <QByteArray>
#include <QList>
#include <QSet>

namespace dbf {

struct TableState;

class IndexUpkeep {
public:
    enum Change { Update, Append, Delete };

    // Raises DbfIndexError for a touched tag that cannot be kept.
    IndexUpkeep(TableState &state, const DbfHeader &header, const QSet<int> &changedFields, Change change);

    bool IsEmpty() const { return tags_.isEmpty(); }
    // Checks the old record's entries are where the index says (oldRecord
    // empty for an append), that the new keys can go in, and that each tag's
    // new tree can be laid out over its old pages (all of them read).
    void Check(quint32 recno, const QByteArray &oldRecord, const QByteArray &newRecord, quint32 recordCount);
    // Moves the entries; the caller holds the table's header lock.
    void Apply(quint32 recno, const QByteArray &oldRecord, const QByteArray &newRecord, quint32 recordCount);
    // Puts back what Apply wrote to the index, also when it raised; never raises.
    void Restore() noexcept;

private:
    struct Tag {
        CdxTag tag;
        KeyExpression key;
        KeyExpression forClause;
        QList<CdxEntry> entries;
    };
    std::optional<CdxEntry> EntryOf(const Tag &t, quint32 recno, const QByteArray &record) const;
    void Load(Tag &t);
    // The tag's entries with the change made; false when it changes none.
    bool Move(Tag &t, quint32 recno, const QByteArray &oldRecord, const QByteArray &newRecord) const;

    TableState &state_;
    DbfHeader header_;
    QList<Tag> tags_;
    CdxFile::Undo undo_;
};

} // namespace dbf
