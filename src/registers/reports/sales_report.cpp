/*
 * Turns the filters of the sales report into a parameterised query, and the rows it returns into
 * texts for the template's objects. ConsultaVendas builds the statement and Aplicar hands it to a
 * query, which the caller then opens. The inner join gives one row per item with the sale's
 * columns repeated, so a sale without items does not appear. For that reason the block texts and
 * the totals belong to a sale, taken once for its group, and the item texts to a row. Only
 * TTotaisVendas carries values from one sale to the next.
 */
#include "registers/reports/sales_report.h"

#include "fiscal/core/convert_error.h"
#include "platform/db/z_query.h"
#include "platform/report/data/data_source.h"
#include "platform/ui/regional_settings.h"
#include "registers/reports/report_format.h"

#include <QStringList>

namespace Relatorios {

namespace {

// The columns the report prints, the group's key (CODIGO) among them.
constexpr char16_t kSelecaoVendas[] =
    u"select NFCE_CAPA.CODIGO, NFCE_CAPA.DATA_NF, NFCE_CAPA.HORA_NF, NFCE_CAPA.DEST_COD, NFCE_CAPA.DEST_NOME, "
    u"NFCE_CAPA.SUBTOTAL, NFCE_CAPA.DESC_VLR, NFCE_CAPA.TOTAL, NFCE_CAPA.NUMERO_NF, NFCE_CAPA.SERIE_NF, "
    u"NFCE_CAPA.CHAVE_NF, NFCE_CAPA.PROT_NF, NFCE_CAPA.DT_ENVIO, NFCE_CAPA.HORA_ENVIO, NFCE_CAPA.STATUS_NF, "
    u"NFCE_CAPA.PROT_NF_CANC, NFCE_CAPA.DT_ENVIO_CANC, NFCE_CAPA.HORA_ENVIO_CANC, NFCE_CAPA.VBASEICMS, "
    u"NFCE_CAPA.VLR_ICMS, NFCE_ITENS.COD_PROD, NFCE_ITENS.NOME_PROD, NFCE_ITENS.UN_PROD, NFCE_ITENS.QUANT_VEND, "
    u"NFCE_ITENS.PR_VENDA, NFCE_ITENS.VLR_TOTAL "
    u"from NFCE_CAPA join NFCE_ITENS on NFCE_CAPA.CODIGO = NFCE_ITENS.COD_CAPA_NF";

// Trimmed so that a field holding only blanks counts as empty in the checks below.
QString Texto(const Report::TReportDataSource &d, const char *campo)
{
    return d.Text(QString::fromLatin1(campo)).trimmed();
}

// A null value gives 0, so missing amounts print and add up as zero.
double Valor(const Report::TReportDataSource &d, const char *campo)
{
    return d.Value(QString::fromLatin1(campo)).toDouble();
}

// Empty without a date: a time alone says nothing.
QString DataHora(const Report::TReportDataSource &d, const char *data, const char *hora)
{
    const QString dia = DataBr(d.Value(QString::fromLatin1(data)).toDate());
    return dia.isEmpty() ? QString() : dia + u' ' + HoraBr(d.Value(QString::fromLatin1(hora)).toTime());
}

} // namespace

void TConsulta::Aplicar(TZQuery &q) const
{
    // The order matters: the old result is closed before its statement is replaced, and the
    // parameters are set last because they belong to the new one. The query is left closed.
    q.Close();
    q.SQL.Clear();
    q.SQL.Add(sql);
    for (const auto &[nome, valor] : parametros)
        q.ParamByName(nome).SetValue(valor);
}

// Each filter filled in adds one condition, and the conditions are joined with "and". Status
// CANCELADA alone gives "where NFCE_CAPA.STATUS_NF = :STATUS_NF" and one parameter.
TConsulta ConsultaVendas(const TFiltroVendas &f, const QDate &hoje)
{
    TConsulta c;
    QStringList condicoes;
    // Adds a condition together with its value, so that no placeholder in the statement is left
    // without one.
    auto cond = [&](const QString &expr, const QString &param, const QVariant &valor) {
        condicoes << expr;
        c.parametros.append({param, valor});
    };
    if (!f.codCliente.trimmed().isEmpty())
        cond(QStringLiteral("NFCE_CAPA.DEST_COD = :DEST_COD"), QStringLiteral("DEST_COD"), StrToInt(f.codCliente.trimmed()));
    if (!f.nomeCliente.isEmpty())
        cond(QStringLiteral("NFCE_CAPA.DEST_NOME = :DEST_NOME"), QStringLiteral("DEST_NOME"), f.nomeCliente);
    const struct {
        const QString &texto;
        const char16_t *expr;
        const char16_t *param;
        const char16_t *campo;
    } datas[] = {
        {f.iniGerada, u"NFCE_CAPA.DATA_NF >= :INI_GERADA", u"INI_GERADA", u"PERIODO GERADA"},
        {f.fimGerada, u"NFCE_CAPA.DATA_NF <= :FIM_GERADA", u"FIM_GERADA", u"PERIODO GERADA"},
        {f.iniEnviada, u"NFCE_CAPA.DT_ENVIO >= :INI_ENVIADA", u"INI_ENVIADA", u"PERIODO ENVIADA"},
        {f.fimEnviada, u"NFCE_CAPA.DT_ENVIO <= :FIM_ENVIADA", u"FIM_ENVIADA", u"PERIODO ENVIADA"},
    };
    // A field for which ReadDate returns no date adds no condition, so either end of a period may
    // stay open. Both comparisons include the date given.
    for (const auto &d : datas)
        if (const auto data = ReadDate(d.texto, QString::fromUtf16(d.campo)))
            cond(QString::fromUtf16(d.expr), QString::fromUtf16(d.param), *data);
    if (!f.status.isEmpty())
        cond(QStringLiteral("NFCE_CAPA.STATUS_NF = :STATUS_NF"), QStringLiteral("STATUS_NF"), f.status);
    // Has to follow all the other filters, as it applies only when none of them added a condition;
    // it also keeps the where clause from being empty. With hoje at 31/03/2024, sales from
    // 01/03/2024 on are selected.
    if (condicoes.isEmpty())
        cond(QStringLiteral("NFCE_CAPA.DATA_NF >= :DESDE"), QStringLiteral("DESDE"), hoje.addDays(-30));
    // CODIGO follows the number so that two sales sharing a number do not mix their items, which
    // would split the groups.
    c.sql = QString::fromUtf16(kSelecaoVendas) + QStringLiteral(" where ") + condicoes.join(QStringLiteral(" and ")) +
            QStringLiteral(" order by NFCE_CAPA.NUMERO_NF, NFCE_CAPA.CODIGO, NFCE_ITENS.SEQ");
    return c;
}

TConsulta ConsultaClientes(const QString &texto)
{
    TConsulta c;
    c.sql = QStringLiteral("select CODIGO, CGC, COMERC from ARQCLIC where (COMERC like :TEXTO or CGC like :TEXTO) "
                           "and UF like '%MG%' order by COMERC");
    // One parameter serves both comparisons. The text CAN becomes %CAN% and matches anywhere in
    // the name or the document number.
    c.parametros.append({QStringLiteral("TEXTO"), QStringLiteral("%") + texto + u'%'});
    return c;
}

TTextos TitulosVendas(const TFiltroVendas &f)
{
    QString cliente = QStringLiteral("CLIENTE: ");
    // The code is padded to five digits: 42 with the name MARIA gives "CLIENTE: 00042 - MARIA".
    // Without a code only the caption is printed.
    if (!f.codCliente.isEmpty())
        cliente += Numero(StrToInt(f.codCliente.trimmed()), QStringLiteral("00000")) + QStringLiteral(" - ") +
                   f.nomeCliente;
    return {
        {QStringLiteral("lbTitulo"), QStringLiteral("RELATÓRIO [NFCE - VENDAS]")},
        {QStringLiteral("lbPeriodoGeracao"), QStringLiteral("PERIODO GERAÇÃO: ") + f.iniGerada + QStringLiteral(" A ") + f.fimGerada},
        {QStringLiteral("lbPeriodoEnvio"), QStringLiteral("PERIODO ENVIO: ") + f.iniEnviada + QStringLiteral(" A ") + f.fimEnviada},
        {QStringLiteral("lbCliente"), cliente},
        {QStringLiteral("lbStatus"), QStringLiteral("STATUS NFCE: ") + f.status},
    };
}

TTextos TextosGrupoVenda(const Report::TReportDataSource &d)
{
    TTextos t;
    // The series decides whether the number, key and sending date are filled in.
    if (!Texto(d, "SERIE_NF").isEmpty()) {
        t.append({QStringLiteral("lbNrNFCE"), QStringLiteral(" NR. NFCE: ") +
                                                  Numero(Texto(d, "SERIE_NF").toInt(), QStringLiteral("000")) +
                                                  QStringLiteral(" - ") +
                                                  Numero(Valor(d, "NUMERO_NF"), QStringLiteral("000000000"))});
        t.append({QStringLiteral("lbChave"), QStringLiteral("CHAVE NFCE: ") + ChaveEmGrupos(Texto(d, "CHAVE_NF"))});
        t.append({QStringLiteral("lbDataEnvio"),
                  QStringLiteral("DATA ENVIO: ") + DataHora(d, "DT_ENVIO", "HORA_ENVIO")}); // stored at the computer's clock
    } else {
        // The bare captions are set rather than left out, because the template's objects would
        // otherwise keep the previous sale's texts.
        t.append({QStringLiteral("lbNrNFCE"), QStringLiteral(" NR. NFCE: ")});
        t.append({QStringLiteral("lbChave"), QStringLiteral("CHAVE NFCE: ")});
        t.append({QStringLiteral("lbDataEnvio"), QStringLiteral("DATA ENVIO: ")});
    }
    t.append({QStringLiteral("lbDataCriacao"), QStringLiteral("DATA CRIAÇÃO: ") + DataHora(d, "DATA_NF", "HORA_NF")});
    t.append({QStringLiteral("lbProtocolo"), QStringLiteral("PROTOCOLO NFCE: ") + Texto(d, "PROT_NF")});
    const std::pair<const char *, const char *> valores[] = {{"lbSubtotal", "SUBTOTAL"}, {"lbDesconto", "DESC_VLR"},
                                                            {"lbTotal", "TOTAL"},       {"lbBaseICMS", "VBASEICMS"},
                                                            {"lbValorICMS", "VLR_ICMS"}};
    for (const auto &[objeto, campo] : valores)
        t.append({QString::fromLatin1(objeto), Numero(Valor(d, campo), QStringLiteral(",0.00"))});
    const QString protCanc = Texto(d, "PROT_NF_CANC");
    t.append({QStringLiteral("lbProtCanc"), QStringLiteral("PROT. CANCELAMENTO: ") + protCanc});
    // The cancellation date is printed only beside a cancellation protocol; otherwise the caption
    // stands alone.
    t.append({QStringLiteral("lbDataCanc"),
              QStringLiteral("DT. CANC.:") + (protCanc.isEmpty() ? QString() : DataHora(d, "DT_ENVIO_CANC", "HORA_ENVIO_CANC"))});
    t.append({QStringLiteral("lbStatusNF"), QStringLiteral("STATUS NFCE: ") + Texto(d, "STATUS_NF")});
    QString cliente = QStringLiteral("CLIENTE: ");
    // Here the name decides, not the code: a sale without a customer name shows neither.
    if (!Texto(d, "DEST_NOME").isEmpty())
        cliente += Numero(Valor(d, "DEST_COD"), QStringLiteral("00000")) + QStringLiteral(" - ") + Texto(d, "DEST_NOME");
    t.append({QStringLiteral("lbClienteNF"), cliente});
    return t;
}

TTextos TextosItemVenda(const Report::TReportDataSource &d)
{
    // Four decimals and no thousands separator, unlike the amounts of the sale's block.
    const QString m = QStringLiteral("0.0000");
    return {{QStringLiteral("lbQuant"), Numero(Valor(d, "QUANT_VEND"), m)},
            {QStringLiteral("lbPrVenda"), Numero(Valor(d, "PR_VENDA"), m)},
            {QStringLiteral("lbVlrTotal"), Numero(Valor(d, "VLR_TOTAL"), m)}};
}

bool TTotaisVendas::Conta(const QString &situacao) const
{
    // With a status chosen, the query returns only sales of that status, so all of them are added:
    // choosing CANCELADA totals the cancelled sales. This requires status to match the filter
    // given to ConsultaVendas.
    if (!status.isEmpty())
        return true;
    static const QStringList naoVendidas = {QStringLiteral("EXCLUIDA"), QStringLiteral("GERADA"),
                                            QStringLiteral("CANCELADA"), QStringLiteral("INUTILIZADA")};
    // Any status outside the list counts, an empty one included, and the comparison is
    // case-sensitive.
    return !naoVendidas.contains(situacao);
}

// Must be called once per sale, not per row, because the amounts repeat on each item row: a sale
// of 100,00 with three items would otherwise add 300,00.
void TTotaisVendas::Somar(const Report::TReportDataSource &d)
{
    if (!Conta(Texto(d, "STATUS_NF")))
        return;
    vTotalVendido += Valor(d, "TOTAL");
    vTotalBaseICMS += Valor(d, "VBASEICMS");
    vTotalICMS += Valor(d, "VLR_ICMS");
}

// Gives the totals as they stand at the call, so it belongs after the last Somar. Nothing here
// resets them; another run needs a new object.
TTextos TTotaisVendas::Textos() const
{
    const QString m = QStringLiteral(",0.00");
    return {{QStringLiteral("lbTotalVendido"), Numero(vTotalVendido, m)},
            {QStringLiteral("lbTotalBaseICMS"), Numero(vTotalBaseICMS, m)},
            {QStringLiteral("lbTotalICMS"), Numero(vTotalICMS, m)}};
}

} // namespace Relatorios
