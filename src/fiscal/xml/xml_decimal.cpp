#include "fiscal/xml/xml_decimal.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace pcnGerador {

namespace {

constexpr uint64_t kPotencias10[] = {1, 10, 100, 1000, 10000};

// Largest amount, in raw units, whose double lies within 2^K of zero, where
// K is the largest exponent at which a double's rounding error stays below
// what `casas` decimals can show: below half a unit of the last place from
// 4 decimals on, below 10^-4 (the distance from any non-halfway amount to
// the halfway point) for fewer decimals. Up to it the digits of the amount,
// rounded as exact decimals, are the digits of its double.
constexpr int64_t LimiteExato(int k) { return (int64_t{1} << k) * 10000; }
constexpr int64_t kLimitesExatos[] = {
    LimiteExato(38), LimiteExato(38), LimiteExato(38), LimiteExato(38), LimiteExato(38), LimiteExato(35),
    LimiteExato(32), LimiteExato(28), LimiteExato(25), LimiteExato(22), LimiteExato(18),
};

// The exact binary value of `v` is halfway between two multiples of 10^-casas.
bool EmpateExato(double v, int casas)
{
    int expoente = 0;
    const double fracao = std::frexp(std::fabs(v), &expoente);
    // v = m * 2^e with m a 53-bit integer.
    const auto m = static_cast<uint64_t>(std::ldexp(fracao, 53));
    if (m == 0)
        return false;
    const int e = expoente - 53;
    // 2 * v * 10^casas = (m / 2^z) * 5^casas * 2^(e + 1 + casas + z): odd only
    // when that power of two is 1.
    return e + 1 + casas + std::countr_zero(m) == 0;
}

void AnexarLatin1(QString &saida, const char *inicio, const char *fim, QChar separador)
{
    char16_t texto[400];
    qsizetype n = 0;
    for (const char *p = inicio; p < fim; ++p)
        texto[n++] = *p == '.' ? separador.unicode() : char16_t(static_cast<unsigned char>(*p));
    saida.append(reinterpret_cast<const QChar *>(texto), n);
}

void AnexarDoDouble(QString &saida, double v, int casas, QChar separador)
{
    // buf[0] is room for a carry into a new leading digit.
    char buf[400];
    const bool empate = EmpateExato(v, casas);
    const auto r = std::to_chars(buf + 1, buf + sizeof buf, v, std::chars_format::fixed, empate ? casas + 1 : casas);
    char *inicio = buf + 1;
    char *fim = r.ptr;
    if (empate) {
        // The text is exact and ends in "5": drop it and add one unit in the
        // last place, away from zero.
        --fim;
        char *p = fim - 1;
        for (; p >= inicio; --p) {
            if (*p == '.')
                continue;
            if (*p == '-')
                break;
            if (*p == '9') {
                *p = '0';
                continue;
            }
            ++*p;
            break;
        }
        if (p < inicio) {
            *--inicio = '1';
        } else if (*p == '-') {
            *p = '1';
            *--inicio = '-';
        }
    }
    if (casas == 0 && fim > inicio && fim[-1] == '.')
        --fim;
    if (*inicio == '-') {
        const char *p = inicio + 1;
        while (p < fim && (*p == '0' || *p == '.'))
            ++p;
        if (p == fim)
            ++inicio; // no "-0.00"
    }
    AnexarLatin1(saida, inicio, fim, separador);
}

} // namespace

void AnexarDecimal(QString &saida, double v, int casas, QChar separador)
{
    // A double that is some amount's own double (most values are) has that
    // amount's text, which is written from its digits.
    const double unidades = v * Currency::Scale;
    if (std::fabs(unidades) < 0x1p53 && unidades == std::trunc(unidades)) {
        const Currency valor = Currency::FromRaw(static_cast<int64_t>(unidades));
        if (valor.ToDouble() == v) {
            AnexarDecimal(saida, valor, casas, separador);
            return;
        }
    }
    AnexarDoDouble(saida, v, casas, separador);
}

void AnexarDecimal(QString &saida, Currency valor, int casas, QChar separador)
{
    const int64_t raw = valor.Raw();
    if (casas < 0 || casas > 10 || raw < -kLimitesExatos[casas] || raw > kLimitesExatos[casas]) {
        AnexarDoDouble(saida, valor.ToDouble(), casas, separador);
        return;
    }

    uint64_t unidades = static_cast<uint64_t>(raw < 0 ? -raw : raw);
    int casasExatas = casas;
    if (casas < 4) {
        const uint64_t divisor = kPotencias10[4 - casas];
        const uint64_t resto = unidades % divisor;
        if (2 * resto == divisor) {
            // Halfway: the double decides, lying on either side of the half.
            AnexarDoDouble(saida, valor.ToDouble(), casas, separador);
            return;
        }
        unidades = unidades / divisor + (2 * resto > divisor ? 1 : 0);
    } else {
        casasExatas = 4;
    }

    char16_t texto[48];
    int n = 0;
    if (raw < 0 && unidades != 0)
        texto[n++] = u'-';
    const uint64_t potencia = kPotencias10[casasExatas];
    uint64_t inteiro = unidades / potencia;
    uint64_t fracao = unidades % potencia;
    char16_t digitos[24];
    int nd = 0;
    do {
        digitos[nd++] = char16_t(u'0' + inteiro % 10);
        inteiro /= 10;
    } while (inteiro != 0);
    while (nd > 0)
        texto[n++] = digitos[--nd];
    if (casas > 0) {
        texto[n++] = separador.unicode();
        for (int i = casasExatas - 1; i >= 0; --i) {
            texto[n + i] = char16_t(u'0' + fracao % 10);
            fracao /= 10;
        }
        n += casasExatas;
        for (int i = casasExatas; i < casas; ++i)
            texto[n++] = u'0';
    }
    saida.append(reinterpret_cast<const QChar *>(texto), n);
}

} // namespace pcnGerador
