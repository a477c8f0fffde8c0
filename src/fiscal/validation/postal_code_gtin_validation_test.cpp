/*
 * Checks the GTIN and CEP rules both through the free functions and through a configured validator
 * object. Tables of literal inputs fix the exact message texts, so rewording a message breaks
 * them. A generated run compares ValidarGTIN with the validator, which guards the two separate
 * check-digit computations against drifting apart. Where the validator is used directly, type,
 * options and document are set before Validar, and the results are read afterwards.
 */
#include "fiscal/validation/document_validator.h"
#include "fiscal/validation/postal_code_gtin_validation.h"

#include "fiscal/validation/validation_test_support.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace FisValidador;
using namespace validationtest;

namespace {

} // namespace

TEST(ValidarGTIN, HeaderExample)
{
    EXPECT_EQ(S(ValidarGTIN(Q("7891000315507"))), "");
    EXPECT_EQ(S(ValidarDocumento(docCEP, Q("01310-100"), Q("SP"))), "");
}

TEST(ValidarGTIN, Messages)
{
    const char *const somenteNumeros = "Código GTIN inválido, o código GTIN deve conter somente números.";
    const char *const tamanho = "Código GTIN inválido, o código GTIN deve ter 8, 12, 13 ou 14 caracteres.";
    // The cases also fix which error wins: a non-digit is reported before a wrong length, so the
    // eight characters of SEM GTIN and the 14 of 7891000 315507 both give the digits message.
    // Eight zeros pass because a sum of 0 gives the digit 0.
    struct {
        const char *gtin, *msg;
    } cases[] = {
        {"7891000315507", ""},    // GTIN-13
        {"96385074", ""},         // GTIN-8
        {"036000291452", ""},     // GTIN-12 (UPC-A)
        {"17891000315504", ""},   // GTIN-14
        {"00000000", ""},
        {"7891000315508", "Código GTIN inválido."},
        {"96385075", "Código GTIN inválido."},
        {"17891000315505", "Código GTIN inválido."},
        {"78910003155", tamanho},
        {"789100031550712", tamanho},
        {"7891000 315507", somenteNumeros},
        {"789100031550A", somenteNumeros},
        {"SEM GTIN", somenteNumeros},
        {"", "GTIN não pode ser vazio."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(S(ValidarGTIN(Q(c.gtin))), c.msg) << c.gtin;
}

// ValidarGTIN answers a well-formed code without building a validator; the
// answer must be the validator's for every length and every check digit.
TEST(ValidarGTIN, QuickAnswerIsTheValidators)
{
    // A fixed seed makes each run produce the same codes, so a failure can be repeated. The
    // unsigned arithmetic wraps by definition.
    uint32_t semente = 12345;
    // Length 7 is not a GTIN length; it makes the comparison cover the error path as well.
    for (int tamanho : {7, 8, 12, 13, 14}) {
        for (int i = 0; i < 200; ++i) {
            QString base;
            for (int j = 0; j < tamanho - 1; ++j) {
                semente = semente * 1103515245u + 12345u;
                base += QChar(u'0' + (semente >> 16) % 10);
            }
            // All ten final digits are tried on each base; for a valid length exactly one of them
            // is right.
            for (char16_t digito = u'0'; digito <= u'9'; ++digito) {
                const QString gtin = base + QChar(digito);
                EXPECT_EQ(S(ValidarGTIN(gtin)), S(ValidarDocumento(docGTIN, gtin, QString()))) << S(gtin);
            }
        }
    }
}

TEST(ValidarGTIN, ExibeDigitoCorreto)
{
    TFisValidador v;
    v.SetTipoDocto(docGTIN);
    v.SetExibeDigitoCorreto(true);
    // The right final digit is 7, so the 0 given here fails and the option adds the computed digit
    // to the message.
    v.SetDocumento(Q("7891000315500"));
    EXPECT_FALSE(v.Validar());
    EXPECT_EQ(S(v.MsgErro()), "Código GTIN inválido. Dígito calculado: 7");
    EXPECT_EQ(S(v.DigitoCalculado()), "7");
}

TEST(ValidarCEP, RangesOfTheStates)
{
    // The cases sit on range edges and on states with split ranges. The hyphen in 01310-100 is
    // accepted, while a blank inside the number is not. The number 0131010 fails on length because
    // this path does not pad.
    struct {
        const char *cep, *uf, *msg;
    } cases[] = {
        {"01310-100", "SP", ""},
        {"01310100", "", ""},
        {"01310100", "RJ", "CEP inválido para RJ !"},
        {"01000000", "SP", ""},
        {"00999999", "SP", "CEP inválido para SP !"},
        {"00999999", "", "CEP inválido !"},
        {"20000000", "RJ", ""},
        {"68899999", "PA", ""},
        {"68900000", "AP", ""},
        {"68900000", "PA", "CEP inválido para PA !"},
        {"69350000", "RR", ""},
        {"69500000", "AM", ""},    // AM has two ranges around RR
        {"72900000", "GO", ""},    // GO lies between two DF ranges
        {"73100000", "DF", ""},
        {"76850000", "RO", ""},
        {"78899999", "MT", ""},
        {"78900000", "MT", "CEP inválido para MT !"},
        {"78950000", "", "CEP inválido !"},
        {"79000000", "MS", ""},
        {"99999999", "RS", ""},
        {"01310100", " SP ", ""},
        {"01310100", " sp ", "UF inválido: sp"},
        {"01310100", "EX", "CEP inválido para EX !"},
        {"0131010", "SP", "CEP deve ter 8 dígitos. (Apenas números)"},
        {"01310 100", "SP", "CEP deve ter 8 dígitos. (Apenas números)"},
        {"", "SP", "CEP não pode ser vazio."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(S(ValidarDocumento(docCEP, Q(c.cep), Q(c.uf))), c.msg) << c.cep << " / " << c.uf;
}

TEST(ValidarCEP, AjustarTamanhoAndTrimmedComplement)
{
    TFisValidador v;
    v.SetTipoDocto(docCEP);
    v.SetAjustarTamanho(true);
    v.SetComplemento(Q(" SP "));
    // Seven digits remain without the hyphen, and SetAjustarTamanho lets the rule pad them to
    // 01310100. The padded number and the trimmed state can both be read back after Validar.
    v.SetDocumento(Q("1310-100"));
    EXPECT_TRUE(v.Validar()) << S(v.MsgErro());
    EXPECT_EQ(S(v.DoctoValidado()), "01310100");
    EXPECT_EQ(S(v.Complemento()), "SP");
}
