#include "app/sync/stock_recompute.h"

#include "app/sync/sync_progress.h"
#include "platform/db/z_query.h"

namespace {

// The one sum of a query with parameter :COD (0 when there are no rows).
double Soma(TZQuery &qry, const QString &sql, const QString &codigo)
{
    qry.Close();
    qry.SQL.Clear();
    qry.SQL.Add(sql);
    qry.ParamByName(QStringLiteral("COD")).SetAsString(codigo);
    qry.Open();
    return qry.IsEmpty() ? 0.0 : qry.FieldByName(QStringLiteral("TOTAL")).AsFloat();
}

} // namespace

void pReprocessaEstoque(TZConnection &conexFDB, TProgressoSync &progresso)
{
    TZQuery qryConsultaFB(&conexFDB);
    qryConsultaFB.SQL.Add(QStringLiteral("select CODIG, DESCR from ITENS order by CODIG"));
    qryConsultaFB.Open();
    progresso.Inicia(qryConsultaFB.RecordCount());

    TZQuery qryTotaisMov(&conexFDB);
    TZQuery qryComandoFB(&conexFDB);
    for (qryConsultaFB.First(); !qryConsultaFB.Eof(); qryConsultaFB.Next()) {
        const QString codig = qryConsultaFB.FieldByName(QStringLiteral("CODIG")).AsString();
        const QString codigo = codig.trimmed();
        if (!codigo.isEmpty()) {
            const double ajustes = Soma(qryTotaisMov,
                QStringLiteral("select sum(QUANT_AJUST) as TOTAL from AJUSTE_EST where COD_PROD = :COD"), codig);
            const double compras = Soma(qryTotaisMov,
                QStringLiteral("select sum(QUANT) as TOTAL from COMPRAS_ITENS where COD_PROD = :COD"), codig);
            const double vendas = Soma(qryTotaisMov,
                QStringLiteral("select sum(i.QUANT_VEND) as TOTAL from NFCE_ITENS i "
                               "join NFCE_CAPA c on c.CODIGO = i.COD_CAPA_NF "
                               "where i.COD_PROD = :COD and c.NUMERO_NF > 0 "
                               "and coalesce(c.STATUS_NF, '') not in ('CANCELADA', 'EXCLUIDA')"),
                codigo);

            double entradas = 0.0, saidas = 0.0;
            qryTotaisMov.Close();
            qryTotaisMov.SQL.Clear();
            qryTotaisMov.SQL.Add(QStringLiteral("select TP_MOV, sum(QUANT) as TOTAL from MOV_AVULSA_PROD "
                                                "where COD_PROD = :COD group by TP_MOV"));
            qryTotaisMov.ParamByName(QStringLiteral("COD")).SetAsString(codig);
            qryTotaisMov.Open();
            for (qryTotaisMov.First(); !qryTotaisMov.Eof(); qryTotaisMov.Next()) {
                const QString tipo = qryTotaisMov.FieldByName(QStringLiteral("TP_MOV")).AsString();
                const double total = qryTotaisMov.FieldByName(QStringLiteral("TOTAL")).AsFloat();
                if (tipo == u"E")
                    entradas += total;
                else if (tipo == u"S")
                    saidas += total;
            }

            qryComandoFB.Close();
            qryComandoFB.SQL.Clear();
            qryComandoFB.SQL.Add(QStringLiteral("update ITENS set ESTOQUE = :EST where CODIG = :COD"));
            qryComandoFB.ParamByName(QStringLiteral("EST")).SetAsFloat((ajustes + compras + entradas) -
                                                                       (vendas + saidas));
            qryComandoFB.ParamByName(QStringLiteral("COD")).SetAsString(codig);
            qryComandoFB.ExecSQL();
        }
        progresso.Avanca(codig + QStringLiteral(" - ") +
                         qryConsultaFB.FieldByName(QStringLiteral("DESCR")).AsString());
    }
}
