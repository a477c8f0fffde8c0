/*
 * Checks the code and display helpers against fixed texts: first the header's own examples, then
 * tables of typed and stored forms, then the state list.
 */
#include "registers/register_codes.h"

#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

TEST(RegisterCodes, TheHeadersExamples)
{
    EXPECT_EQ(CodigoCadastro(42), "00042");
    // Codes 42 and 43 count as taken, so 44 is the first free one; the omitted third argument
    // makes CodigoCadastro build them.
    const TCodigoProposto p = ProximoCodigo(41, [](const QString &c) { return c == "00042" || c == "00043"; });
    EXPECT_EQ(p.numero, 44);
    EXPECT_EQ(p.codigo, "00044");
    EXPECT_EQ(CEPExibido("12345678"), "12345-678");
    EXPECT_EQ(FoneExibido("31988887777"), "(31)988887777");
}

TEST(RegisterCodes, TypedCodesAndStoredFormsShown)
{
    struct Caso {
        const char *digitado, *codigo;
    };
    for (const Caso &c : {Caso{"42", "00042"}, Caso{"00042", "00042"}, Caso{"7", "00007"}, Caso{"123456", "123456"}})
        EXPECT_EQ(Q(CodigoDigitado(c.digitado)), Q(QString(c.codigo))) << c.digitado;

    struct Forma {
        const char *guardado, *cep, *fone;
    };
    // Each stored text goes through both formatters, whether or not it suits them: "(31)988887777"
    // has no "-" in sixth place, so as a CEP it becomes its first five characters, "-" and the
    // next three.
    const Forma formas[] = {
        {"12345678", "12345-678", "(12)345678"},
        {"12345-678", "12345-678", "(12)345-678"},
        {"(31)988887777", "(31)9-888", "(31)988887777"},
        {"3133334444", "31333-344", "(31)33334444"},
        {"", "-", "()"},
    };
    for (const Forma &f : formas) {
        EXPECT_EQ(Q(CEPExibido(f.guardado)), Q(QString(f.cep))) << f.guardado;
        EXPECT_EQ(Q(FoneExibido(f.guardado)), Q(QString(f.fone))) << f.guardado;
    }
    EXPECT_EQ(Q(FoneExibido("319888877770000")), Q(QString("(31)988887777"))); // characters 3 to 11
}

TEST(RegisterCodes, TheStateListHasAnEmptyEntryAndTheStatesInOrder)
{
    const QStringList &ufs = EntradasUF();
    ASSERT_EQ(ufs.size(), 28);
    EXPECT_EQ(ufs.first(), "");
    EXPECT_EQ(ufs.mid(1, 4), QStringList({"AC", "AL", "AP", "AM"}));
    EXPECT_EQ(ufs.mid(24), QStringList({"SC", "SP", "SE", "TO"}));
}
