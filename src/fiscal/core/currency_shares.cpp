#include "fiscal/core/currency_shares.h"

#include <algorithm>
#include <limits>

namespace {

using int128 = __int128;

constexpr int64_t kCentavo = Currency::Scale / 100;

// Whole cents of part x amount / whole, a half to the even cent.
int64_t CentavosDaParte(int128 whole, int128 part, int128 amountCents)
{
    const int128 num = part * amountCents;
    int128 q = num / whole;
    const int128 r = num % whole;
    if (2 * r > whole || (2 * r == whole && q % 2 != 0))
        ++q;
    return static_cast<int64_t>(q);
}

Currency DeCentavos(int64_t centavos) { return Currency::FromRaw(centavos * kCentavo); }

} // namespace

Currency CurrencyShare(Currency whole, Currency part, Currency amount)
{
    if (whole.IsZero())
        return Currency();
    const bool negativo = ((whole < Currency()) != (part < Currency())) != (amount < Currency());
    const auto abs = [](Currency c) { return int128{c < Currency() ? -c.Raw() : c.Raw()}; };
    // part x amount / whole in ten-thousandths, then to the cent: exact in 128 bits.
    const int128 num = abs(part) * abs(amount);
    const int128 den = abs(whole) * kCentavo;
    int128 q = num / den;
    const int128 r = num % den;
    if (2 * r > den || (2 * r == den && q % 2 != 0))
        ++q;
    const int64_t centavos = static_cast<int64_t>(q);
    return DeCentavos(negativo ? -centavos : centavos);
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
