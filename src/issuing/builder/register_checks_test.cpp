/*
 * Compares the fault lines word for word and checks the conversion of a postal code to a number.
 * Each recipient case starts from a fresh complete customer and changes it through a small
 * function, so the expected list shows what that change alone causes. Whole lists are compared, so
 * an extra fault or another order fails just as a missing line does.
 */
#include "issuing/builder/register_checks.h"

#include "fiscal/core/convert_error.h"
#include "issuing/builder/nfce_document.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// A complete customer of São Paulo; each case spoils or empties a field.
TDestinatarioCadastro Completo()
{
    // Each field here must pass its check, or its fault would turn up in the other cases. The
    // CPF's last digits work out as 3 and 5: the first nine digits weighted 10 to 2 sum to 162,
    // which leaves 8 by 11, and 11 - 8 = 3; the first ten weighted 11 to 2 sum to 204, which
    // leaves 6, and 11 - 6 = 5.
    return {.codigo = 42, .CNPJCPF = u"11144477735"_s, .xNome = u"MARIA DA SILVA"_s, .fone = u"(11) 3251-4000"_s,
            .CEP = u"01310-100"_s, .xLgr = u"AVENIDA PAULISTA"_s, .nro = u"1000"_s, .xBairro = u"BELA VISTA"_s,
            .xMun = u"SAO PAULO"_s, .UF = u"SP"_s, .cMun = 3550308};
}

TEST(RegisterChecksTest, TheRecipientsFaultsNameRegisterAndField)
{
    const QString c = u"CADASTRO DO CLIENTE 00042: "_s;
    const struct {
        const char *caso;
        // The lambdas in the table capture nothing, which is what lets them convert to a plain
        // function pointer.
        void (*muda)(TDestinatarioCadastro &);
        bool nfe;
        QStringList falhas;
    } casos[] = {
        {"complete", [](TDestinatarioCadastro &) {}, true, {}},
        // Optional fields left empty leave their tags out: no fault.
        {"no postal code, phone or name", [](TDestinatarioCadastro &d) { d.CEP.clear(); d.fone.clear(); d.xNome.clear(); },
         true, {}},
        {"the mask of an emptied postal code", [](TDestinatarioCadastro &d) { d.CEP = u"     -   "_s; }, true, {}},
        {"an NFC-e recipient without any address", [](TDestinatarioCadastro &d) {
             // The postal code "123" would be a fault if it were looked at; the empty result shows
             // that the check stops at the missing street.
             d.xLgr.clear(); d.nro.clear(); d.xBairro.clear(); d.xMun.clear(); d.cMun = 0; d.CEP = u"123"_s; },
         false, {}},
        {"an NF-e recipient always carries its address", [](TDestinatarioCadastro &d) {
             // City, state and postal code stay filled, so just the three cleared fields are
             // reported, in the order in which they are checked.
             d.xLgr.clear(); d.nro.clear(); d.xBairro.clear(); },
         true, {c + u"LOGRADOURO VAZIO"_s, c + u"NUMERO VAZIO"_s, c + u"BAIRRO VAZIO"_s}},
        {"a CPF failing its check digits", [](TDestinatarioCadastro &d) { d.CNPJCPF = u"11144477700"_s; }, false,
         {c + uR"(CNPJ/CPF "11144477700" INVÁLIDO (DÍGITOS VERIFICADORES))"_s}},
        {"a CNPJ failing its check digits", [](TDestinatarioCadastro &d) { d.CNPJCPF = u"11222333000180"_s; }, true,
         {c + uR"(CNPJ/CPF "11222333000180" INVÁLIDO (DÍGITOS VERIFICADORES))"_s}},
        {"a city without IBGE code", [](TDestinatarioCadastro &d) { d.xMun = u"XYZ"_s; d.cMun = 0; }, false,
         {c + uR"(CIDADE "XYZ"/SP SEM CÓDIGO IBGE)"_s}},
        {"a code that is no municipality", [](TDestinatarioCadastro &d) { d.cMun = 1234; }, true,
         {c + uR"(CIDADE "SAO PAULO"/SP SEM CÓDIGO IBGE)"_s}},
        {"a postal code short of digits", [](TDestinatarioCadastro &d) { d.CEP = u"01310-10"_s; }, true,
         {c + uR"(CEP "01310-10" INVÁLIDO (OITO DÍGITOS))"_s}},
        {"no state", [](TDestinatarioCadastro &d) { d.UF.clear(); }, true,
         {c + u"UF VAZIA"_s}},
        {"a phone of five digits", [](TDestinatarioCadastro &d) { d.fone = u"32514"_s; }, false,
         {c + uR"(TELEFONE "32514" INVÁLIDO (6 A 14 DÍGITOS))"_s}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        TDestinatarioCadastro d = Completo();
        caso.muda(d);
        EXPECT_EQ(FalhasDestinatario(d, caso.nfe), caso.falhas);
    }

    // A sale's recipient typed at the counter, without a customer code.
    TDestinatarioCadastro digitado = Completo();
    digitado.codigo = 0;
    digitado.CNPJCPF = u"123"_s;
    EXPECT_EQ(FalhasDestinatario(digitado, false),
              QStringList{uR"(CLIENTE DA VENDA: CNPJ/CPF "123" INVÁLIDO (DÍGITOS VERIFICADORES))"_s});
}

TEST(RegisterChecksTest, TheCompanyNeedsItsPostalCodeAndCity)
{
    TEmitenteNFCe em;
    em.UF = u"SP"_s;
    em.CEP = u"01310-100"_s;
    em.Cidade = u"Sao Paulo"_s;
    EXPECT_EQ(FalhasEmitente(em, 3550308), QStringList());
    // A mask without digits counts as empty, so the line says VAZIO and not INVÁLIDO. The city
    // code 0 adds the second line although the city has a name.
    em.CEP = u"     -   "_s;
    EXPECT_EQ(FalhasEmitente(em, 0), (QStringList{u"CADASTRO DA EMPRESA: CEP VAZIO"_s,
                                                  uR"(CADASTRO DA EMPRESA: CIDADE "Sao Paulo"/SP SEM CÓDIGO IBGE)"_s}));
}

TEST(RegisterChecksTest, ThePostalCodeAsTheDocumentsNumber)
{
    EXPECT_EQ(CEPDoDocumento(u"01310-100"_s), 1310100);
    EXPECT_EQ(CEPDoDocumento(u"01310100"_s), 1310100);
    for (const QString &vazio : {QString(), u"     -   "_s, u"  "_s})
        EXPECT_EQ(CEPDoDocumento(vazio), 0) << vazio.toStdString();
    // Returning normally is the failure here: ADD_FAILURE is reached only when nothing was thrown.
    try {
        CEPDoDocumento(u"0131010"_s);
        ADD_FAILURE() << "seven digits taken";
    } catch (const EConvertError &e) {
        EXPECT_STREQ(e.what(), "CEP \"0131010\" INVÁLIDO (OITO DÍGITOS)");
    }
}

} // namespace
