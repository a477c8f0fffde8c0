/*
 * Works out, for one table write, which index entries must go and which must appear, and rewrites
 * the trees of the tags concerned. The constructor fills tags_ with just the tags the write can
 * change; Check and Apply loop over that list, so they do nothing when it is empty. Both go
 * through Load and Move, so the trial run and the real change derive their entries the same way.
 * Check belongs before the record is written and Apply after it; undo_ is handed to each index
 * write until Restore uses it up.
 */
#include "platform/dbf/index/index_upkeep.h"

#include "platform/dbf/dbf_error.h"
#include "platform/dbf/table_state.h"

#include <algorithm>

namespace dbf {

IndexUpkeep::IndexUpkeep(TableState &state, const DbfHeader &header, const QSet<int> &changedFields, Change change)
    : state_(state), header_(header)
{
    if (!header.HasStructuralIndex())
        return;
    if (!state.cdx)
        throw DbfIndexError(QStringLiteral("Índice estrutural (.cdx) da tabela %1 não encontrado; nada foi gravado")
                                .arg(state.name));
    for (CdxTag &tag : state.cdx->Tags()) {
        Tag t;
        t.tag = tag;
        t.key = KeyExpression::Parse(tag.keyExpression, header);
        t.forClause = KeyExpression::Parse(tag.forExpression, header);
        // An append may add an entry to any tag, while an update matters only where a key or FOR
        // field changed. Deleting alters the flag byte, so tags using DELETED() are touched as
        // well. A tag skipped here may have an unsupported expression without blocking the write.
        const bool touched = change == Append || t.key.Fields().intersects(changedFields) ||
                             t.forClause.Fields().intersects(changedFields) ||
                             (change == Delete && (t.key.UsesDeleted() || t.forClause.UsesDeleted()));
        if (!touched)
            continue;
        const auto refuse = [&](const QString &why) {
            return DbfIndexError(QStringLiteral("O índice %1 da tabela %2 (%3) não pode ser mantido: %4; nada foi gravado")
                                     .arg(tag.name, state.name, tag.keyExpression, why));
        };
        // Must precede the type tests: an unsupported expression keeps a default root whose type
        // reads as Char, so its ResultType means nothing.
        if (!t.key.IsSupported() || !t.forClause.IsSupported())
            throw refuse(QStringLiteral("expressão não suportada"));
        if (!t.forClause.IsEmpty() && t.forClause.ResultType() != KeyExpression::Logical)
            throw refuse(QStringLiteral("condição FOR não lógica"));
        // An empty key expression is refused here too, because Parse gives empty text the Logical
        // type.
        if (t.key.ResultType() == KeyExpression::Logical)
            throw refuse(QStringLiteral("chave lógica"));
        if (tag.descending)
            throw refuse(QStringLiteral("ordem descendente"));
        if (tag.options & 0x01)
            throw refuse(QStringLiteral("índice único"));
        t.tag.charKey = t.key.ResultType() == KeyExpression::Char;
        tags_.append(std::move(t));
    }
}

void IndexUpkeep::Load(Tag &t)
{
    // Read afresh each time: the legacy store program may have moved entries since.
    t.entries = state_.cdx->Entries(t.tag);
}

std::optional<CdxEntry> IndexUpkeep::EntryOf(const Tag &t, quint32 recno, const QByteArray &record) const
{
    // Emptiness is tested first because Holds reads the record at field offsets. No record and a
    // record outside the FOR clause both give nullopt, so callers handle appending, entering a tag
    // and leaving it alike.
    if (record.isEmpty() || !t.forClause.Holds(record.constData(), header_))
        return std::nullopt;
    return CdxEntry{t.key.KeyBytes(record.constData(), header_), recno};
}

void IndexUpkeep::Check(quint32 recno, const QByteArray &oldRecord, const QByteArray &newRecord, quint32 recordCount)
{
    for (Tag &t : tags_) {
        Load(t);
        const auto refuse = [&](const QString &why) {
            return DbfIndexError(QStringLiteral("O índice %1 da tabela %2 (%3) não pode ser mantido: %4; nada foi gravado")
                                     .arg(t.tag.name, state_.name, t.tag.keyExpression, why));
        };
        const auto now = EntryOf(t, recno, newRecord);
        if (now && now->key.size() != t.tag.keyLength)
            throw refuse(QStringLiteral("chave de %1 bytes, o índice tem %2").arg(now->key.size()).arg(t.tag.keyLength));
        // The keys computed here must be the ones the index holds: the old
        // record's entry where it belongs, or (for an append) the first entry.
        const auto old = EntryOf(t, recno, oldRecord);
        // The search needs the entries in CdxEntry order, which Move preserves when it edits the
        // list.
        if (old && !std::binary_search(t.entries.cbegin(), t.entries.cend(), *old))
            throw refuse(QStringLiteral("o registro %1 não está no índice com a chave calculada (reindexe a tabela)")
                             .arg(recno));
        if (oldRecord.isEmpty() && !t.entries.isEmpty()) {
            const CdxEntry &first = t.entries.first();
            const QByteArray firstRecord = state_.ReadRecord(first.recno, header_);
            const auto computed = EntryOf(t, first.recno, firstRecord);
            // A first record that its own FOR clause rejects yields nullopt and counts as a
            // mismatch as well.
            if (!computed || computed->key != first.key)
                throw refuse(QStringLiteral("as chaves gravadas diferem das calculadas (reindexe a tabela)"));
        }
        // An unchanged key is exempt, since the search would find the record's own entry and
        // report it as a duplicate.
        if (now && (t.tag.options & 0x04) && (!old || old->key != now->key)) {
            // Record number 0 comes before real ones, so the search lands on the first entry with
            // this key, whichever record owns it.
            const auto same = std::lower_bound(t.entries.cbegin(), t.entries.cend(), CdxEntry{now->key, 0});
            if (same != t.entries.cend() && same->key == now->key)
                throw DbfIndexError(QStringLiteral("Chave repetida no índice %1 da tabela %2; nada foi gravado")
                                        .arg(t.tag.name, state_.name));
        }
        // The tree laid out as Apply will (every old page read), nothing written.
        Tag moved = t;
        // Works on a copy, leaving t.entries as loaded. The larger of the two counts is planned
        // for, so an appended recno beyond recordCount is still covered.
        if (Move(moved, recno, oldRecord, newRecord)) {
            try {
                (void)state_.cdx->PlanTag(moved.tag, moved.entries, qMax(recordCount, recno));
            } catch (const DbfIndexError &e) {
                throw refuse(QString::fromUtf8(e.what()));
            }
        }
    }
}

bool IndexUpkeep::Move(Tag &t, quint32 recno, const QByteArray &oldRecord, const QByteArray &newRecord) const
{
    const auto old = EntryOf(t, recno, oldRecord);
    const auto now = EntryOf(t, recno, newRecord);
    // Equal optionals mean the same key and record, or no entry before and after; the tree then
    // needs no rewrite.
    if (old == now)
        return false;
    if (old) {
        // Only an exact match is erased; otherwise the iterator points at a neighbour belonging to
        // another record.
        const auto it = std::lower_bound(t.entries.begin(), t.entries.end(), *old);
        if (it != t.entries.end() && *it == *old)
            t.entries.erase(it);
    }
    // The position is searched again after the erase, which invalidated earlier iterators and
    // shifted the later entries.
    if (now)
        t.entries.insert(std::lower_bound(t.entries.begin(), t.entries.end(), *now), *now);
    return true;
}

void IndexUpkeep::Apply(quint32 recno, const QByteArray &oldRecord, const QByteArray &newRecord, quint32 recordCount)
{
    for (Tag &t : tags_) {
        Load(t);
        // Each tag is planned just before its own write, so the plan sees the file as the previous
        // tag left it.
        if (Move(t, recno, oldRecord, newRecord))
            state_.cdx->Write(state_.cdx->PlanTag(t.tag, t.entries, recordCount), undo_);
    }
}

void IndexUpkeep::Restore() noexcept
{
    // cdx can be null when the table has no structural index, since the constructor accepts that
    // case.
    if (state_.cdx)
        state_.cdx->Restore(undo_);
    // Emptied so that a second call does not put the same old bytes back over later changes.
    undo_ = {};
}

} // namespace dbf
