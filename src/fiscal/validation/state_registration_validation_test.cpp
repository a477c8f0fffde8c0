/*
 * Pins the state registration check through its message form, its bool form and a validator
 * object, the last where the padded number or the computed digit matters. Most tests run a table
 * whose rows give a state, a number as typed and the exact text or digit expected. The refusals
 * cover an empty number, the state, the characters, the length and the digits allowed at a place;
 * the check digits have tables of their own. The word for exempt is accepted even with a state
 * that would be refused.
 */
#include "fiscal/validation/document_validator.h"
#include "fiscal/validation/state_registration_validation.h"
#include "fiscal/validation/validation_test_support.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

#include <string>

using namespace FisValidador;
using namespace validationtest;

namespace {

struct IeCase {
    const char *uf, *ie, *msg;  // msg "" when valid
};

// Runs the rule on a validator so that the padded number and the digits
// can be looked at.
struct Resultado {
    bool ok;
    std::string msg, validado, digito;
};
// Sets the document last, when the kind, the options and the state are already in place. Validar
// has to run before the getters, because until then MsgErro holds the notice that it was not
// called. The results are copied out as plain strings, so they outlive the local validator.
Resultado Checar(const char *uf, const char *ie, bool exibe = false, bool ajustar = false)
{
    TFisValidador v;
    v.SetTipoDocto(docInscEst);
    v.SetExibeDigitoCorreto(exibe);
    v.SetAjustarTamanho(ajustar);
    v.SetComplemento(Q(uf));
    v.SetDocumento(Q(ie));
    const bool ok = v.Validar();
    return {ok, S(v.MsgErro()), S(v.DoctoValidado()), S(v.DigitoCalculado())};
}

} // namespace

TEST(ValidarIE, HeaderExample)
{
    EXPECT_EQ(S(ValidarIE(Q("110.042.490.114"), Q("SP"))), "");
    EXPECT_TRUE(pcnAuxiliar::ValidarIE(Q("ISENTO"), Q("RJ")));
}

