/*
 * Writes the IBS/CBS figures of a built NFC-e to its stored rows: one update of NFCE_ITENS per
 * item, then the totals in NFCE_CAPA. The item statement is prepared once and run again for each
 * item, with GravaItem setting its figures and the caller its key. No transaction is begun or
 * committed here.
 */
#include "issuing/builder/nfce_ibscbs_rows.h"

#include "issuing/builder/nfce_sale.h"
#include "platform/db/z_connection.h"
#include "platform/db/z_query.h"

#include <QVariant>

#include <stdexcept>

namespace {

// Stores null, not zero, for a figure that doesn't apply, so a rate that is really 0 can be told
// from a missing one.
void Valor(TZQuery &q, const char *nome, bool presente, Currency v)
{
    TZParam &p = q.ParamByName(QString::fromLatin1(nome));
    if (presente)
        p.SetAsCurrency(v);
    else
        p.SetValue(QVariant());
}

// Sets each figure on every call, null included; a parameter skipped for one item could keep the
// value of the item before it.
void GravaItem(TZQuery &q, const TIbsCbsItem &i)
{
    q.ParamByName(QStringLiteral("CST_IBSCBS")).SetAsString(i.cst);
    q.ParamByName(QStringLiteral("CCLASSTRIB")).SetAsString(i.cClassTrib);
    const bool g = i.gIBSCBS;   // the values' group, when the CST asks it
    Valor(q, "BC_IBSCBS", g, i.vBC);
    Valor(q, "ALIQ_IBSUF", g, i.uf.aliquota);
    // The effective rate and the reduction percentage exist only where that tax has a reduction
    // group; otherwise the column becomes null and the plain rate stands alone.
    Valor(q, "ALIQEFET_IBSUF", g && i.uf.gRed, i.uf.pAliqEfet);
    Valor(q, "VLR_IBSUF", g, i.uf.valor);
    Valor(q, "ALIQ_IBSMUN", g, i.mun.aliquota);
    Valor(q, "ALIQEFET_IBSMUN", g && i.mun.gRed, i.mun.pAliqEfet);
    Valor(q, "VLR_IBSMUN", g, i.mun.valor);
    Valor(q, "VLR_IBS", g, i.vIBS);
    Valor(q, "ALIQ_CBS", g, i.cbs.aliquota);
    Valor(q, "ALIQEFET_CBS", g && i.cbs.gRed, i.cbs.pAliqEfet);
    Valor(q, "VLR_CBS", g, i.cbs.valor);
    // PRED_IBS is one column for the state and municipal parts, so both the flag and the
    // percentage are taken from the part chosen here.
    const TTributoItemIbsCbs &ibs = IbsComReducao(i);
    Valor(q, "PRED_IBS", g && ibs.gRed, ibs.pRedAliq);
    Valor(q, "PRED_CBS", g && i.cbs.gRed, i.cbs.pRedAliq);
}

} // namespace

void GravaIbsCbsNFCe(TZConnection &con, int codigo, const TVendaNFCe &venda, const TIbsCbsNota &ibscbs)
{
    // Without a totals group the rows are left as they are, not cleared.
    if (!ibscbs.total.grupo)
        return;
    // Items are paired by position, so a different count would put figures on the wrong row.
    // Checked before the first update, so nothing is written when it throws.
    if (ibscbs.itens.size() != venda.itens.size())
        throw std::invalid_argument("GravaIbsCbsNFCe: one IBS/CBS item per item of the sale");
    TZQuery item(&con);
    item.SQL.Add(QStringLiteral(
        "update NFCE_ITENS set CST_IBSCBS = :CST_IBSCBS, CCLASSTRIB = :CCLASSTRIB, BC_IBSCBS = :BC_IBSCBS, "
        "ALIQ_IBSUF = :ALIQ_IBSUF, ALIQEFET_IBSUF = :ALIQEFET_IBSUF, VLR_IBSUF = :VLR_IBSUF, "
        "ALIQ_IBSMUN = :ALIQ_IBSMUN, ALIQEFET_IBSMUN = :ALIQEFET_IBSMUN, VLR_IBSMUN = :VLR_IBSMUN, "
        "VLR_IBS = :VLR_IBS, ALIQ_CBS = :ALIQ_CBS, ALIQEFET_CBS = :ALIQEFET_CBS, VLR_CBS = :VLR_CBS, "
        "PRED_IBS = :PRED_IBS, PRED_CBS = :PRED_CBS where COD_CAPA_NF = :COD_CAPA_NF and SEQ = :SEQ"));
    item.Prepare();
    for (size_t i = 0; i < venda.itens.size(); ++i) {
        GravaItem(item, ibscbs.itens[i]);
        // The same codigo is COD_CAPA_NF in the items and CODIGO in NFCE_CAPA; SEQ comes from the
        // sale, not from the loop index.
        item.ParamByName(QStringLiteral("COD_CAPA_NF")).SetAsInteger(codigo);
        item.ParamByName(QStringLiteral("SEQ")).SetAsInteger(venda.itens[i].SEQ);
        item.ExecSQL();
    }
    const TIbsCbsTotal &t = ibscbs.total;
    TZQuery capa(&con);
    capa.SQL.Add(QStringLiteral("update NFCE_CAPA set BC_IBSCBS = :BC_IBSCBS, VLR_IBSUF = :VLR_IBSUF, "
                                "VLR_IBSMUN = :VLR_IBSMUN, VLR_IBS = :VLR_IBS, VLR_CBS = :VLR_CBS "
                                "where CODIGO = :CODIGO"));
    // No nulls are needed for the totals, as the group is known to be present by now.
    capa.ParamByName(QStringLiteral("BC_IBSCBS")).SetAsCurrency(t.vBCIBSCBS);
    capa.ParamByName(QStringLiteral("VLR_IBSUF")).SetAsCurrency(t.vIBSUF);
    capa.ParamByName(QStringLiteral("VLR_IBSMUN")).SetAsCurrency(t.vIBSMun);
    capa.ParamByName(QStringLiteral("VLR_IBS")).SetAsCurrency(t.vIBS);
    capa.ParamByName(QStringLiteral("VLR_CBS")).SetAsCurrency(t.vCBS);
    capa.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(codigo);
    capa.ExecSQL();
}
