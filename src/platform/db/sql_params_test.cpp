/*
 * Runs a table of statements through ParseSqlParams and compares both the rewritten text and the
 * ordered list of names.
 */
#include "platform/db/sql_params.h"

#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

TEST(SqlParams, NamedParametersBecomePositional)
{
    struct Case {
        QString sql, text;
        QStringList names;
    };
    // The cases cover a name repeated in another case, which is listed twice, and colons in
    // quotes, comments and casts. In the update, scanning resumes after the line comment, so :c is
    // still found. Trigger and block bodies must come back unchanged, leading spaces included.
    const Case cases[] = {
        {"select * from T where A = :a and B = ':x'", "select * from T where A = ? and B = ':x'", {"A"}},
        {"insert into T values (:Um, :dois, :UM)", "insert into T values (?, ?, ?)", {"UM", "DOIS", "UM"}},
        {"update T set \"A:B\" = :v -- :nao\nwhere C = :c", "update T set \"A:B\" = ? -- :nao\nwhere C = ?", {"V", "C"}},
        {"select 'it''s :no' from T /* :no */ where X=:x_1", "select 'it''s :no' from T /* :no */ where X=?", {"X_1"}},
        {"select a::integer from T", "select a::integer from T", {}},
        {"CREATE TRIGGER t FOR x BEFORE INSERT AS BEGIN :a = 1; END", "CREATE TRIGGER t FOR x BEFORE INSERT AS BEGIN :a = 1; END", {}},
        {"  execute block as declare v int; begin select 1 from rdb$database into :v; end",
         "  execute block as declare v int; begin select 1 from rdb$database into :v; end", {}},
    };
    for (const Case &c : cases) {
        const SqlParams p = ParseSqlParams(c.sql);
        EXPECT_EQ(p.text, c.text) << Q(c.sql);
        EXPECT_EQ(Q(p.names), Q(c.names)) << Q(c.sql);
    }
}
