/*
 * Pins the two parsers of typed settings: the number each accepted text gives, and the whole
 * message of each refused one. The messages are compared word for word, so rewording one in the
 * code means changing it here too.
 */
#include "fiscalfiles/sped_complement.h"

#include "fiscal/core/convert_error.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(CodigoMunicipio, ANumberOrAMessageNamingTheField)
{
    const struct {
        QString valor;
        int codigo;        // when read
        QString mensagem;  // when refused
    } casos[] = {
        {u"3550308"_s, 3550308, {}},
        {u" 3550308"_s, 3550308, {}},
        {u""_s, 0, u"\"COD. MUN.\" de \"DADOS CONTADOR\" não informado"_s},
        {u"   "_s, 0, u"\"COD. MUN.\" de \"DADOS CONTADOR\" não informado"_s},
        {u"35X0308"_s, 0, u"\"COD. MUN.\" de \"DADOS CONTADOR\" inválido: \"35X0308\""_s},
        {u"99999999999"_s, 0, u"\"COD. MUN.\" de \"DADOS CONTADOR\" inválido: \"99999999999\""_s},
    };
    // An empty mensagem marks a row that must be read; the others must raise, and their codigo is
    // not looked at.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.valor.toStdString());
        if (c.mensagem.isEmpty()) {
            EXPECT_EQ(CodigoMunicipio(c.valor, u"DADOS CONTADOR"_s), c.codigo);
            continue;
        }
        // Caught by hand rather than with EXPECT_THROW so that the message can be compared.
        try {
            CodigoMunicipio(c.valor, u"DADOS CONTADOR"_s);
            ADD_FAILURE() << "no error";
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.Message(), c.mensagem);
        }
    }
}

// A due day the setting cannot take is named, never read as day 1 or 10.
TEST(DiaVencimento, ADayOfTheMonthOrAMessageNamingTheField)
{
    const auto mensagem = [](const QString &valor) {
        return u"\"E116 DIA VENC.\" inválido: \""_s + valor +
               u"\"; informe um dia do mês, de 1 a 31, em D. COMPLEMENTAR"_s;
    };
    // " 10 " shows that blanks around the day are dropped and "05" that a leading zero is allowed.
    for (const auto &[valor, dia] : {std::pair{u"1"_s, 1}, {u" 10 "_s, 10}, {u"31"_s, 31}, {u"05"_s, 5}})
        EXPECT_EQ(DiaVencimento(valor), dia) << Q(valor);
    // Both sides of the range (0 and 32), a sign, a decimal comma, a hexadecimal form, three
    // digits and an empty text.
    for (const QString &valor : {u"0"_s, u"abc"_s, u"32"_s, u""_s, u"-1"_s, u"1,5"_s, u"$1F"_s, u"100"_s}) {
        try {
            DiaVencimento(valor);
            ADD_FAILURE() << "taken: " << Q(valor);
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.Message(), mensagem(valor));
        }
    }
}
