/*
 * Runs the item-row rules against fixed values and exact Portuguese texts. The field checks share
 * one table whose rows hold a deferred call and its expected outcome, so a new case needs only a
 * new row. The other tests cover the conversion of bars, the code alignment, the registration rule
 * and the lines that stored codes select. The expected amounts rely on a default TFormatSettings,
 * with a comma for decimals and a point for thousands.
 */
#include "issuing/nfe_entry/item_rules.h"

#include "fiscal/core/currency_literal_test_support.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

#include <functional>

using namespace CurrencyLiterals;

TEST(NFeItemRules, Examples)
{
    const TFormatSettings fs;
    EXPECT_EQ(fChecaVUnit("1234,5", fs).texto, "1.234,5000");
    EXPECT_EQ(fChecaIcms("18", "040", fs).mensagem, kAliquotaCst);
    // The blanks around the typed code must not count towards the 13 characters.
    EXPECT_EQ(fCodigoAlinhado(" 12 "), "           12");
    const auto c = fConverteBarras(10_c, 3_c, 2.5_c);
    // Stops the test here when there is no conversion, since the lines below dereference `c`.
    ASSERT_TRUE(c.has_value());
    // The total is still 10 times 3, while the price is divided by 2.5 and the quantity multiplied
    // by it.
    EXPECT_EQ(fTexto2(c->linha, fs), "30,00");
    EXPECT_EQ(fTexto4(c->preco, fs), "4,0000");
    EXPECT_EQ(fTexto4(c->quantidade, fs), "7,5000");
}

// Every check of the item row: what it accepts (and shows) and what it refuses.
TEST(NFeItemRules, FieldChecksAndTheirTexts)
{
    const TFormatSettings fs;
    using Check = std::function<TChecagemItem()>;
    // `check` holds the call and runs it only in the loop below. `limpaItem` defaults to false, so
    // a row that leaves it out also demands that the item is kept.
    struct Caso {
        const char *nome;
        Check check;
        bool aceita;
        QString textoOuMensagem;
        bool limpaItem = false;
    };
    // The lambdas capture `fs` by reference, so it has to outlive the table. The stock rows come
    // as a set: 3 against 2 is refused only when the stock is checked, and 2 against 2 passes.
    const Caso casos[] = {
        {"quantity empty", [&] { return fChecaQuantidade(" ", 10, false, fs); }, false, kQuantidadeInvalida},
        {"quantity not a number", [&] { return fChecaQuantidade("1,2,3", 10, false, fs); }, false, kQuantidadeInvalida},
        {"quantity over the stock, checked", [&] { return fChecaQuantidade("3", 2, true, fs); }, false,
         kEstoqueNegativo, true},
        {"quantity over the stock, unchecked", [&] { return fChecaQuantidade("3", 2, false, fs); }, true, "3,0000"},
        {"quantity equal to the stock", [&] { return fChecaQuantidade("2", 2, true, fs); }, true, "2,0000"},
        {"quantity with thousands", [&] { return fChecaQuantidade("1.234,5", 0, false, fs); }, true, "1.234,5000"},
        {"price empty", [&] { return fChecaVUnit("", fs); }, false, kVUnitInvalido},
        {"price", [&] { return fChecaVUnit("1234,5", fs); }, true, "1.234,5000"},
        {"ICMS empty", [&] { return fChecaIcms("", "000", fs); }, false, kIcmsInvalido},
        {"ICMS 18 with CST 040", [&] { return fChecaIcms("18", "040", fs); }, false, kAliquotaCst},
        {"ICMS 18 with CST 060", [&] { return fChecaIcms("18", "060", fs); }, false, kAliquotaCst},
        {"ICMS 18 with CST 070", [&] { return fChecaIcms("18", "070", fs); }, true, "18,00"},
        {"ICMS 0 with any CST", [&] { return fChecaIcms("0", "040", fs); }, true, "0,00"},
        {"IPI empty", [&] { return fChecaIpi("", fs); }, false, kIpiInvalido},
        {"IPI", [&] { return fChecaIpi("3,5", fs); }, true, "3,50"},
        {"ST empty", [&] { return fChecaAliqST("", "S", "010", fs); }, false, kAliqSTInvalida},
        {"ST 0 with ST", [&] { return fChecaAliqST("0", "S", "010", fs); }, false, kAliqSTComST},
        {"ST 0 without ST", [&] { return fChecaAliqST("0", "N", "060", fs); }, true, "0,00"},
        {"ST 18 with CST 060", [&] { return fChecaAliqST("18", "S", "060", fs); }, false, kAliqSTSemST},
        {"ST 18 without ST", [&] { return fChecaAliqST("18", "N", "010", fs); }, false, kAliqSTSemST},
        {"ST 18 with CST 010", [&] { return fChecaAliqST("18", "S", "010", fs); }, true, "18,00"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const TChecagemItem r = c.check();
        EXPECT_EQ(r.aceita, c.aceita);
        // The expected outcome picks the field to compare: the rewritten text for an accepted row,
        // the message for a refused one.
        EXPECT_EQ(c.aceita ? r.texto : r.mensagem, c.textoOuMensagem);
        EXPECT_EQ(r.limpaItem, c.limpaItem);
    }
    EXPECT_EQ(fChecaRegistro(18_c, 0_c), kIcmsComST);
    EXPECT_EQ(fChecaRegistro(18_c, 12_c), QString());
    // Without an ST rate, an ICMS rate of zero is no obstacle.
    EXPECT_EQ(fChecaRegistro(0_c, 0_c), QString());
}

TEST(NFeItemRules, StoredCodesSelectTheirLines)
{
    EXPECT_EQ(fLinhaModalidade(" ", 3), 0);
    EXPECT_EQ(fLinhaModalidade("", 5), 0);
    EXPECT_EQ(fLinhaModalidade("1", 3), 2);
    EXPECT_EQ(fLinhaModalidade("4", 3), 0);
    EXPECT_EQ(fLinhaModalidade("4", 5), 5);
    // Ties the computed index to the real list, so a line added or moved there shows up here.
    EXPECT_EQ(fLinhasModIcms()[fLinhaModalidade("3", 3)], "3 - VALOR DA OPERAÇÃO");
    EXPECT_EQ(fLinhaCstIpi("50"), 0);
    EXPECT_EQ(fLinhaCstIpi("99"), 6);
    EXPECT_EQ(fLinhaCstIpi("49"), -1);
    // An empty CST must select no line; as a prefix, empty text would match the first one.
    EXPECT_EQ(fLinhaCstIpi(""), -1);
    EXPECT_EQ(fLinhasOrigem().size(), 9);
}
