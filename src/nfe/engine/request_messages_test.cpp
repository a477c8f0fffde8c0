// The status, protocol-query and receipt-query requests: their text, their
// alerts, and the official schemas' judgement.
#include "nfe/engine/cons_reci_nfe.h"
#include "nfe/engine/cons_sit_nfe.h"
#include "nfe/engine/cons_stat_serv.h"
#include "nfe/engine/nfe_namespace.h"

#include "engine_test_support.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

using namespace pcnConversao;
using namespace EngineTest;

namespace {

// A well-formed key of 44 digits; the failing cases further down are made by altering its end.
const QString kChavePedido = QStringLiteral("35210611222333000181650010000001231000001322");

// Looks for the text anywhere inside an alert, so callers can pass just the part of the message
// they care about.
bool Alertou(const pcnGerador::TGerador &g, const QString &mensagem)
{
    for (const QString &a : g.ListaDeAlertas)
        if (a.contains(mensagem))
            return true;
    return false;
}

} // namespace

TEST(TConsStatServ, HeaderExampleValidates)
{
    // The last argument turns on writing cUF, the same switch as the GerarcUF field set in the
    // next test.
    TConsStatServ c(u"4.00"_qs, NFeNamespaceAttr(), QString(), true);
    c.tpAmb = taHomologacao;
    c.cUF = 35;
    ASSERT_TRUE(c.GerarXML()) << Q(c.Gerador.ListaDeAlertas.join(u'\n'));
    EXPECT_EQ(Q(c.Gerador.ArquivoFormatoXML),
              "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
              "<cUF>35</cUF><xServ>STATUS</xServ></consStatServ>");
    // An empty answer from Validar means the schema found nothing to object to.
    EXPECT_EQ(Q(Validar(c.Gerador.ArquivoFormatoXML, u"consStatServ_v4.00.xsd"_qs, PastaTemporaria(u"status"_qs),
                        u"ped-sta.xml"_qs)),
              "");
}

TEST(TConsStatServ, StateCode)
{
    // With the switch off, a cUF that has been set is left out of the text without any alert. The
    // untouched tpAmb is written as 1.
    TConsStatServ c(u"4.00"_qs, NFeNamespaceAttr(), QString(), false);
    c.cUF = 35;
    EXPECT_TRUE(c.GerarXML());
    EXPECT_FALSE(c.Gerador.ArquivoFormatoXML.contains(u"cUF"_qs));
    EXPECT_TRUE(c.Gerador.ArquivoFormatoXML.contains(u"<tpAmb>1</tpAmb><xServ>STATUS</xServ>"_qs));

    c.GerarcUF = true;
    // The state code is written with two digits, so 5 becomes 05.
    c.cUF = 5;
    EXPECT_TRUE(c.GerarXML()) << Q(c.Gerador.ListaDeAlertas.join(u'\n'));
    EXPECT_TRUE(c.Gerador.ArquivoFormatoXML.contains(u"<cUF>05</cUF>"_qs));
    // Written again from the start, not appended.
    EXPECT_EQ(c.Gerador.ArquivoFormatoXML.count(u"<consStatServ"_qs), 1);

    // The root takes the suffix and the namespace text as given.
    TConsStatServ outro(u"1.00"_qs, u"xmlns=\"http://example.org/x\""_qs, u"CTe"_qs, false);
    // The result is not checked, as only the root element's name and attributes matter here.
    outro.GerarXML();
    EXPECT_TRUE(outro.Gerador.ArquivoFormatoXML.startsWith(
        u"<consStatServCTe xmlns=\"http://example.org/x\" versao=\"1.00\">"_qs));
    EXPECT_TRUE(outro.Gerador.ArquivoFormatoXML.endsWith(u"</consStatServCTe>"_qs));
}

TEST(TConsSitNFe, WritesAndValidates)
{
    TConsSitNFe c;
    c.tpAmb = taHomologacao;
    c.chNFe = kChavePedido;
    c.Versao = u"4.00"_qs;
    ASSERT_TRUE(c.GerarXML()) << Q(c.Gerador.ListaDeAlertas.join(u'\n'));
    // The whole text is compared, which also fixes the order of the elements: tpAmb, the constant
    // xServ, then the key.
    EXPECT_EQ(Q(c.Gerador.ArquivoFormatoXML),
              Q(u"<consSitNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
                "<xServ>CONSULTAR</xServ><chNFe>"_qs +
                kChavePedido + u"</chNFe></consSitNFe>"_qs));
    EXPECT_EQ(Q(Validar(c.Gerador.ArquivoFormatoXML, u"consSitNFe_v4.00.xsd"_qs, PastaTemporaria(u"situacao"_qs),
                        u"ped-sit.xml"_qs)),
              "");
}

