/*
 * Fills the shared list ComSql through pCarregaSql and checks its entries as text, without a
 * database. Each test fills the list itself, and filling starts by clearing it, so the tests can
 * run alone or in either order.
 */
#include "data/schema/schema_steps.h"

#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

using uBancoFB::ComSql;

TEST(pCarregaSql, FillsSteps1To237AndNothingElse)
{
    uBancoFB::pCarregaSql();
    EXPECT_TRUE(ComSql.Texto(0).isEmpty());
    // Trimmed, so that an entry of blanks alone would count as empty too.
    for (int n = 1; n <= 237; ++n)
        EXPECT_FALSE(ComSql.Texto(n).trimmed().isEmpty()) << n;
    EXPECT_TRUE(ComSql.Texto(238).isEmpty());
    EXPECT_TRUE(ComSql.Texto(uBancoFB::kMaxPasso).isEmpty());
    // The second filling of 98 stands: the same table in other spacing.
    EXPECT_TRUE(ComSql.Texto(98).startsWith("CREATE TABLE AJUSTE_EST ( CODIGO_AJUS INTEGER NOT NULL,"));
    EXPECT_EQ(ComSql.Texto(226), "ALTER TABLE NFCE_CAPA ADD VBASEICMS NUMERIC(16,2)");
}

TEST(pCarregaSql, TheExactDecimalMigrationIsFourStepsAColumnInOrder)
{
    uBancoFB::pCarregaSql();
    // Each column takes four numbers from 176 on, so the third starts at 176 + 2*4 = 184 and the
    // tenth and last at 212. Step 215 must name 212 and 213, its own column's add and copy, and
    // 216 shows that the block ends there.
    const struct {
        int passo;
        QString texto;
        QList<int> requer;
    } casos[] = {
        {176, "ALTER TABLE NFCE_CAPA ADD SUBTOTAL_1 NUMERIC(16,2)", {}},
        {177, "UPDATE NFCE_CAPA SET SUBTOTAL_1 = SUBTOTAL", {}},
        {178, "ALTER TABLE NFCE_CAPA DROP SUBTOTAL", {176, 177}},
        {179, "ALTER TABLE NFCE_CAPA ALTER COLUMN SUBTOTAL_1 TO SUBTOTAL", {176, 177}},
        {184, "ALTER TABLE NFCE_CAPA ADD DESC_PERC_1 NUMERIC(5,3)", {}},
        {200, "ALTER TABLE NFCE_CAPA ADD VBASEICMS_1 NUMERIC(16,2)", {}},
        {212, "ALTER TABLE NFCE_CAPA ADD VLR_COFINS_1 NUMERIC(16,2)", {}},
        {215, "ALTER TABLE NFCE_CAPA ALTER COLUMN VLR_COFINS_1 TO VLR_COFINS", {212, 213}},
        {216, "ALTER TABLE NFCE_CAPA ALTER COLUMN DEST_CEP TYPE VARCHAR(9)", {}},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(ComSql.Texto(c.passo), c.texto) << c.passo;
        EXPECT_EQ(ComSql.Requer(c.passo), c.requer) << c.passo;
    }
}
