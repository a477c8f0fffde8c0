/*
 * Checks the import rules as plain function calls, without window or database. The first test
 * repeats the examples of the header, so the two must be changed together. The others cover
 * precedence among payment codes, the fallbacks for unlisted codes and the joining of folder and
 * file name.
 */
#include "issuing/tools/nfce_import_rules.h"

#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

TEST(NFCeImportRules, HeaderExample)
{
    EXPECT_EQ(fTipoPagamento({"03", "01"}), 1);
    EXPECT_EQ(fDescFormaPagamento(4), "CARTÃO DE DEBITO");
    EXPECT_EQ(fCstGravado("102", "0", ""), "102");
    EXPECT_EQ(fCstGravado("0", "0", "60"), "060");
    EXPECT_EQ(fStatusNF(101), "CANCELADA");
    EXPECT_EQ(fCamXML("/home/loja/xml/", "/home/loja/xml/n.xml"), "/home/loja/xml/n.xml");
}

TEST(NFCeImportRules, PaymentTypeFromTheCodes)
{
    // The pairs in both orders separate two rules: 03 with 01 gives 1 either way, while for 90 and
    // 99 the later code decides, giving 2 or 4. Code 16 and the empty list give no value at all,
    // which differs from 0.
    const std::pair<QStringList, std::optional<int>> casos[] = {
        {{"03", "01"}, 1}, {{"01", "03"}, 1}, {{"90"}, 4},       {{"99"}, 2},       {{"01", "90"}, 0},
        {{"04"}, 0},       {{"15"}, 1},       {{"90", "99"}, 2}, {{"99", "90"}, 4}, {{"16"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto &[codigos, tipo] : casos)
        EXPECT_EQ(fTipoPagamento(codigos), tipo) << codigos.join(u'+').toStdString();
}

TEST(NFCeImportRules, StoredTextsOfCodes)
{
    // An empty CSOSN falls back to origin plus CST, while the next case ignores both since a CSOSN
    // is present.
    EXPECT_EQ(fCstGravado("", "0", "00"), "000");
    EXPECT_EQ(fCstGravado("500", "2", "00"), "500");
    EXPECT_EQ(fDescFormaPagamento(1), "DINHEIRO");
    EXPECT_EQ(fDescFormaPagamento(99), "OUTROS");
    EXPECT_EQ(fDescFormaPagamento(17), "OUTROS");   // outside the table: the column may not be empty
    EXPECT_EQ(fStatusNF(100), "AUTORIZADA");
    EXPECT_EQ(fStatusNF(0), "GERADA");
    EXPECT_EQ(fStatusNF(999), "DESCONHECIDO");
    EXPECT_FALSE(fStatusConhecido(999));
}

TEST(NFCeImportRules, AFolderWithAndWithoutItsFinalSeparatorGivesOnePath)
{
    EXPECT_EQ(fCamXML("/home/loja/xml", "/home/loja/xml/a.xml"), "/home/loja/xml/a.xml");
    EXPECT_EQ(fCamXML("/home/loja/xml/", "/home/loja/xml/a.xml"), "/home/loja/xml/a.xml");
    EXPECT_EQ(fObterNomeXML("/home/loja/xml/a.xml"), "a.xml");
    EXPECT_EQ(fObterNomeXML("a.xml"), "a.xml");
}
