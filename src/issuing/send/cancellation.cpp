// fCancelaNFCE, fCancelaNFe: the cancellation event of an authorised
// document, its justification typed by the user, the answer shown by the
// component (Visualizar on for the send, restored on every path), the row
// marked "CANCELADA" when the event was registered and the processed batch
// logged in NFCE_LOTE.
#include "issuing/send/cancellation.h"

#include "data/dm_conexao.h"
#include "data/stock_movement.h"
#include "fiscal/core/date_time.h"
#include "fiscal/core/scope_guard.h"
#include "issuing/builder/nfe_note.h"
#include "issuing/send/record.h"
#include "nfe/engine/evento_nfe.h"
#include "nfe/engine/nfe_env_evento.h"
#include "nfe/engine/ret_evento_nfe.h"
#include "nfe/engine/web_services.h"
#include "platform/db/z_query.h"
#include "platform/ui/message_boxes.h"

namespace {

// Event codes of a registered cancellation (136 and 155: registered late or
// without link, still cancelling).
bool EventoRegistrado(int cStat) { return cStat == 135 || cStat == 136 || cStat == 155; }

} // namespace

namespace Emissao {

// Asks for the justification, sends one event and sorts the answer into three flags, each needing
// the one before: enviado, processado, registrado. An abandoned box returns them all false. An
// error of the send leaves by exception, so the callers record nothing.
TCancelamento fEnviaCancelamento(TContextoEmissao &r, const QString &chave, const QString &protocolo)
{
    TCancelamento c;
    QString xJust;
    if (!InputQuery(QStringLiteral("JUSTIFICATIVA DO CANCELAMENTO:"), QStringLiteral("Justificativa"), xJust))
        return c;
    TFisNFe &fis = r.dm.FisNFCE;
    TEventoNFe &lote = fis.EventoNFe();
    // The component belongs to the data module and outlives this call; without the clearing,
    // events of an earlier cancellation would go out again and retEvento[0] might not answer this
    // one.
    lote.Evento.Clear();
    TInfEvento &ev = lote.Evento.New()->InfEvento;
    ev.chNFe = chave;
    ev.CNPJ = r.dados.emitCNPJ;
    ev.dhEvento = Now();
    ev.nSeqEvento = 1;
    ev.tpEvento = pcnConversao::teCancelamento;
    ev.detEvento.xJust = xJust;
    ev.detEvento.nProt = protocolo;

    // A reference, so the assignments below reach the component's own setting; antes is a copy, or
    // the restore would only write back the changed value.
    bool &visualizar = fis.Configuracoes().WebServices().Visualizar;
    const bool antes = visualizar;
    {
        TScopeExit restaura([&] { visualizar = antes; });
        visualizar = true;
        fis.EnviarEvento(fGeraLote(r));
    }
    c.enviado = true;
    const TRetEventoNFe &ret = fis.WebServices()->EnvEvento().EventoRetorno();
    c.processado = ret.cStat == 128;
    c.motivo = ret.xMotivo;
    const bool comEvento = c.processado && ret.retEvento.Count() > 0;
    // Batch 128 with event 135 sets both flags; batch 128 with event 573 sets only processado, so
    // the log is written but the row stays as it was.
    if (comEvento && EventoRegistrado(ret.retEvento[0].RetInfEvento.cStat)) {
        const TRetInfEvento &inf = ret.retEvento[0].RetInfEvento;
        c.registrado = true;
        c.nProt = inf.nProt;
        c.dhRegEvento = ToQDateTime(inf.dhRegEvento);
    }
    // The event's own answer once the batch was processed (its 128 says
    // nothing of the cancellation), else the batch's.
    if (comEvento) {
        const TRetInfEvento &inf = ret.retEvento[0].RetInfEvento;
        ShowMessage(QStringLiteral("%1 - %2").arg(inf.cStat).arg(inf.xMotivo));
    } else {
        ShowMessage(QStringLiteral("%1 - %2").arg(ret.cStat).arg(ret.xMotivo));
    }
    return c;
}

// Shared by both models. The table name and the condition are pasted into the SQL text, so callers
// pass fixed strings; the row's key is bound through ligaLinha, which must fill the parameter
// named in condicao.
void pGravaCancelamento(TContextoEmissao &r, const QString &tabela, const QString &condicao,
                        const std::function<void(TZQuery &)> &ligaLinha, const TCancelamento &c, int nNota)
{
    if (!c.processado)
        return;
    if (c.registrado) {
        TZQuery q(&r.dm.conexFDB);
        q.SQL.Add(QStringLiteral("update %1 set STATUS_NF = 'CANCELADA', PROT_NF_CANC = :PROT, DT_ENVIO_CANC = :DATA, "
                                 "HORA_ENVIO_CANC = :HORA where %2").arg(tabela, condicao));
        q.ParamByName(QStringLiteral("PROT")).SetAsString(c.nProt);
        q.ParamByName(QStringLiteral("DATA")).SetAsDate(c.dhRegEvento.date());
        // Rebuilt from hour, minute and second to drop the milliseconds: 14:05:09.250 is stored as
        // 14:05:09.
        q.ParamByName(QStringLiteral("HORA")).SetAsTime(QTime(c.dhRegEvento.time().hour(),
                                                              c.dhRegEvento.time().minute(),
                                                              c.dhRegEvento.time().second()));
        // The key must be bound before grava runs, as that is where the update is executed.
        ligaLinha(q);
        // Cancelled, the document's goods are back on the shelf in the same transaction.
        const auto grava = [&] { q.ExecSQL(); };
        // The table name chooses the stock routine: sales are found by their integer code, NF-e by
        // the number as text. A table other than NFCE_CAPA takes the NF-e way.
        if (tabela == u"NFCE_CAPA")
            Estoque::AlteraVenda(r.dm.conexFDB, nNota, grava);
        else
            Estoque::AlteraNFe(r.dm.conexFDB, NumeroNotaNFe(nNota), grava);
    }
    // Reached for a refused event too. Both models are logged under the same command text, with
    // the batch's reason; the event's own reason is only shown on screen.
    pGravaLote(r, nNota, QStringLiteral("CANCELAMENTO NFCE"), c.motivo);
}

// True means sent, not cancelled: a refused event also returns true. A missing row and an empty
// key both end in false before the user is asked anything.
bool fCancelaNFCE(TContextoEmissao &r, int nNota)
{
    TZQuery q(&r.dm.conexFDB);
    q.SQL.Add(QStringLiteral("select CHAVE_NF, PROT_NF from NFCE_CAPA where CODIGO = :CODIGO"));
    q.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(nNota);
    q.Open();
    const QString chave = q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("CHAVE_NF")).AsString();
    if (chave.isEmpty())
        return false;
    const TCancelamento c = fEnviaCancelamento(r, chave, q.FieldByName(QStringLiteral("PROT_NF")).AsString());
    if (!c.enviado)
        return false;
    pGravaCancelamento(r, QStringLiteral("NFCE_CAPA"), QStringLiteral("CODIGO = :CODIGO"),
                       [&](TZQuery &u) { u.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(nNota); }, c, nNota);
    return true;
}

