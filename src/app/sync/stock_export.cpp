/*
 * Mirrors the items of NFCE_ITENS that still lack a mark in the legacy tables filanca and itens.
 * The sale's status picks the branch: a sale appends a movement row and then lowers the product's
 * quantity, a cancellation deletes the row and puts the quantity back. Appended values and filter
 * values are first fitted to the column types in the table headers. Marca runs last for each item,
 * so an error in a legacy write leaves the item for the next run to select again.
 */
#include "app/sync/stock_export.h"

#include "app/sync/sync_progress.h"
#include "fiscal/core/convert_error.h"
#include "fiscal/core/number_format.h"
#include "platform/db/z_query.h"
#include "platform/dbf/dbf.h"
#include "platform/dbf/dbf_connection.h"

#include <cmath>

namespace {

const QString kFilanca = QStringLiteral("filanca");
const QString kItens = QStringLiteral("itens");
const QString kCancelada = QStringLiteral("CANCELADA");

// The halves ask for different STATUS_NF values, so no item comes back from both. Coalesce makes a
// null mark and an empty one both count as not exported. The union is ordered by position:
// COD_CAPA_NF, then SEQ.
const QString kSelecao = QStringLiteral(
    "select i.COD_CAPA_NF, i.SEQ, i.COD_PROD, i.NOME_PROD, i.QUANT_VEND, i.PR_VENDA, i.UN_PROD, i.VLR_TOTAL, "
    "i.CFOP, i.CST, c.NUMERO_NF, c.DEST_COD, c.DEST_NOME, c.STATUS_NF "
    "from NFCE_ITENS i join NFCE_CAPA c on c.CODIGO = i.COD_CAPA_NF "
    "where coalesce(i.EST_EXPO, '') = '' and c.STATUS_NF in ('AUTORIZADA', 'CONTIGENCIA') "
    "union "
    "select i.COD_CAPA_NF, i.SEQ, i.COD_PROD, i.NOME_PROD, i.QUANT_VEND, i.PR_VENDA, i.UN_PROD, i.VLR_TOTAL, "
    "i.CFOP, i.CST, c.NUMERO_NF, c.DEST_COD, c.DEST_NOME, c.STATUS_NF "
    "from NFCE_ITENS i join NFCE_CAPA c on c.CODIGO = i.COD_CAPA_NF "
    "where coalesce(i.EST_EXPO_CANC, '') = '' and i.EST_EXPO = 'S' and c.STATUS_NF = 'CANCELADA' "
    "order by 1, 2");

// The "0.0000" literal's value: four places, a half away from zero.
double Quatro(double v) { return RoundDecimal(v, -4); }

// A value in the kind of the legacy field it goes to: the legacy tables
// are not ours, so a code may be kept as text or as a number there.
QVariant ParaCampo(const dbf::DbfHeader &h, const QString &campo, const QVariant &valor)
{
    const int i = h.FieldIndex(campo);
    if (i < 0 || valor.isNull())
        return valor;
    const char tipo = h.fields[i].type;
    // QVariant reports that a QString can convert to double, so text has to be ruled out by its
    // type as well.
    const bool numero = valor.typeId() != QMetaType::QString && valor.canConvert<double>() &&
                        valor.typeId() != QMetaType::QDate;
    if ((tipo == 'C' || tipo == 'V') && numero) {
        const double v = valor.toDouble();
        // Whole numbers lose their decimals, so 7.0 becomes "7", while 1.5 becomes "1.5000", with
        // a point under any locale.
        return v == std::trunc(v) ? QString::number(qint64(v)) : QString::number(v, 'f', 4);
    }
    if ((tipo == 'N' || tipo == 'F' || tipo == 'I' || tipo == 'Y' || tipo == 'B') && !numero) {
        bool ok = false;
        const double v = valor.toString().trimmed().toDouble(&ok);
        // Text that does not parse, such as "12A", is passed on as it came; "0000124" becomes 124.
        if (ok)
            return v;
    }
    return valor;
}

// Every result is a Set, whatever kind of assignment came in, so quantity changes made with Add go
// straight to Update.
QList<dbf::DbfAssignment> ParaCampos(const dbf::DbfHeader &h, std::initializer_list<dbf::DbfAssignment> valores)
{
    QList<dbf::DbfAssignment> r;
    for (const dbf::DbfAssignment &a : valores)
        r << dbf::DbfAssignment::Set(a.field, ParaCampo(h, a.field, a.value));
    return r;
}

// Conditions are converted just like stored values, or a lookup would compare different kinds:
// chav "0000124" is sought as 124 where the column is numeric.
dbf::DbfFilter ParaFiltro(const dbf::DbfHeader &h, std::initializer_list<dbf::DbfCondition> condicoes)
{
    dbf::DbfFilter r;
    for (const dbf::DbfCondition &c : condicoes)
        r << dbf::DbfCondition{c.field, ParaCampo(h, c.field, c.value)};
    return r;
}

// The column name is put into the SQL text because a parameter can only stand for a value. The
// item is taken from the current row of the query passed in, so call this before moving on. A row
// already marked is left alone.
void Marca(TZQuery &qryComandoFB, const QString &coluna, const TZQuery &item)
{
    qryComandoFB.Close();
    qryComandoFB.SQL.Clear();
    qryComandoFB.SQL.Add(QStringLiteral("update NFCE_ITENS set %1 = 'S' where COD_CAPA_NF = :CAPA and SEQ = :SEQ "
                                        "and coalesce(%1, '') = ''").arg(coluna));
    qryComandoFB.ParamByName(QStringLiteral("CAPA")).SetValue(item.FieldByName(QStringLiteral("COD_CAPA_NF")).Value());
    qryComandoFB.ParamByName(QStringLiteral("SEQ")).SetValue(item.FieldByName(QStringLiteral("SEQ")).Value());
    qryComandoFB.ExecSQL();
}

} // namespace

