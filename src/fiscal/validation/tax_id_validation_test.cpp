/*
 * Pins the messages of the CPF, CNPJ and state checks and the behaviour of the validator object
 * behind them. The CPF and CNPJ message tables compare the exact text and then require the bool
 * form to agree. The object tests follow one cycle: options first, then SetDocumento, which cleans
 * the text and clears the old result, then Validar, after which the message and digits can be
 * read. The last tests cover failure reporting and ownership.
 */
#include "fiscal/validation/check_digit.h"
#include "fiscal/validation/document_validator.h"
#include "fiscal/validation/tax_id_validation.h"

#include <QStringList>

#include "fiscal/validation/validation_test_support.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace FisValidador;
using namespace validationtest;

namespace {

struct DocCase {
    const char *doc;
    const char *msg;  // "" when valid
};

} // namespace

TEST(ValidarCPF, HeaderExample)
{
    EXPECT_EQ(S(ValidarCPF(Q("529.982.247-25"))), "");
    EXPECT_EQ(S(ValidarCNPJ(Q("11222333000180"))), "CNPJ inválido.");
    EXPECT_TRUE(pcnAuxiliar::ValidarCNPJouCPF(Q("11222333000181")));
}

TEST(ValidarCPF, Messages)
{
    // The two wrong numbers differ from 52998224725 in one check digit each, the second and then
    // the first. Outer blanks are trimmed and ./- are ignored, but inner blanks stay and break the
    // digits-only rule. Input of ignored characters alone counts as empty.
    const DocCase cases[] = {
        {"52998224725", ""},
        {"111.444.777-35", ""},
        {"529/982/247-25", ""},
        {" 01234567890 ", ""},
        {"52998224726", "CPF inválido."},
        {"52998224715", "CPF inválido."},
        {"11111111111", "CPF inválido !"},
        {"000.000.000-00", "CPF inválido !"},
        {"529 982 247 25", "CPF deve ter 11 dígitos. (Apenas números)"},
        {"5299822472", "CPF deve ter 11 dígitos. (Apenas números)"},
        {"529982247250", "CPF deve ter 11 dígitos. (Apenas números)"},
        {"5299822472A", "CPF deve ter 11 dígitos. (Apenas números)"},
        {"", "CPF não pode ser vazio."},
        {".-/", "CPF não pode ser vazio."},
    };
    for (const DocCase &c : cases) {
        EXPECT_EQ(S(ValidarCPF(Q(c.doc))), c.msg) << c.doc;
        // An empty expected text means valid, so the bool form must be true exactly then.
        EXPECT_EQ(pcnAuxiliar::ValidarCPF(Q(c.doc)), *c.msg == 0) << c.doc;
    }
}

TEST(ValidarCNPJ, Messages)
{
    // The right digits for 112223330001 are 81, so 80 fails in the second and 91 in the first.
    const DocCase cases[] = {
        {"11222333000181", ""},
        {"11.444.777/0001-61", ""},
        {"11222333000180", "CNPJ inválido."},
        {"11222333000191", "CNPJ inválido."},
        {"00000000000000", "CNPJ inválido."},
        // not refused as repeated digits, but by its check digits (right ones: 80)
        {"11111111111111", "CNPJ inválido."},
        {"1122233300018", "CNPJ deve ter 14 caracteres: 12 letras ou números e 2 dígitos."},
        // an inner blank is a character of no CNPJ
        {"11 222 333 0001 81", "CNPJ com caractere inválido: \" \"."},
        {"", "CNPJ não pode ser vazio."},
    };
    for (const DocCase &c : cases) {
        EXPECT_EQ(S(ValidarCNPJ(Q(c.doc))), c.msg) << c.doc;
        EXPECT_EQ(pcnAuxiliar::ValidarCNPJ(Q(c.doc)), *c.msg == 0) << c.doc;
    }
}

