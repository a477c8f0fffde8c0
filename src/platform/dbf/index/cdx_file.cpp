/*
 * Reads the trees of a compound index through a file descriptor and rebuilds one tag's tree at a
 * time. The file's first bytes name the root of a directory tree, whose keys are tag names and
 * whose record numbers are the offsets of the tag headers; Tags and Entries both read through
 * Walk. PlanTag computes page images without writing, Write applies them while saving the old
 * bytes, and Restore plays those back. Tags leaves charKey at its default, so a caller with keys
 * that are not text must set it before Entries or PlanTag.
 */
#include "platform/dbf/index/cdx_file.h"

#include "platform/dbf/dbf_error.h"

#include <QSet>
#include <QtEndian>

#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace dbf {
namespace {

constexpr int kPage = 512;
constexpr int kHeader = 1024;
// A leaf page spends 24 bytes on its header and an interior page 12, which leaves 488 and 500
// bytes for entries.
constexpr int kLeafData = kPage - 24;
constexpr int kInteriorData = kPage - 12;
constexpr quint32 kNone = 0xFFFFFFFF;
constexpr int kMaxKeyLength = 240; // FoxPro's longest key

enum NodeFlags : quint16 { kRoot = 1, kLeaf = 2 };

int BitsFor(quint64 v)
{
    int bits = 0;
    while (v) {
        ++bits;
        v >>= 1;
    }
    return bits;
}

// v >> bits, 0 when every bit is shifted out.
quint64 ShiftRight(quint64 v, int bits)
{
    // Shifting a 64-bit value by 64 is undefined in C++, and Walk can ask for it when a page's
    // record and dup bits fill all eight bytes.
    return bits < 64 ? v >> bits : 0;
}

// Layout of a leaf page's packed entry fields.
struct LeafLayout {
    int recBits, dupBits, trailBits, bytes;

    // Sizes the packed fields to whole bytes and gives the spare bits to the record number. For
    // key length 10 and maxRecno 1000, dup and trail take 4 bits each and the record needs 10; 18
    // bits round up to 3 bytes, so recBits becomes 24 - 8 = 16.
    static LeafLayout For(int keyLength, quint32 maxRecno)
    {
        LeafLayout l{};
        l.dupBits = l.trailBits = BitsFor(quint64(keyLength));
        const int needed = qMax(BitsFor(maxRecno), 1) + 2 * l.dupBits;
        l.bytes = qMax(2, (needed + 7) / 8);
        l.recBits = l.bytes * 8 - 2 * l.dupBits;
        return l;
    }
};

} // namespace

CdxFile::CdxFile(int fd, const QString &table) : fd_(fd), table_(table) {}

QByteArray CdxFile::Page(qint64 offset, int size) const
{
    QByteArray page(size, Qt::Uninitialized);
    // A short read counts as a failure, so a returned page is full length and callers can use
    // fixed offsets in it.
    if (offset < 0 || ::pread(fd_, page.data(), size_t(size), off_t(offset)) != size)
        throw DbfIndexError(QStringLiteral("Índice da tabela %1 ilegível na posição %2").arg(table_).arg(offset));
    return page;
}

void CdxFile::CheckKeyLength(int keyLength, qint64 at) const
{
    // An interior entry (key, record, child) must fit its page.
    if (keyLength < 1 || keyLength > kMaxKeyLength)
        throw DbfIndexError(QStringLiteral("Índice da tabela %1 corrompido na posição %2: chave de %3 bytes")
                                .arg(table_)
                                .arg(at)
                                .arg(keyLength));
}

