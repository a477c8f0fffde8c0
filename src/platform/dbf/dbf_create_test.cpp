/*
 * Creates a table, appends a row through DbfTable and reads it back with the test helpers instead
 * of the layer, so that a mistake shared by its writer and reader would still show. The refusals
 * come last, since the first of them needs the table already there.
 */
#include "platform/dbf/dbf_create.h"

#include "platform/dbf/dbf.h"
#include "platform/dbf/testing/dbf_test_support.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

using namespace dbf_test;

TEST(DbfCreate, ANewTableTakesRowsThatAnOutsideReaderSees)
{
    TempFolder tmp;
    dbf::CreateTable(tmp.path() + "/LINHA.DBF", {{"GRUPO", 'C', 3}, {"DESCRI", 'C', 30}, {"PRECO", 'N', 10, 2}});
    // The lower-case name must find LINHA.DBF.
    dbf::DbfTable linha = dbf::DbfFolder(tmp.path()).Table("linha");
    linha.Append({dbf::DbfAssignment::Set("GRUPO", "001"), dbf::DbfAssignment::Set("DESCRI", "BEBIDAS"),
                  dbf::DbfAssignment::Set("PRECO", 12.5)});
    const QJsonArray rows = DbfRead(tmp.path() + "/LINHA.DBF");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toArray()[0].toString(), "001");
    EXPECT_EQ(rows[0].toArray()[1].toString(), "BEBIDAS");
    EXPECT_DOUBLE_EQ(rows[0].toArray()[2].toDouble(), 12.5);
    EXPECT_TRUE(DbView(tmp.path() + "/LINHA.DBF").contains("BEBIDAS"));
    EXPECT_THROW(dbf::CreateTable(tmp.path() + "/LINHA.DBF", {{"GRUPO", 'C', 3}}), dbf::DbfError);   // exists
    // The name has 17 characters, over the limit of ten; the type and length are valid.
    EXPECT_THROW(dbf::CreateTable(tmp.path() + "/X.DBF", {{"NOME_LONGO_DEMAIS", 'C', 3}}), dbf::DbfError);
    EXPECT_THROW(dbf::CreateTable(tmp.path() + "/Y.DBF", {}), dbf::DbfError);
}

} // namespace