TEST(ValidarCNPJouCPF, ChoosesTheRuleByDigitCount)
{
    // The border is 12 characters without punctuation: 12 and 13 get the CNPJ length message,
    // while 11 get the CPF one even with letters, as in 12ABC34501D.
    const DocCase cases[] = {
        {"529.982.247-25", ""},
        {"11.222.333/0001-81", ""},
        {"112223330001", "CNPJ deve ter 14 caracteres: 12 letras ou números e 2 dígitos."},
        {"1122233300018", "CNPJ deve ter 14 caracteres: 12 letras ou números e 2 dígitos."},
        // letters count: an alphanumeric CNPJ goes to the CNPJ rule
        {"12.ABC.345/01DE-35", ""},
        {"12ABC34501D", "CPF deve ter 11 dígitos. (Apenas números)"},
        {"5299822472", "CPF deve ter 11 dígitos. (Apenas números)"},
        {"11111111111111", "CNPJ inválido."},
    };
    for (const DocCase &c : cases) {
        EXPECT_EQ(S(ValidarCNPJouCPF(Q(c.doc))), c.msg) << c.doc;
        EXPECT_EQ(pcnAuxiliar::ValidarCNPJouCPF(Q(c.doc)), *c.msg == 0) << c.doc;
    }
}

// The alphanumeric CNPJ (NT Conjunta 2025.001): each character weighs its
// ASCII code minus 48 (A = 17), modulus 11 as before. The note's own example
// first (sums 459 and 424, digits 3 and 5); the numeric cases of the table
// above give what they gave.
TEST(ValidarCNPJ, AlphanumericAsTheNoteComputesIt)
{
    // The weights run from 2 to 9 from the right and then start again. 459 leaves 8 when divided
    // by 11, and 11 minus 8 is 3; with that 3 appended, 424 leaves 6 and gives 5.
    TFisCalcDigito calc;
    calc.Documento = Q("12ABC34501DE");
    calc.Alfanumerico = true;
    calc.Calcular();
    EXPECT_EQ(calc.SomaDigitos(), 459);
    EXPECT_EQ(calc.DigitoFinal(), 3);
    // Alfanumerico stays set between rounds, so only the document changes.
    calc.Documento = Q("12ABC34501DE3");
    calc.Calcular();
    EXPECT_EQ(calc.SomaDigitos(), 424);
    EXPECT_EQ(calc.DigitoFinal(), 5);

    // Characters are checked before length: 12ABC_34501DE35 has 15 characters, yet the message
    // names the underscore. A letter in the thirteenth place passes the character check and fails
    // on the shape.
    const DocCase cases[] = {
        {"12.ABC.345/01DE-35", ""},
        {"12ABC34501DE35", ""},
        // lower case typed is taken as upper case
        {"12.abc.345/01de-35", ""},
        {"AAAAAAAAAAAA45", ""},
        {"ZZZZZZZZZZZZ62", ""},
        {"A0000000000032", ""},
        {"12ABC34501DE36", "CNPJ inválido."},
        // the places of a letter matter: swapped, the digits fail
        {"12BAC34501DE35", "CNPJ inválido."},
        // the check digits are digits
        {"12ABC34501DEA5", "CNPJ deve ter 14 caracteres: 12 letras ou números e 2 dígitos."},
        {"12ABC34501DE3", "CNPJ deve ter 14 caracteres: 12 letras ou números e 2 dígitos."},
        // any other character is refused, named
        {"12ABC*4501DE35", "CNPJ com caractere inválido: \"*\"."},
        {"12ÁBC34501DE35", "CNPJ com caractere inválido: \"Á\"."},
        {"12ABC_34501DE35", "CNPJ com caractere inválido: \"_\"."},
    };
    for (const DocCase &c : cases) {
        EXPECT_EQ(S(ValidarCNPJ(Q(c.doc))), c.msg) << c.doc;
        EXPECT_EQ(pcnAuxiliar::ValidarCNPJ(Q(c.doc)), *c.msg == 0) << c.doc;
    }

    TFisValidador v;
    v.SetTipoDocto(docCNPJ);
    v.SetExibeDigitoCorreto(true);
    v.SetDocumento(Q("12ABC34501DE00"));
    EXPECT_FALSE(v.Validar());
    EXPECT_EQ(S(v.MsgErro()), "CNPJ inválido... Digito calculado: 35");
    // padded like a numeric one
    v.SetAjustarTamanho(true);
    // Twelve characters become 14 with two zeros in front, before the check digits are computed.
    v.SetDocumento(Q("ABC34501DE56"));
    EXPECT_TRUE(v.Validar()) << S(v.MsgErro());
    EXPECT_EQ(S(v.DoctoValidado()), "00ABC34501DE56");
}

