#include "fiscal/xml/xml_decimal.h"

#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using namespace pcnGerador;
using namespace Qt::StringLiterals;

namespace {

QString Decimal(double v, int casas, QChar separador = u'.')
{
    QString s;
    AnexarDecimal(s, v, casas, separador);
    return s;
}

QString Decimal(Currency v, int casas, QChar separador = u'.')
{
    QString s;
    AnexarDecimal(s, v, casas, separador);
    return s;
}

// The rule itself, on the exact decimal expansion of the double (every double
// of 2^-34 or more has at most 86 decimals; smaller ones are far below any
// half): round half away from zero by the first dropped digit.
QString Referencia(double v, int casas)
{
    char buf[512];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed, 120);
    std::string s(buf, r.ptr);
    const size_t ponto = s.find('.');
    const bool sobe = s[ponto + 1 + casas] >= '5';
    s.resize(casas == 0 ? ponto : ponto + 1 + casas);
    if (sobe) {
        long i = long(s.size()) - 1;
        for (; i >= 0; --i) {
            if (s[i] == '.')
                continue;
            if (s[i] != '9') {
                ++s[i];
                break;
            }
            s[i] = '0';
        }
        if (i < 0)
            s.insert(0, 1, '1');
    }
    if (v < 0 && s.find_first_not_of("0.") != std::string::npos)
        s.insert(0, 1, '-');
    return QString::fromLatin1(s);
}

// A small linear congruential generator, so that runs repeat.
struct Sorteio {
    uint64_t estado = 0x9E3779B97F4A7C15ull;
    uint64_t operator()()
    {
        estado = estado * 6364136223846793005ull + 1442695040888963407ull;
        return estado >> 11;
    }
};

} // namespace

TEST(XmlDecimal, HeaderExample)
{
    EXPECT_EQ(Q(Decimal(Currency::FromRaw(10050), 2)), Q(u"1.00"_s)); // 1.005 lies just below the half
    EXPECT_EQ(Q(Decimal(0.125, 2, u',')), Q(u"0,13"_s));
}

TEST(XmlDecimal, DoubleRoundsItsBinaryValueHalfAwayFromZero)
{
    struct {
        double v;
        int casas;
        const char16_t *texto;
    } casos[] = {
        {1.005, 2, u"1.00"},   {0.125, 2, u"0.13"},     {-0.125, 2, u"-0.13"},  {2.5, 0, u"3"},
        {-2.5, 0, u"-3"},      {9.995, 2, u"9.99"},     {99.9999, 2, u"100.00"}, {-0.001, 2, u"0.00"},
        {0.0, 4, u"0.0000"},   {-0.0, 2, u"0.00"},      {1e20, 2, u"100000000000000000000.00"},
        {0.5, 0, u"1"},        {9.5, 0, u"10"},         {-9.5, 0, u"-10"},      {0.00000000005, 10, u"0.0000000001"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(Q(Decimal(c.v, c.casas)), Q(QString::fromUtf16(c.texto))) << c.v << " " << c.casas;

    Sorteio sorteio;
    for (int i = 0; i < 20000; ++i) {
        // Magnitudes from about 1e-12 to 1e13, a fifth of them exact binary halves.
        const double mantissa = double(sorteio() % 1000000) + (i % 5 == 0 ? 0.5 : 0.0);
        const double v = (i % 2 ? -1 : 1) * std::ldexp(mantissa, int(sorteio() % 64) - 60);
        const int casas = int(sorteio() % 11);
        ASSERT_EQ(Decimal(v, casas), Referencia(v, casas)) << v << " " << casas;
    }
}

// A currency amount is written from its digits only where that gives the
// text of its double; checked on every amount up to 3.0000, on halves, near
// the magnitudes where the digits stop being enough, and at random.
TEST(XmlDecimal, CurrencyGivesTheTextOfItsDouble)
{
    std::vector<int64_t> valores;
    for (int64_t r = -30000; r <= 30000; ++r)
        valores.push_back(r);
    for (int k = 10; k <= 62; ++k) {
        for (int64_t escala : {int64_t{1}, int64_t{10000}}) {
            if (k > 49 && escala > 1)
                continue;
            const int64_t centro = (int64_t{1} << k) * escala;
            for (int64_t d = -40; d <= 40; ++d) {
                valores.push_back(centro + d);
                valores.push_back(-(centro + d));
            }
            // Halves of 0 to 3 decimals next to it, and their neighbours.
            for (int64_t metade : {5, 50, 500, 5000})
                for (int64_t d = -1; d <= 1; ++d)
                    for (int64_t sinal : {1, -1})
                        valores.push_back(sinal * (centro / 10000 * 10000 + metade + d));
        }
    }
    Sorteio sorteio;
    for (int i = 0; i < 30000; ++i) {
        const int64_t magnitude = int64_t(sorteio() % (uint64_t{1} << (sorteio() % 63)));
        valores.push_back(i % 2 ? magnitude : -magnitude);
    }
    valores.push_back(INT64_MAX);
    valores.push_back(INT64_MIN);

    for (int casas = 0; casas <= 10; ++casas)
        for (int64_t r : valores) {
            const Currency c = Currency::FromRaw(r);
            ASSERT_EQ(Decimal(c, casas, u','), Decimal(c.ToDouble(), casas, u',')) << r << " " << casas;
        }
}

// A double that is an amount's own double is written through the amount's
// digits; it still rounds its binary value: every amount up to 3.0000 and
// amounts of every magnitude up to 2^53 units, at random.
TEST(XmlDecimal, DoubleOfAnAmountRoundsItsBinaryValue)
{
    std::vector<int64_t> unidades;
    for (int64_t r = -30000; r <= 30000; ++r)
        unidades.push_back(r);
    Sorteio sorteio;
    for (int i = 0; i < 20000; ++i) {
        const int64_t magnitude = int64_t(sorteio() % (uint64_t{1} << (sorteio() % 54)));
        unidades.push_back(i % 2 ? magnitude : -magnitude);
    }
    for (int64_t r : unidades) {
        const double v = Currency::FromRaw(r).ToDouble();
        for (int casas = 0; casas <= 10; ++casas)
            ASSERT_EQ(Decimal(v, casas), Referencia(v, casas)) << r << " " << casas;
    }
}
