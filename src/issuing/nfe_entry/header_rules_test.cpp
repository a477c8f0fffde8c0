/*
 * Checks the header rules together with the CFOP rules, since both serve the same entry window.
 * The CFOP tests chain two calls: fDigitoCFOPEsperado derives the first digit from the customer's
 * and issuer's states, and fChecaCFOP or fListaCodigosCFOP then applies it. Registered codes come
 * from a callback or a plain list, so no database is needed. The remaining tests feed typed text
 * to the code, date, list and carrier rules and compare the exact results, messages included.
 */
#include "issuing/nfe_entry/cfop_rules.h"
#include "issuing/nfe_entry/header_rules.h"

#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// COD_FIS as the rules see it.
const std::set<QString> kCodFis = {"5102", "5405", "6102", "6108", "7101"};

// Passed to fChecaCFOP as its lookup callback. The match is exact, and 5999 and 6999 are absent
// from the set, which the NaoCadastrada rows rely on.
bool cadastrada(const QString &codigo)
{
    return kCodFis.contains(codigo);
}

}  // namespace

// One call for each rule in its simplest form; the tests below take the edge cases.
TEST(NFeEntryRules, HeaderExamples)
{
    EXPECT_EQ(fDigitoCFOPEsperado("EX", "SP"), u'7');
    // "5102" falls out by its first digit and "610" by its length, though it does start with 6.
    EXPECT_EQ(fListaCodigosCFOP({"5102", "6102", "610"}, u'6'), QStringList{"6102"});
    EXPECT_EQ(fChecaCFOP("5102", u'6', cadastrada).mensagem, "CFOP para Fora deve começar com 6");
    EXPECT_EQ(fComZeros("7", 5), "00007");
    EXPECT_FALSE(fDataSaidaAceita("31/02/2026"));
    EXPECT_EQ(fEscolhaDBA("06 - ELO"), "06");
    EXPECT_EQ(fEscolhaInd(6).mensagem, "Opção Invalida");
    EXPECT_FALSE(fBuscaTransportadora("ab").codigo.has_value());
}

// Each row pairs a customer state with a typed CFOP and gives the action and the exact message.
// The expected digit is 5 for the issuer's own state, 6 for another state and 7 for "EX".
TEST(NFeEntryRules, CfopOfTheCustomerState)
{
    struct Caso {
        const char16_t *ufCliente;
        const char16_t *cfop;
        TAcaoCFOP acao;
        const char16_t *mensagem;
    };
    // The issuer is in SP.
    const Caso casos[] = {
        {u"SP", u"5102", TAcaoCFOP::Aceita, u""},
        {u"sp", u"5405", TAcaoCFOP::Aceita, u""},
        {u"SP", u"6102", TAcaoCFOP::Recusada, u"CFOP para Dentro do Estado deve começar com 5"},
        {u"SP", u"510", TAcaoCFOP::Invalido, u"CFOP Invalido"},
        {u"SP", u" 51 ", TAcaoCFOP::Invalido, u"CFOP Invalido"},
        {u"SP", u"5999", TAcaoCFOP::NaoCadastrada, u"CFOP não Cadastrada"},
        {u"SP", u"   ", TAcaoCFOP::MostraLista, u""},
        {u"RJ", u"6108", TAcaoCFOP::Aceita, u""},
        {u"RJ", u"5102", TAcaoCFOP::Recusada, u"CFOP para Fora deve começar com 6"},
        {u"RJ", u"7101", TAcaoCFOP::Recusada, u"CFOP para Fora deve começar com 6"},
        {u"RJ", u"6999", TAcaoCFOP::NaoCadastrada, u"CFOP não Cadastrada"},
        {u"EX", u"7101", TAcaoCFOP::Aceita, u""},
        {u"ex", u"6102", TAcaoCFOP::Recusada, u"CFOP para Exterior deve começar com 7"},
        {u"EX", u"5102 ", TAcaoCFOP::Recusada, u"CFOP para Exterior deve começar com 7"},
        {u"EX", u"", TAcaoCFOP::MostraLista, u""},
    };
    // The blanks in the rows matter. " 51 " is four characters long yet Invalido, so the length
    // has to be taken after trimming, and "   " must act as an empty field that opens the list.
    // "5102 " under EX has to reach the first-digit check, not stop as invalid.
    for (const Caso &c : casos) {
        const QString uf = QString::fromUtf16(c.ufCliente);
        const QString cfop = QString::fromUtf16(c.cfop);
        // The issuer's state is given in lower case for all rows, so the accepted SP rows also
        // prove that the state comparison ignores case.
        const TChecagemCFOP r = fChecaCFOP(cfop, fDigitoCFOPEsperado(uf, "sp"), cadastrada);
        // Names the failing row by state and code, since all rows share the same two checks.
        const std::string onde = (uf + u' ' + cfop).toStdString();
        EXPECT_EQ(r.acao, c.acao) << onde;
        EXPECT_EQ(r.mensagem, QString::fromUtf16(c.mensagem)) << onde;
    }
}

