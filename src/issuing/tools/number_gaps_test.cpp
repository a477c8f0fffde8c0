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