QList<CdxEntry> CdxFile::Walk(qint64 root, int keyLength, char trail) const
{
    CheckKeyLength(keyLength, root);
    // Down the leftmost branch, then along the leaf chain.
    qint64 node = root;
    // Shared by both loops, so a link back to a visited page ends the walk instead of repeating
    // it. The descent leaves the loop before adding the leaf it found; otherwise the second loop
    // would skip that leaf.
    QSet<qint64> seen;
    for (;;) {
        const QByteArray p = Page(node);
        const auto *u = reinterpret_cast<const uchar *>(p.constData());
        if (qFromLittleEndian<quint16>(u) & kLeaf)
            break;
        // An interior page without entries has no child to follow, so the tree reads as empty.
        if (qFromLittleEndian<quint16>(u + 2) == 0 || seen.contains(node))
            return {};
        seen.insert(node);
        // Interior entries hold key, record number and child offset, the numbers big-endian unlike
        // the page header. With key length 10 the first child offset is at byte 12 + 10 + 4 = 26.
        node = qFromBigEndian<quint32>(u + 12 + keyLength + 4);
    }
    QList<CdxEntry> out;
    while (node != kNone && !seen.contains(node)) {
        seen.insert(node);
        const QByteArray p = Page(node);
        const auto *u = reinterpret_cast<const uchar *>(p.constData());
        const int count = qFromLittleEndian<quint16>(u + 2);
        const quint32 recMask = qFromLittleEndian<quint32>(u + 14);
        const int dupMask = u[18], trailMask = u[19], recBits = u[20], dupBits = u[21], bytes = u[23];
        // These bounds keep the packed entries inside the page and let one entry fit the 64-bit
        // integer it is assembled in.
        if (bytes < 1 || bytes > 8 || count * bytes > kLeafData || recBits + dupBits + u[22] > bytes * 8)
            throw DbfIndexError(QStringLiteral("Índice da tabela %1 corrompido na posição %2").arg(table_).arg(node));
        // Key bytes are stored from the page's end downwards while the packed entries grow upwards
        // from byte 24; the check in the loop stops the two from overlapping.
        qsizetype keyEnd = kPage;
        QByteArray previous(keyLength, trail);
        for (int i = 0; i < count; ++i) {
            quint64 packed = 0;
            for (int b = bytes - 1; b >= 0; --b)
                packed = (packed << 8) | u[24 + i * bytes + b];
            // With recBits 16 and dupBits 4, the packed value 0x530007 means record 7, 3 bytes
            // shared with the previous key and 5 trailing fill bytes; a key of length 10 then has
            // 2 bytes stored.
            const int dup = int(ShiftRight(packed, recBits) & quint64(dupMask));
            const int trailing = int(ShiftRight(packed, recBits + dupBits) & quint64(trailMask));
            const int stored = keyLength - dup - trailing;
            keyEnd -= stored;
            if (stored < 0 || keyEnd < 24 + count * bytes)
                throw DbfIndexError(
                    QStringLiteral("Índice da tabela %1 corrompido na posição %2").arg(table_).arg(node));
            // After "ABCD  ", dup 2, stored "X" and trailing 3 rebuild "ABX   ". Each key depends
            // on the one before it, so entries must be decoded in order.
            QByteArray key = previous.left(dup) + p.mid(keyEnd, stored) + QByteArray(trailing, trail);
            out.append({key, quint32(packed & recMask)});
            previous = key;
        }
        node = qFromLittleEndian<quint32>(u + 8);
    }
    return out;
}

QList<CdxTag> CdxFile::Tags() const
{
    const QByteArray fileHeader = Page(0, kHeader);
    const auto *fh = reinterpret_cast<const uchar *>(fileHeader.constData());
    const QList<CdxEntry> names = Walk(qFromLittleEndian<quint32>(fh), qFromLittleEndian<quint16>(fh + 12), '\0');
    QList<CdxTag> tags;
    for (const CdxEntry &n : names) {
        CdxTag t;
        QByteArray name = n.key;
        // Compressed trailing bytes come back from this walk as zeros, while stored padding may be
        // blanks, so both are stripped.
        while (!name.isEmpty() && (name.back() == '\0' || name.back() == ' '))
            name.chop(1);
        t.name = QString::fromLatin1(name);
        t.headerOffset = n.recno;
        const QByteArray h = Page(t.headerOffset, kHeader);
        const auto *u = reinterpret_cast<const uchar *>(h.constData());
        t.keyLength = qFromLittleEndian<quint16>(u + 12);
        t.options = u[14];
        t.descending = qFromLittleEndian<quint16>(u + 502) != 0;
        const int keyPool = qFromLittleEndian<quint16>(u + 504);
        const int forPool = qFromLittleEndian<quint16>(u + 506);
        // Both expressions share the header's second half, and the FOR text starts where the key
        // text's length ends: with keyPool 6 it is read from byte 518 of the header.
        const QByteArray pool = h.mid(512);
        t.keyExpression = QString::fromLatin1(pool.left(keyPool).constData()); // up to its NUL
        t.forExpression = QString::fromLatin1(pool.mid(keyPool, forPool).constData());
        tags.append(t);
    }
    return tags;
}

QList<CdxEntry> CdxFile::Entries(const CdxTag &tag) const
{
    // The root is read afresh on each call, so a tag obtained before a Write still leads to the
    // new tree.
    const QByteArray h = Page(tag.headerOffset, 4);
    return Walk(qFromLittleEndian<quint32>(h.constData()), tag.keyLength, tag.charKey ? ' ' : '\0');
}

