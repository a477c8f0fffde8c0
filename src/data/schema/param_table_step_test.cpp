/*
 * Runs the step on temporary Firebird databases and reads the tables back with LerCatalogo, so the
 * checks see what the catalogue holds rather than what was sent. Between them the tests cover a
 * repeated run, a database with the users table, and a connection that cannot be opened. The
 * message boxes a test expects are announced to ScriptedBoxes before the call.
 */
#include "data/schema/param_table_step.h"

#include "data/schema/schema_test_support.h"
#include "testing/qstring_printer.h"
#include "platform/db/db_test_support.h"
#include "platform/ui/box_script_test_support.h"

#include <gtest/gtest.h>

namespace {

// Written as LerCatalogo spells it, in column order and with unquoted names in upper case
// (chImportacao is CHIMPORTACAO). Of the 22 columns, 4 come from the CREATE TABLE and 18 from the
// ALTER statements.
const QString kColunasParametros =
    "MODELO_NF VARCHAR(3), SERIE_NF VARCHAR(3), SEQUENCIA_NF INTEGER, ALT_PRECO INTEGER, CHIMPORTACAO INTEGER, "
    "LOGINAUTO INTEGER, PADRAO_CFOP VARCHAR(4), PADRAO_ALIQICMS VARCHAR(5), PADRAO_CST_PROD VARCHAR(4), "
    "ICMSVENDA INTEGER, DATA_HORA_CLI VARCHAR(20), DATA_HORA_PROD VARCHAR(20), CONTROLA_ESTOQUE INTEGER, "
    "MOD55 INTEGER, AJUSAUTO INTEGER, ALIQ_PIS NUMERIC(3,2), ALIQ_COFINS NUMERIC(3,2), CALC_PIS_COFINS INTEGER, "
    "ATUALIZARSISTEMA INTEGER, GRUPO_IMPORTAR VARCHAR(50), XMLVALIDO INTEGER, ENVIAEMAIL INTEGER";

} // namespace

TEST(pAtualizaTabelaParametros, RunTwiceCreatesAndExtendsTheTableWithoutEscapingErrors)
{
    TempFirebirdDatabase db;
    db.connection.Disconnect();
    TZConnection conexFDB; // the design values still name another database
    conexFDB.Database = "/nao/existe/NFCE.FDB";
    ScriptedBoxes boxes;
    boxes.Expect("Tabela Parametros Atualizada com Sucesso!", "vnFiscor");
    // One CREATE TABLE, nineteen ALTER TABLE and one UPDATE.
    EXPECT_EQ(ComandosTabelaParametros().size(), 21);
    ASSERT_TRUE(pAtualizaTabelaParametros(conexFDB, "localhost", db.path, true));
    EXPECT_EQ(conexFDB.Database, db.path);
    EXPECT_EQ(LerCatalogo(conexFDB).colunas.at("NFCE_PARAM"), kColunasParametros);

    TZQuery ins(&conexFDB);
    // Stored with atualizarSistema 0 to make the second run's UPDATE visible: it must turn to 1
    // while SEQUENCIA_NF stays 7, which also shows that the row outlives the repeated CREATE
    // TABLE.
    ins.SQL.Add("insert into NFCE_PARAM (MODELO_NF, SERIE_NF, SEQUENCIA_NF, atualizarSistema) values ('65', '001', 7, 0)");
    ins.ExecSQL();
    ASSERT_TRUE(pAtualizaTabelaParametros(conexFDB, "", db.path, false));
    const SchemaCatalog c = LerCatalogo(conexFDB);
    EXPECT_EQ(c.colunas.at("NFCE_PARAM"), kColunasParametros);
    // The ALTER on UCTABUSERS has no table to work on here; its error is swallowed and no table
    // appears.
    EXPECT_EQ(c.colunas.count("UCTABUSERS"), 0u);
    TZQuery q(&conexFDB);
    q.SQL.Add("select SEQUENCIA_NF, atualizarSistema from NFCE_PARAM");
    q.Open();
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName("SEQUENCIA_NF").AsInteger(), 7);
    EXPECT_EQ(q.FieldByName("ATUALIZARSISTEMA").AsInteger(), 1);
}

TEST(pAtualizaTabelaParametros, AddsTheUserPictureWhenTheUsersTableExists)
{
    TempFirebirdDatabase db;
    TZQuery uc(&db.connection);
    uc.SQL.Add("create table UCTABUSERS (UCIDUSER integer, UCLOGIN varchar(30))");
    uc.ExecSQL();
    ScriptedBoxes boxes;
    ASSERT_TRUE(pAtualizaTabelaParametros(db.connection, "LOCALHOST", db.path, false));
    // The columns already there keep their places and UCIMAGE comes last.
    EXPECT_EQ(LerCatalogo(db.connection).colunas.at("UCTABUSERS"),
              "UCIDUSER INTEGER, UCLOGIN VARCHAR(30), UCIMAGE BLOB SUB_TYPE 1 SEGMENT SIZE 1024");
}

TEST(pAtualizaTabelaParametros, AConnectionThatFailsEndsTheStep)
{
    TempFirebirdDatabase db;
    ScriptedBoxes boxes;
    boxes.ExpectFailure("FDB - ERRO DE CONECAO", "vnFiscor");
    // The window counts as shown, yet only the failure box is announced: the step returns before
    // the success message.
    EXPECT_FALSE(pAtualizaTabelaParametros(db.connection, "LOCALHOST", db.dir.filePath("OUTRO.FDB"), true));
    EXPECT_FALSE(db.connection.Connected());
}
