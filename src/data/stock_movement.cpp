/*
 * Keeps ITENS.ESTOQUE in step with the documents by measuring, not by tracking single edits. A
 * change runs between two sums of what the document takes, and the difference per product goes to
 * the shelf through Move, all in one transaction. The sums share one rule on which documents
 * count, held once as code and once as SQL over the same list of situations. The full
 * recalculation reuses those document queries and adds counts, receipts and manual movements.
 * Product codes are brought to one form before they serve as keys.
 */
#include "data/stock_movement.h"

#include "data/record_codes.h"
#include "platform/db/z_connection.h"
#include "platform/db/z_query.h"

#include <QSet>

#include <cmath>
#include <memory>

namespace Estoque {

namespace {

// A difference below this is no move (the sums are doubles).
constexpr double kNada = 1e-9;

// Gives 'CANCELADA', 'EXCLUIDA', 'INUTILIZADA' for an SQL "in" list. The texts are quoted as they
// are, so an entry must not contain a quote.
QString Situacoes()
{
    QStringList textos;
    for (const QString &s : SituacoesQueDevolvem())
        textos << u'\'' + s + u'\'';
    return textos.join(QStringLiteral(", "));
}

// Adds the rows (CODIGO, QUANT) of a query to the sums, times `sinal`.
void Somar(TZQuery &q, double sinal, QHash<QString, double> &somas)
{
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        // The queries give trimmed codes; the register's form makes the keys match across sources
        // and in the before and after sums. Rows without a code are left out.
        const QString codigo = Codigo(q.FieldByName(QStringLiteral("CODIGO")).AsString());
        if (!codigo.trimmed().isEmpty())
            somas[codigo] += sinal * q.FieldByName(QStringLiteral("QUANT")).AsFloat();
    }
}

QHash<QString, double> Saida(TZConnection &con, const QString &sql, const QString &param, const QVariant &valor)
{
    TZQuery q(&con);
    q.SQL.Add(sql);
    q.ParamByName(param).SetValue(valor);
    QHash<QString, double> s;
    Somar(q, 1, s);
    return s;
}

QString SqlSaidaVenda(const QString &filtro)
{
    return QStringLiteral("select trim(i.COD_PROD) as CODIGO, sum(i.QUANT_VEND) as QUANT from NFCE_ITENS i "
                          "join NFCE_CAPA c on c.CODIGO = i.COD_CAPA_NF where ") +
           CondicaoBaixa(TDocumento::NFCe, QStringLiteral("c")) + QStringLiteral(" and ") + filtro +
           QStringLiteral(" group by trim(i.COD_PROD)");
}

// An item counts when a header of its number is one whose goods left.
QString SqlSaidaNFe(const QString &filtroItem, const QString &filtroCapa)
{
    // With "exists" instead of a join, an item is summed once even when several headers have its
    // number.
    return QStringLiteral("select trim(i.codig) as CODIGO, sum(i.qtd) as QUANT from ARQ_SAI1 i where ") + filtroItem +
           QStringLiteral(" and exists (select 1 from ARQ_SAI s where s.NR_NF = i.nr_nf and ") +
           CondicaoBaixa(TDocumento::NFe, QStringLiteral("s")) + filtroCapa +
           QStringLiteral(") group by trim(i.codig)");
}

// The moves that take the stock from what a document took to what it takes.
void MoveDiferenca(TZConnection &con, const QHash<QString, double> &antes, const QHash<QString, double> &depois)
{
    // Both sides are needed: a product may be only in the sums before (item removed) or only in
    // those after (item added). A missing one counts as 0.
    QSet<QString> codigos;
    for (auto it = antes.cbegin(); it != antes.cend(); ++it)
        codigos.insert(it.key());
    for (auto it = depois.cbegin(); it != depois.cend(); ++it)
        codigos.insert(it.key());
    for (const QString &c : codigos) {
        // Before minus after, since a larger exit means less stock: 3 before and 4 after gives -1,
        // while 4 before and none after gives 4 back.
        const double diferenca = antes.value(c) - depois.value(c);
        if (std::abs(diferenca) > kNada)
            Move(con, c, diferenca);
    }
}

template <class FSaida>
void Altera(TZConnection &con, const FSaida &saida, const std::function<void()> &altera)
{
    // Stays empty inside a caller's transaction, which the caller then commits or rolls back. An
    // own one that is left by an exception is never committed.
    std::unique_ptr<TZTransaction> propria;
    if (!con.InTransaction())
        propria = std::make_unique<TZTransaction>(con);
    // Must be read before the change runs, as the old quantities can't be found afterwards.
    const QHash<QString, double> antes = saida();
    altera();
    MoveDiferenca(con, antes, saida());
    if (propria)
        propria->Commit();
}

} // namespace

const QStringList &SituacoesQueDevolvem()
{
    // Read by both BaixaEstoque and CondicaoBaixa, so a situation added here changes the two
    // together.
    static const QStringList s = {QStringLiteral("CANCELADA"), QStringLiteral("EXCLUIDA"),
                                  QStringLiteral("INUTILIZADA")};
    return s;
}

bool BaixaEstoque(TDocumento tipo, bool numerado, const QString &situacao)
{
    if (tipo == TDocumento::NFCe && !numerado)
        return false;
    return !SituacoesQueDevolvem().contains(situacao.trimmed());
}

