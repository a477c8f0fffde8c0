// The sale left pending when a new one starts: named in its box, and sent
// again or discarded (its number voided) from there, so that the counter
// always has a way on.
#include "app/counter/caixa.h"

#include "app/counter/counter_math.h"
#include "app/counter/counter_support.h"
#include "app/counter/pending_sale.h"
#include "data/dm_conexao.h"
#include "issuing/issuing_service.h"
#include "platform/db/z_query.h"
#include "platform/ui/message_boxes.h"

using namespace Counter;

// Only the row with the highest CODIGO is looked at, so an older unsettled sale is not reported.
// False, with v untouched, means there is no row, no positive CODIGO, or a status that counts as
// settled; a status outside the four below, an empty one included, fills v.
bool TCaixa::fVendaPendente(TVendaPendente &v)
{
    TZQuery q(&dmConexao->conexFDB);
    q.SQL.Add(QStringLiteral("select first 1 CODIGO, STATUS_NF, NUMERO_NF, SERIE_NF, DATA_NF, TOTAL, CHAVE_NF "
                             "from NFCE_CAPA order by CODIGO desc"));
    q.Open();
    if (q.IsEmpty() || q.FieldByName(QStringLiteral("CODIGO")).AsInteger() <= 0)
        return false;
    const QString status = q.FieldByName(QStringLiteral("STATUS_NF")).AsString().trimmed();
    if (status == u"AUTORIZADA" || status == u"CANCELADA" || status == u"EXCLUIDA" || status == u"CONTIGENCIA")
        return false;
    v.codigo = int(q.FieldByName(QStringLiteral("CODIGO")).AsInteger());
    v.status = status;
    v.numero = int(q.FieldByName(QStringLiteral("NUMERO_NF")).AsInteger());
    v.serie = q.FieldByName(QStringLiteral("SERIE_NF")).AsString().trimmed();
    v.data = q.FieldByName(QStringLiteral("DATA_NF")).AsDate().toString(QStringLiteral("dd/MM/yyyy"));
    v.total = Texto(q.FieldByName(QStringLiteral("TOTAL")).AsCurrency(), 2, Regional());
    v.chave = q.FieldByName(QStringLiteral("CHAVE_NF")).AsString().trimmed();

    // The answer to the latest send, taken by the highest REG; it stays empty for a sale with no
    // 'ENVIO NFCE' row.
    TZQuery lote(&dmConexao->conexFDB);
    lote.SQL.Add(QStringLiteral("select first 1 RETORNO from NFCE_LOTE where NOTA = :NOTA and COMANDO = 'ENVIO NFCE' "
                                "order by REG desc"));
    lote.ParamByName(QStringLiteral("NOTA")).SetAsInteger(v.codigo);
    lote.Open();
    v.retorno = lote.IsEmpty() ? QString() : lote.FieldByName(QStringLiteral("RETORNO")).AsString().trimmed();
    return true;
}

bool TCaixa::fResolvePendente(const TVendaPendente &v)
{
    const QString texto = TextoVendaPendente(v);
    // When the key passes ImpressaEmContingencia the box has no No button, so the discard branch
    // below cannot be reached for that sale.
    const TModalResult r = ImpressaEmContingencia(v.chave)
                               ? MessageBox(texto, ApplicationTitle(), mtWarning, {mbYes, mbCancel})
                               : MessageBox(texto, ApplicationTitle(), mtWarning, {mbYes, mbNo, mbCancel});
    if (r == mrYes) {
        // The send takes no argument, so CodigoNota is set first.
        CodigoNota = v.codigo;
        btEnviaBFCEClick();   // tells its own outcome
    } else if (r == mrNo) {
        Protegido([&] { frmConfFIS->fDescartaNFCE(v.codigo); });
    } else {
        return false;
    }
    // The outcome is read again from the database instead of being assumed from the branch taken:
    // a discard that leaves the status as it was still returns false. Starting from true keeps the
    // sale pending if the check fails before it assigns.
    TVendaPendente ainda;
    bool pendente = true;
    Protegido([&] { pendente = fVendaPendente(ainda); });
    return !pendente;
}