CdxFile::Plan CdxFile::PlanTag(const CdxTag &tag, const QList<CdxEntry> &entries, quint32 maxRecno) const
{
    const int keyLength = tag.keyLength;
    const char trail = tag.charKey ? ' ' : '\0';
    CheckKeyLength(keyLength, tag.headerOffset);
    const QByteArray header = Page(tag.headerOffset, 4);
    const qint64 oldRoot = qFromLittleEndian<quint32>(header.constData());

    // Every page of the old tree, level by level along the sibling chains.
    QList<qint64> free;
    {
        QSet<qint64> seen;
        qint64 first = oldRoot;
        while (first != kNone && !seen.contains(first)) {
            qint64 child = kNone;
            for (qint64 node = first; node != kNone && !seen.contains(node);) {
                seen.insert(node);
                free.append(node);
                const QByteArray p = Page(node);
                const auto *u = reinterpret_cast<const uchar *>(p.constData());
                // The first non-empty interior page of a level supplies the way down to the next
                // one. Leaves supply none, which leaves child at kNone and ends the outer loop.
                if (child == kNone && !(qFromLittleEndian<quint16>(u) & kLeaf) && qFromLittleEndian<quint16>(u + 2))
                    child = qFromBigEndian<quint32>(u + 12 + keyLength + 4);
                node = qFromLittleEndian<quint32>(u + 8);
            }
            first = child;
        }
    }
    struct stat st = {};
    if (::fstat(fd_, &st) != 0)
        throw DbfIndexError(QStringLiteral("Índice da tabela %1 ilegível").arg(table_));
    // Appended pages start on a page boundary: a size of 5000 rounds up to 5120.
    qint64 end = (qint64(st.st_size) + kPage - 1) / kPage * kPage;
    qsizetype nextFree = 0;
    // Hands out the old tree's pages first and then space past the end. The plan may therefore
    // overwrite the live tree, which is why Write saves what it replaces.
    const auto allocate = [&] {
        if (nextFree < free.size())
            return free[nextFree++];
        const qint64 at = end;
        end += kPage;
        return at;
    };

    struct Built {
        qint64 offset;
        QByteArray page;
        // The page's highest entry, which its parent stores beside the page's offset.
        CdxEntry last;
    };
    // Leaves.
    const LeafLayout layout = LeafLayout::For(keyLength, qMax(maxRecno, quint32(1)));
    QList<Built> level;
    qsizetype i = 0;
    // The body runs once even without entries, so an emptied tag still gets one leaf to serve as
    // its root.
    do {
        QByteArray page(kPage, '\0');
        auto *u = reinterpret_cast<uchar *>(page.data());
        int count = 0;
        qsizetype keyEnd = kPage;
        QByteArray previous;
        while (i < entries.size()) {
            const QByteArray &key = entries[i].key;
            if (key.size() != keyLength)
                throw DbfIndexError(QStringLiteral("Chave de tamanho errado no índice %1 da tabela %2")
                                        .arg(tag.name, table_));
            // Trailing fill is counted first and dup is limited to the bytes before it, so no byte
            // is counted twice and stored cannot go negative.
            int trailing = 0;
            while (trailing < keyLength && key[keyLength - 1 - trailing] == trail)
                ++trailing;
            int dup = 0;
            // The first key on a page shares nothing, because Walk starts each page without the
            // last key of the page before.
            if (count > 0)
                while (dup < keyLength - trailing && key[dup] == previous[dup])
                    ++dup;
            const int stored = keyLength - dup - trailing;
            // An entry that does not fit stays at i and opens the next page. An empty page has
            // room for even the longest key, 24 + 6 + 240 bytes, so each page makes progress.
            if (24 + (count + 1) * layout.bytes > keyEnd - stored)
                break;
            keyEnd -= stored;
            std::memcpy(page.data() + keyEnd, key.constData() + dup, size_t(stored));
            // The record number is not masked here: one needing more than recBits would spill into
            // the dup field, so maxRecno must cover the entries.
            const quint64 packed = quint64(entries[i].recno) | (quint64(dup) << layout.recBits) |
                                   (quint64(trailing) << (layout.recBits + layout.dupBits));
            for (int b = 0; b < layout.bytes; ++b)
                u[24 + count * layout.bytes + b] = uchar(packed >> (8 * b));
            previous = key;
            ++count;
            ++i;
        }
        qToLittleEndian(quint16(kLeaf), u);
        qToLittleEndian(quint16(count), u + 2);
        // Free bytes left between the packed entries and the key bytes.
        qToLittleEndian(quint16(keyEnd - 24 - count * layout.bytes), u + 12);
        // recBits can exceed 32, as with key length 1 and a 32-bit maxRecno, where it is 38; the
        // cast then leaves a mask of all ones.
        qToLittleEndian(quint32((quint64(1) << layout.recBits) - 1), u + 14);
        u[18] = uchar((1 << layout.dupBits) - 1);
        u[19] = uchar((1 << layout.trailBits) - 1);
        u[20] = uchar(layout.recBits);
        u[21] = uchar(layout.dupBits);
        u[22] = uchar(layout.trailBits);
        u[23] = uchar(layout.bytes);
        level.append({allocate(), page, count ? entries[i - 1] : CdxEntry{}});
    } while (i < entries.size());

    // Interior levels up to a single root.
    const int perNode = kInteriorData / (keyLength + 8);
    QList<Built> written;
    for (;;) {
        // Siblings can be linked only now, once the whole level has its offsets.
        for (qsizetype n = 0; n < level.size(); ++n) {
            auto *u = reinterpret_cast<uchar *>(level[n].page.data());
            qToLittleEndian(quint32(n > 0 ? level[n - 1].offset : kNone), u + 4);
            qToLittleEndian(quint32(n + 1 < level.size() ? level[n + 1].offset : kNone), u + 8);
        }
        // A tree of one leaf ends here on the first round, with its flags holding both kRoot and
        // kLeaf.
        if (level.size() == 1) {
            auto *u = reinterpret_cast<uchar *>(level[0].page.data());
            qToLittleEndian(quint16(qFromLittleEndian<quint16>(u) | kRoot), u);
            written += level;
            break;
        }
        written += level;
        QList<Built> parents;
        for (qsizetype n = 0; n < level.size(); n += perNode) {
            QByteArray page(kPage, '\0');
            auto *u = reinterpret_cast<uchar *>(page.data());
            const qsizetype count = qMin<qsizetype>(perNode, level.size() - n);
            for (qsizetype c = 0; c < count; ++c) {
                const Built &child = level[n + c];
                uchar *e = u + 12 + c * (keyLength + 8);
                std::memcpy(e, child.last.key.constData(), size_t(keyLength));
                qToBigEndian(child.last.recno, e + keyLength);
                qToBigEndian(quint32(child.offset), e + keyLength + 4);
            }
            qToLittleEndian(quint16(0), u);
            qToLittleEndian(quint16(count), u + 2);
            parents.append({allocate(), page, level[n + count - 1].last});
        }
        level = parents;
    }
    Plan plan;
    for (const Built &b : written)
        plan.writes.append({b.offset, b.page});
    // Pages of the old tree left over are zeroed: no chain reaches them.
    for (qsizetype n = nextFree; n < free.size(); ++n)
        plan.writes.append({free[n], QByteArray(kPage, '\0')});
    // The root pointer goes last, after the pages it leads to. The final element of written is the
    // root, since levels are added from the bottom up.
    QByteArray root(4, '\0');
    qToLittleEndian(quint32(written.back().offset), root.data());
    plan.writes.append({tag.headerOffset, root});
    return plan;
}