QString CondicaoBaixa(TDocumento tipo, const QString &capa)
{
    // A null situation becomes '' and so counts as taking goods; without the coalesce, "null not
    // in (...)" would not be true and the row would drop out.
    const QString situacao = QStringLiteral("coalesce(trim(%1.STATUS_NF), '') not in (%2)").arg(capa, Situacoes());
    if (tipo == TDocumento::NFe)
        return situacao;
    // A null number is read as 0, so it counts as not numbered.
    return QStringLiteral("coalesce(%1.NUMERO_NF, 0) > 0 and ").arg(capa) + situacao;
}

QString Codigo(const QString &codigo) { return CodigoProduto(codigo.trimmed()); }

bool Move(TZConnection &con, const QString &codigo, double quantidade)
{
    // The code as given first (the register's rows), then in the register's form.
    for (const QString &c : {codigo, Codigo(codigo)}) {
        TZQuery q(&con);
        // A null ESTOQUE starts from 0; otherwise the sum would stay null.
        q.SQL.Add(QStringLiteral("update ITENS set ESTOQUE = coalesce(ESTOQUE, 0) + :Q where CODIG = :C"));
        q.ParamByName(QStringLiteral("Q")).SetAsFloat(quantidade);
        q.ParamByName(QStringLiteral("C")).SetAsString(c);
        q.ExecSQL();
        if (q.RowsAffected() > 0)
            return true;
        // The code given was already in the register's form, so a second try would repeat the same
        // update.
        if (c == Codigo(codigo))
            break;
    }
    return false;
}

QHash<QString, double> SaidaDaVenda(TZConnection &con, int codigoCapa)
{
    return Saida(con, SqlSaidaVenda(QStringLiteral("c.CODIGO = :CAPA")), QStringLiteral("CAPA"), codigoCapa);
}

QHash<QString, double> SaidaDaNFe(TZConnection &con, const QString &nrNf)
{
    return Saida(con, SqlSaidaNFe(QStringLiteral("i.nr_nf = :NR"), QString()), QStringLiteral("NR"), nrNf);
}

void AlteraVenda(TZConnection &con, int codigoCapa, const std::function<void()> &altera)
{
    Altera(con, [&] { return SaidaDaVenda(con, codigoCapa); }, altera);
}

void AlteraVendas(TZConnection &con, const QList<int> &codigosCapa, const std::function<void()> &altera)
{
    Altera(con,
           [&] {
               QHash<QString, double> total;
               // Each sale belongs in the list once: a repeated CODIGO would be summed twice on
               // both sides and its difference doubled.
               for (int codigo : codigosCapa) {
                   const QHash<QString, double> s = SaidaDaVenda(con, codigo);
                   for (auto it = s.cbegin(); it != s.cend(); ++it)
                       total[it.key()] += it.value();
               }
               return total;
           },
           altera);
}

void AlteraNFe(TZConnection &con, const QString &nrNf, const std::function<void()> &altera)
{
    Altera(con, [&] { return SaidaDaNFe(con, nrNf); }, altera);
}

QHash<QString, double> Calculado(TZConnection &con, std::optional<QDate> ate)
{
    // Starts with " and", which is why the queries without a condition of their own have "where 1
    // = 1".
    const auto ateO = [&](const QString &coluna) {
        return ate ? QStringLiteral(" and %1 <= :ATE").arg(coluna) : QString();
    };
    struct TFonte {
        QString sql;
        double sinal;
    };
    // Manual movements carry their sign inside the sum, 'E' in and 'S' out, with other types as 0.
    // Only the two document sources are subtracted as a whole.
    const TFonte fontes[] = {
        {QStringLiteral("select trim(COD_PROD) as CODIGO, sum(QUANT_AJUST) as QUANT from AJUSTE_EST where 1 = 1") +
             ateO(QStringLiteral("DATA")) + QStringLiteral(" group by trim(COD_PROD)"),
         1},
        {QStringLiteral("select trim(COD_PROD) as CODIGO, sum(case TP_MOV when 'E' then QUANT when 'S' then -QUANT "
                        "else 0 end) as QUANT from MOV_AVULSA_PROD where 1 = 1") +
             ateO(QStringLiteral("DATA")) + QStringLiteral(" group by trim(COD_PROD)"),
         1},
        {QStringLiteral("select trim(i.COD_PROD) as CODIGO, sum(i.QUANT) as QUANT from COMPRAS_ITENS i join "
                        "COMPRAS_CAP c on c.REG = i.REG where 1 = 1") +
             ateO(QStringLiteral("c.DATA")) + QStringLiteral(" group by trim(i.COD_PROD)"),
         1},
        {SqlSaidaVenda(QStringLiteral("1 = 1") + ateO(QStringLiteral("c.DATA_NF"))), -1},
        {SqlSaidaNFe(QStringLiteral("1 = 1"), ateO(QStringLiteral("s.DTEMI"))), -1},
    };
    QHash<QString, double> estoque;
    for (const TFonte &f : fontes) {
        TZQuery q(&con);
        q.SQL.Add(f.sql);
        // The parameter exists in the SQL only when a date was given.
        if (ate)
            q.ParamByName(QStringLiteral("ATE")).SetAsDate(*ate);
        Somar(q, f.sinal, estoque);
    }
    return estoque;
}

} // namespace Estoque
