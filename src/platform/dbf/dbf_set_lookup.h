// The rows of a table whose char field holds one of a set of values, in
// one scan: the form of "field in (...)" with the values passed as values.
// Values compare as the filters compare them (trailing blanks ignored,
// leading blanks and case counting).
//
//   const QSet<QString> vendidos{u"          123"_s, u"           45"_s};
//   QList<DbfRecord> rows = SelectIn(itens, u"codig"_s, vendidos);
//   SelectIn(itens, u"codig"_s, vendidos, {{u"grupo"_s, u"01"_s}});   // and grupo = '01'
#pragma once

#include "platform/dbf/dbf_table.h"

#include <QSet>
#include <QString>

namespace dbf {

// Live rows satisfying where whose field is in values, in record order (or
// by order). Raises DbfError for an unknown field or one that is not char.
QList<DbfRecord> SelectIn(const DbfTable &table, const QString &field, const QSet<QString> &values,
                          const DbfFilter &where = {}, const std::optional<DbfOrder> &order = {});

} // namespace dbf