void CdxFile::Write(const Plan &plan, Undo &undo)
{
    struct stat st = {};
    // The size is taken only once, so several writes can share one Undo and still return to the
    // size before the first.
    if (undo.size < 0) {
        if (::fstat(fd_, &st) != 0)
            throw DbfIndexError(QStringLiteral("Índice da tabela %1 ilegível").arg(table_));
        undo.size = qint64(st.st_size);
    }
    for (const auto &[offset, bytes] : plan.writes) {
        QByteArray before(bytes.size(), '\0');
        const ssize_t read = ::pread(fd_, before.data(), size_t(before.size()), off_t(offset));
        // Past the old end of the file little or nothing is read; the saved bytes shrink to match,
        // and Restore relies on the size for the rest.
        before.truncate(qMax<ssize_t>(read, 0));
        // Saved before the write, so a write that fails halfway can be put back too.
        undo.before.append({offset, before});
        if (::pwrite(fd_, bytes.constData(), size_t(bytes.size()), off_t(offset)) != ssize_t(bytes.size()))
            throw DbfIndexError(QStringLiteral("Falha ao gravar o índice da tabela %1").arg(table_));
    }
}

void CdxFile::Restore(const Undo &undo) noexcept
{
    // If two writes touched the same offset, going backwards makes the oldest bytes land last.
    for (qsizetype i = undo.before.size() - 1; i >= 0; --i) {
        const auto &[offset, bytes] = undo.before[i];
        if (!bytes.isEmpty())
            (void)::pwrite(fd_, bytes.constData(), size_t(bytes.size()), off_t(offset));
    }
    // A negative size means no Write got as far as recording it, so the file's length is left
    // alone. Otherwise this drops the appended pages.
    if (undo.size >= 0)
        (void)::ftruncate(fd_, off_t(undo.size));
}

} // namespace dbf
