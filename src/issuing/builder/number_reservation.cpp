#include "issuing/builder/number_reservation.h"

#include "platform/db/db_error.h"
#include "platform/db/z_connection.h"
#include "platform/db/z_query.h"

#include <QThread>

namespace {

constexpr int kTentativas = 50;

// Firebird's answer when a concurrent transaction changed the row first.
bool EhConflito(const EZSQLException &e)
{
    const QString m = e.Message().toLower();
    return m.contains(QStringLiteral("update conflicts")) || m.contains(QStringLiteral("deadlock")) ||
           m.contains(QStringLiteral("lock conflict"));
}

bool NumeroDaVenda(TZConnection &con, int codigo, TNumeroNFCe &n)
{
    TZQuery q(&con);
    q.SQL.Add(QStringLiteral("select NUMERO_NF, MODELO_NF, SERIE_NF from NFCE_CAPA where CODIGO = :CODIGO"));
    q.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(codigo);
    q.Open();
    if (q.IsEmpty() || q.FieldByName(QStringLiteral("NUMERO_NF")).AsInteger() <= 0)
        return false;
    n.numero = int(q.FieldByName(QStringLiteral("NUMERO_NF")).AsInteger());
    n.modelo = q.FieldByName(QStringLiteral("MODELO_NF")).AsString().trimmed().toInt();
    n.serie = q.FieldByName(QStringLiteral("SERIE_NF")).AsString().trimmed().toInt();
    return n.modelo > 0;
}

TNumeroNFCe Reservar(TZConnection &con, int codigo)
{
    TZTransaction t(con);
    TZQuery seq(&con);
    seq.SQL.Add(QStringLiteral("update NFCE_PARAM set SEQUENCIA_NF = coalesce(SEQUENCIA_NF, 0) + 1 "
                               "returning SEQUENCIA_NF, MODELO_NF, SERIE_NF"));
    seq.ExecSQL();
    if (seq.IsEmpty() || seq.FieldByName(QStringLiteral("SEQUENCIA_NF")).IsNull())
        throw EZSQLException(QStringLiteral("NFCE_PARAM sem registro"));
    TNumeroNFCe n;
    n.numero = int(seq.FieldByName(QStringLiteral("SEQUENCIA_NF")).AsInteger());
    n.modelo = seq.FieldByName(QStringLiteral("MODELO_NF")).AsString().trimmed().toInt();
    n.serie = seq.FieldByName(QStringLiteral("SERIE_NF")).AsString().trimmed().toInt();

    TZQuery venda(&con);
    venda.SQL.Add(QStringLiteral("update NFCE_CAPA set NUMERO_NF = :NUMERO, MODELO_NF = :MODELO, SERIE_NF = :SERIE "
                                 "where CODIGO = :CODIGO"));
    venda.ParamByName(QStringLiteral("NUMERO")).SetAsInteger(n.numero);
    venda.ParamByName(QStringLiteral("MODELO")).SetAsString(QString::number(n.modelo));
    venda.ParamByName(QStringLiteral("SERIE")).SetAsString(QString::number(n.serie));
    venda.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(codigo);
    venda.ExecSQL();
    if (venda.RowsAffected() == 0)
        throw EZSQLException(QStringLiteral("NFCE_CAPA sem o registro %1").arg(codigo));
    t.Commit();
    return n;
}

} // namespace

TNumeroNFCe ReservaNumeroNFCe(TZConnection &con, int codigo)
{
    TNumeroNFCe n;
    if (NumeroDaVenda(con, codigo, n))
        return n;
    for (int tentativa = 1;; ++tentativa) {
        try {
            return Reservar(con, codigo);
        } catch (const EZSQLException &e) {
            if (!EhConflito(e) || tentativa >= kTentativas)
                throw;
            QThread::msleep(unsigned(5 * tentativa));
        }
    }
}
