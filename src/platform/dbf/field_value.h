// Typed values of table fields, read from and written into record bytes.
//
//   C, M      QString, blank padding kept (memo text from the memo file)
//   N, F, B   double (a blank number reads 0, as FoxPro does); I qint64
//   Y         double (four places); D QDate; T QDateTime (UTC, wall clock)
//   L         bool; G, P, W, Q binary QByteArray; an empty date or a null
//             field reads as a null QVariant.
//
//   QVariant v = DecodeField(record, field, header, codePage, &memo);
//   QByteArray b = EncodeField(1.5, field, codePage, u"ITENS"_s);  // "    1.5000"
#pragma once

#include "platform/dbf/code_page.h"
#include "platform/dbf/dbf_structure.h"

#include <QVariant>

namespace dbf {

class MemoFile;

QVariant DecodeField(const char *record, const DbfField &field, const DbfHeader &header, CodePage codePage,
                     const MemoFile *memo);

// The bytes of a non-memo field (its length). Text longer than the field is
// cut as FoxPro cuts it; a number that does not fit its width and decimals,
// or a value of the wrong kind, raises DbfError naming table and field.
QByteArray EncodeField(const QVariant &value, const DbfField &field, CodePage codePage, const QString &table);

// The memo block a record points at, and the bytes that point at block.
quint32 MemoBlock(const char *record, const DbfField &field, const DbfHeader &header);
QByteArray MemoPointer(quint32 block, const DbfField &field, const DbfHeader &header);

// Whether the record's _NullFlags marks the field null.
bool IsNull(const char *record, const DbfField &field, const DbfHeader &header);

} // namespace dbf
