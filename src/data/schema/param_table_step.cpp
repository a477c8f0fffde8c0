/*
 * Points the caller's connection at a database and sends it a fixed list of statements in order. A
 * connection error ends the step with false; a database error in a statement ends only that
 * statement. The same list therefore serves both an empty database and one that already has the
 * table.
 */
#include "data/schema/param_table_step.h"

#include "platform/db/db_error.h"
#include "platform/db/z_connection.h"
#include "platform/db/z_query.h"
#include "platform/ui/error_report.h"
#include "platform/ui/message_boxes.h"

namespace {

// Order counts: the table comes before its columns, and atualizarSistema before the UPDATE that
// sets it. Firebird appends each added column, so this is also the column order of a new table.
// The UPDATE succeeds on later runs too and sets atualizarSistema to 1 again in every row present;
// on a table just created it finds no row.
constexpr const char16_t *kComandos[] = {
    u"CREATE TABLE NFCE_PARAM (MODELO_NF VARCHAR(3), SERIE_NF VARCHAR(3), SEQUENCIA_NF INTEGER, ALT_PRECO INTEGER)",
    u"ALTER TABLE NFCE_PARAM ADD chImportacao INTEGER",
    u"ALTER TABLE NFCE_PARAM ADD loginauto INTEGER",
    u"ALTER TABLE UCTABUSERS ADD UCIMAGE BLOB SUB_TYPE 1 SEGMENT SIZE 1024",
    u"ALTER TABLE NFCE_PARAM ADD PADRAO_CFOP VARCHAR(4)",
    u"ALTER TABLE NFCE_PARAM ADD PADRAO_ALIQICMS VARCHAR(5)",
    u"ALTER TABLE NFCE_PARAM ADD PADRAO_CST_PROD VARCHAR(4)",
    u"ALTER TABLE NFCE_PARAM ADD icmsVenda INTEGER",
    u"ALTER TABLE NFCE_PARAM ADD DATA_HORA_CLI VARCHAR(20)",
    u"ALTER TABLE NFCE_PARAM ADD DATA_HORA_PROD VARCHAR(20)",
    u"ALTER TABLE NFCE_PARAM ADD CONTROLA_ESTOQUE INTEGER",
    u"ALTER TABLE NFCE_PARAM ADD MOD55 INTEGER",
    u"ALTER TABLE NFCE_PARAM ADD AjusAuto INTEGER",
    u"ALTER TABLE NFCE_PARAM ADD ALIQ_PIS NUMERIC(3,2)",
    u"ALTER TABLE NFCE_PARAM ADD ALIQ_COFINS NUMERIC(3,2)",
    u"ALTER TABLE NFCE_PARAM ADD CALC_PIS_COFINS INTEGER",
    u"ALTER TABLE NFCE_PARAM ADD atualizarSistema INTEGER",
    u"ALTER TABLE NFCE_PARAM ADD GRUPO_IMPORTAR VARCHAR(50)",
    u"UPDATE NFCE_PARAM SET atualizarSistema = 1",
    u"ALTER TABLE NFCE_PARAM ADD XmlValido INTEGER",
    u"ALTER TABLE NFCE_PARAM ADD EnviaEmail INTEGER",
};

} // namespace

QStringList ComandosTabelaParametros()
{
    QStringList r;
    for (const char16_t *c : kComandos)
        r << QString::fromUtf16(c);
    return r;
}

bool pAtualizaTabelaParametros(TZConnection &conexFDB, const QString &host, const QString &database,
                               bool formVisivel)
{
    try {
        // Works on the caller's own connection, which keeps the new host and database after the
        // return, even when Connect fails.
        conexFDB.Disconnect();
        conexFDB.HostName = host;
        conexFDB.Database = database;
        conexFDB.Connect();
    } catch (const EZSQLException &e) {
        ShowFailure(QStringLiteral("FDB - ERRO DE CONECAO"), e);
        return false;
    }
    TZQuery qry(&conexFDB);
    for (const QString &comando : ComandosTabelaParametros()) {
        // The try stands inside the loop so that a failing statement does not keep the later ones
        // from being sent.
        try {
            qry.Close();
            qry.SQL.Clear();
            qry.SQL.Add(comando);
            qry.ExecSQL();
        } catch (const EZSQLException &) {
            // An existing table or column: nothing to do.
        }
    }
    // Message and result depend on the connection alone; statements that failed above do not
    // change them.
    if (formVisivel)
        ShowMessage(QStringLiteral("Tabela Parametros Atualizada com Sucesso!"));
    return true;
}
