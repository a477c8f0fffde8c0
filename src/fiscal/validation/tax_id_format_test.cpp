/*
 * Pins the exact display text of tax numbers, postal codes, masks and phones, mostly from tables
 * of input and output. Many rows use short, long or empty input, since the formatters pad or cut
 * instead of refusing.
 */
#include "fiscal/validation/tax_id_format.h"
#include "fiscal/validation/validation_test_support.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

#include <string>

using namespace FisValidador;
using namespace validationtest;

namespace {

struct FormatCase {
    const char *in, *out;
};

} // namespace

TEST(FormatarDocumento, HeaderExample)
{
    EXPECT_EQ(S(FormatarCNPJ(Q("11222333000181"))), "11.222.333/0001-81");
    EXPECT_EQ(S(FormatarCEP(1310100)), "01310-100");
    EXPECT_EQ(S(FormatarFone(Q("33334444"), Q("11"))), "(11)3333-4444");
}

TEST(FormatarDocumento, CpfCnpj)
{
    // A short CPF gains zeros on the left, and a long one keeps its first 11 digits, so
    // 1234567890123 loses its last two. Empty input gives zeros here, unlike in the function that
    // chooses between CPF and CNPJ.
    const FormatCase cpf[] = {
        {"52998224725", "529.982.247-25"}, {"529.982.247-25", "529.982.247-25"},
        {"1234", "000.000.012-34"},        {"1234567890123", "123.456.789-01"},
        {"", "000.000.000-00"},
    };
    for (const FormatCase &c : cpf)
        EXPECT_EQ(S(FormatarCPF(Q(c.in))), c.out) << c.in;

    const FormatCase cnpj[] = {
        {"11222333000181", "11.222.333/0001-81"},
        {"191", "00.000.000/0001-91"},
        {"", "00.000.000/0000-00"},
        {"112223330001819", "11.222.333/0001-81"},
        // an alphanumeric CNPJ, "AA.AAA.AAA/AAAA-00", lower case as upper
        {"12ABC34501DE35", "12.ABC.345/01DE-35"},
        {"12.abc.345/01de-35", "12.ABC.345/01DE-35"},
        {"ABC34501DE56", "00.ABC.345/01DE-56"},
    };
    for (const FormatCase &c : cnpj)
        EXPECT_EQ(S(FormatarCNPJ(Q(c.in))), c.out) << c.in;

    // Exactly 14 characters make a CNPJ, so 191 and the 13 digits both come out as a CPF. Input
    // without a digit gives an empty text, not a row of zeros.
    const FormatCase either[] = {
        {"", ""},
        {"abc", ""},
        {"11.222.333/0001-81", "11.222.333/0001-81"},
        {"52998224725", "529.982.247-25"},
        {"1234567890123", "123.456.789-01"},
        {"191", "000.000.001-91"},
        {"12abc34501de35", "12.ABC.345/01DE-35"},
    };
    for (const FormatCase &c : either)
        EXPECT_EQ(S(FormatarCNPJouCPF(Q(c.in))), c.out) << c.in;

    // The label follows the digits, whatever the formatting.
    const FormatCase rotulos[] = {
        {"", ""},         {"abc", ""},
        {"12345678909", "CPF"},      {"123.456.789-09", "CPF"},
        {"11222333000181", "CNPJ"},  {"11.222.333/0001-81", "CNPJ"},
        {" 11 222 333 0001 81 ", "CNPJ"}, {"191", "CPF"},
        {"12.ABC.345/01DE-35", "CNPJ"},
    };
    for (const FormatCase &c : rotulos)
        EXPECT_EQ(S(RotuloCNPJouCPF(Q(c.in))), c.out) << c.in;
}

TEST(FormatarDocumento, Cep)
{
    // 123 is filled twice, to 00123 and then to 00123000. Seven digits get one zero in front, and
    // a ninth digit is dropped from the end.
    const FormatCase cases[] = {
        {"01310100", "01310-100"}, {"01310-100", "01310-100"}, {"12345", "12345-000"},
        {"123", "00123-000"},      {"1310100", "01310-100"},   {"123456789", "12345-678"},
        {"", "00000-000"},
    };
    for (const FormatCase &c : cases)
        EXPECT_EQ(S(FormatarCEP(Q(c.in))), c.out) << c.in;
    EXPECT_EQ(S(FormatarCEP(12345)), "12345-000");
    EXPECT_EQ(S(FormatarCEP(0)), "00000-000");
}

TEST(FormatarDocumento, MascaraNumerica)
{
    // The value is trimmed first, so outer blanks take up no place in the mask. With five places
    // for 1234567 the leading 1 and 2 are lost, because filling from the right keeps the end.
    struct {
        const char *valor, *mascara, *out;
    } cases[] = {
        {"12345", "**.***-*", "01.234-5"},
        {" 12345 ", "**.***-*", "01.234-5"},
        {"1234567", "***-**", "345-67"},
        {"", "(**)", "(00)"},
        {"12", "", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(S(FormatarMascaraNumerica(Q(c.valor), Q(c.mascara))), c.out) << c.valor << " " << c.mascara;
}

TEST(FormatarDocumento, Fone)
{
    // The area code joins numbers of at most nine digits and is ignored when there are only zeros.
    // 55011987654321 has a trunk zero after the country code, which goes before the mask is
    // picked; 3333444 is one digit short of its mask and gains a zero.
    struct {
        const char *fone, *ddd, *out;
    } cases[] = {
        {"1133334444", "", "(11)3333-4444"},
        {"(11) 98765-4321", "", "(11)98765-4321"},
        {"08001234567", "", "0800-123-4567"},
        // a trunk prefix is not a free-call number
        {"011 3333-4444", "", "(11)3333-4444"},
        {"33334444", "11", "(11)3333-4444"},
        {"987654321", "", "98765-4321"},
        {"987654321", "21", "(21)98765-4321"},
        {"3333444", "", "0333-3444"},
        {"551133334444", "", "+55(11)3333-4444"},
        {"5511987654321", "", "+55(11)98765-4321"},
        {"55011987654321", "", "+55(11)98765-4321"},
        {"5501133334444", "", "+55(11)3333-4444"},
        {"", "11", ""},
        {"000", "11", ""},
        {"0", "", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(S(FormatarFone(Q(c.fone), Q(c.ddd))), c.out) << c.fone << " / " << c.ddd;
}
