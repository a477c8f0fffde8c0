/*
 * Writes manual stock movements and stock counts to the database. Each of the two writing
 * functions opens one transaction, changes ITENS and its own log table in it, and commits as the
 * last database step, so the stock and its record are stored together.
 */
#include "registers/stock_store.h"

#include "data/stock_movement.h"
#include "platform/dataset/database_error.h"
#include "platform/db/z_connection.h"
#include "platform/db/z_query.h"

namespace {

// Lets one query object run several statements in turn: the old result is closed and the old text
// cleared, since SQL.Add would otherwise append to it.
void Prepara(TZQuery &q, const QString &sql)
{
    q.Close();
    q.SQL.Clear();
    q.SQL.Add(sql);
}

} // namespace

bool TipoMovimentoValido(const QString &tipo) { return tipo == u"E" || tipo == u"S"; }

void GravaMovimentoManual(TZConnection &con, const QString &codigo, const QString &tipo, double quant,
                          const QDate &data)
{
    TZTransaction t(con);
    TZQuery q(&con);
    // The sign goes only to the stock: an "S" of 3 moves it by -3, while the log row keeps 3
    // beside its type. Any type other than "S" adds, so callers need TipoMovimentoValido first.
    if (!Estoque::Move(con, codigo, tipo == u"S" ? -quant : quant))
        throw EDatabaseError(QStringLiteral("Produto Não Cadastrado!"));
    Prepara(q, QStringLiteral("insert into MOV_AVULSA_PROD (DATA, COD_PROD, TP_MOV, QUANT) values (:D, :C, :T, :Q)"));
    q.ParamByName(QStringLiteral("D")).SetAsDate(data);
    q.ParamByName(QStringLiteral("C")).SetAsString(codigo);
    q.ParamByName(QStringLiteral("T")).SetAsString(tipo);
    q.ParamByName(QStringLiteral("Q")).SetAsFloat(quant);
    q.ExecSQL();
    t.Commit();
}

int GravaAjuste(TZConnection &con, const std::vector<TLinhaAjuste> &linhas, const QDate &data)
{
    TZTransaction t(con);
    TZQuery q(&con);
    Prepara(q, QStringLiteral("select coalesce(max(CODIGO_AJUS), 0) + 1 as N from AJUSTE_EST"));
    q.Open();
    // An empty table gives 1 through coalesce. All the lines of one count share this number.
    const int numero = int(q.FieldByName(QStringLiteral("N")).AsInteger());
    for (const TLinhaAjuste &l : linhas) {
        // The lock keeps other transactions from changing the stock between this read and the
        // update below.
        Prepara(q, QStringLiteral("select ESTOQUE from ITENS where CODIG = :C with lock"));
        q.ParamByName(QStringLiteral("C")).SetAsString(l.codigo);
        q.Open();
        const double estoque = q.IsEmpty() ? 0.0 : q.FieldByName(QStringLiteral("ESTOQUE")).AsFloat();
        Prepara(q, QStringLiteral("insert into AJUSTE_EST (CODIGO_AJUS, COD_PROD, QUANT, QUANT_AJUST, DATA, FORNECEDOR) "
                                  "values (:N, :C, :Q, :A, :D, :F)"));
        q.ParamByName(QStringLiteral("N")).SetAsInteger(numero);
        q.ParamByName(QStringLiteral("C")).SetAsString(l.codigo);
        q.ParamByName(QStringLiteral("Q")).SetAsFloat(l.quant);
        // Stores the difference from the recorded stock: 12 counted against 15 gives -3. A product
        // listed twice is compared the second time with the quantity its first line set.
        q.ParamByName(QStringLiteral("A")).SetAsFloat(l.quant - estoque);
        q.ParamByName(QStringLiteral("D")).SetAsDate(data);
        q.ParamByName(QStringLiteral("F")).SetAsString(l.fornecedor);
        q.ExecSQL();
        Prepara(q, QStringLiteral("update ITENS set ESTOQUE = :Q where CODIG = :C"));
        q.ParamByName(QStringLiteral("Q")).SetAsFloat(l.quant);
        q.ParamByName(QStringLiteral("C")).SetAsString(l.codigo);
        q.ExecSQL();
    }
    t.Commit();
    return numero;
}