// As fCancelaNFCE, but ARQ_SAI keeps key and protocol together in PROTO, so both are cut out of
// that one text.
bool fCancelaNFe(TContextoEmissao &r, int nNota)
{
    TZQuery q(&r.dm.conexFDB);
    q.SQL.Add(QStringLiteral("select PROTO from ARQ_SAI where NR_NF = :NR_NF"));
    // NR_NF is text, so the number takes the same form here, in the update and in the stock
    // change: 123 is looked up as 000123.
    q.ParamByName(QStringLiteral("NR_NF")).SetAsString(NumeroNotaNFe(nNota));
    q.Open();
    const QString proto = q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("PROTO")).AsString();
    const QString chave = ChaveDoProtocoloNFe(proto);
    if (chave.isEmpty())
        return false;
    // Sixteen characters, then trimmed: a protocol of fifteen digits followed by a blank comes out
    // as its fifteen digits.
    const TCancelamento c = fEnviaCancelamento(r, chave, proto.left(16).trimmed());
    if (!c.enviado)
        return false;
    pGravaCancelamento(r, QStringLiteral("ARQ_SAI"), QStringLiteral("NR_NF = :NR_NF"),
                       [&](TZQuery &u) { u.ParamByName(QStringLiteral("NR_NF")).SetAsString(NumeroNotaNFe(nNota)); },
                       c, nNota);
    return true;
}

} // namespace Emissao
