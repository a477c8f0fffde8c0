/*
 * Builds and opens the search over NFCE_CAPA from the typed filters, maps a status to its row
 * colour and rewrites a typed number. In the search, each filled filter adds a condition text and,
 * under the same parameter name, a function that binds its value. The texts are joined with "and",
 * and the bindings run once the statement is complete.
 */
#include "issuing/nfce_list/nfce_list_rules.h"

#include "fiscal/core/convert_error.h"
#include "platform/db/z_connection.h"
#include "platform/db/z_query.h"
#include "platform/ui/regional_settings.h"

#include <QStringList>

#include <cmath>
#include <functional>
#include <vector>

namespace {

struct TStatusCor {
    const char16_t *status;
    std::optional<TCorRGB> cor;  // nullopt: the system window colour
};
const TStatusCor kCores[] = {
    {u"GERADA", std::nullopt},
    {u"AUTORIZADA", TCorRGB{192, 220, 192}},
    {u"PENDENTE", TCorRGB{255, 0, 255}},
    {u"CANCELADA", TCorRGB{255, 0, 0}},
    {u"EXCLUIDA", TCorRGB{255, 255, 0}},
    {u"CONTIGENCIA", TCorRGB{0, 255, 0}},
};


} // namespace

TZQuery PesquisaNFCE(TZConnection &con, const TFiltroNFCE &f, const QDate &hoje)
{
    QStringList condicoes;
    struct TLigacao {
        QString nome;
        std::function<void(TZParam &)> liga;
    };
    // These functions run only after the whole statement is built, so each captures its value by
    // copy; the locals the values come from are gone by then.
    std::vector<TLigacao> ligacoes;
    const auto condicao = [&](const QString &texto, const QString &nome, std::function<void(TZParam &)> liga) {
        condicoes << texto;
        ligacoes.push_back({nome, std::move(liga)});
    };
    if (!f.codCliente.trimmed().isEmpty()) {
        const int cod = StrToInt(f.codCliente.trimmed());
        condicao(QStringLiteral("DEST_COD = :DEST_COD"), QStringLiteral("DEST_COD"), [cod](TZParam &p) { p.SetAsInteger(cod); });
    }
    if (!f.nomeCliente.trimmed().isEmpty()) {
        const QString nome = f.nomeCliente;
        condicao(QStringLiteral("DEST_NOME = :DEST_NOME"), QStringLiteral("DEST_NOME"), [nome](TZParam &p) { p.SetAsString(nome); });
    }
    if (!f.nrNota.trimmed().isEmpty()) {
        const int nr = StrToInt(f.nrNota.trimmed());
        condicao(QStringLiteral("NUMERO_NF = :NUMERO_NF"), QStringLiteral("NUMERO_NF"), [nr](TZParam &p) { p.SetAsInteger(nr); });
    }
    const struct {
        const QString &texto;
        const char *sql;
        const char *nome;
        const char *campo;
    } periodos[] = {
        {f.pIniGerada, "DATA_NF >= :INI_GER", "INI_GER", "PERIODO GERADA"},
        {f.pFimGerada, "DATA_NF <= :FIM_GER", "FIM_GER", "PERIODO GERADA"},
        {f.pIniEnviada, "DT_ENVIO >= :INI_ENV", "INI_ENV", "PERIODO ENVIADA"},
        {f.pFimEnviada, "DT_ENVIO <= :FIM_ENV", "FIM_ENV", "PERIODO ENVIADA"},
    };
    // An empty mask gives no date and so no condition; an impossible date such as 31/02/2021
    // raises EConvertError before the query is opened.
    for (const auto &p : periodos)
        if (const std::optional<QDate> data = ReadDate(p.texto, QString::fromLatin1(p.campo))) {
            const QDate d = *data;
            condicao(QString::fromLatin1(p.sql), QString::fromLatin1(p.nome), [d](TZParam &par) { par.SetAsDate(d); });
        }
    if (!f.status.trimmed().isEmpty()) {
        const QString st = f.status.trimmed();
        condicao(QStringLiteral("STATUS_NF = :STATUS_NF"), QStringLiteral("STATUS_NF"), [st](TZParam &p) { p.SetAsString(st); });
    }
    // A single filter, even a status alone, lifts the 30-day limit. With hoje 20/03/2021 the
    // default starts at 18/02/2021, that day included.
    if (condicoes.isEmpty()) {
        const QDate desde = hoje.addDays(-30);
        condicao(QStringLiteral("DATA_NF >= :DESDE"), QStringLiteral("DESDE"), [desde](TZParam &p) { p.SetAsDate(desde); });
    }
    TZQuery q(&con);
    q.SQL.Add(QStringLiteral("select * from NFCE_CAPA where ") + condicoes.join(QStringLiteral(" and ")) +
              QStringLiteral(" order by CODIGO desc"));
    for (TLigacao &l : ligacoes)
        l.liga(q.ParamByName(l.nome));
    q.Open();
    return q;
}

// Compares the status exactly, case included. A nullopt alone is ambiguous: janela separates
// GERADA (true) from an unlisted status such as OUTRO (false), so a caller that passes no pointer
// cannot tell them apart.
std::optional<TCorRGB> CorStatusNFCE(const QString &status, bool *janela)
{
    if (janela)
        *janela = false;
    for (const TStatusCor &c : kCores)
        if (status == QStringView(c.status)) {
            if (!c.cor && janela)
                *janela = true;
            return c.cor;
        }
    return std::nullopt;
}

// " 7,6 " becomes 7.6, rounds to 8 and is padded to "000008". Six is a minimum width, so 1234567
// keeps its seven digits. A negative number or one above 999999999 gives the same empty text as
// letters do.
QString NumeroNotaDigitado(const QString &texto)
{
    bool ok = false;
    const double v = QString(texto).trimmed().replace(u',', u'.').toDouble(&ok);
    if (!ok || v < 0 || v > 999999999)
        return QString();
    return QStringLiteral("%1").arg(qint64(std::llround(v)), 6, 10, QLatin1Char('0'));
}