QString fProximaChave(dbf::DbfConnection &legado)
{
    const QList<dbf::DbfRecord> linhas =
        legado.Table(kFilanca).Select({}, dbf::DbfOrder{QStringLiteral("chav"), true});
    // The sort puts the highest chav in front: "0000123" is read as 123 and gives "0000124", and
    // an empty table counts as 0.
    const int ultima = linhas.isEmpty() ? 0 : StrToInt(linhas.front().Value(QStringLiteral("chav")).toString().trimmed());
    return QString::number(ultima + 1).rightJustified(7, u'0');
}

int TExportacaoEstoque::Executa(TZConnection &conexFDB, dbf::DbfConnection &legado,
                                TProgressoSync &progresso) const
{
    TZQuery qryConsultaFB(&conexFDB);
    qryConsultaFB.SQL.Add(kSelecao);
    qryConsultaFB.Open();
    progresso.Inicia(qryConsultaFB.RecordCount());
    if (qryConsultaFB.IsEmpty())
        return 0;

    dbf::DbfTable filanca = legado.Table(kFilanca);
    dbf::DbfTable itens = legado.Table(kItens);
    const dbf::DbfHeader hFilanca = filanca.Header();
    const dbf::DbfHeader hItens = itens.Header();
    // The highest key is looked up once per run; later keys come from counting up in memory.
    int chave = fProximaChave(legado).toInt();
    TZQuery qryComandoFB(&conexFDB);
    int exportados = 0;
    for (qryConsultaFB.First(); !qryConsultaFB.Eof(); qryConsultaFB.Next()) {
        const auto campo = [&](const char *nome) { return qryConsultaFB.FieldByName(QString::fromLatin1(nome)); };
        // Legacy product codes are right-aligned to 13 characters, so "1" gets twelve blanks in
        // front; without them the filter on codig would miss the product.
        const QString codig = campo("COD_PROD").AsString().rightJustified(13, u' ');
        const QString nrnf = campo("NUMERO_NF").AsString();
        // Rounded once for both the filanca row and the stock, so a sale and its cancellation move
        // the same amount.
        const double quant = Quatro(campo("QUANT_VEND").AsFloat());
        const dbf::DbfFilter produto = ParaFiltro(hItens, {{QStringLiteral("codig"), codig}});
        const QString chav = QString::number(chave).rightJustified(7, u'0');

        if (campo("STATUS_NF").AsString() != kCancelada) {
            // The row goes in before the stock changes, and its chav lets the catch below find it
            // again. A later cancellation searches by nrnf, modelo and codig.
            filanca.Append(ParaCampos(hFilanca, {
                dbf::DbfAssignment::Set(QStringLiteral("nrnf"), nrnf),
                dbf::DbfAssignment::Set(QStringLiteral("serie"), QString()),
                dbf::DbfAssignment::Set(QStringLiteral("modelo"), QStringLiteral("65")),
                dbf::DbfAssignment::Set(QStringLiteral("data"), dia),
                dbf::DbfAssignment::Set(QStringLiteral("opera"), QStringLiteral("S")),
                dbf::DbfAssignment::Set(QStringLiteral("codig"), codig),
                dbf::DbfAssignment::Set(QStringLiteral("codigc"), QString()),
                dbf::DbfAssignment::Set(QStringLiteral("descr"), campo("NOME_PROD").AsString().left(60)),
                dbf::DbfAssignment::Set(QStringLiteral("quant"), quant),
                dbf::DbfAssignment::Set(QStringLiteral("unita"), Quatro(campo("PR_VENDA").AsFloat())),
                dbf::DbfAssignment::Set(QStringLiteral("uni"), campo("UN_PROD").AsString()),
                dbf::DbfAssignment::Set(QStringLiteral("total"), Quatro(campo("VLR_TOTAL").AsFloat())),
                dbf::DbfAssignment::Set(QStringLiteral("chav"), chav),
                dbf::DbfAssignment::Set(QStringLiteral("perce"), 0),
                dbf::DbfAssignment::Set(QStringLiteral("codfor"), campo("DEST_COD").Value()),
                dbf::DbfAssignment::Set(QStringLiteral("nomfor"), campo("DEST_NOME").AsString().left(42)),
                dbf::DbfAssignment::Set(QStringLiteral("cgc"), QString()),
                dbf::DbfAssignment::Set(QStringLiteral("custo"), 0.0),
                dbf::DbfAssignment::Set(QStringLiteral("custoa"), 0.0),
                dbf::DbfAssignment::Set(QStringLiteral("venda"), Quatro(campo("PR_VENDA").AsFloat())),
                dbf::DbfAssignment::Set(QStringLiteral("codven"), QString()),
                dbf::DbfAssignment::Set(QStringLiteral("venda2"), 0),
                dbf::DbfAssignment::Set(QStringLiteral("cfop"), campo("CFOP").AsString()),
                dbf::DbfAssignment::Set(QStringLiteral("codic"), QStringLiteral("0")),
                dbf::DbfAssignment::Set(QStringLiteral("cst"), campo("CST").AsString()),
                dbf::DbfAssignment::Set(QStringLiteral("csts"), QString()),
                dbf::DbfAssignment::Set(QStringLiteral("emb"), QString()),
                dbf::DbfAssignment::Set(QStringLiteral("marcador"), QString()),
            }));
            try {
                itens.Update(produto, {dbf::DbfAssignment::Add(QStringLiteral("quant"), -quant)});
            } catch (...) {
                // Without this the next run, which selects the unmarked item again, would append a
                // second row for it.
                filanca.Delete(ParaFiltro(hFilanca, {{QStringLiteral("chav"), chav}}));
                throw;
            }
            Marca(qryComandoFB, QStringLiteral("EST_EXPO"), qryConsultaFB);
        } else {
            // The search goes by note, model and product because the chav given at export is not
            // among the selected columns. Two items of one product build the same filter, yet each
            // gives back its own quantity below.
            filanca.Delete(ParaFiltro(hFilanca, {{QStringLiteral("nrnf"), nrnf},
                                                 {QStringLiteral("modelo"), QStringLiteral("65")},
                                                 {QStringLiteral("codig"), codig}}));
            itens.Update(produto, {dbf::DbfAssignment::Add(QStringLiteral("quant"), quant)});
            Marca(qryComandoFB, QStringLiteral("EST_EXPO_CANC"), qryConsultaFB);
        }
        // Counts on after a cancellation too, though that writes no key: a sale with 124, a
        // cancellation and another sale end with 126.
        ++chave;
        ++exportados;
        progresso.Avanca();
    }
    return exportados;
}
