/*
 * Checks the fill text at, below and beyond the width, and the city lookup against a temporary
 * database with three rows.
 */
#include "data/shared_routines.h"

#include "data/schema/schema_test_support.h"
#include "platform/db/db_test_support.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

TEST(CounterRoutines, GeraEspacoCodigoFillsUpToTheWidth)
{
    EXPECT_EQ(SharedRoutines::fGeraEspacoCodigo("123", 13, " "), QString(10, u' '));
    EXPECT_EQ(SharedRoutines::fGeraEspacoCodigo("7", 5, "0") + "7", "00007");
    EXPECT_EQ(SharedRoutines::fGeraEspacoCodigo("1234567890123", 13, " "), "");
    EXPECT_EQ(SharedRoutines::fGeraEspacoCodigo("12345678901234", 13, " "), "");
    // Three repetitions of a two-character carac, so the result has six characters, not three.
    EXPECT_EQ(SharedRoutines::fGeraEspacoCodigo("", 3, "ab"), "ababab");
}

TEST(CounterRoutines, LocCodCidadeReadsTheRegisterAndGivesZeroWhenMissing)
{
    TempSchemaDatabase db;
    // CAMPINAS is listed under two states, so a lookup that ignored UF could give 1.
    for (const char *linha : {"'SP', 'CAMPINAS', 3509502", "'MG', 'CAMPINAS', 1", "'SP', 'SÃO PAULO', 3550308"})
        ExecSql(db.connection, QStringLiteral("INSERT INTO CODIGO_CID (UF, CIDADE, CODMUN) VALUES (%1)")
                                   .arg(QString::fromUtf8(linha)));
    EXPECT_EQ(SharedRoutines::fLocCodCidade(db.connection, "SP", "CAMPINAS"), 3509502);
    EXPECT_EQ(SharedRoutines::fLocCodCidade(db.connection, "SP", "SÃO PAULO"), 3550308);
    EXPECT_EQ(SharedRoutines::fLocCodCidade(db.connection, "SP", "Campinas"), 0);
    EXPECT_EQ(SharedRoutines::fLocCodCidade(db.connection, "RJ", "CAMPINAS"), 0);
    // The quotes stay inside the bound value, so the whole text is compared as a city name.
    EXPECT_EQ(SharedRoutines::fLocCodCidade(db.connection, "SP", "X' OR '1'='1"), 0);
}
