#include "data/shared_routines.h"

#include "platform/db/db_test_support.h"
#include "platform/db/z_query.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

TEST(CounterRoutines, GeraEspacoCodigoFillsUpToTheWidth)
{
    EXPECT_EQ(SharedRoutines::fGeraEspacoCodigo("123", 13, " "), QString(10, u' '));
    EXPECT_EQ(SharedRoutines::fGeraEspacoCodigo("7", 5, "0") + "7", "00007");
    EXPECT_EQ(SharedRoutines::fGeraEspacoCodigo("1234567890123", 13, " "), "");
    EXPECT_EQ(SharedRoutines::fGeraEspacoCodigo("12345678901234", 13, " "), "");
    EXPECT_EQ(SharedRoutines::fGeraEspacoCodigo("", 3, "ab"), "ababab");
}

TEST(CounterRoutines, LocCodCidadeReadsTheRegisterAndGivesZeroWhenMissing)
{
    TempFirebirdDatabase db;
    auto exec = [&](const QString &sql) {
        TZQuery q(&db.connection);
        q.SQL.Add(sql);
        q.ExecSQL();
    };
    exec("CREATE TABLE CODIGO_CID (UF VARCHAR(2) NOT NULL, CIDADE VARCHAR(150) NOT NULL, CODMUN INTEGER NOT NULL)");
    exec("INSERT INTO CODIGO_CID VALUES ('SP', 'CAMPINAS', 3509502)");
    exec("INSERT INTO CODIGO_CID VALUES ('MG', 'CAMPINAS', 1)");
    exec("INSERT INTO CODIGO_CID VALUES ('SP', 'SÃO PAULO', 3550308)");
    EXPECT_EQ(SharedRoutines::fLocCodCidade(db.connection, "SP", "CAMPINAS"), 3509502);
    EXPECT_EQ(SharedRoutines::fLocCodCidade(db.connection, "SP", "SÃO PAULO"), 3550308);
    EXPECT_EQ(SharedRoutines::fLocCodCidade(db.connection, "SP", "Campinas"), 0);
    EXPECT_EQ(SharedRoutines::fLocCodCidade(db.connection, "RJ", "CAMPINAS"), 0);
    EXPECT_EQ(SharedRoutines::fLocCodCidade(db.connection, "SP", "X' OR '1'='1"), 0);
}
