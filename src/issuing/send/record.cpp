// The road's records: the outcome in the sale's NFCE_CAPA row, the send in
// NFCE_LOTE with its batch numbering, and the NFC-e number in NFCE_PARAM.
#include "issuing/send/record.h"

#include "data/dm_conexao.h"
#include "data/stock_movement.h"
#include "fiscal/core/date_time.h"
#include "nfe/engine/nfe_recepcao.h"
#include "nfe/engine/notas_fiscais.h"
#include "nfe/engine/web_services.h"
#include "nfe/model/nfe.h"
#include "platform/db/db_error.h"
#include "platform/db/z_query.h"
#include "platform/ui/error_report.h"
#include "platform/ui/message_boxes.h"

#include <QDate>
#include <QFile>

namespace Emissao {

// Reads only: no row is written here, so two calls with no insert in between give the same number.
// With 41 as the highest REG the result is 42.
int fGeraLote(TContextoEmissao &r)
{
    TZQuery q(&r.dm.conexFDB);
    q.SQL.Add(QStringLiteral("select max(REG) as REG from NFCE_LOTE"));
    q.Open();
    return int(q.FieldByName(QStringLiteral("REG")).AsInteger()) + 1;
}

// The insert does not name REG, the column fGeraLote takes its maximum from, so its value has to
// come from the database. There is no catch here, unlike in pGravaResultado: a failing insert
// reaches the caller as an exception.
void pGravaLote(TContextoEmissao &r, int nNota, const QString &comando, const QString &retorno)
{
    TZQuery q(&r.dm.conexFDB);
    q.SQL.Add(QStringLiteral("insert into NFCE_LOTE (DATA, HORA, NOTA, COMANDO, RETORNO) "
                             "values (:DATA, :HORA, :NOTA, :COMANDO, :RETORNO)"));
    // The clock is read once for both columns; two readings around midnight could pair the old
    // date with the new time.
    const QDateTime agora = QDateTime::currentDateTime();
    q.ParamByName(QStringLiteral("DATA")).SetAsDate(agora.date());
    q.ParamByName(QStringLiteral("HORA")).SetAsTime(agora.time());
    q.ParamByName(QStringLiteral("NOTA")).SetAsInteger(nNota);
    q.ParamByName(QStringLiteral("COMANDO")).SetAsString(comando);
    q.ParamByName(QStringLiteral("RETORNO")).SetAsString(retorno);
    q.ExecSQL();
}

// The number was reserved when the document was built; storing it again
// never moves the sequence back past a number another counter took since.
void pGravaNumNFe(TContextoEmissao &r)
{
    TZQuery q(&r.dm.conexFDB);
    // coalesce lets a row whose sequence is still NULL count as 0; a bare comparison with NULL
    // would never match and the first number would not be stored. With 41 stored and document 42
    // the row is updated; with 45 stored it stays whole, model and series included.
    q.SQL.Add(QStringLiteral("update NFCE_PARAM set MODELO_NF = :MODELO, SERIE_NF = :SERIE, SEQUENCIA_NF = :NUMERO "
                             "where coalesce(SEQUENCIA_NF, 0) < :NUMERO"));
    q.ParamByName(QStringLiteral("MODELO")).SetAsString(r.figuras.modelo);
    q.ParamByName(QStringLiteral("SERIE")).SetAsString(r.figuras.serie);
    q.ParamByName(QStringLiteral("NUMERO")).SetAsInteger(r.figuras.numero);
    q.ExecSQL();
}

// Needs the sent document still listed: key status and figures come from the arguments and
// r.figuras, but protocol, receipt time and file name are read from Items(0), before the try
// block.
void pGravaResultado(TContextoEmissao &r, int nNota, bool novo, const QString &status, const QString &chave)
{
    const TNFe &nfe = r.dm.FisNFCE.NotasFiscais()->Items(0).NFe();
    const TProcNFe &proc = nfe.procNFe;
    const QDateTime recebido = ToQDateTime(proc.dhRecbto);
    // Where the document's file was written (or loaded from), so that a
    // reprint finds it.
    const NotaFiscal &nota = r.dm.FisNFCE.NotasFiscais()->Items(0);
    // A name that is empty or whose file is gone from the disk gives way to the calculated path,
    // which is stored without a check that a file exists there.
    QString camXml = nota.NomeArq();
    if (camXml.isEmpty() || !QFile::exists(camXml))
        camXml = nota.CalcularNomeArquivoCompleto();
    try {
        TZQuery q(&r.dm.conexFDB);
        q.SQL.Add(QStringLiteral("update NFCE_CAPA set CHAVE_NF = :CHAVE, PROT_NF = :PROT, DT_ENVIO = :DT_ENVIO, "
                                 "HORA_ENVIO = :HORA_ENVIO, STATUS_NF = :STATUS, CAM_XML = :CAM_XML"));
        // The statement grows in three pieces: this middle one starts with its own comma, and the
        // where clause has to come last. A resend skips it, so the number, payment type and tax
        // values already in the row stay as they are.
        if (novo)
            q.SQL.Add(QStringLiteral(", NUMERO_NF = :NUMERO, MODELO_NF = :MODELO, SERIE_NF = :SERIE, TP_PGTO = :TP_PGTO, "
                                     "VBASEICMS = :VBASEICMS, VLR_ICMS = :VLR_ICMS, VLR_PIS = :VLR_PIS, "
                                     "VLR_COFINS = :VLR_COFINS"));
        q.SQL.Add(QStringLiteral("where CODIGO = :CODIGO"));
        q.ParamByName(QStringLiteral("CHAVE")).SetAsString(chave);
        q.ParamByName(QStringLiteral("PROT")).SetAsString(proc.nProt);
        // The authority's receipt at this computer's clock; a document issued
        // in contingency was received by no one yet: no send date.
        if (proc.dhRecbto.IsZero()) {
            // An invalid QVariant stores NULL, so a date left in the row by an earlier send is
            // cleared too.
            q.ParamByName(QStringLiteral("DT_ENVIO")).SetValue(QVariant());
            q.ParamByName(QStringLiteral("HORA_ENVIO")).SetValue(QVariant());
        } else {
            q.ParamByName(QStringLiteral("DT_ENVIO")).SetAsDate(recebido.date());
            q.ParamByName(QStringLiteral("HORA_ENVIO")).SetAsTime(recebido.time());
        }
        q.ParamByName(QStringLiteral("STATUS")).SetAsString(status);
        q.ParamByName(QStringLiteral("CAM_XML")).SetAsString(camXml);
        // Same condition as the SQL piece above: these parameters exist in the statement only for
        // a new document, so both blocks must change together.
        if (novo) {
            q.ParamByName(QStringLiteral("NUMERO")).SetAsInteger(r.figuras.numero);
            q.ParamByName(QStringLiteral("MODELO")).SetAsString(r.figuras.modelo);
            q.ParamByName(QStringLiteral("SERIE")).SetAsString(r.figuras.serie);
            q.ParamByName(QStringLiteral("TP_PGTO")).SetAsInteger(r.figuras.tpPgto);
            q.ParamByName(QStringLiteral("VBASEICMS")).SetAsFloat(r.figuras.vBaseICMS);
            q.ParamByName(QStringLiteral("VLR_ICMS")).SetAsFloat(r.figuras.vlrICMS);
            q.ParamByName(QStringLiteral("VLR_PIS")).SetAsFloat(r.figuras.vlrPIS);
            q.ParamByName(QStringLiteral("VLR_COFINS")).SetAsFloat(r.figuras.vlrCPFINS);
        }
        q.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(nNota);
        // The update is handed to AlteraVenda as a lambda instead of being run here, so every
        // parameter must be set before this call. The lambda holds q by reference and is valid
        // only while this block lasts.
        Estoque::AlteraVenda(r.dm.conexFDB, nNota, [&] { q.ExecSQL(); });
    } catch (const EZSQLException &e) {
        // A database error ends in a message box; the function returns normally and the caller
        // gets no sign of it.
        ShowFailure(QStringLiteral("ERRO AO EXECUTAR SQL"), e);
    }
}

} // namespace Emissao
