/*
 * Pins the answers of the layout code checks on literal codes, mixing accepted values with near
 * misses. The first test covers states and municipalities, the second countries, services,
 * year-month, referenced model and SUFRAMA registration. The calls share no state, so cases can be
 * added or reordered freely.
 */
#include "fiscal/validation/layout_code_checks.h"

#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace pcnAuxiliar {

TEST(LayoutCodeChecks, StatesAndMunicipalities)
{
    for (int c : {35, 90, 91, 12, 17, 53})
        EXPECT_TRUE(ValidarCodigoUF(c)) << c;
    for (int c : {10, 99, 0, -35})
        EXPECT_FALSE(ValidarCodigoUF(c)) << c;
    EXPECT_EQ(Q(CodigoParaUF(91)), Q(u"DF"_s));
    EXPECT_EQ(Q(CodigoParaUF(90)), Q(u"DF"_s));
    EXPECT_EQ(Q(CodigoParaUF(35)), Q(u"SP"_s));
    EXPECT_EQ(Q(CodigoParaUF(17)), Q(u"TO"_s));
    EXPECT_EQ(Q(CodigoParaUF(10)), Q(u""_s));
    EXPECT_FALSE(ValidarUF(u"sp"_s));
    EXPECT_TRUE(ValidarUF(u"EX"_s));
    EXPECT_TRUE(ValidarUF(u"TO"_s));
    EXPECT_FALSE(ValidarUF(u"S"_s));
    EXPECT_FALSE(ValidarUF(u"SP.RJ"_s));

    // 3550308 has the weighted sum 3 + 1 + 5 + 0 + 3 + 0 = 12, so its check digit is 10 - 2 = 8
    // and 3550309 fails. 2201910 fails because it shares six digits with the exception 2201919,
    // and 3500000 because only zeros follow its state code.
    struct Case {
        int codigo;
        bool valido;
    } municipios[] = {
        {3550308, true}, {3550309, false}, {2201919, true},  {2201910, false}, {9999999, true},
        {123, false},    {5300108, true},  {4314902, true},  {3500000, false}, {1000000, false},
        {5203939, true}, {5203962, true},  {5203900, false},
    };
    for (const Case &c : municipios)
        EXPECT_EQ(Q(ValidarMunicipio(c.codigo)), Q(c.valido)) << c.codigo;
}

TEST(LayoutCodeChecks, CountriesServicesAndOthers)
{
    EXPECT_EQ(Q(ValidarCodigoPais(1058)), Q(1));
    EXPECT_EQ(Q(ValidarCodigoPais(132)), Q(1));   // written 0132
    EXPECT_EQ(Q(ValidarCodigoPais(6653)), Q(1));  // last of the list
    EXPECT_EQ(Q(ValidarCodigoPais(1)), Q(-1));    // 0001: digit 0 expected
    EXPECT_EQ(Q(ValidarCodigoPais(19)), Q(0));    // 0019: not listed, check digit right
    EXPECT_EQ(Q(ValidarCodigoPais(11058)), Q(1)); // last four digits

    for (int c : {101, 108, 1401, 1413, 1706, 1708, 4001, 716})
        EXPECT_TRUE(ValidarCListServ(c)) << c;
    // 1707 and 714 fall in gaps inside items 17 and 7, so they must fail although 1706, 1708 and
    // 716 pass. 109 and 4002 lie just past the end of a range.
    for (int c : {100, 109, 301, 1707, 714, 4002, 0})
        EXPECT_FALSE(ValidarCListServ(c)) << c;

    EXPECT_FALSE(ValidarAAMM(u"2113"_s));
    EXPECT_TRUE(ValidarAAMM(u"2112"_s));
    EXPECT_FALSE(ValidarAAMM(u"2100"_s));
    EXPECT_FALSE(ValidarAAMM(u"211"_s));
    EXPECT_FALSE(ValidarAAMM(u"21a2"_s));

    EXPECT_TRUE(ValidarMod(1, 3.10));
    EXPECT_FALSE(ValidarMod(2, 3.10));
    EXPECT_TRUE(ValidarMod(2, 4.00));
    EXPECT_FALSE(ValidarMod(3, 4.00));
    EXPECT_FALSE(ValidarMod(2, std::nan("")));

    // 12345678 with weights 9..2: 9+16+21+24+25+24+21+16 = 156, 156 mod 11 = 2, D = 9.
    EXPECT_TRUE(ValidarISUF(u"123456789"_s));
    EXPECT_FALSE(ValidarISUF(u"123456788"_s));
    EXPECT_FALSE(ValidarISUF(u"12345678"_s));
    // A formatted number is refused instead of raising.
    EXPECT_FALSE(ValidarISUF(u"12.345.678-9"_s));
}

} // namespace pcnAuxiliar
