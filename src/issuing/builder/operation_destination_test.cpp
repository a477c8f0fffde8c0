/*
 * Tests three functions that tie a document's destination to its CFOP: one derives the destination
 * from two states and a country code, one reads it from the CFOP itself, and one words the
 * disagreement between the two. The first two run over tables of cases. The third is mostly
 * compared with whole messages, so a change in their wording has to be made here as well.
 */
#include "issuing/builder/operation_destination.h"

#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace pcnConversao;

TEST(DestinoDaOperacao, FromTheRecipientsStateAndCountry)
{
    // The "sp " row holds that letter case and outer spaces do not make another state. "EX" is
    // enough for a foreign destination even with Brazil's country code, and a foreign country code
    // is enough without a state.
    const struct {
        const char *emitente, *destinatario;
        int pais;
        TpcnDestinoOperacao esperado;
    } casos[] = {
        {"SP", "SP", kCodigoPaisBrasil, doInterna},
        {"SP", "sp ", kCodigoPaisBrasil, doInterna},
        {"SP", "MG", kCodigoPaisBrasil, doInterestadual},
        {"SP", "EX", kCodigoPaisBrasil, doExterior},
        {"SP", "", 0, doInterna},                 // no recipient's address
        {"SP", "MG", 0, doInterestadual},          // no country given: Brazil
        {"SP", "", 1600, doExterior},              // a foreign country
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(testing::Message() << c.emitente << " to " << c.destinatario << " (" << c.pais << ")");
        EXPECT_EQ(DestinoDaOperacao(QLatin1String(c.emitente), QLatin1String(c.destinatario), c.pais), c.esperado);
    }
}

TEST(DestinoDoCfop, ItsFirstDigitForExitsAndEntries)
{
    // The digits go in pairs of exit and entry: 5 and 1 internal, 6 and 2 interstate, 7 and 3
    // foreign. Outer spaces are dropped, but what remains must be four digits, so "610" and "6A02"
    // give no destination, just as the first digits 4 and 8 do.
    const struct {
        const char *cfop;
        std::optional<TpcnDestinoOperacao> esperado;
    } casos[] = {
        {"5102", doInterna},       {"1202", doInterna},       {"6102", doInterestadual},
        {"2102", doInterestadual}, {"7101", doExterior},      {"3101", doExterior},
        {" 6108 ", doInterestadual}, {"4102", std::nullopt},  {"8102", std::nullopt},
        {"610", std::nullopt},     {"", std::nullopt},        {"6A02", std::nullopt},
    };
    for (const auto &c : casos)
        EXPECT_EQ(DestinoDoCfop(QLatin1String(c.cfop)), c.esperado) << c.cfop;
}

TEST(DivergenciaDestino, NamesTheItemTheCfopAndWhatTheRecipientAsks)
{
    EXPECT_EQ(DivergenciaDestino(1, u"6102"_s, doInterestadual), QString());
    EXPECT_EQ(DivergenciaDestino(1, u"5102"_s, doInterna), QString());
    EXPECT_EQ(DivergenciaDestino(1, u""_s, doInterestadual), QString());   // no CFOP to judge
    EXPECT_EQ(DivergenciaDestino(2, u"5102"_s, doInterestadual),
              u"ITEM 2: CFOP 5102 É DE OPERAÇÃO INTERNA E O DESTINATÁRIO É DE OUTRA UF (OPERAÇÃO INTERESTADUAL): "
              "USE UM CFOP INICIADO POR 6 (OU 2)"_s);
    EXPECT_EQ(DivergenciaDestino(1, u"6102"_s, doInterna),
              u"ITEM 1: CFOP 6102 É DE OPERAÇÃO INTERESTADUAL E O DESTINATÁRIO É DA UF DO EMITENTE (OPERAÇÃO "
              "INTERNA): USE UM CFOP INICIADO POR 5 (OU 1)"_s);
    // Only the opening is fixed here: an interstate CFOP against a foreign recipient must be
    // reported, whatever the rest says.
    EXPECT_TRUE(DivergenciaDestino(3, u"6102"_s, doExterior).startsWith(u"ITEM 3: CFOP 6102"_s));
}
