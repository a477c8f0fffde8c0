/*
 * Builds the inventory of a day: the products with stock, each with its quantity, unit cost and
 * value. Products of the ITENS register come first, with the quantity calculated from movements;
 * legacy products the register lacks follow with the quantity of their own record. Both groups
 * look for a cost in steps and share one fallback that adds a notice. The lookups are keyed by the
 * code as Estoque::Codigo gives it, and the final sort uses that same key.
 */
#include "fiscalfiles/sped_stock.h"

#include "data/stock_movement.h"
#include "platform/db/z_query.h"
#include "platform/dbf/dbf_table.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

// The product's stock as its value counts: the quantity times the unit value, to the cent.
Currency ValorDoEstoque(double custo, double quant) { return Currency::FromDouble(custo * quant).Rounded(2); }

// The unit value of each product's last goods receipt up to the day (by Estoque::Codigo).
QHash<QString, double> UltimasCompras(TZConnection &con, const QDate &dia)
{
    TZQuery q(&con);
    // The ascending order matters: each receipt overwrites the one before it in the hash below, so
    // the latest remains. Receipts with no unit value are left out, so they cannot replace a known
    // cost.
    q.SQL.Add(QStringLiteral("select i.COD_PROD, i.V_UNIT from COMPRAS_ITENS i join COMPRAS_CAP c on c.REG = i.REG "
                             "where c.DATA <= :DIA and i.V_UNIT > 0 order by c.DATA, c.HORA, c.REG"));
    q.ParamByName(QStringLiteral("DIA")).SetAsDate(dia);
    q.Open();
    QHash<QString, double> ultima;
    for (q.First(); !q.Eof(); q.Next())
        ultima[Estoque::Codigo(q.FieldByName(QStringLiteral("COD_PROD")).AsString())] =
            q.FieldByName(QStringLiteral("V_UNIT")).AsFloat();
    return ultima;
}

// The unit value when no cost is known, by the setting; the line that names the product.
double SemCusto(TSemCusto semCusto, double venda, const QString &codigo, QStringList &avisos)
{
    // The sale price needs both the setting and a price above 0; otherwise the product is valued
    // at zero. The notice is added in either case.
    const bool pelaVenda = semCusto == TSemCusto::PrecoVenda && venda > 0;
    avisos << QStringLiteral("H010: produto %1 sem entrada nem preço de custo: valorado %2 (\"H010 SEM CUSTO\" em D. "
                             "COMPLEMENTAR).")
                  .arg(codigo, pelaVenda ? QStringLiteral("pelo preço de venda") : QStringLiteral("a zero"));
    return pelaVenda ? venda : 0;
}

} // namespace

