#include "issuing/tools/number_gaps.h"

#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

TEST(LacunasSequencia, HeaderExample)
{
    const TLacunas l = fLacunasSequencia({1, 2, 3, 5, 8, std::nullopt, 5});
    EXPECT_EQ(l.inicial, "000001");
    EXPECT_EQ(l.final, "000008");
    EXPECT_EQ(l.saltos, "000004,000006,000007");
}

TEST(LacunasSequencia, Cases)
{
    struct Caso {
        std::vector<std::optional<qint64>> numeros;
        const char *inicial, *final, *saltos;
    };
    const Caso casos[] = {
        {{}, "000000", "000000", ""},                                  // an empty period
        {{std::nullopt, std::nullopt}, "000000", "000000", ""},        // only withdrawn notes
        {{7, 5, 6}, "000005", "000007", ""},                           // no gaps, in any order
        {{4, 4, 6}, "000004", "000006", "000005"},                     // a number of two series once
        {{9}, "000009", "000009", ""},
        {{999998, 1000001}, "999998", "1000001", "999999,1000000"},    // six digits at least
    };
    for (const Caso &c : casos) {
        const TLacunas l = fLacunasSequencia(c.numeros);
        EXPECT_EQ(l.inicial, c.inicial);
        EXPECT_EQ(l.final, c.final);
        EXPECT_EQ(l.saltos, c.saltos) << c.inicial;
    }
}

// A sale withdrawn with its number not yet voided keeps the number on its
// row: the number is listed to be voided, also at either end of the period.
TEST(LacunasSequencia, ANumberKeptOnlyByAWithdrawnSaleIsListed)
{
    struct Caso {
        std::vector<std::optional<qint64>> numeros;
        std::vector<qint64> descartados;
        const char *inicial, *final, *saltos;
    };
    const Caso casos[] = {
        {{1, 2, 4}, {3}, "000001", "000004", "000003"},
        {{1, 2}, {3}, "000001", "000003", "000003"},           // the last number, as a pending sale is
        {{}, {42}, "000042", "000042", "000042"},
        {{5, 6}, {4, 6}, "000004", "000006", "000004"},        // 6 carried by a note: not listed
        {{1, 3}, {7}, "000001", "000007", "000002,000004,000005,000006,000007"},
    };
    for (const Caso &c : casos) {
        const TLacunas l = fLacunasSequencia(c.numeros, c.descartados);
        EXPECT_EQ(l.inicial, c.inicial) << c.saltos;
        EXPECT_EQ(l.final, c.final) << c.saltos;
        EXPECT_EQ(l.saltos, c.saltos);
    }
}
