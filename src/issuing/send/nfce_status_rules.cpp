/*
 * Decides from a row's status text which actions it allows, and writes the mark that withdraws or
 * resets a sale. The guards are pure comparisons, and the update never consults them, so a caller
 * has to ask first.
 */
#include "issuing/send/nfce_status_rules.h"

#include "data/stock_movement.h"
#include "platform/db/z_query.h"

bool PodeCancelarNFCE(const QString &status) { return status == u"AUTORIZADA"; }
// Framed as exclusions, so an empty or unfamiliar status passes; the match is exact, and
// "CONTIGENCIA" must keep this spelling.
bool PodeExcluirNFCE(const QString &status) { return status != u"AUTORIZADA" && status != u"CONTIGENCIA"; }
bool PodeZerarNFCE(const QString &status) { return status == u"PENDENTE" || status == u"EXCLUIDA"; }
bool PodeTransmitirNFCE(const QString &status) { return status == u"CONTIGENCIA"; }
bool PodeEnviarNoCaixa(const QString &status) { return status == u"GERADA" || status == u"PENDENTE"; }
bool PodeReimprimirNFCE(const QString &status, const QString &camXml)
{
    return !camXml.trimmed().isEmpty() && status != u"GERADA" && status != u"EXCLUIDA";
}

void pMarcaNFCE(TZConnection &con, int codigo, const QString &status)
{
    TZQuery q(&con);
    q.SQL.Add(QStringLiteral("update NFCE_CAPA set STATUS_NF = :STATUS, CHAVE_NF = '', SERIE_NF = '', "
                             "NUMERO_NF = NULL where CODIGO = :CODIGO"));
    q.ParamByName(QStringLiteral("STATUS")).SetAsString(status);
    // Both parameters are bound before the lambda, which only executes the prepared update.
    q.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(codigo);
    // Its number gone, the sale's goods are back on the shelf.
    Estoque::AlteraVenda(con, codigo, [&] { q.ExecSQL(); });
}
