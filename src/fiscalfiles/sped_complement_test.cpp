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
    for (const auto &c : casos) {
        SCOPED_TRACE(c.valor.toStdString());
        if (c.mensagem.isEmpty()) {
            EXPECT_EQ(CodigoMunicipio(c.valor, u"DADOS CONTADOR"_s), c.codigo);
            continue;
        }
        try {
            CodigoMunicipio(c.valor, u"DADOS CONTADOR"_s);
            ADD_FAILURE() << "no error";
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.Message(), c.mensagem);
        }
    }
}
