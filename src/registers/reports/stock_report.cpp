/*
 * Builds the SQL and parameters of the stock and product-list reports. Both start from a fixed
 * select on ITENS, gain a where clause if the filter calls for one, and end with the order that
 * Ordem() chooses.
 */
#include "registers/reports/stock_report.h"

namespace Relatorios {

namespace {

QString Ordem(bool porDescricao)
{
    return porDescricao ? QStringLiteral(" order by DESCR") : QStringLiteral(" order by CODIG");
}

} // namespace

TConsulta ConsultaEstoque(const QString &filtro, bool porDescricao)
{
    // A product without stock recorded prints 0.
    QString sql = QStringLiteral("select CODIG, DESCR, coalesce(ESTOQUE, 0) as ESTOQUE, FORNECEDOR from ITENS");
    if (filtro == kComEstoque)
        sql += QStringLiteral(" where ESTOQUE > 0");
    else if (filtro != kTodosProdutos)
        sql += QStringLiteral(" where ESTOQUE < 0");
    return {sql + Ordem(porDescricao), {}};
}

// Longer text is not cut, and blank text would become "00000", which is why ConsultaProdutos tests
// for an empty code before calling this.
QString CodigoFornecedor(const QString &digitado) { return digitado.trimmed().rightJustified(5, u'0'); }

TConsulta ConsultaProdutos(const QString &codFornecedor, bool porDescricao)
{
    TConsulta c;
    c.sql = QStringLiteral("select CODIG, DESCR, UNITA, VENDA, FORNECEDOR from ITENS");
    if (!codFornecedor.trimmed().isEmpty()) {
        // The prefix includes the separator, so "7" becomes "00007 - " and matches that whole code
        // only.
        c.sql += QStringLiteral(" where FORNECEDOR starting with :PREFIXO");
        c.parametros.append({QStringLiteral("PREFIXO"), CodigoFornecedor(codFornecedor) + QStringLiteral(" - ")});
    }
    c.sql += Ordem(porDescricao);
    return c;
}

} // namespace Relatorios
