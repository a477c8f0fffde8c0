#include "fiscal/core/currency_shares.h"

#include <algorithm>
#include <limits>

namespace {

using int128 = __int128;

constexpr int64_t kCentavo = Currency::Scale / 100;

// Whole cents of part x amount / whole, a half to the even cent.
int64_t CentavosDaParte(int128 whole, int128 part, int128 amountCents)
{
    return Currency::FromQuotient(part * amountCents, whole, 0, TRounding::HalfEven).Raw() / Currency::Scale;
}

Currency DeCentavos(int64_t centavos) { return Currency::FromRaw(centavos * kCentavo); }

} // namespace

Currency CurrencyShare(Currency whole, Currency part, Currency amount)
{
    if (whole.IsZero())
        return Currency();
    // part x amount / whole, exactly, to the cent.
    return Currency::FromQuotient(int128{part.Raw()} * amount.Raw(), int128{whole.Raw()} * Currency::Scale, 2,
                                  TRounding::HalfEven);
}

std::vector<Currency> CurrencyShares(Currency amount, std::span<const Currency> weights)
{
    const size_t n = weights.size();
    std::vector<Currency> shares(n);
    if (n == 0)
        return shares;
    const bool negativo = amount < Currency();
    const int64_t total = (negativo ? -amount : amount).Rounded(2, TRounding::HalfEven).Raw() / kCentavo;

    int128 soma = 0;
    for (Currency w : weights)
        soma += w.Raw();
    std::vector<int64_t> c(n, 0), limite(n, std::numeric_limits<int64_t>::max());
    if (soma == 0) {
        c.back() = total;
    } else {
        // Within the goods, no item bears more than its own value.
        const bool limitado = int128{total} * kCentavo <= soma;
        int64_t dados = 0;
        for (size_t i = 0; i < n; ++i) {
            if (limitado)
                limite[i] = weights[i].Raw() / kCentavo;
            c[i] = std::min(CentavosDaParte(soma, weights[i].Raw(), total), limite[i]);
            dados += c[i];
        }
        int64_t resto = total - dados;
        // The last item first, as far as it bears; then one cent each, from the end.
        const auto move = [&](size_t i, int64_t max) {
            const int64_t d = resto > 0 ? std::min({resto, limite[i] - c[i], max})
                                        : std::max({resto, -c[i], -max});
            c[i] += d;
            resto -= d;
            return d != 0;
        };
        move(n - 1, std::numeric_limits<int64_t>::max());
        for (bool moveu = true; resto != 0 && moveu;) {
            moveu = false;
            for (size_t i = n; i-- > 0 && resto != 0;)
                moveu = move(i, 1) || moveu;
        }
        c.back() += resto; // none left: the bounds add up to at least the amount
    }
    for (size_t i = 0; i < n; ++i)
        shares[i] = DeCentavos(negativo ? -c[i] : c[i]);
    return shares;
}
