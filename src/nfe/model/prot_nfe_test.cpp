/*
 * Checks that a default-constructed protocol starts with empty texts, zero codes, the production
 * environment and a writer that holds no document and no alerts.
 */
#include "nfe/model/prot_nfe.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

TEST(TProcNFe, NewProtocolIsEmptyWithItsOwnWriter)
{
    TProcNFe p;
    EXPECT_TRUE(p.nProt.isEmpty());
    EXPECT_EQ(p.cStat, 0);
    EXPECT_EQ(p.cMsg, 0);
    EXPECT_EQ(p.tpAmb, pcnConversao::taProducao);
    // An unset date-time has the value 0.0.
    EXPECT_EQ(p.dhRecbto.Value, 0.0);
    for (const QString *s : {&p.PathNFe, &p.PathRetConsReciNFe, &p.PathRetConsSitNFe, &p.verAplic, &p.chNFe,
                             &p.digVal, &p.xMotivo, &p.Versao, &p.xMsg, &p.XML_NFe, &p.XML_prot})
        EXPECT_TRUE(s->isEmpty());
    EXPECT_TRUE(p.Gerador.ArquivoFormatoXML.isEmpty());
    EXPECT_TRUE(p.Gerador.ListaDeAlertas.isEmpty());
}