TEST(NFeEntryRules, CfopIsLookedUpOnlyWhenLongEnough)
{
    int consultas = 0;
    // The comma operator counts the call and then answers true, so each code asked about is
    // reported as registered and `consultas` holds the number of lookups.
    const auto conta = [&](const QString &) { return ++consultas, true; };
    // An empty field and a three-character code must be settled before the lookup is reached,
    // which leaves the count at 0.
    fChecaCFOP("", u'5', conta);
    fChecaCFOP("510", u'5', conta);
    EXPECT_EQ(consultas, 0);
    fChecaCFOP("5102", u'5', conta);
    // Exactly one: a rule that asked twice for the same code would fail here as well.
    EXPECT_EQ(consultas, 1);
}

TEST(NFeEntryRules, AnEmptyCfopListsOnlyTheExpectedFirstDigit)
{
    // "5102 " must come back trimmed. "51" and "61080" carry expected first digits but the wrong
    // length, and "1102" starts with a digit that none of the three calls expects.
    const QStringList codFis = {"1102", "5102 ", "5405", "51", "6102", "6108", "61080", "7101"};
    EXPECT_EQ(fListaCodigosCFOP(codFis, fDigitoCFOPEsperado("SP", "SP")), (QStringList{"5102", "5405"}));
    EXPECT_EQ(fListaCodigosCFOP(codFis, fDigitoCFOPEsperado("MG", "SP")), (QStringList{"6102", "6108"}));
    EXPECT_EQ(fListaCodigosCFOP(codFis, fDigitoCFOPEsperado("EX", "SP")), QStringList{"7101"});
}

TEST(NFeEntryRules, CodesWithLeadingZeros)
{
    EXPECT_EQ(fComZeros("7", 5), "00007");
    EXPECT_EQ(fComZeros("00012", 5), "00012");
    // Longer than the width: the number is kept whole, not cut to five digits.
    EXPECT_EQ(fComZeros("123456", 5), "123456");
    EXPECT_EQ(fComZeros("ABC", 5), "ABC");   // not a number: as typed
    EXPECT_EQ(fComZeros("6", 2), "06");
    EXPECT_EQ(fComZeros("3", 1), "3");
    // Empty text does not read as zero, so it stays empty and does not become "00".
    EXPECT_EQ(fComZeros("", 2), "");
}

TEST(NFeEntryRules, BlockedCustomer)
{
    EXPECT_TRUE(fClienteBloqueado("B"));
    EXPECT_FALSE(fClienteBloqueado("A"));
    EXPECT_FALSE(fClienteBloqueado(""));
    EXPECT_EQ(kClienteBloqueado, "CLIENTE BLOQUEADO");
}

TEST(NFeEntryRules, ExitDate)
{
    EXPECT_TRUE(fDataSaidaAceita("  /  /    "));   // left empty
    // The same day and month in two years: 2024 is a leap year and 2026 is not, so the calendar
    // itself is checked and not just the range of each part.
    EXPECT_TRUE(fDataSaidaAceita("29/02/2024"));
    EXPECT_FALSE(fDataSaidaAceita("29/02/2026"));
    EXPECT_FALSE(fDataSaidaAceita("32/01/2026"));
    // Read month first this would be 13 December, so its refusal fixes the day/month order.
    EXPECT_FALSE(fDataSaidaAceita("12/13/2026"));
    // One typed digit makes the text differ from the blank mask, so it must pass as a date and
    // fails.
    EXPECT_FALSE(fDataSaidaAceita("1 /  /    "));
    EXPECT_EQ(kErroDataInformada, "Erro na Data Informada");
}

