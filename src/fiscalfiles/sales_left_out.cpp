/*
 * Reads the sales issued or sent in a period with one query and turns each row the file does not
 * take into a line of text. The rule for a single sale needs no database: the row loop calls it,
 * and an empty result means the sale is in the file. The reason is picked from the situation
 * first; the send date matters only once the situation is accepted.
 */
#include "fiscalfiles/sales_left_out.h"

#include "platform/db/z_query.h"

namespace {

QString Dia(const QDate &d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// A date a sale was really sent on: the empty day-count date stands for none.
bool Enviada(const QDate &envio) { return envio.isValid() && envio > QDate(1899, 12, 30); }

// Why a sale is not in the file: the day it was sent when the file takes
// its situation, else the situation.
QString Motivo(const TVendaDoPeriodo &v, bool situacaoAceita)
{
    // The caller has already returned for an accepted sale sent in the period, so here only the
    // send date can be the reason.
    if (situacaoAceita)
        return Enviada(v.envio) ? QStringLiteral("enviada em %1, fora do período").arg(Dia(v.envio))
                                : QStringLiteral("sem data de envio");
    static const std::pair<const char16_t *, const char *> kMotivos[] = {
        {u"CONTIGENCIA", "emitida em contingência, ainda não autorizada"},
        {u"GERADA", "nunca enviada"},
        {u"PENDENTE", "enviada e não autorizada"},
        {u"CANCELADA", "cancelada"},
        {u"EXCLUIDA", "excluída"},
    };
    // A situation missing from the table, the empty one included, falls through to the general
    // reason.
    for (const auto &[situacao, motivo] : kMotivos)
        if (v.situacao == QStringView(situacao))
            return QString::fromUtf8(motivo);
    return QStringLiteral("situação que o arquivo não informa");
}

} // namespace

std::optional<QString> VendaForaDoArquivo(const TVendaDoPeriodo &v, const QDate &ini, const QDate &fim,
                                          const QStringList &situacoes)
{
    const bool aceita = situacoes.contains(v.situacao);
    const bool noPeriodo = Enviada(v.envio) && v.envio >= ini && v.envio <= fim;
    if (aceita && noPeriodo)
        return std::nullopt;
    // Padded to nine digits, so 2 gives 000000002.
    const QString numero = v.numero > 0 ? QStringLiteral("%1").arg(v.numero, 9, 10, QLatin1Char('0'))
                                        : QStringLiteral("sem número");
    const QString situacao = v.situacao.isEmpty() ? QStringLiteral("sem situação") : v.situacao;
    const QString motivo = Motivo(v, aceita);
    return QStringLiteral("NFC-e %1 de %2 (%3) fora do arquivo: %4").arg(numero, Dia(v.emissao), situacao, motivo);
}

QStringList VendasForaDoArquivo(TZConnection &con, const QDate &ini, const QDate &fim, const QStringList &situacoes)
{
    TZQuery q(&con);
    // A sale issued on 31/05 and sent on 01/06 is read for May by its issue date and for June by
    // its send date: May reports it, June takes it if its situation is accepted.
    q.SQL.Add(QStringLiteral("select NUMERO_NF, DATA_NF, DT_ENVIO, STATUS_NF from NFCE_CAPA where DATA_NF between "
                             ":INI and :FIM or DT_ENVIO between :INI_ENV and :FIM_ENV "
                             "order by DATA_NF, CODIGO"));
    for (const char *p : {"INI", "INI_ENV"})
        q.ParamByName(QLatin1String(p)).SetAsDate(ini);
    for (const char *p : {"FIM", "FIM_ENV"})
        q.ParamByName(QLatin1String(p)).SetAsDate(fim);
    q.Open();
    QStringList linhas;
    for (q.First(); !q.Eof(); q.Next()) {
        const TVendaDoPeriodo v{.numero = q.FieldByName(QStringLiteral("NUMERO_NF")).AsInteger(),
                                .emissao = q.FieldByName(QStringLiteral("DATA_NF")).AsDate(),
                                .envio = q.FieldByName(QStringLiteral("DT_ENVIO")).AsDate(),
                                .situacao = q.FieldByName(QStringLiteral("STATUS_NF")).AsString().trimmed()};
        if (const auto linha = VendaForaDoArquivo(v, ini, fim, situacoes))
            linhas << *linha;
    }
    return linhas;
}