TInventario Inventario(const dbf::DbfTable &itens, TZConnection &con, const QDate &dia, TSemCusto semCusto)
{
    // The first legacy row of each code.
    QHash<QString, dbf::DbfRecord> legado;
    for (const dbf::DbfRecord &r : itens.Select({}, dbf::DbfOrder{QStringLiteral("codig")})) {
        const QString codigo = Estoque::Codigo(r.Value(QStringLiteral("codig")).toString());
        // Rows with a blank code are skipped, and a repeated code keeps the row met first.
        if (!codigo.trimmed().isEmpty() && !legado.contains(codigo))
            legado.insert(codigo, r);
    }
    const QHash<QString, double> movimentos = Estoque::Calculado(con, dia);
    const QHash<QString, double> compras = UltimasCompras(con, dia);

    TInventario inv;
    // The key is kept beside the product because p.codigo is trimmed and the sort below needs the
    // code as it was.
    QList<std::pair<QString, TProdutoEmEstoque>> todos; // the code as both keep it, the product
    QSet<QString> doRegistro;
    TZQuery q(&con);
    q.SQL.Add(QStringLiteral("select CODIG, DESCR, BARRAC, UNITA, CLFISCAL, CST, ICMG, CUSTO, VENDA from ITENS "
                             "order by CODIG"));
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        const auto texto = [&q](const char *campo) { return q.FieldByName(QLatin1String(campo)).AsString().trimmed(); };
        const QString codigo = Estoque::Codigo(texto("CODIG"));
        if (codigo.trimmed().isEmpty())
            continue;
        // Noted before the quantity is tested. Otherwise a register product with no stock left
        // would be taken up by the legacy loop with its old quantity.
        doRegistro.insert(codigo);
        // A code without movements gives 0 and is skipped below. The legacy quantity is not
        // consulted for a product the register holds.
        const double quant = movimentos.value(codigo);
        if (quant <= 0 || texto("DESCR").isEmpty())
            continue;
        TProdutoEmEstoque p;
        p.codigo = codigo.trimmed();
        const auto dbf = legado.constFind(codigo);
        p.soDoRegistro = dbf == legado.constEnd();
        // The unit of the legacy row goes before the register's; UNITA serves only products with
        // no legacy row.
        p.unidade = (p.soDoRegistro ? texto("UNITA") : dbf->Value(QStringLiteral("unita")).toString().trimmed()).toUpper();
        p.quant = quant;
        const double custo = q.FieldByName(QStringLiteral("CUSTO")).AsFloat();
        // The last receipt comes first, then the register's CUSTO, then the fallback. The
        // conditional calls SemCusto only when both are missing, so a product with a cost adds no
        // notice.
        p.custo = compras.value(codigo) > 0 ? compras.value(codigo)
                  : custo > 0               ? custo
                                            : SemCusto(semCusto, q.FieldByName(QStringLiteral("VENDA")).AsFloat(),
                                                       p.codigo, inv.avisos);
        // Rounded per product: 3 units at 1.234 make 3.702, which counts as 3.70.
        p.valor = ValorDoEstoque(p.custo, p.quant);
        p.cst = texto("CST");
        p.icms = q.FieldByName(QStringLiteral("ICMG")).AsFloat();
        // The item data is filled only when there is no legacy row for the code; for the others
        // p.item keeps its defaults.
        if (p.soDoRegistro) {
            p.item.COD_ITEM = p.codigo;
            p.item.DESCR_ITEM = texto("DESCR");
            p.item.COD_BARRA = texto("BARRAC");
            p.item.UNID_INV = p.unidade;
            p.item.COD_NCM = texto("CLFISCAL").remove(u'.').remove(u',');
            p.item.ALIQ_ICMS = p.icms;
        }
        todos.append({codigo, p});
    }
    // The legacy products the register does not hold, with their legacy quantity.
    for (auto it = legado.cbegin(); it != legado.cend(); ++it) {
        const dbf::DbfRecord &r = it.value();
        const double quant = r.Value(QStringLiteral("quant")).toDouble();
        // Any code seen in ITENS is passed over, even one that did not enter the inventory.
        if (doRegistro.contains(it.key()) || quant <= 0)
            continue;
        TProdutoEmEstoque p;
        p.codigo = it.key().trimmed();
        p.unidade = r.Value(QStringLiteral("unita")).toString().trimmed().toUpper();
        p.quant = quant;
        const double custoa = r.Value(QStringLiteral("custoa")).toDouble();
        const double custo = r.Value(QStringLiteral("custo")).toDouble();
        // custoa goes before custo. The sale price is passed as 0, so a legacy product without a
        // cost is valued at zero under either setting, with its notice.
        p.custo = custoa > 0 ? custoa : custo > 0 ? custo : SemCusto(semCusto, 0, p.codigo, inv.avisos);
        p.valor = ValorDoEstoque(p.custo, quant);
        p.cst = r.Value(QStringLiteral("cst")).toString().trimmed();
        p.icms = r.Value(QStringLiteral("ICMG")).toDouble();
        todos.append({it.key(), p});
    }
    // The legacy products come out of a hash in no fixed order; the sort by code merges them with
    // the register's and makes the list repeatable.
    std::stable_sort(todos.begin(), todos.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[codigo, p] : todos)
        inv.produtos.append(p);
    return inv;
}
