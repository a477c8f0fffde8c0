/*
 * Finds the gaps by walking from the lowest to the highest number and looking each one up among
 * those that notes carry. Discarded numbers only widen that range; they never count as carried.
 */
#include "issuing/tools/number_gaps.h"

#include <QStringList>

#include <algorithm>

QString fNumeroSeisDigitos(qint64 numero) { return QStringLiteral("%1").arg(numero, 6, 10, QLatin1Char('0')); }

TLacunas fLacunasSequencia(const std::vector<std::optional<qint64>> &numeros, const std::vector<qint64> &descartados)
{
    std::vector<qint64> n;
    for (const auto &v : numeros)
        if (v)
            n.push_back(*v);
    TLacunas r;
    if (n.empty() && descartados.empty())
        return r;
    std::sort(n.begin(), n.end());
    // unique drops only neighbouring repeats and binary_search needs order, so the sort must come
    // first.
    n.erase(std::unique(n.begin(), n.end()), n.end());
    // With no discarded numbers both iterators are the end, so the choices below dereference them
    // only when the list has entries.
    const auto [menor, maior] = std::minmax_element(descartados.begin(), descartados.end());
    const qint64 inicial = n.empty() ? *menor : descartados.empty() ? n.front() : std::min(n.front(), *menor);
    const qint64 final = n.empty() ? *maior : descartados.empty() ? n.back() : std::max(n.back(), *maior);
    QStringList saltos;
    for (qint64 k = inicial; k <= final; ++k)
        if (!std::binary_search(n.begin(), n.end(), k))
            saltos << fNumeroSeisDigitos(k);
    r.inicial = fNumeroSeisDigitos(inicial);
    r.final = fNumeroSeisDigitos(final);
    r.saltos = saltos.join(u',');
    return r;
}
