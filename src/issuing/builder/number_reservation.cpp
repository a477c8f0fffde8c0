/*
 * Gives out document numbers inside database transactions and runs the whole transaction again
 * when another one got in the way. For a sale, a number already on its row is returned at once;
 * otherwise the sequence and the sale's row change together. For a note, the next number is
 * computed from what is stored and handed to the caller's insert, whose failure text decides
 * between another try and giving up. Conflicts are recognised by the wording of the database's
 * message, so the phrases tested here must match it.
 */
#include "issuing/builder/number_reservation.h"

#include "data/stock_movement.h"
#include "platform/db/db_error.h"
#include "platform/db/z_connection.h"
#include "platform/db/z_query.h"

#include <QThread>

#include <algorithm>

namespace {

constexpr int kTentativas = 50;

// Firebird's answer when a concurrent transaction changed the row first.
bool EhConflito(const QString &mensagem)
{
    const QString m = mensagem.toLower();
    return m.contains(QStringLiteral("update conflicts")) || m.contains(QStringLiteral("deadlock")) ||
           m.contains(QStringLiteral("lock conflict"));
}

bool EhConflito(const EZSQLException &e) { return EhConflito(e.Message()); }

// The answer when another transaction stored the same key first.
bool EhChaveRepetida(const QString &mensagem)
{
    return mensagem.contains(QStringLiteral("PRIMARY or UNIQUE KEY"), Qt::CaseInsensitive);
}

// The wait grows with each attempt: 5 ms after the first, 245 ms after the 49th, about 6 seconds
// in all before the 50th and last.
void Espera(int tentativa) { QThread::msleep(unsigned(5 * tentativa)); }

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
    // A stored number counts only with a model above zero; otherwise the caller reserves a new one
    // and overwrites the row.
    return n.modelo > 0;
}

TNumeroNFCe Reservar(TZConnection &con, int codigo)
{
    // Leaving by an exception before Commit undoes the sequence's advance too, so a missing sale
    // uses up no number.
    TZTransaction t(con);
    TZQuery seq(&con);
    // Increment and read are one statement, so no other transaction can take the same value in
    // between; a null sequence gives 1.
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
    // Numbered, the sale's goods leave the shelf in the same transaction.
    Estoque::AlteraVenda(con, codigo, [&] { venda.ExecSQL(); });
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
            // Other errors go straight to the caller; after a conflict the next pass starts a new
            // transaction and advances the sequence from its current value.
            if (!EhConflito(e) || tentativa >= kTentativas)
                throw;
            Espera(tentativa);
        }
    }
}

namespace {

// The highest NF-e number stored under series "001" (numbers that are not
// digits passed over); 0 when none.
int64_t UltimaNFeGravada(TZConnection &con)
{
    TZQuery q(&con);
    // The digit pattern keeps text such as "ABC" away from the cast, and 18 digits always fit a
    // bigint.
    q.SQL.Add(QStringLiteral("select max(cast(trim(NR_NF) as bigint)) as ULTIMO from ARQ_SAI "
                             "where SERIE = '001' and trim(NR_NF) similar to '[0-9]{1,18}'"));
    q.Open();
    return q.FieldByName(QStringLiteral("ULTIMO")).AsInteger();
}

} // namespace

std::optional<QString> ReservaNumeroNFe(TZConnection &con, int64_t seqNFe, const TInsereCabecalhoNFe &insere,
                                        QString &erro)
{
    for (int tentativa = 1;; ++tentativa) {
        QString falha;
        try {
            // The transaction lives only inside the try block, so a refused header is rolled back
            // before the cause is examined and before the wait.
            TZTransaction t(con);
            // With seqNFe 41 and 45 stored, the greater is 45 and the text is "000046". Six is a
            // minimum width: a seventh digit would be kept.
            const QString numero =
                QStringLiteral("%1").arg(std::max(seqNFe, UltimaNFeGravada(con)) + 1, 6, 10, QChar(u'0'));
            if (insere(numero, falha)) {
                t.Commit();
                return numero;
            }
        } catch (const EZSQLException &e) {
            falha = e.Message();
        }
        // A false from insere and an exception both arrive here as text. A repeated key means the
        // number was taken meanwhile, so the next pass reads the highest again.
        if (!EhConflito(falha) && !EhChaveRepetida(falha)) {
            erro = falha;
            return std::nullopt;
        }
        if (tentativa >= kTentativas) {
            erro = QStringLiteral("NÃO FOI POSSÍVEL NUMERAR A NFe: outros computadores gravaram notas ao mesmo "
                                  "tempo em todas as %1 tentativas.\rSalve a nota novamente.")
                       .arg(kTentativas);
            return std::nullopt;
        }
        Espera(tentativa);
    }
}
