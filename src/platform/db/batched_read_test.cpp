#include "platform/db/batched_read.h"

#include "platform/db/db_test_support.h"

#include <gtest/gtest.h>

// Seven codes in batches of three: every match read once, across three
// statements, the last one short; an empty list runs nothing.
TEST(LerEmLotes, ReadsEveryMatchAcrossBatchesOfBoundValues)
{
    TempFirebirdDatabase db;
    ExecSql(db.connection, "create table T (C varchar(20), V integer)");
    for (int i = 1; i <= 8; ++i)
        ExecSql(db.connection, QStringLiteral("insert into T values ('c%1', %1)").arg(i));
    const QStringList codigos = {"c1", "c2", "c3", "c4", "c5", "c6", "x' or '1'='1", "c8"};
    QStringList lidos;
    int soma = 0;
    LerEmLotes(db.connection, QStringLiteral("select C, V from T where C in (%1) order by C"), codigos, 3,
               [&](const TZQuery &q) {
                   lidos << q.FieldByName("C").AsString();
                   soma += q.FieldByName("V").AsInteger();
               });
    EXPECT_EQ(lidos.join(u' '), "c1 c2 c3 c4 c5 c6 c8");   // the quote is a value, not SQL
    EXPECT_EQ(soma, 29);

    bool chamou = false;
    LerEmLotes(db.connection, QStringLiteral("select C from T where C in (%1)"), {}, 3,
               [&](const TZQuery &) { chamou = true; });
    EXPECT_FALSE(chamou);
}