TEST(NFeEntryRules, BrandAndIndicatorLists)
{
    const QStringList dba = fLinhasListaDBA();
    // An ASSERT, because at(6) and last() below need a list that is long enough.
    ASSERT_EQ(dba.size(), 11);
    EXPECT_EQ(fEscolhaDBA(dba.at(6)), "06");
    // The last line has index 10 but code "99", so the code has to come from the text of the line.
    EXPECT_EQ(fEscolhaDBA(dba.last()), "99");

    ASSERT_EQ(fLinhasListaInd().size(), 7);
    // Pairs of line index and expected value. Index and value agree up to 4 and part at index 5,
    // whose line begins with "9".
    const std::pair<int, const char *> aceitas[] = {{0, "0"}, {1, "1"}, {4, "4"}, {5, "9"}};
    for (const auto &[indice, valor] : aceitas) {
        const TEscolhaInd e = fEscolhaInd(indice);
        EXPECT_TRUE(e.aceita) << indice;
        EXPECT_EQ(e.valor, valor) << indice;
        EXPECT_TRUE(e.mensagem.isEmpty());
    }
    const TEscolhaInd nota = fEscolhaInd(6);
    EXPECT_FALSE(nota.aceita);
    EXPECT_EQ(nota.mensagem, "Opção Invalida");
    EXPECT_FALSE(fEscolhaInd(-1).aceita);   // nothing selected
}

TEST(NFeEntryRules, CarrierSearch)
{
    EXPECT_EQ(kTransportadoraPropria, "O PROPRIO");
    const TBuscaTransportadora numero = fBuscaTransportadora("12");
    EXPECT_EQ(numero.contem, "12");   // a CNPJ fragment too
    // A short number is searched both ways at once: as the padded code and, through `contem`, as a
    // fragment.
    EXPECT_EQ(numero.codigo, "00012");
    // The trailing blank must go, or the text would be searched with it.
    const TBuscaTransportadora nome = fBuscaTransportadora("RAPIDO ");
    EXPECT_EQ(nome.contem, "RAPIDO");
    EXPECT_FALSE(nome.codigo.has_value());
}

// What the carrier field's text is searched as: a CPF or CNPJ by its
// characters whatever the punctuation (a CNPJ may hold letters), a code only
// when it fits the five places of a code, anything else by name and CNPJ.
TEST(NFeEntryRules, CarrierSearchByCpfOrCnpj)
{
    const struct {
        const char *texto;
        const char *documento;   // nullptr: none
        const char *codigo;      // nullptr: none
    } casos[] = {
        {"12345678909", "12345678909", nullptr},           // a CPF: no 11-digit code bound to CODIGO
        {"123.456.789-09", "12345678909", nullptr},
        {"11222333000181", "11222333000181", nullptr},
        {" 11.222.333/0001-81 ", "11222333000181", nullptr},
        {"12abc34501de35", "12ABC34501DE35", nullptr},     // alphanumeric, valid
        {"12.ABC.345/01DE-35", "12ABC34501DE35", nullptr},
        {"TRANSPORTADO12", nullptr, nullptr},             // 12 letters and two digits: a name, not a CNPJ
        {"123456", nullptr, nullptr},                      // longer than a code, no document: by fragment
        {"1234567890", nullptr, nullptr},
        {"00007", nullptr, "00007"},
        {"7", nullptr, "00007"},
        {"RAPIDO", nullptr, nullptr},
    };
    // The rows cover the order of the decision: document first, then code, then plain text.
    // "12abc34501de35" must come back in capitals, and "7" and "00007" must lead to the same code.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        const TBuscaTransportadora b = fBuscaTransportadora(QString::fromLatin1(c.texto));
        // "-" takes the place of a missing value on both sides, so an absent document equals a
        // nullptr row and a mismatch prints readable text.
        EXPECT_EQ(b.documento.value_or(QStringLiteral("-")), c.documento ? c.documento : "-");
        EXPECT_EQ(b.codigo.value_or(QStringLiteral("-")), c.codigo ? c.codigo : "-");
        // `contem` is compared only for rows without a document, where it is the text searched by
        // name and CNPJ.
        if (!b.documento) {
            EXPECT_EQ(b.contem, QString::fromLatin1(c.texto).trimmed());
        }
    }
}
