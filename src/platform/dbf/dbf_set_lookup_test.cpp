/*
 * Runs SelectIn over a five-row table and compares the codes that come back, in record order, then
 * tries an empty set and two unsuitable fields.
 */
#include "platform/dbf/dbf_set_lookup.h"

#include "platform/dbf/dbf.h"
#include "platform/dbf/testing/dbf_test_support.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace dbf;
using namespace dbf_test;

namespace {

QStringList Codes(const QList<DbfRecord> &rows)
{
    QStringList out;
    for (const DbfRecord &r : rows)
        out << r.Value(u"CODIG"_s).toString().trimmed();
    return out;
}

} // namespace

TEST(DbfSetLookup, RowsWhoseFieldIsInTheSet)
{
    // The last argument of MakeTable counts rows from 0: [4] deletes the second '123', so that
    // code is expected once.
    TempFolder dir;
    // One deleted row; python3-dbf stores the codes left-aligned.
    MakeTable(dir.path(), u"itens"_s, u"db3"_s, u"cp1252"_s, u"CODIG C(6); GRUPO C(2); QUANT N(8,2)"_s,
              u"[('123', '01', 1), ('45', '02', 0), ('7', '01', 2), (\"' or\", '01', 3), ('123', '01', 9)]"_s,
              u"[4]"_s);
    DbfFolder folder(dir.path());
    const DbfTable itens = folder.Table(u"itens"_s);

    // Trailing blanks do not count, leading ones do; a quote is a character like any other.
    EXPECT_EQ(Codes(SelectIn(itens, u"codig"_s, {u"123  "_s, u"45"_s, u" 7"_s, u"' or"_s})),
              (QStringList{u"123"_s, u"45"_s, u"' or"_s}));
    // Code 45 is in the set but belongs to group 02, so the extra filter leaves only 7.
    EXPECT_EQ(Codes(SelectIn(itens, u"codig"_s, {u"45"_s, u"7"_s}, {{u"grupo"_s, u"01"_s}})),
              QStringList{u"7"_s});
    EXPECT_TRUE(SelectIn(itens, u"codig"_s, {}).isEmpty());
    EXPECT_THROW(SelectIn(itens, u"nada"_s, {u"1"_s}), DbfError);
    // QUANT exists but is numeric, which is refused like an unknown name.
    EXPECT_THROW(SelectIn(itens, u"quant"_s, {u"1"_s}), DbfError);
}
