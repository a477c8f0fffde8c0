/*
 * Checks the catalogue lookup and the length test against a real Firebird database, then runs the
 * comparison itself with an overlong value to show that the server raises an error.
 */
#include "platform/db/column_length.h"

#include "platform/db/db_error.h"
#include "platform/db/db_test_support.h"
#include "platform/db/z_query.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

// The lengths of text columns, and what Firebird does with a longer value
// (the reason for the check): it refuses the comparison.
TEST(ColumnLength, TextColumnsFromTheCatalogue)
{
    TempFirebirdDatabase db;
    {
        TZQuery q(&db.connection);
        q.SQL.Add("create table ITENS (CODIG VARCHAR(13), DESCR CHAR(120), VENDA NUMERIC(16,2))");
        // No transaction is open, so the table is committed here and the catalogue lists its
        // columns when they are asked for.
        q.ExecSQL();
        q.SQL.Clear();
        q.SQL.Add("insert into ITENS (CODIG) values ('7777777777777')");
        q.ExecSQL();
    }
    // Lower-case names must be found too; a numeric column, a missing column and a missing table
    // all give 0.
    const struct {
        const char *table, *column;
        int length;
    } cases[] = {
        {"ITENS", "CODIG", 13}, {"itens", "descr", 120}, {"ITENS", "VENDA", 0},
        {"ITENS", "NADA", 0},   {"NADA", "CODIG", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ColumnLength(db.connection, c.table, c.column), c.length) << c.table << "." << c.column;
    EXPECT_TRUE(FitsColumn(db.connection, "ITENS", "CODIG", QString(13, u'7')));
    EXPECT_FALSE(FitsColumn(db.connection, "ITENS", "CODIG", QString(14, u'7')));
    // The length of a missing column is 0, so even 500 characters pass.
    EXPECT_TRUE(FitsColumn(db.connection, "ITENS", "NADA", QString(500, u'7')));

    TZQuery q(&db.connection);
    q.SQL.Add("select CODIG from ITENS where CODIG = :VALOR");
    q.ParamByName("VALOR").SetAsString(QString(14, u'7'));
    try {
        q.Open();
        // Reached only if Open accepts the value; without this line the test would pass with no
        // error raised.
        ADD_FAILURE() << "Firebird compared a value longer than its column: " << q.RecordCount();
    } catch (const EZSQLException &e) {
        EXPECT_TRUE(e.Message().contains("truncation")) << Q(e.Message());
    }
}
