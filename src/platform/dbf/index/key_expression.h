// Index key and FOR expressions of a table's tags, as far as the index can
// be kept current here: field names, UPPER, LEFT, STR, DTOS, char "+",
// DELETED() and .NOT./NOT/! (for FOR clauses). Any other expression parses
// as unsupported; its field names are still known, so that a write can
// tell whether the tag depends on what it changes.
//
//   KeyExpression e = KeyExpression::Parse(u"UPPER(descr)+STR(codig,5)"_s, header);
//   e.IsSupported();                         // true
//   QByteArray key = e.KeyBytes(record, header);  // "CAFE     12"
#pragma once

#include "platform/dbf/dbf_structure.h"

#include <QByteArray>
#include <QDate>
#include <QSet>
#include <QString>

#include <vector>

namespace dbf {

class KeyExpression {
public:
    enum Type { Char, Number, Integer, Date, Logical };

    static KeyExpression Parse(const QString &text, const DbfHeader &header);

    bool IsEmpty() const { return text_.trimmed().isEmpty(); }
    bool IsSupported() const { return supported_; }
    const QString &Text() const { return text_; }
    // Indexes of the header fields named (in an unsupported expression:
    // every name that is a field).
    const QSet<int> &Fields() const { return fields_; }
    bool UsesDeleted() const { return usesDeleted_; }
    Type ResultType() const { return root_.type; }

    // The key of a record (its raw bytes, deletion flag first), in the
    // index's byte form: char keys as the bytes, I fields as 4 bytes and
    // numbers and dates as 8 bytes that sort as the values do.
    QByteArray KeyBytes(const char *record, const DbfHeader &header) const;
    // A FOR clause: whether the record belongs in the tag (an empty clause
    // takes every record).
    bool Holds(const char *record, const DbfHeader &header) const;

    struct Node {
        enum Op { Field, Upper, Left, Str, Dtos, Concat, Deleted, Not, NumberLit, StringLit } op = Field;
        Type type = Char;
        int field = -1;
        double number = 0;
        QByteArray text;
        std::vector<Node> args;
    };

private:
    QString text_;
    bool supported_ = false;
    bool usesDeleted_ = false;
    QSet<int> fields_;
    Node root_;
};

} // namespace dbf
