#include "issuing/builder/icms_bases.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Which bases each situation carries, as the texts of the registers and the
// note hold them, in both regimes; a text that is no code reads as the
// builder writes it.
TEST(BasesIcmsDaSituacao, EachSituationCarriesTheBasesOfItsGroup)
{
    const struct {
        const char *crt, *situacao;
        bool icms, st;
    } casos[] = {
        // Simples Nacional: only 900 has its own base; 201, 202, 203 and 900 the ST.
        {"1", "101", false, false}, {"1", "102", false, false}, {"1", "103", false, false},
        {"1", "201", false, true},  {"1", "202", false, true},  {"1", "203", false, true},
        {"1", "300", false, false}, {"1", "400", false, false}, {"1", "500", false, false},
        {"1", "900", true, true},   {"1", "", false, false},    {"1", "020", false, false},
        {"1", " 900 ", true, true},
        // Normal regime (and excess of the Simples' limit), origin first or not.
        {"3", "000", true, false},  {"3", "010", true, true},   {"3", "220", true, false},
        {"3", "030", false, true},  {"3", "040", false, false}, {"3", "041", false, false},
        {"3", "050", false, false}, {"3", "051", true, false},  {"3", "060", false, false},
        {"3", "070", true, true},   {"3", "090", true, true},   {"3", "20", true, false},
        {"2", "000", true, false},  {"2", "102", false, false}, {"3", "", false, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(testing::Message() << "CRT " << c.crt << ", " << c.situacao);
        const TBasesIcms b = BasesIcmsDaSituacao(QLatin1String(c.crt), QLatin1String(c.situacao));
        EXPECT_EQ(b.icms, c.icms);
        EXPECT_EQ(b.st, c.st);
    }
}

TEST(CstComReducaoDeBase, OnlyTwentyAndSeventyWhateverTheOrigin)
{
    for (const char *cst : {"020", "120", "070", "20", "70", " 070"})
        EXPECT_TRUE(CstComReducaoDeBase(QLatin1String(cst))) << cst;
    for (const char *cst : {"000", "010", "090", "051", "", "200", "007"})
        EXPECT_FALSE(CstComReducaoDeBase(QLatin1String(cst))) << cst;
}
