/*
 * Scans the legacy customer table, keeps the rows that match both the typed text and the state,
 * and returns them in the order read, with trimmed fields and padded codes.
 */
#include "issuing/nfce_list/customer_lookup.h"

#include "platform/dbf/dbf_connection.h"

namespace {

QString Texto(const dbf::DbfRecord &r, const QString &campo) { return r.Value(campo).toString().trimmed(); }

// A whole number as five digits with leading zeros; other text as it is.
QString CincoDigitos(const QString &codigo)
{
    bool ok = false;
    const qlonglong n = codigo.toLongLong(&ok);
    // "12" becomes "00012" and "123456" keeps its six digits; "A12" or an empty code fails the
    // conversion and stays unchanged.
    return ok ? QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0')) : codigo;
}

} // namespace

std::vector<TClienteLegado> ClientesLegado(dbf::DbfConnection &adConexao, const QString &texto)
{
    adConexao.Close();
    adConexao.Open();
    std::vector<TClienteLegado> clientes;
    const dbf::DbfTable arqclic = adConexao.Table(QStringLiteral("arqclic.dbf"));
    for (const dbf::DbfRecord &r : arqclic.Select()) {
        const QString comerc = Texto(r, QStringLiteral("comerc")), cgc = Texto(r, QStringLiteral("cgc"));
        // The match is case-sensitive, and an empty texto matches every name.
        if ((comerc.contains(texto) || cgc.contains(texto)) && Texto(r, QStringLiteral("uf")).contains(u"MG"))
            clientes.push_back({CincoDigitos(Texto(r, QStringLiteral("codigo"))), cgc, comerc});
    }
    return clientes;
}