TEST(LimparCNPJouCPF, KeepsDigitsAndLettersUpperCased)
{
    // The cleaner drops what the CNPJ rule refuses: the asterisk in 12 ABC*345 simply disappears.
    const struct {
        const char *texto, *limpo;
        bool alfanumerico;
    } cases[] = {
        {"11.222.333/0001-81", "11222333000181", false},
        {"529.982.247-25", "52998224725", false},
        {" 12.abc.345/01de-35 ", "12ABC34501DE35", true},
        {"12 ABC*345", "12ABC345", true},
        {"", "", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(S(LimparCNPJouCPF(Q(c.texto))), c.limpo) << c.texto;
        EXPECT_EQ(CNPJAlfanumerico(Q(c.texto)), c.alfanumerico) << c.texto;
    }
}

TEST(ValidarUF, StatesAndAbroad)
{
    // Lower case passes because the validator raises the case of the document, whereas the state
    // given as complement to a registration is taken as it is.
    const DocCase cases[] = {
        {"SP", ""}, {"sp", ""}, {"Ac", ""}, {"TO", ""}, {"EX", ""},
        {"XX", "UF inválido: XX"},
        {"S P", "UF inválido: S P"},
        // a list of states is not a state
        {"AC,AL", "UF inválido: AC,AL"},
    };
    for (const DocCase &c : cases)
        EXPECT_EQ(S(ValidarDocumento(docUF, Q(c.doc), QString())), c.msg) << c.doc;
    for (const char *uf : {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                           "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"})
        EXPECT_EQ(S(ValidarDocumento(docUF, Q(uf), QString())), "") << uf;
}

TEST(Validador, AjustarTamanhoPadsCpfAndCnpj)
{
    // 191 is valid as both kinds once padded. The same option also cuts, so the 12 digits lose
    // their last one before the check.
    struct {
        TFisValTipoDocto tipo;
        const char *doc, *validado;
    } cases[] = {
        {docCPF, "1234567890", "01234567890"},
        {docCPF, "191", "00000000191"},
        {docCNPJ, "191", "00000000000191"},
        // a longer number keeps its first characters
        {docCPF, "529982247259", "52998224725"},
    };
    for (const auto &c : cases) {
        TFisValidador v;
        v.SetTipoDocto(c.tipo);
        v.SetAjustarTamanho(true);
        v.SetDocumento(Q(c.doc));
        EXPECT_TRUE(v.Validar()) << c.doc << " " << S(v.MsgErro());
        EXPECT_EQ(S(v.DoctoValidado()), c.validado);
    }
}

TEST(Validador, ExibeDigitoCorretoAppendsComputedDigits)
{
    TFisValidador v;
    v.SetExibeDigitoCorreto(true);
    // No kind is set, so the default, CPF, applies. The message shows the computed 25, not the
    // typed 26.
    v.SetDocumento(Q("529.982.247-26"));
    EXPECT_FALSE(v.Validar());
    EXPECT_EQ(S(v.MsgErro()), "CPF inválido... Dígito calculado: 25");
    EXPECT_EQ(S(v.DigitoCalculado()), "25");

    v.SetTipoDocto(docCNPJ);
    // The typed 18 is the right 81 reversed; the second digit is worked out from the computed 8,
    // not from the typed 1.
    v.SetDocumento(Q("11222333000118"));
    EXPECT_FALSE(v.Validar());
    EXPECT_EQ(S(v.MsgErro()), "CNPJ inválido... Digito calculado: 81");
    EXPECT_EQ(S(v.DigitoCalculado()), "81");
}

TEST(Validador, DocumentoResetsStateUntilValidar)
{
    TFisValidador v;
    EXPECT_EQ(S(v.IgnorarChar()), "./-");
    EXPECT_EQ(v.TipoDocto(), docCPF);
    // The text is cleaned at once, so DoctoValidado is ready before Validar, while the message
    // stays a notice until the check has run.
    v.SetDocumento(Q(" 529.982.247-25 "));
    EXPECT_EQ(S(v.MsgErro()), "Função Validar não foi chamada");
    EXPECT_EQ(S(v.DoctoValidado()), "52998224725");
    EXPECT_TRUE(v.Validar());
    EXPECT_EQ(S(v.MsgErro()), "");
    EXPECT_EQ(S(v.DigitoCalculado()), "25");

    // the same value again changes nothing
    v.SetDocumento(Q(" 529.982.247-25 "));
    // Had the equal text reset the finished check, the notice would be back here and the digits
    // gone.
    EXPECT_EQ(S(v.MsgErro()), "");
    EXPECT_EQ(S(v.DigitoCalculado()), "25");

    v.SetDocumento(Q("1"));
    EXPECT_EQ(S(v.MsgErro()), "Função Validar não foi chamada");
    EXPECT_EQ(S(v.DigitoCalculado()), "");
}

TEST(Validador, IgnorarCharAndUpperCase)
{
    TFisValidador v;
    v.SetTipoDocto(docUF);
    // Replaces the default ./- and is set before the document, since the ignored characters are
    // removed when the document is stored.
    v.SetIgnorarChar(Q("*"));
    v.SetDocumento(Q("*s*p*"));
    EXPECT_TRUE(v.Validar());
    EXPECT_EQ(S(v.DoctoValidado()), "SP");
}

TEST(Validador, PermiteVazio)
{
    TFisValidador v;
    v.SetTipoDocto(docCNPJ);
    v.SetDocumento(Q(" ./- "));
    EXPECT_FALSE(v.Validar());
    EXPECT_EQ(S(v.MsgErro()), "CNPJ não pode ser vazio.");
    // The same document is checked again without being set, so Validar must clear the earlier
    // message itself.
    v.SetPermiteVazio(true);
    EXPECT_TRUE(v.Validar());
    EXPECT_EQ(S(v.MsgErro()), "");
}

TEST(Validador, FailureCallsHandlerThenRaisesWhenAsked)
{
    TFisValidador v;
    QStringList recebidas;
    v.SetOnMsgErro([&](const QString &m) { recebidas << m; });
    v.SetDocumento(Q("11111111111"));
    EXPECT_FALSE(v.Validar());
    v.SetDocumento(Q("52998224725"));
    EXPECT_TRUE(v.Validar());
    // One failure and one success leave one entry: the handler is not called for a valid number.
    ASSERT_EQ(recebidas.size(), 1);
    EXPECT_EQ(S(recebidas[0]), "CPF inválido !");

    v.SetRaiseExcept(true);
    v.SetDocumento(Q("52998224700"));
    try {
        v.Validar();
        // Reached only when Validar returns normally; without it a missing exception would go
        // unnoticed.
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(std::string(e.what()), "CPF inválido.");
    }
    EXPECT_EQ(recebidas.size(), 2);  // handler first, then the exception
}

TEST(Validador, UnknownKindRaises)
{
    TFisValidador v;
    // A value outside the known kinds raises even though SetRaiseExcept was not called.
    v.SetTipoDocto(static_cast<TFisValTipoDocto>(99));
    v.SetDocumento(Q("1"));
    try {
        v.Validar();
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(std::string(e.what()), "Tipo de documento informado inválido!");
    }
}

TEST(Validador, IsAComponentFreedByItsOwner)
{
    TComponent dono(nullptr);
    auto *v = new TFisValidador(&dono);
    EXPECT_EQ(v->Owner(), &dono);
    EXPECT_EQ(dono.ComponentCount(), 1);
    delete v; // leaves its owner; one still owned is freed with the owner
    EXPECT_EQ(dono.ComponentCount(), 0);
    // No delete follows, because the destructor of dono frees it when the test ends.
    new TFisValidador(&dono);
}
