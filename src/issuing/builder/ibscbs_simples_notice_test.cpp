#include "issuing/builder/ibscbs_simples_notice.h"

#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

// UB12-10 (observation 3): CRT 1, 2 and 4 are refused without the group from
// 04/01/2027; the rules for them await a later technical note. The notice at
// start from 15/12/2026, before a send of a note issued from 04/01/2027; never
// for the regular regime.
TEST(AvisoIbsCbsSimples, FromTheDatesForTheSimplesNacionalOnly)
{
    const struct {
        int crt;
        QDate data;
        bool partida, envio;
    } casos[] = {
        {1, QDate(2026, 12, 14), false, false}, {1, QDate(2026, 12, 15), true, false},
        {2, QDate(2027, 1, 3), true, false},    {4, QDate(2027, 1, 4), true, true},
        {1, QDate(2028, 6, 1), true, true},     {3, QDate(2027, 1, 4), false, false},
        {0, QDate(2027, 1, 4), false, false},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(!AvisoIbsCbsNaPartida(c.crt, c.data).isEmpty(), c.partida) << c.crt << " " << c.data.toString().toStdString();
        EXPECT_EQ(!AvisoIbsCbsAntesDoEnvio(c.crt, c.data).isEmpty(), c.envio) << c.crt << " " << c.data.toString().toStdString();
    }
    const QString texto = TextoAvisoIbsCbsSimples();
    EXPECT_EQ(texto.count(u'.'), 1) << "one sentence";
    EXPECT_TRUE(texto.contains(u"04/01/2027") && texto.contains(u"Simples Nacional") && texto.contains(u"IBS/CBS"));
}

} // namespace
