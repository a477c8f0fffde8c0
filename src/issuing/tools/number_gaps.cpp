#include "issuing/tools/number_gaps.h"

#include <QStringList>

#include <algorithm>

QString fNumeroSeisDigitos(qint64 numero) { return QStringLiteral("%1").arg(numero, 6, 10, QLatin1Char('0')); }

TLacunas fLacunasSequencia(const std::vector<std::optional<qint64>> &numeros)
{
    std::vector<qint64> n;
    for (const auto &v : numeros)
        if (v)
            n.push_back(*v);
    TLacunas r;
    if (n.empty())
        return r;
    std::sort(n.begin(), n.end());
    n.erase(std::unique(n.begin(), n.end()), n.end());
    QStringList saltos;
    for (size_t i = 1; i < n.size(); ++i)
        for (qint64 k = n[i - 1] + 1; k < n[i]; ++k)
            saltos << fNumeroSeisDigitos(k);
    r.inicial = fNumeroSeisDigitos(n.front());
    r.final = fNumeroSeisDigitos(n.back());
    r.saltos = saltos.join(u',');
    return r;
}
