#include "fiscalfiles/sped_stock.h"

#include "platform/db/z_query.h"
#include "platform/dbf/dbf_table.h"

#include <QSet>

#include <algorithm>

namespace {

// The product's stock as its value counts: the quantity times the cost, to the cent.
Currency ValorDoEstoque(double custo, double quant) { return Currency::FromDouble(custo * quant).Rounded(2); }

} // namespace

QList<TProdutoDoRegistro> ProdutosSoDoRegistro(TZConnection &con, const dbf::DbfTable &itens)
{
    QSet<QString> legados;
    for (const dbf::DbfRecord &r : itens.Select())
        legados.insert(r.Value(QStringLiteral("codig")).toString().trimmed());
    TZQuery q(&con);
    q.SQL.Add(QStringLiteral("select CODIG, DESCR, BARRAC, UNITA, CLFISCAL, CST, ICMG, ESTOQUE, CUSTO from ITENS "
                             "where ESTOQUE > 0 order by CODIG"));
    q.Open();
    QList<TProdutoDoRegistro> out;
    for (q.First(); !q.Eof(); q.Next()) {
        const auto texto = [&q](const char *campo) { return q.FieldByName(QLatin1String(campo)).AsString().trimmed(); };
        const QString codigo = texto("CODIG");
        if (codigo.isEmpty() || texto("DESCR").isEmpty() || legados.contains(codigo))
            continue;
        TProdutoDoRegistro p;
        p.item.COD_ITEM = codigo;
        p.item.DESCR_ITEM = texto("DESCR");
        p.item.COD_BARRA = texto("BARRAC");
        p.item.UNID_INV = texto("UNITA").toUpper();
        p.item.COD_NCM = texto("CLFISCAL").remove(u'.').remove(u',');
        p.item.ALIQ_ICMS = q.FieldByName(QStringLiteral("ICMG")).AsFloat();
        TProdutoEmEstoque &e = p.estoque;
        e.codigo = codigo;
        e.unidade = p.item.UNID_INV;
        e.quant = q.FieldByName(QStringLiteral("ESTOQUE")).AsFloat();
        e.custo = q.FieldByName(QStringLiteral("CUSTO")).AsFloat();
        e.valor = ValorDoEstoque(e.custo, e.quant);
        e.cst = texto("CST");
        e.icms = p.item.ALIQ_ICMS;
        out.append(p);
    }
    return out;
}

QList<TProdutoEmEstoque> Estoque(const dbf::DbfTable &itens, TZConnection &con)
{
    QList<std::pair<QString, TProdutoEmEstoque>> todos; // the code as kept, the product
    QSet<QString> vistos;
    for (const dbf::DbfRecord &r : itens.Select({}, dbf::DbfOrder{QStringLiteral("codig")})) {
        const QString codig = r.Value(QStringLiteral("codig")).toString();
        const double quant = r.Value(QStringLiteral("quant")).toDouble();
        // The first row of a code.
        if (quant <= 0 || codig.trimmed().isEmpty() || vistos.contains(codig))
            continue;
        vistos.insert(codig);
        TProdutoEmEstoque p;
        p.codigo = codig.trimmed();
        p.unidade = r.Value(QStringLiteral("unita")).toString().trimmed().toUpper();
        p.quant = quant;
        p.custo = r.Value(QStringLiteral("custo")).toDouble();
        p.valor = ValorDoEstoque(r.Value(QStringLiteral("custoa")).toDouble(), quant);
        p.cst = r.Value(QStringLiteral("cst")).toString().trimmed();
        p.icms = r.Value(QStringLiteral("ICMG")).toDouble();
        todos.append({codig, p});
    }
    for (const TProdutoDoRegistro &r : ProdutosSoDoRegistro(con, itens))
        todos.append({SpedLegacy::Codigo13(r.estoque.codigo), r.estoque});
    std::stable_sort(todos.begin(), todos.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<TProdutoEmEstoque> out;
    for (const auto &[codig, p] : todos)
        out.append(p);
    return out;
}
