/*
 * Cuts the list into batches and runs a new query for each, so rows reach the callback batch by
 * batch and an "order by" sorts only within one batch.
 */
#include "platform/db/batched_read.h"

#include "platform/db/z_query.h"

void LerEmLotes(TZConnection &con, const QString &sql, const QStringList &valores, int porLote,
                const std::function<void(const TZQuery &)> &linha)
{
    for (qsizetype inicio = 0; inicio < valores.size(); inicio += porLote) {
        const QStringList lote = valores.mid(inicio, porLote);
        QStringList marcas;
        for (qsizetype n = 0; n < lote.size(); ++n)
            marcas << QStringLiteral(":C%1").arg(n);
        TZQuery q(&con);
        // Three values turn "%1" into ":C0,:C1,:C2"; the names match those bound below.
        q.SQL.Add(sql.arg(marcas.join(u',')));
        for (qsizetype n = 0; n < lote.size(); ++n)
            q.ParamByName(QStringLiteral("C%1").arg(n)).SetAsString(lote[n]);
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            linha(q);
    }
}
