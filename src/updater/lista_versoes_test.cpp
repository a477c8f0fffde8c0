/*
 * Feeds literal list texts to the parser and compares the package names, digests and history it
 * returns, then checks the rules for versions and package names and the lookup of products. Each
 * test builds its own input and shares no state with the others, so their order does not matter.
 * The loops stream the input into the failure message, which tells the cases apart.
 */
#include "updater/lista_versoes.h"
#include "updater/produtos.h"

#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

TEST(ListaVersoes, ReadsTheNamesOfTheSectionAndTheHistory)
{
    // NAO_E_PACOTE.7z stands after the empty line that closes the section and before the first
    // "[REG", so it must appear in neither list.
    const TListaVersoes l = LerListaVersoes(
        "  VERSOES  \r\n[HISTORICO ARQUIVO VERSAO]\r\n VNFISC_NF201901011200.7z \r\nVNFISC_NF202612161030.7z\r\n\r\n"
        "NAO_E_PACOTE.7z\r\n[REG 1]\r\n  - CORRIGIDO O CUPOM  \r\n\r\n[REG 2]\r\n");
    EXPECT_EQ(l.pacotes, QStringList({"VNFISC_NF201901011200.7z", "VNFISC_NF202612161030.7z"}));
    EXPECT_EQ(l.Recente(), "VNFISC_NF202612161030.7z");
    EXPECT_EQ(l.historico, QStringList({"[REG 1]", "- CORRIGIDO O CUPOM", "", "[REG 2]"}));
    EXPECT_EQ(VersaoDoPacote(l.Recente(), " FISC_NF "), "202612161030");
}

TEST(ListaVersoes, TheSectionEndsAtAnEmptyLineAHistoryLineOrTheEndOfTheText)
{
    struct Caso {
        const char *texto;
        QStringList pacotes;
        QStringList historico;
    } casos[] = {
        {"[HISTORICO ARQUIVO VERSAO]\nA.7z\nB.7z\n\nC.7z\n", {"A.7z", "B.7z"}, {}},
        {"[HISTORICO ARQUIVO VERSAO]\nA.7z\n[REG 9]\nB.7z", {"A.7z"}, {"[REG 9]", "B.7z"}},
        // Not closed by an empty line: the end of the text ends the names.
        {"[HISTORICO ARQUIVO VERSAO]\rA.7z\rB.7z", {"A.7z", "B.7z"}, {}},
        {"[HISTORICO ARQUIVO VERSAO]\n", {}, {}},
        {"A.7z\n[REG", {}, {"[REG"}},
        {"", {}, {}},
    };
    // A line may end in CR LF, LF or a lone CR. The "[REG" line that closes the section is itself
    // the first history line, so B.7z after it counts as history and not as a package.
    for (const Caso &c : casos) {
        const TListaVersoes l = LerListaVersoes(QString::fromUtf8(c.texto));
        EXPECT_EQ(l.pacotes, c.pacotes) << c.texto;
        EXPECT_EQ(l.historico, c.historico) << c.texto;
    }
}

TEST(ListaVersoes, APackageLineMayEndInItsSha256)
{
    // Both digests have 64 digits (16 times 4 for b); b is in upper case to show that the parser
    // lowers it.
    const QString a(64, u'a'), b = QStringLiteral("0123456789ABCDEF").repeated(4);
    const TListaVersoes l = LerListaVersoes("[HISTORICO ARQUIVO VERSAO]\r\nVNFISC_NF201901011200.7z " + a +
                                            "\r\nVNFISC_NF 2026.7z\r\nVNFISC_NF202612161030.7z\t  " + b + "  \r\n" +
                                            "VNFISC_NF202612161031.7z " + b.left(63) + "\r\n\r\n");
    EXPECT_EQ(l.pacotes, QStringList({"VNFISC_NF201901011200.7z", "VNFISC_NF 2026.7z", "VNFISC_NF202612161030.7z",
                                      "VNFISC_NF202612161031.7z " + b.left(63)}));   // 63 digits: part of the name
    // The empty entries keep each digest at the index of its package.
    EXPECT_EQ(l.sha256, QStringList({a, "", b.toLower(), ""}));
    EXPECT_EQ(l.Sha256Recente(), "");
    EXPECT_EQ(LerListaVersoes("[HISTORICO ARQUIVO VERSAO]\nX.7z " + a + "\n").Sha256Recente(), a);
    for (const char *v : {"202612161030", "000000000000"})
        EXPECT_TRUE(VersaoValida(QString::fromLatin1(v))) << v;
    // The last two have twelve characters, but a sign or a blank among them is no digit.
    for (const char *v : {"", "20261216103", "2026121610300", "2026-1216103", " 02612161030"})
        EXPECT_FALSE(VersaoValida(QString::fromLatin1(v))) << v;
}

TEST(ListaVersoes, APackageNameIsAPlainFileNameWithoutTheInterpreterCharacters)
{
    for (const char *bom : {"VNFISC_NF202612161030.7z", "VNFISC_NF 2026.zip", "pacote-1.tar"})
        EXPECT_TRUE(NomePacoteValido(QString::fromUtf8(bom))) << bom;
    for (const char *mau : {"", ".", "..", "a/b.7z", "..\\b.7z", "C:b.7z", "/etc/x", "a&b.7z", "a|b", "a<b", "a>b",
                            "a^b", "a%b", "a\"b", "a\tb"})
        EXPECT_FALSE(NomePacoteValido(QString::fromUtf8(mau))) << mau;
}

TEST(Produtos, TheArgumentGivesTheCodeAndTheTableItsProgram)
{
    EXPECT_EQ(CodigoDoArgumento("-FISCOR_NF"), "FISC_NF");
    EXPECT_EQ(CodigoDoArgumento("-FISC_NF"), "FISC_NF");
    EXPECT_EQ(CodigoDoArgumento(""), "");
    // Of 61 characters the first is dropped and the next 50 are kept.
    EXPECT_EQ(CodigoDoArgumento("-" + QString(60, u'X')), QString(50, u'X'));
    EXPECT_TRUE(ProdutoConhecido("FISC_NF"));
    // The empty code is accepted although it has no program.
    EXPECT_TRUE(ProdutoConhecido(""));
    EXPECT_FALSE(ProdutoConhecido("fisc_nf"));
    EXPECT_FALSE(ProdutoConhecido("OUTRO"));
    EXPECT_EQ(ProgramaDoProduto("FISC_NF"), "vnFiscor");
    EXPECT_EQ(ProgramaDoProduto(""), "");
}

} // namespace
