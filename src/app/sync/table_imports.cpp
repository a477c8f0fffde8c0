/*
 * Two legacy tables are copied whole into Firebird. Each import holds all legacy rows in a list
 * before its transaction starts, then one query, loaded by Prepara, runs the delete and after it
 * the same insert for each row with new parameters. They differ on a bad row: in the CEST import
 * the error ends the run, in the city import it costs only that row.
 */
#include "app/sync/table_imports.h"

#include "app/sync/legacy_values.h"
#include "app/sync/sync_progress.h"
#include "fiscal/core/convert_error.h"
#include "platform/db/db_error.h"
#include "platform/db/z_connection.h"
#include "platform/db/z_query.h"
#include "platform/dbf/dbf.h"
#include "platform/dbf/dbf_connection.h"
#include "fiscal/util/fis_util_text.h"

namespace {

// Clear matters because Add appends: without it the insert would be joined to the text of the
// delete.
void Prepara(TZQuery &qry, const QString &sql)
{
    qry.Close();
    qry.SQL.Clear();
    qry.SQL.Add(sql);
}

// Gives the city code from a text or numeric field. A null must raise, because toLongLong would
// turn it into 0 and the city would be stored with that code.
int Inteiro(const QVariant &valor)
{
    if (valor.typeId() == QMetaType::QString)
        return StrToInt(valor.toString().trimmed());
    if (valor.isNull())
        throw EConvertError(QStringLiteral("'' is not a valid integer value"));
    return static_cast<int>(valor.toLongLong());
}

} // namespace

void pImportaCest(TZConnection &conexFDB, dbf::DbfConnection &legado, TProgressoSync &progresso)
{
    const QList<dbf::DbfRecord> linhas = legado.Table(QStringLiteral("CEST.dbf")).Select();
    progresso.Inicia(static_cast<int>(linhas.size()));

    TZTransaction transacao(conexFDB);
    TZQuery qryAtuBD(&conexFDB);
    Prepara(qryAtuBD, QStringLiteral("delete from CEST"));
    qryAtuBD.ExecSQL();
    Prepara(qryAtuBD, QStringLiteral("insert into CEST (CEST, NCM, DESCRICAO) values (:CEST, :NCM, :DESCRICAO)"));
    for (const dbf::DbfRecord &r : linhas) {
        qryAtuBD.ParamByName(QStringLiteral("CEST")).SetAsString(FisUtil::AsciiUpperCase(TextoLegado(r.Value(QStringLiteral("cest")))));
        qryAtuBD.ParamByName(QStringLiteral("NCM")).SetAsString(FisUtil::AsciiUpperCase(TextoLegado(r.Value(QStringLiteral("ncm_sh")))));
        qryAtuBD.ParamByName(QStringLiteral("DESCRICAO")).SetAsString(TextoLegado(r.Value(QStringLiteral("descricao"))));
        qryAtuBD.ExecSQL();
        progresso.Avanca();
    }
    // Reached only when all rows went in; an exception in the loop skips it, and the old rows
    // stay.
    transacao.Commit();
}

void pImportaCidades(TZConnection &conexFDB, dbf::DbfConnection &legado, TProgressoSync &progresso)
{
    const QList<dbf::DbfRecord> linhas = legado.Table(QStringLiteral("codcid.dbf")).Select();
    progresso.Inicia(static_cast<int>(linhas.size()));

    TZTransaction transacao(conexFDB);
    TZQuery qryAtuBD(&conexFDB);
    Prepara(qryAtuBD, QStringLiteral("delete from CODIGO_CID"));
    qryAtuBD.ExecSQL();
    Prepara(qryAtuBD, QStringLiteral("insert into CODIGO_CID (UF, CIDADE, CODMUN) values (:UF, :CIDADE, :CODMUN)"));
    for (const dbf::DbfRecord &r : linhas) {
        // The try is inside the loop, so a bad row does not leave the transaction. Parameters it
        // had already set do no harm, as the next row sets all three again.
        try {
            // toUpper also changes accented letters, unlike the CEST codes: "São Paulo" and "SÃO
            // PAULO" become one city and meet the unique pair.
            qryAtuBD.ParamByName(QStringLiteral("UF")).SetAsString(TextoLegado(r.Value(QStringLiteral("uf"))).toUpper());
            qryAtuBD.ParamByName(QStringLiteral("CIDADE")).SetAsString(TextoLegado(r.Value(QStringLiteral("cidade"))).toUpper());
            qryAtuBD.ParamByName(QStringLiteral("CODMUN")).SetAsInteger(Inteiro(r.Value(QStringLiteral("codigo"))));
            qryAtuBD.ExecSQL();
        } catch (const EZSQLException &) {
            // refused by the database (the pair is unique): the first row wins
        } catch (const EConvertError &) {
            // a code that is not a number: the row is left out like a refused one
        }
        // Skipped rows count too: three rows with one refused still make three steps, matching the
        // total given to Inicia.
        progresso.Avanca();
    }
    transacao.Commit();
}