// A valid registration of every state (the published examples of the states
// where there is one) and the same number with a wrong check digit.
TEST(ValidarIE, EveryStateValidAndWithWrongCheckDigit)
{
    // The wrong digit is the last one, except in SP's number starting with P, where it stands
    // before the final three: P011004243002 becomes P011004244002. Where a state appears with two
    // lengths, such as RN with 9 and 10 digits, both must pass.
    struct {
        const char *uf, *valido, *errado;
    } cases[] = {
        {"AC", "01.004.823/001-12", "0100482300113"},
        {"AC", "011234555", "011234556"},
        {"AL", "240000048", "240000049"},
        {"AP", "030123459", "030123450"},  // before 030170010: p = 5, d = 0
        {"AP", "030170071", "030170072"},  // 030170010 to 030190229: p = 9, d = 1 (remainder 0 gives 1)
        {"AP", "030190231", "030190232"},  // from 030190230: p = 0, d = 0
        {"AM", "999999990", "999999991"},
        {"BA", "100000306", "100000307"},  // second digit 0: modulus 10
        {"BA", "060000032", "060000033"},  // second digit 6: modulus 11
        {"BA", "080000084", "080000085"},  // second digit 8: modulus 10 (11 would give 0)
        {"BA", "070000096", "070000097"},  // second digit 7: modulus 11 (10 would give 1)
        {"BA", "123456-63", "12345664"},   // eight digits, checked as 012345663
        {"CE", "06000001-5", "060000016"},
        {"DF", "07300001001-09", "0730000100100"},
        {"ES", "999999990", "999999991"},
        {"GO", "10.987.654-7", "109876548"},
        {"GO", "101031051", "101031052"},  // inside 101031050..101199979 remainder 1 gives 1
        {"MA", "120000385", "120000386"},
        {"MT", "0013000001-9", "00130000010"},
        {"MT", "130000019", "130000010"},  // nine digits, checked as 00130000019
        {"MS", "283123451", "283123452"},
        {"MG", "062.307.904/0081", "0623079040082"},
        {"PA", "15-999999-5", "159999996"},
        {"PB", "161234550", "161234551"},
        {"PR", "123.45678-50", "1234567851"},
        {"PE", "0321418-40", "032141841"},
        {"PE", "18.1.001.0000004-9", "18100100000040"},
        {"PE", "18100000000021", "18100000000020"},  // fourteen digits: remainder 0 gives 1
        {"PI", "191234559", "191234550"},
        {"RJ", "99.999.99-3", "99999994"},
        {"RN", "20.040.040-1", "200400402"},
        {"RN", "20.0.040.040-0", "2000400401"},
        {"RS", "224/3658792", "2243658793"},
        {"RO", "101.62521-3", "101625214"},
        {"RO", "0000000062521-3", "00000000625214"},
        {"RO", "100000001", "100000000"},            // remainder 0 gives 1
        {"RO", "00000000000001", "00000000000000"},
        {"RR", "24006628-1", "240066282"},
        {"SC", "251.040.852", "251040853"},
        {"SP", "110.042.490.114", "110042490115"},
        {"SP", "P-01100424.3/002", "P011004244002"},
        {"SE", "27123456-3", "271234564"},
        {"TO", "29.01.022783-6", "29010227837"},
        {"TO", "123456754", "123456755"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(S(ValidarIE(Q(c.valido), Q(c.uf))), "") << c.uf << " " << c.valido;
        EXPECT_TRUE(pcnAuxiliar::ValidarIE(Q(c.valido), Q(c.uf))) << c.uf << " " << c.valido;
        // The exact text also proves that the wrong number got past the length and place checks,
        // which have messages of their own. It ends in a single dot because the correct digit is
        // shown only on request.
        EXPECT_EQ(S(ValidarIE(Q(c.errado), Q(c.uf))),
                  std::string("Insc.Estadual inválida para ") + c.uf + " Dígito verificador inválido.")
            << c.errado;
        EXPECT_FALSE(pcnAuxiliar::ValidarIE(Q(c.errado), Q(c.uf))) << c.uf << " " << c.errado;
    }
}

TEST(ValidarIE, Refusals)
{
    // P gets through the character check in first place but not in second: 1P1004249011 fails on
    // characters, while P99999999 gets as far as AM's rule for digit 1. EX passes as a state but
    // has an expected length of 0, so 123 fails on length. Rows such as AL 250000048 change one
    // place of a valid number, here 240000048, and must report that place.
    const IeCase cases[] = {
        {"SP", "", "Inscrição Estadual não pode ser vazio."},
        {"", "110042490114", "Informe a UF no campo Complemento"},
        {"sp", "110042490114", "UF inválido: sp"},
        {" SP", "110042490114", "UF inválido:  SP"},
        {"XX", "110042490114", "UF inválido: XX"},
        {"SP", "110 042 490 114", "Caracteres inválidos na Inscrição Estadual"},
        {"SP", "11004249011A", "Caracteres inválidos na Inscrição Estadual"},
        {"SP", "1P1004249011", "Caracteres inválidos na Inscrição Estadual"},
        {"SP", "1", "Caracteres inválidos na Inscrição Estadual"},
        {"SP", "1100424901145",
         "Insc.Estadual inválida para SP Tamanho inválido: Esperado 12 caracteres, mas foram digitados somente 13 caracteres."},
        {"RJ", "999999930",
         "Insc.Estadual inválida para RJ Tamanho inválido: Esperado 8 caracteres, mas foram digitados somente 9 caracteres."},
        {"EX", "123",
         "Insc.Estadual inválida para EX Tamanho inválido: Esperado 0 caracteres, mas foram digitados somente 3 caracteres."},
        {"AC", "1100482300112", "Insc.Estadual inválida para AC Dígito 1 deveria ser 0 "},
        {"AL", "250000048", "Insc.Estadual inválida para AL Dígito 2 deveria ser 4 "},
        {"AM", "P99999999", "Insc.Estadual inválida para AM Dígito 1 deveria ser 0-9 "},
        {"RJ", "P9999999", "Insc.Estadual inválida para RJ Dígito 1 deveria ser 1,7,8,9 "},
        {"RJ", "29999993", "Insc.Estadual inválida para RJ Dígito 1 deveria ser 1,7,8,9 "},
        {"DF", "0930000100109", "Insc.Estadual inválida para DF Dígito 2 deveria ser 7,8 "},
        {"GO", "129876547", "Insc.Estadual inválida para GO Dígito 2 deveria ser 0,1,5 "},
        {"PE", "18000100000049", "Insc.Estadual inválida para PE Dígito 3 deveria ser 1-9 "},
        {"RO", "001625213", "Insc.Estadual inválida para RO Dígito 1 deveria ser 1-9 "},
        {"TO", "29510227836", "Insc.Estadual inválida para TO Dígito 3 deveria ser 0,9 "},
        {"TO", "29040227836", "Insc.Estadual inválida para TO Dígito 4 deveria ser 1,2,3,9 "},
    };
    for (const IeCase &c : cases) {
        EXPECT_EQ(S(ValidarIE(Q(c.ie), Q(c.uf))), c.msg) << c.uf << " " << c.ie;
        EXPECT_FALSE(pcnAuxiliar::ValidarIE(Q(c.ie), Q(c.uf))) << c.uf << " " << c.ie;
    }
}

TEST(ValidarIE, IsentoForAnyComplement)
{
    // The empty and unknown states would be refused with a number, so the exempt word has to win
    // over the state check. Case and outer blanks do not matter, but ISENTA is treated as a number
    // and fails on its letters.
    for (const char *ie : {"ISENTO", "isento", " Isento "})
        for (const char *uf : {"SP", "", "XX", "sp", "EX"})
            EXPECT_EQ(S(ValidarIE(Q(ie), Q(uf))), "") << ie << " / " << uf;
    EXPECT_EQ(S(ValidarIE(Q("ISENTA"), Q("SP"))), "Caracteres inválidos na Inscrição Estadual");
}

TEST(ValidarIE, StatePaddingIsKeptInDoctoValidado)
{
    // BA turns eight digits into nine and MT turns nine into eleven with AjustarTamanho off, so
    // DoctoValidado differs from what was typed.
    Resultado r = Checar("BA", "123456-63");
    EXPECT_TRUE(r.ok) << r.msg;
    EXPECT_EQ(r.validado, "012345663");
    r = Checar("MT", "130000019");
    EXPECT_TRUE(r.ok) << r.msg;
    EXPECT_EQ(r.validado, "00130000019");
    // ten MT digits are not padded without AjustarTamanho
    r = Checar("MT", "0130000019");
    EXPECT_EQ(r.msg, "Insc.Estadual inválida para MT Tamanho inválido: Esperado 11 caracteres, mas foram "
                     "digitados somente 10 caracteres.");
}

TEST(ValidarIE, AjustarTamanhoPadsToTheStateLength)
{
    // Eight AM digits gain one zero on the left and pass. A longer number loses its end before it
    // is checked, so 4123455300 is judged as 412345530.
    Resultado r = Checar("AM", "41234553", false, true);
    EXPECT_TRUE(r.ok) << r.msg;
    EXPECT_EQ(r.validado, "041234553");
    r = Checar("MT", "130000019", false, true);
    EXPECT_TRUE(r.ok) << r.msg;
    r = Checar("AM", "4123455300", false, true);  // cut to its first 9
    EXPECT_EQ(r.validado, "412345530");
    EXPECT_FALSE(r.ok);
}

TEST(ValidarIE, RangeBoundsOfApAndGoAreInclusive)
{
    struct {
        const char *uf, *ie, *digito;
    } cases[] = {
        {"AP", "030170009", "7"},  // last below the middle range: p = 5
        {"AP", "030170010", "1"},  // first of the middle range: p = 9 (5 outside)
        {"AP", "030190229", "5"},  // last of the middle range (3 outside)
        {"AP", "030190230", "1"},  // first with p = 0 (3 in the middle range)
        {"GO", "101031050", "1"},  // remainder 1 gives 1 from the first bound (0 outside)
        {"GO", "101199979", "1"},
    };
    for (const auto &c : cases) {
        const Resultado r = Checar(c.uf, c.ie);
        EXPECT_EQ(r.digito, c.digito) << c.uf << " " << c.ie;
        // None of the six numbers ends in its computed digit, so ok is expected false in each row
        // and the digit alone tells which range was used. Index 8 is the ninth and last character;
        // a row of another length would need a different index.
        EXPECT_EQ(r.ok, c.ie[8] == c.digito[0]) << c.uf << " " << c.ie;
    }
}

// SP checks its ninth digit first and its twelfth second, and the run ends at the first mismatch.
// DigitoCalculado therefore holds one digit, that of the last round run, unlike the CPF and CNPJ
// rules, which give both. For MG, 0623079040091 stops at the twelfth place, where 8 was due; the
// valid number goes on and leaves 1.
TEST(ValidarIE, ExibeDigitoCorretoReportsTheFailingRound)
{
    // wrong second digit: only that digit is reported
    Resultado r = Checar("SP", "110042490115", true);
    EXPECT_EQ(r.msg, "Insc.Estadual inválida para SP Dígito verificador inválido... Calculado: 4");
    EXPECT_EQ(r.digito, "4");
    // wrong first digit stops before the second
    r = Checar("SP", "110042491114", true);
    EXPECT_EQ(r.msg, "Insc.Estadual inválida para SP Dígito verificador inválido... Calculado: 0");
    EXPECT_EQ(r.digito, "0");
    r = Checar("MG", "0623079040091", true);
    EXPECT_EQ(r.msg, "Insc.Estadual inválida para MG Dígito verificador inválido... Calculado: 8");
    // valid: the last round's digit
    r = Checar("MG", "0623079040081", true);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.digito, "1");
}