// The key of an issuer of the alphanumeric CNPJ, typed in lower case, is
// asked for in upper case and passes the reform package's schema.
TEST(TConsSitNFe, AKeyWithLettersWritesAndValidates)
{
    TConsSitNFe c;
    c.tpAmb = taHomologacao;
    // The letters stand in the 14 characters of the issuer's CNPJ, 12abc34501de35; the rest of the
    // key is digits.
    c.chNFe = u"35260712abc34501de35550010000001231000001323"_qs;
    c.Versao = u"4.00"_qs;
    ASSERT_TRUE(c.GerarXML()) << Q(c.Gerador.ListaDeAlertas.join(u'\n'));
    EXPECT_TRUE(c.Gerador.ArquivoFormatoXML.contains(u"<chNFe>35260712ABC34501DE35550010000001231000001323</chNFe>"_qs))
        << Q(c.Gerador.ArquivoFormatoXML);
    // The folder differs from the previous test's because both write ped-sit.xml, and tests
    // running side by side would overwrite each other's file.
    EXPECT_EQ(Q(Validar(c.Gerador.ArquivoFormatoXML, u"consSitNFe_v4.00.xsd"_qs, PastaTemporaria(u"situacao_alfa"_qs),
                        u"ped-sit.xml"_qs)),
              "");
}

TEST(TConsSitNFe, BadKeyIsWrittenAndFails)
{
    struct Caso {
        QString chave;
        const char *alerta;
    };
    // One fault each: 44 characters with a letter as the last one, 43 characters, and 45
    // characters.
    const Caso casos[] = {
        {kChavePedido.left(43) + u'X', "Conteúdo inválido"},
        {kChavePedido.left(43), "Tamanho menor que o mínimo permitido"},
        {kChavePedido + u'1', "Tamanho maior que o máximo permitido"},
    };
    for (const Caso &c : casos) {
        TConsSitNFe s;
        s.chNFe = c.chave;
        s.Versao = u"4.00"_qs;
        EXPECT_FALSE(s.GerarXML()) << Q(c.chave);
        EXPECT_TRUE(Alertou(s.Gerador, QString::fromUtf8(c.alerta))) << Q(s.Gerador.ListaDeAlertas.join(u'\n'));
        // The refused key still appears in the text, so a filled ArquivoFormatoXML does not mean
        // success; callers have to look at what GerarXML returns.
        EXPECT_TRUE(s.Gerador.ArquivoFormatoXML.contains(u"<chNFe>"_qs + c.chave + u"</chNFe>"_qs));
    }
}

TEST(TConsReciDFe, WritesAndValidates)
{
    // The suffix completes the root's name: consReci plus NFe gives consReciNFe.
    TConsReciDFe c(u"4.00"_qs, NFeNamespaceAttr(), u"NFe"_qs);
    c.tpAmb = taHomologacao;
    c.nRec = u"351000109901280"_qs;
    ASSERT_TRUE(c.GerarXML()) << Q(c.Gerador.ListaDeAlertas.join(u'\n'));
    EXPECT_EQ(Q(c.Gerador.ArquivoFormatoXML),
              "<consReciNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
              "<nRec>351000109901280</nRec></consReciNFe>");
    EXPECT_EQ(Q(Validar(c.Gerador.ArquivoFormatoXML, u"consReciNFe_v4.00.xsd"_qs, PastaTemporaria(u"recibo"_qs),
                        u"ped-rec.xml"_qs)),
              "");

    // One digit short: 14 where the receipt accepted above has 15. The same object is generated
    // again, and the alert quotes the refused value in brackets.
    c.nRec = u"35100010990128"_qs;
    EXPECT_FALSE(c.GerarXML());
    EXPECT_TRUE(Alertou(c.Gerador, u"Tamanho menor que o mínimo permitido [35100010990128]"_qs))
        << Q(c.Gerador.ListaDeAlertas.join(u'\n'));
    // As with the bad keys, the short number is written although the call answers false.
    EXPECT_TRUE(c.Gerador.ArquivoFormatoXML.contains(u"<nRec>35100010990128</nRec>"_qs));
}
