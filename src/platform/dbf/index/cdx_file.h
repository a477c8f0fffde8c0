// The structural compound index (".cdx") of a Visual FoxPro table: its tags
// (name, key and FOR expressions, key length, options) and the entries of
// each tag, read from the compact B-tree pages, and a tag's tree written
// anew from its sorted entries (the old pages reused, new ones appended).
//
//   CdxFile cdx(fd, u"ITENS"_s);
//   for (const CdxTag &tag : cdx.Tags())
//       for (const CdxEntry &e : cdx.Entries(tag))   // in key order
//           qDebug() << tag.name << e.key << e.recno;
//   CdxFile::Plan plan = cdx.PlanTag(tag, entries, table.recordCount);   // reads; may raise
//   CdxFile::Undo undo;
//   cdx.Write(plan, undo);                                             // writes
//   cdx.Restore(undo);                                                 // after a later failure
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

namespace dbf {

struct CdxTag {
    QString name;
    qint64 headerOffset = 0;
    QString keyExpression;
    QString forExpression;
    int keyLength = 0;
    unsigned char options = 0; // 0x01 unique, 0x04 candidate, 0x08 FOR clause
    bool descending = false;
    bool charKey = true;       // trailing bytes compress as blanks, else as zeros

    bool IsUnique() const { return options & 0x05; }
};

struct CdxEntry {
    QByteArray key;
    quint32 recno = 0;

    friend bool operator==(const CdxEntry &, const CdxEntry &) = default;
    // Index order: key bytes, then record number.
    friend bool operator<(const CdxEntry &a, const CdxEntry &b)
    {
        const int c = a.key.compare(b.key);
        return c != 0 ? c < 0 : a.recno < b.recno;
    }
};

class CdxFile {
public:
    CdxFile(int fd, const QString &table);

    QList<CdxTag> Tags() const;
    // charKey of the tag decides how compressed trailing bytes come back.
    QList<CdxEntry> Entries(const CdxTag &tag) const;
    // The pages that replace the tag's tree by one holding entries (sorted),
    // and its new root: all that can fail but the writing itself (a page of
    // the old tree that cannot be read, a key of the wrong length) raises
    // here, before a byte changes. Record numbers up to maxRecno must fit the
    // leaf pages' record fields.
    struct Plan {
        QList<std::pair<qint64, QByteArray>> writes;   // offset, bytes, in order
    };
    Plan PlanTag(const CdxTag &tag, const QList<CdxEntry> &entries, quint32 maxRecno) const;
    // What a Write found where it wrote, to put it back.
    struct Undo {
        qint64 size = -1;   // the file's size before the first write
        QList<std::pair<qint64, QByteArray>> before;
    };
    // Writes the plan; `undo` gathers what it overwrote (also when it raises).
    void Write(const Plan &plan, Undo &undo);
    // Puts back what the writes of `undo` replaced, newest first, and the
    // file's size; never raises.
    void Restore(const Undo &undo) noexcept;

private:
    QByteArray Page(qint64 offset, int size = 512) const;
    // Raises when a key length from the file cannot fit the pages.
    void CheckKeyLength(int keyLength, qint64 at) const;
    QList<CdxEntry> Walk(qint64 root, int keyLength, char trail) const;

    int fd_;
    QString table_;
};

} // namespace dbf
