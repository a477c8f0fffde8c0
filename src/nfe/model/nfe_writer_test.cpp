/*
 * Checks the writer that turns an NF-e or NFC-e model into XML, mostly on whole documents. A
 * typical test fills a model from a fixture, changes a few fields, generates through Gerar and
 * compares exact pieces of text cut out by Elemento, or looks for alert lines. Generation also
 * writes into the model (the Id, the check digit, a drawn numeric code, default texts), so a test
 * that generates twice from one document works on the values left by the first run. Tests that
 * compare full date-times hold a FusoFixo while they generate, because the offset comes from a
 * shared configuration.
 */
#include "nfe/model/nfe.h"
#include "nfe/model/nfe_fixtures_test_support.h"
#include "nfe/model/municipality_lookup.h"
#include "nfe/model/nfe_writer.h"

#include "fiscal/validation/access_key.h"
#include "fiscal/core/local_time_offset.h"
#include "fiscal/xml/xml_text_filter.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

#include <functional>

using namespace pcnConversao;
using namespace Qt::StringLiterals;

namespace {

// Every date-time offset reads "-03:00" while it lives.
class FusoFixo {
public:
    // Copies the current configuration before changing it. The other order would save the test's
    // own setting and leave it in force for later tests.
    FusoFixo()
    {
        fAnterior.Assign(TimeZoneConf());
        TTimeZoneConf c;
        c.SetModoDeteccao(tzManual);
        c.SetTimeZoneStr(u"-03:00"_s);
        TimeZoneConf().Assign(c);
    }
    // Restores the setting on every way out of a test, also when a failed ASSERT returns early.
    ~FusoFixo() { TimeZoneConf().Assign(fAnterior); }

private:
    TTimeZoneConf fAnterior;
};

// The outcome of one generation, copied out of the writer so that it can be used after the writer
// is gone.
struct Gerado {
    bool ok = false;
    QString xml;
    QStringList alertas;
};

// Generates with a fresh writer, so neither options nor alerts carry over from an earlier call.
// The document is taken by non-const reference because generation writes into it. The hook runs
// after the writer is built and before GerarXml; the bad-data test uses it to change the document
// as well as the options.
Gerado Gerar(TNFe &nfe, const std::function<void(TNFeW &)> &ajustar = {})
{
    TNFeW w(nfe);
    // Calling an empty std::function would throw, and the default argument is an empty one.
    if (ajustar)
        ajustar(w);
    Gerado g;
    g.ok = w.GerarXml();
    g.xml = w.Gerador.ArquivoFormatoXML;
    g.alertas = w.Gerador.ListaDeAlertas;
    return g;
}

// The first "<tag>...</tag>" (or "<tag .../>", "<tag/>") of the text; empty when absent.
QString Elemento(const QString &xml, const QString &tag)
{
    qsizetype p = -1;
    // Goes on to the next match while the name found is merely the start of a longer one: a search
    // for cMun passes over <cMunFG>, since the character after the name is then F and not '>', a
    // space or '/'.
    for (qsizetype from = 0;; from = p + 1) {
        p = xml.indexOf(u'<' + tag, from);
        if (p < 0)
            return QString();
        const QChar c = xml.at(p + 1 + tag.size());
        if (c == u'>' || c == u' ' || c == u'/')
            break;
    }
    // Takes the first '>' after the name as the end of the opening tag, which relies on attribute
    // values holding no raw '>'.
    const qsizetype fimAbertura = xml.indexOf(u'>', p);
    // A self-closed element has no closing tag to look for, so the opening tag is the whole
    // result, as in <IE/>.
    if (xml.at(fimAbertura - 1) == u'/')
        return xml.mid(p, fimAbertura - p + 1);
    const QString fecho = u"</"_s + tag + u'>';
    // Stops at the first closing tag of that name, so an element nested in another of the same
    // name would cut the piece short. An element left open gives an empty text, just like an
    // absent one.
    const qsizetype f = xml.indexOf(fecho, p);
    return f < 0 ? QString() : xml.mid(p, f + fecho.size() - p);
}

// An element without content still counts as present, since its tags make the piece non-empty.
bool Tem(const QString &xml, const QString &tag) { return !Elemento(xml, tag).isEmpty(); }

// Builds the end of an alert line, for example "ID:C12/UF(Sigla da UF) - Conteúdo inválido.". The
// real line starts with the path of the open tags, so this text is searched for inside it and not
// compared whole.
QString Alerta(const QString &id, const QString &tag, const QString &descricao, const QString &msg)
{
    return u"ID:"_s + id + u'/' + tag + u'(' + descricao + u") - "_s + msg + u'.';
}

// The position of the first alert that contains the piece, or -1. The position matters where a
// test checks that one alert comes before another.
int Indice(const QStringList &alertas, const QString &trecho)
{
    for (int i = 0; i < alertas.size(); ++i)
        if (alertas[i].contains(trecho))
            return i;
    return -1;
}

} // namespace

// The header's example: a fixture NFC-e is written whole, with no alert.
TEST(NFeWriter, WritesTheNFCeFrame)
{
    TNFe nfe;
    NFeFixtures::NFCeDinheiroCartao(nfe);
    TNFeW w(nfe);
    ASSERT_TRUE(w.GerarXml()) << w.Gerador.ListaDeAlertas.join(u'\n').toStdString();

    const QString chave = w.ChaveNFe();
    // The key reads 35 (state), 2403 (year and month), the issuer's 14-digit CNPJ, 65 (model), 001
    // (series), 000001523 (number), 1 (emission type), 20240315 (numeric code) and 5 (check
    // digit), 44 digits in total.
    EXPECT_EQ(chave, u"35240311222333000181650010000015231202403155"_s);
    EXPECT_TRUE(pcnAuxiliar::ValidarChave(chave));
    // The writer stores the Id and the check digit in the model; other code can take the key from
    // infNFe.ID by skipping its first three letters.
    EXPECT_EQ(nfe.infNFe.ID, u"NFe"_s + chave);
    EXPECT_EQ(nfe.Ide.cDV, 5);
    EXPECT_EQ(nfe.Ide.cNF, 20240315);

    const QString &xml = w.Gerador.ArquivoFormatoXML;
    EXPECT_TRUE(xml.startsWith(u"<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" Id=\"NFe"_s +
                               chave + u"\"><ide><cUF>35</cUF><cNF>20240315</cNF>"_s));
    EXPECT_TRUE(xml.endsWith(u"</Signature></NFe>"_s));
    EXPECT_FALSE(xml.contains(u"<?xml"_s));
    // Without the indent option the text is a single line. Line breaks would become part of the
    // signed content.
    EXPECT_FALSE(xml.contains(u'\n'));
    EXPECT_FALSE(Tem(xml, u"dest"_s)); // an NFC-e without a recipient
    // The signature refers to the document by its Id, so the URI must repeat the value of the Id
    // attribute after the '#'.
    EXPECT_TRUE(xml.contains(u"<Reference URI=\"#NFe"_s + chave + u"\">"_s));
    EXPECT_TRUE(xml.contains(u"</infNFe><infNFeSupl><qrCode>https://"_s));
}

TEST(NFeWriter, FixturesValidateAgainstTheSchema)
{
    // The element type has no name, so rows are added here with a title for the trace and the
    // fixture that fills the document.
    const struct {
        const char *nome;
        void (*preencher)(TNFe &);
    } casos[] = {
        {"NFC-e cash and card", NFeFixtures::NFCeDinheiroCartao},
        {"NF-e recipient, transport, billing", NFeFixtures::NFeCompleta},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe nfe;
        c.preencher(nfe);
        const Gerado g = Gerar(nfe);
        EXPECT_TRUE(g.ok);
        EXPECT_TRUE(g.alertas.isEmpty()) << g.alertas.join(u'\n').toStdString();
        // An empty result is the passing one. Comparing instead of testing for emptiness makes a
        // failure show the validator's message.
        EXPECT_EQ(NFeFixtures::ValidateWithXsd(g.xml), QString());
        // Their registrations pass the optional checks too.
        const Gerado v = Gerar(nfe, [](TNFeW &w) { w.Opcoes.ValidarInscricoes = true; });
        EXPECT_TRUE(v.alertas.isEmpty()) << v.alertas.join(u'\n').toStdString();
    }
}

TEST(NFeWriter, FixtureContentsReachTheXml)
{
    TNFe nfce;
    NFeFixtures::NFCeDinheiroCartao(nfce);
    const QString pag = Elemento(Gerar(nfce).xml, u"pag"_s);
    // In 4.00 the payments are detPag entries inside one pag, followed by the change. The cash
    // entry has no card group; the card entry has one.
    EXPECT_EQ(pag, u"<pag><detPag><tPag>01</tPag><vPag>10.00</vPag></detPag><detPag><tPag>03</tPag><vPag>20.00</vPag>"
                   u"<card><tpIntegra>2</tpIntegra><CNPJ>44556677000186</CNPJ><tBand>02</tBand><cAut>A1B2C3</cAut>"
                   u"</card></detPag><vTroco>5.00</vTroco></pag>"_s);

    TNFe nfe;
    NFeFixtures::NFeCompleta(nfe);
    const QString xml = Gerar(nfe).xml;
    // The three instalments add up to the net value: 10.94 + 10.94 + 10.93 = 32.81, with the last
    // one a cent lower.
    EXPECT_EQ(Elemento(xml, u"cobr"_s),
              u"<cobr><fat><nFat>874</nFat><vOrig>32.81</vOrig><vDesc>0.00</vDesc><vLiq>32.81</vLiq></fat>"
              u"<dup><nDup>001</nDup><dVenc>2024-04-15</dVenc><vDup>10.94</vDup></dup>"
              u"<dup><nDup>002</nDup><dVenc>2024-05-15</dVenc><vDup>10.94</vDup></dup>"
              u"<dup><nDup>003</nDup><dVenc>2024-06-15</dVenc><vDup>10.93</vDup></dup></cobr>"_s);
    EXPECT_EQ(Elemento(xml, u"vol"_s),
              u"<vol><qVol>3</qVol><esp>CAIXA</esp><marca>BOM PRECO</marca><nVol>1-3</nVol><pesoL>42.500</pesoL>"
              u"<pesoB>45.125</pesoB><lacres><nLacre>L0001</nLacre></lacres><lacres><nLacre>L0002</nLacre></lacres>"
              u"</vol>"_s);
    // No count of volumes: qVol left out, the weights sent.
    nfe.Transp.Vol[0].qVol = 0;
    EXPECT_TRUE(Elemento(Gerar(nfe).xml, u"vol"_s).startsWith(u"<vol><esp>CAIXA</esp>"_s));
    // Line breaks of a text become ";".
    EXPECT_TRUE(xml.contains(u"<infCpl>Pedido 4521.;Entrega no horario comercial</infCpl>"_s));
    // The authorised reader has 11 digits and goes out as CPF.
    EXPECT_EQ(Elemento(xml, u"autXML"_s), u"<autXML><CPF>12345678909</CPF></autXML>"_s);
}

// The engine generates, signs and generates again: any changed byte breaks
// the signature, also after the values generation writes into the model.
TEST(NFeWriter, RegenerationIsByteIdentical)
{
    TNFe nfe;
    NFeFixtures::NFeCompleta(nfe);
    nfe.Ide.cNF = 0;                       // drawn at the first generation
    nfe.Det[0].Prod.cEAN.clear();          // becomes "SEM GTIN"
    nfe.Det[0].Prod.cEANTrib.clear();
    nfe.Det[1].Imposto.IPI.cEnq.clear();   // becomes "999"

    // One writer generates twice here, and at the end a new one generates from the same model. The
    // first shows that no state is left in the writer, the second that the model alone gives the
    // same text.
    TNFeW w(nfe);
    w.GerarXml();
    const QString primeira = w.Gerador.ArquivoFormatoXML;
    const QString chave = w.ChaveNFe();
    // Proves that the zero was replaced by a drawn code. If the code stayed out of the model, the
    // next generation would draw another and change the key.
    ASSERT_NE(nfe.Ide.cNF, 0);
    EXPECT_EQ(nfe.Ide.cNF, FisDFeUtil::ExtrairCodigoChaveAcesso(chave));
    // Position 35 is where the eight digits of the numeric code start in the key; the last
    // position, 43, holds the check digit. Element and key must show the same code.
    EXPECT_TRUE(primeira.contains(u"<cNF>"_s + chave.mid(35, 8) + u"</cNF>"_s));
    EXPECT_EQ(nfe.Det[0].Prod.cEAN, u"SEM GTIN"_s);
    EXPECT_EQ(nfe.Det[1].Imposto.IPI.cEnq, u"999"_s);

    w.GerarXml();
    // The second run starts from a changed model, with SEM GTIN and 999 in place of the empty
    // fields, and must still give the same text.
    EXPECT_EQ(w.Gerador.ArquivoFormatoXML, primeira);
    EXPECT_EQ(w.ChaveNFe(), chave);
    EXPECT_EQ(Gerar(nfe).xml, primeira); // a fresh writer too
}

// A document read with the code 00000000 holds -2: regenerating it must keep
// the eight zeros, not draw a code (regression: the writer wrote back 0).
TEST(NFeWriter, ZeroNumericCodeSurvivesRegeneration)
{
    TNFe nfe;
    NFeFixtures::NFeCompleta(nfe);
    // Stands apart from 0, which asks the writer to draw a code.
    nfe.Ide.cNF = -2;
    const QString primeira = Gerar(nfe).xml;
    // Asserted first, because two equal texts with some other code would prove nothing.
    ASSERT_TRUE(primeira.contains(u"<cNF>00000000</cNF>"_s));
    EXPECT_EQ(Gerar(nfe).xml, primeira);
}

TEST(NFeWriter, BeforeLayout310TheRecipientIsAContributor)
{
    TNFe nfe;
    NFeFixtures::NFeCompleta(nfe);
    nfe.infNFe.Versao = 3.00;
    // Set to something other than the expected result, so the write-back below can be seen.
    nfe.Dest.indIEDest = inNaoContribuinte;
    const QString primeira = Gerar(nfe).xml;
    // In 3.00 the writer changes the model itself and writes no indIEDest element. Code that reads
    // the field after a generation in an old layout finds the new value.
    EXPECT_EQ(nfe.Dest.indIEDest, inContribuinte);
    EXPECT_FALSE(Tem(primeira, u"indIEDest"_s));
    EXPECT_EQ(Gerar(nfe).xml, primeira);
}

TEST(NFeWriter, AuthorisedFormWrapsInNfeProc)
{
    // Has to live before the first generation: the expected text carries -03:00, and the machine
    // running the test may be set to another zone.
    FusoFixo fuso;
    TNFe nfe;
    NFeFixtures::NFCeDinheiroCartao(nfe);
    // Taken while the protocol is still empty, since filling it changes what the same model
    // generates.
    const QString nfeSo = Gerar(nfe).xml;
    ASSERT_TRUE(nfeSo.startsWith(u"<NFe xmlns="_s));
    ASSERT_TRUE(nfeSo.endsWith(u"</NFe>"_s));

    TProcNFe &p = nfe.procNFe;
    p.tpAmb = taHomologacao;
    p.verAplic = u"SP_NFCE_PL_009_V400"_s;
    // Skips the letters "NFe" in front of the key. The generation above has put the Id into the
    // model.
    p.chNFe = nfe.infNFe.ID.mid(3);
    p.dhRecbto = EncodeDateTime(2024, 3, 15, 10, 30, 5, 0);
    p.nProt = u"135240000012345"_s;
    p.digVal = u"q1KT8bV2hV8rU5m3u2b6Yx0pZ1A="_s;
    p.cStat = 100;
    p.xMotivo = u"Autorizado o uso da NF-e"_s;

    // Stops before </infProt> on purpose: cMsg and xMsg go right after xMotivo, and the later
    // checks put them between this text and fim.
    const QString prot = u"<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFCE_PL_009_V400</verAplic>"
                         u"<chNFe>"_s + p.chNFe +
                         u"</chNFe><dhRecbto>2024-03-15T10:30:05-03:00</dhRecbto><nProt>135240000012345</nProt>"
                         u"<digVal>q1KT8bV2hV8rU5m3u2b6Yx0pZ1A=</digVal><cStat>100</cStat>"
                         u"<xMotivo>Autorizado o uso da NF-e</xMotivo>"_s;
    const QString fim = u"</infProt></protNFe></nfeProc>"_s;
    const QString abertura = u"<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">"_s;

    const QString autorizada = Gerar(nfe).xml;
    // The NFe must appear inside the wrapper exactly as it did alone, otherwise its signature
    // would no longer match.
    EXPECT_EQ(autorizada, abertura + nfeSo + prot + fim);

    // cMsg and xMsg appear only when cMsg is above 0 or xMsg is not empty.
    p.xMsg = u"Mensagem"_s;
    // One of the two fields is enough to bring in both: with just the text set, cMsg goes out as
    // 0.
    EXPECT_TRUE(Gerar(nfe).xml.endsWith(u"<cMsg>0</cMsg><xMsg>Mensagem</xMsg>"_s + fim));
    p.xMsg.clear();
    p.cMsg = 200;
    // The other way round, an empty xMsg is written as an opening and a closing tag and not as
    // <xMsg/>.
    EXPECT_TRUE(Gerar(nfe).xml.endsWith(u"<cMsg>200</cMsg><xMsg></xMsg>"_s + fim));

    // A protocol text with "&" keeps the document well-formed.
    p.cMsg = 0;
    p.xMotivo = u"Uso autorizado & registrado"_s;
    EXPECT_TRUE(Gerar(nfe).xml.contains(u"<xMotivo>Uso autorizado &amp; registrado</xMotivo>"_s));
}

TEST(NFeWriter, DateTimesCarryTheStateOffset)
{
    // Fixes the offset that the 3.10 and 4.00 date-times carry. The contingency date of 2.00 is
    // then expected without it, even though a zone is set.
    FusoFixo fuso;
    TNFe nfe;
    NFeFixtures::NFeCompleta(nfe);
    // Date and reason of the contingency together close the ide group, right after verProc.
    nfe.Ide.dhCont = EncodeDateTime(2024, 3, 15, 9, 0, 0, 0);
    nfe.Ide.xJust = u"Falha de comunicacao com a SEFAZ autorizadora"_s;
    const QString ide = Elemento(Gerar(nfe).xml, u"ide"_s);
    EXPECT_TRUE(ide.contains(u"<dhEmi>2024-03-15T10:30:00-03:00</dhEmi><dhSaiEnt>2024-03-15T14:00:00-03:00</dhSaiEnt>"_s));
    EXPECT_TRUE(ide.contains(u"<verProc>vnFiscor 1.0</verProc><dhCont>2024-03-15T09:00:00-03:00</dhCont>"
                             u"<xJust>Falha de comunicacao com a SEFAZ autorizadora</xJust></ide>"_s));

    // Layout 2.00: dates and times apart, contingency without offset.
    nfe.infNFe.Versao = 2.00;
    // Set to the same 14:00 the fixture uses for dhSaiEnt, as 2.00 writes the exit date and the
    // exit hour as separate elements.
    nfe.Ide.hSaiEnt = EncodeTime(14, 0, 0, 0);
    const QString ide200 = Elemento(Gerar(nfe).xml, u"ide"_s);
    EXPECT_TRUE(ide200.contains(u"<dEmi>2024-03-15</dEmi><dSaiEnt>2024-03-15</dSaiEnt><hSaiEnt>14:00:00</hSaiEnt>"_s));
    EXPECT_TRUE(ide200.contains(u"<dhCont>2024-03-15T09:00:00</dhCont>"_s));
    // Looks for the bare name rather than the tag, so the new-style date may not appear in ide in
    // any form.
    EXPECT_FALSE(ide200.contains(u"dhEmi"_s));
}

TEST(NFeWriter, VersionGates)
{
    // One layout and model with the tags that must and must not occur. A tag missing from both
    // lists is not checked, so a row says nothing about it.
    struct Caso {
        double versao;
        int modelo;
        const char *presentes;
        const char *ausentes;
    };
    // "|"-separated tags.
    const Caso casos[] = {
        {2.00, 55, "indPag|dEmi|CRT", "dhEmi|idDest|indFinal|indPres|indIEDest|pag|infRespTec|vICMSDeson|indIntermed"},
        {3.00, 65, "indPag|dhEmi|idDest|indFinal|pag", "indIEDest|vICMSDeson|infRespTec|urlChave|infIntermed"},
        {3.00, 55, "dhEmi", "pag|indIEDest"},
        {3.10, 55, "indPag|indIEDest|vICMSDeson", "pag|vFCP|infRespTec|indIntermed"},
        {4.00, 55, "pag|vFCP|vIPIDevol|indIntermed|infRespTec|indIEDest", "dEmi"},
        {4.00, 65, "pag|urlChave|infRespTec", "dest"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.versao << " model " << c.modelo);
        TNFe nfe;
        if (c.modelo == 65)
            NFeFixtures::NFCeDinheiroCartao(nfe);
        else
            NFeFixtures::NFeCompleta(nfe);
        // Changed after the fixture has filled the document, so the same data goes through each
        // layout and the differences come from the version gates.
        nfe.infNFe.Versao = c.versao;
        const QString xml = Gerar(nfe).xml;
        // A bare name is looked up as an element through Tem, which keeps pag from matching a
        // longer name. An entry containing '>' would be searched as plain text.
        for (const QString &tag : QString::fromLatin1(c.presentes).split(u'|'))
            EXPECT_TRUE(tag.contains(u'>') ? xml.contains(tag) : Tem(xml, tag)) << tag.toStdString();
        for (const QString &tag : QString::fromLatin1(c.ausentes).split(u'|'))
            EXPECT_FALSE(tag.contains(u'>') ? xml.contains(tag) : Tem(xml, tag)) << tag.toStdString();
    }
    // Before 4.00 each payment is a pag group of its own.
    TNFe nfe;
    NFeFixtures::NFCeDinheiroCartao(nfe);
    nfe.infNFe.Versao = 3.10;
    const QString xml = Gerar(nfe).xml;
    // The closing and opening pag between the two payments show separate groups, where 4.00 has a
    // single pag with detPag entries.
    EXPECT_TRUE(xml.contains(u"<pag><tPag>01</tPag><vPag>10.00</vPag></pag><pag><tPag>03</tPag>"_s));
}

TEST(NFeWriter, RecipientGroup)
{
    {   // An NFC-e with a CPF in homologation: the CPF and the fixed name only.
        TNFe nfe;
        NFeFixtures::NFCeDinheiroCartao(nfe);
        // The punctuation is dropped in the XML. The fixture has no recipient, so this CPF alone
        // brings the dest group in, and the fixed homologation text stands in for the missing
        // name.
        nfe.Dest.CNPJCPF = u"123.456.789-09"_s;
        EXPECT_EQ(Elemento(Gerar(nfe).xml, u"dest"_s),
                  u"<dest><CPF>12345678909</CPF><xNome>NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL"
                  u"</xNome><indIEDest>1</indIEDest></dest>"_s);
    }
    {   // An NFC-e to a foreign address has a dest even without documents.
        TNFe nfe;
        NFeFixtures::NFCeDinheiroCartao(nfe);
        // The state EX marks an address abroad, and that is enough for a dest group on an NFC-e.
        nfe.Dest.EnderDest.UF = u"EX"_s;
        EXPECT_TRUE(Tem(Gerar(nfe).xml, u"dest"_s));
    }
    {   // A foreign id replaces CNPJ/CPF.
        TNFe nfe;
        NFeFixtures::NFeCompleta(nfe);
        // When this is filled, it takes the place of the CNPJ, and the two must not stand side by
        // side.
        nfe.Dest.idEstrangeiro = u"AB123456"_s;
        const QString dest = Elemento(Gerar(nfe).xml, u"dest"_s);
        EXPECT_TRUE(dest.startsWith(u"<dest><idEstrangeiro>AB123456</idEstrangeiro><xNome>"_s));
        EXPECT_FALSE(dest.contains(u"<CNPJ>"_s));
    }
    {   // A foreign country without id: an empty idEstrangeiro, the address abroad.
        TNFe nfe;
        NFeFixtures::NFeCompleta(nfe);
        // Only the country is changed. City, city code and state are then replaced by EXTERIOR,
        // 9999999 and EX, while the postal code of the fixture stays.
        nfe.Dest.EnderDest.cPais = 1600; // China
        nfe.Dest.EnderDest.xPais = u"CHINA"_s;
        const QString dest = Elemento(Gerar(nfe).xml, u"dest"_s);
        // Here the empty element is wanted: it says that the recipient is foreign and has no id.
        EXPECT_TRUE(dest.startsWith(u"<dest><idEstrangeiro/><xNome>"_s));
        EXPECT_TRUE(dest.contains(u"<cMun>9999999</cMun><xMun>EXTERIOR</xMun><UF>EX</UF><CEP>13015002</CEP>"
                                  u"<cPais>1600</cPais><xPais>CHINA</xPais>"_s));
    }
    {   // IE: exempt recipients write none; "ISENTO" as it stands; an empty IE before 3.00 an empty element.
        TNFe nfe;
        NFeFixtures::NFeCompleta(nfe);
        // The steps below go on with the same document, so each one depends on the fields set
        // before it.
        nfe.Dest.indIEDest = inIsento;
        EXPECT_FALSE(Elemento(Gerar(nfe).xml, u"dest"_s).contains(u"<IE>"_s));
        nfe.Dest.indIEDest = inContribuinte;
        nfe.Dest.IE = u"ISENTO"_s;
        EXPECT_TRUE(Elemento(Gerar(nfe).xml, u"dest"_s).contains(u"<IE>ISENTO</IE>"_s));
        // An empty IE is tested in 2.00, where the element is still written, as <IE/>.
        nfe.Dest.IE.clear();
        nfe.infNFe.Versao = 2.00;
        EXPECT_TRUE(Elemento(Gerar(nfe).xml, u"dest"_s).contains(u"<IE/>"_s));
    }
}

TEST(NFeWriter, AjustarMunicipioUF)
{
    TNFe nfe;
    TNFeW w(nfe);
    // The outputs start with junk values so that an untouched output would be noticed.
    QString uf = u"x"_s, mun = u"y"_s;
    int cMun = 1;
    // Any country but 1058 (Brazil) would need care here; 1600 is abroad, so the state, name and
    // code passed in are ignored in favour of the fixed foreign ones.
    w.AjustarMunicipioUF(uf, mun, cMun, 1600, u"SP"_s, u"SAO PAULO"_s, 3550308);
    EXPECT_EQ(uf, u"EX"_s);
    EXPECT_EQ(mun, u"EXTERIOR"_s);
    EXPECT_EQ(cMun, 9999999);

    // At home the inputs are copied as they are, even an empty name and a zero code. Without the
    // normalisation option nothing tries to complete them.
    w.AjustarMunicipioUF(uf, mun, cMun, 1058, u"SP"_s, QString(), 0);
    EXPECT_EQ(uf, u"SP"_s);
    EXPECT_EQ(mun, QString());
    EXPECT_EQ(cMun, 0);

    // Outputs that are the inputs themselves.
    QString mesmo = u"RJ"_s, nome = u"RIO DE JANEIRO"_s;
    int codigo = 3304557;
    // Each variable is both input and output. An implementation that cleared an output before
    // reading the input would lose the value, and this call would show it.
    w.AjustarMunicipioUF(mesmo, nome, codigo, 1058, mesmo, nome, codigo);
    EXPECT_EQ(mesmo, u"RJ"_s);
    EXPECT_EQ(nome, u"RIO DE JANEIRO"_s);
    EXPECT_EQ(codigo, 3304557);
}

TEST(NFeWriter, TheNormalisationAsksThePluggedInLookup)
{
    // A lookup that answers with fixed values and notes what it was asked, so the test can check
    // the number, the order and the arguments of the calls.
    struct TConsultaTeste : TConsultaMunicipios {
        QString ObterNomeMunicipio(const QString &uf, int cMun, const QString &pasta) override
        {
            pedidos << u"nome %1 %2 %3"_s.arg(uf).arg(cMun).arg(pasta);
            return u"SAO PAULO"_s;
        }
        int ObterCodigoMunicipio(const QString &mun, const QString &uf, const QString &pasta) override
        {
            // Passing the three texts in one call to arg() replaces the markers in one go, so a
            // '%' in a name would not be taken for a marker.
            pedidos << u"codigo %1 %2 %3"_s.arg(mun, uf, pasta);
            return 3550308;
        }
        QStringList pedidos;
    } consulta;
    TNFe nfe;
    TNFeW w(nfe);
    QString uf, mun;
    int cMun = 0;
    w.Opcoes.NormatizarMunicipios = true;
    // The option alone does nothing while Municipios is unset: the code stays 0 and the call must
    // not fail.
    w.AjustarMunicipioUF(uf, mun, cMun, 1058, u"SP"_s, u"SAO PAULO"_s, 0);  // no lookup plugged in
    EXPECT_EQ(cMun, 0);

    // The writer gets a pointer to a local object. The lookup is declared before the writer and so
    // is destroyed after it.
    w.Opcoes.Municipios = &consulta;
    w.Opcoes.PathArquivoMunicipios = u"/cache"_s;
    // A name with a zero code makes the writer ask for the code.
    w.AjustarMunicipioUF(uf, mun, cMun, 1058, u"SP"_s, u"SAO PAULO"_s, 0);
    EXPECT_EQ(cMun, 3550308);
    // A code with an empty name makes it ask for the name.
    w.AjustarMunicipioUF(uf, mun, cMun, 1058, u"SP"_s, QString(), 3550308);
    EXPECT_EQ(mun, u"SAO PAULO"_s);
    w.AjustarMunicipioUF(uf, mun, cMun, 1600, u"SP"_s, QString(), 0);  // abroad: nothing asked
    // Exactly two questions: none from the call before the lookup was set and none for the address
    // abroad. The folder given in PathArquivoMunicipios is passed on with both.
    EXPECT_EQ(consulta.pedidos, (QStringList{u"codigo SAO PAULO SP /cache"_s, u"nome SP 3550308 /cache"_s}));
}

TEST(NFeWriter, IssuerGroup)
{
    TNFe nfe;
    NFeFixtures::NFCeDinheiroCartao(nfe);
    // A foreign country on purpose: the issuer is still written with 1058 and BRASIL.
    nfe.Emit.EnderEmit.cPais = 1600;
    QString emitente = Elemento(Gerar(nfe).xml, u"emit"_s);
    EXPECT_TRUE(emitente.contains(u"<cPais>1058</cPais><xPais>BRASIL</xPais><fone>1132514000</fone>"_s));
    EXPECT_TRUE(emitente.contains(u"<IE>110042490114</IE><CRT>1</CRT></emit>"_s));
    // ISENTO goes out as it stands, whereas a formatted number loses its punctuation. IM and CNAE
    // follow the IE in this order.
    nfe.Emit.IE = u"ISENTO"_s;
    nfe.Emit.IM = u"12345"_s;
    nfe.Emit.CNAE = u"4711302"_s;
    emitente = Elemento(Gerar(nfe).xml, u"emit"_s);
    EXPECT_TRUE(emitente.contains(u"<IE>ISENTO</IE><IM>12345</IM><CNAE>4711302</CNAE>"_s));
}

TEST(NFeWriter, PlacesAndReferences)
{
    TNFe nfe;
    NFeFixtures::NFeCompleta(nfe);
    // A pick-up place with a 14-digit document, written as CNPJ. The delivery place below has a
    // 9-digit one, which goes out as CPF.
    TRetirada &r = nfe.Retirada;
    r.CNPJCPF = u"12345678000195"_s;
    r.xLgr = u"RUA DO DEPOSITO"_s;
    r.nro = u"10"_s;
    r.xBairro = u"CENTRO"_s;
    r.cMun = 3509502;
    r.xMun = u"CAMPINAS"_s;
    r.UF = u"SP"_s;
    r.IE = u"ISENTO"_s;
    TEntrega &e = nfe.Entrega;
    e.CNPJCPF = u"123456789"_s; // not zero-padded
    e.xLgr = u"RUA DA ENTREGA"_s;
    e.nro = u"S/N"_s;
    e.xBairro = u"CENTRO"_s;
    e.cMun = 3509502;
    e.xMun = u"CAMPINAS"_s;
    e.UF = u"SP"_s;
    // The dots are removed from the number, while the word ISENTO in the pick-up place is kept.
    e.IE = u"244.144.019.114"_s;
    TNFrefCollectionItem &ref = *nfe.Ide.NFref.New();
    // Typed in groups of four digits; the spaces have to go so that 44 digits remain.
    ref.refNFe = u"3524 0311 2223 3300 0181 5500 1000 0008 7312 0240 3153"_s;
    TNFrefCollectionItem &ecf = *nfe.Ide.NFref.New();
    // Coupon references are padded with zeros to fixed widths: 7 becomes 007 in nECF and 1234
    // becomes 001234 in nCOO. The model goes out as 2D.
    ecf.RefECF.modelo = ECFModRef2D;
    ecf.RefECF.nECF = u"7"_s;
    ecf.RefECF.nCOO = u"1234"_s;

    const QString xml = Gerar(nfe).xml;
    EXPECT_TRUE(xml.contains(u"<retirada><CNPJ>12345678000195</CNPJ><xLgr>RUA DO DEPOSITO</xLgr><nro>10</nro>"
                             u"<xBairro>CENTRO</xBairro><cMun>3509502</cMun><xMun>CAMPINAS</xMun><UF>SP</UF>"
                             u"<IE>ISENTO</IE></retirada>"_s));
    EXPECT_TRUE(xml.contains(u"<entrega><CPF>123456789</CPF>"_s));
    EXPECT_TRUE(xml.contains(u"<IE>244144019114</IE></entrega>"_s));
    EXPECT_TRUE(xml.contains(u"</verProc><NFref><refNFe>35240311222333000181550010000008731202403153</refNFe></NFref>"
                             u"<NFref><refECF><mod>2D</mod><nECF>007</nECF><nCOO>001234</nCOO></refECF></NFref></ide>"_s));
}

TEST(NFeWriter, QrCodeAndUrl)
{
    TNFe nfe;
    NFeFixtures::NFCeDinheiroCartao(nfe);
    EXPECT_TRUE(Gerar(nfe).xml.contains(u"<qrCode>https://www.homologacao.nfce.fazenda.sp.gov.br/"_s));
    // The text holds an '&', which may not stand bare in XML, and goes out inside a CDATA section.
    // The 60 zeros make it longer, since a short QR Code text raises an alert.
    nfe.infNFeSupl.qrCode = u"https://www.nfce.fazenda.sp.gov.br/qrcode?chNFe=1&nVersao=100"_s + QString(60, u'0');
    EXPECT_TRUE(Gerar(nfe).xml.contains(u"<qrCode><![CDATA[https://www.nfce.fazenda.sp.gov.br/qrcode?chNFe=1&nVersao=100"_s));
    nfe.infNFeSupl.qrCode.clear();
    // Without a QR Code the whole supplement is dropped, including the address for looking up the
    // key.
    EXPECT_FALSE(Tem(Gerar(nfe).xml, u"infNFeSupl"_s));
}

// Writing again only what follows infNFe, after the signature values and
// the QR Code supplement changed, gives the text and alerts of a whole
// generation: indented or not, authorised or not, with alerts inside infNFe
// and inside the supplement; and a whole generation when there is nothing
// to build on.
TEST(NFeWriter, FinalPartWrittenAgainEqualsAWholeGeneration)
{
    FusoFixo fuso;
    // The switches for one run: indented text, a protocol present, an alert raised inside infNFe
    // and an alert raised inside the supplement.
    struct Caso {
        bool identar, autorizada, alertaInfNFe, alertaSupl;
    };
    const Caso casos[] = {
        {false, false, false, false}, {true, false, false, false}, {false, true, false, false},
        {true, true, true, false},    {false, false, true, true},  {true, false, false, true},
        {false, true, false, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.identar << c.autorizada << c.alertaInfNFe << c.alertaSupl);
        TNFe nfe;
        NFeFixtures::NFCeDinheiroCartao(nfe);
        // The first generation runs without signature and supplement, as for a document about to
        // be signed. Both are filled in afterwards, and the final part has to bring them in.
        nfe.signature = pcnSignature::TSignature();
        nfe.infNFeSupl = TinfNFeSupl();
        if (c.alertaInfNFe)
            nfe.Emit.xNome.clear();
        if (c.autorizada) {
            TProcNFe &p = nfe.procNFe;
            p.tpAmb = taHomologacao;
            p.verAplic = u"SP_NFCE_PL_009_V400"_s;
            // Written out in full, because the Id is not generated until further down.
            p.chNFe = u"35240311222333000181650010000015231000001238"_s;
            p.dhRecbto = EncodeDateTime(2024, 3, 15, 10, 30, 5, 0);
            p.nProt = u"135240000012345"_s;
            p.digVal = u"q1KT8bV2hV8rU5m3u2b6Yx0pZ1A="_s;
            p.cStat = 100;
            p.xMotivo = u"Autorizado o uso da NF-e"_s;
        }
        // Used for both writers, as a difference in indentation alone would make the texts differ.
        auto opcoes = [&](TNFeW &w) { w.Gerador.Opcoes.IdentarXML = c.identar; };

        TNFeW w(nfe);
        opcoes(w);
        // GerarXml answers false as soon as there is an alert, so a document with an empty issuer
        // name returns false but still has text to build on.
        ASSERT_EQ(w.GerarXml(), !c.alertaInfNFe);
        // A short QR Code text is an alert of the supplement.
        const QString qr = c.alertaSupl ? u"https://nfce.example/qr?p=1"_s
                                        : u"https://nfce.example/qrcode?p="_s + nfe.infNFe.ID.mid(3) + u"|2|2|1|"_s;
        // Two rounds with texts of equal length but different content. The second replaces a final
        // part that was itself written again, so leftover text or doubled alerts would show. With
        // 40 letters added, the short variant has 67 characters and the long one 121.
        for (const QString &url : {qr + QString(40, u'A'), qr + QString(40, u'B')}) {
            NFeFixtures::AssinaturaFicticia(nfe);
            nfe.infNFeSupl.qrCode = url;
            nfe.infNFeSupl.urlChave = u"https://nfce.example/consulta"_s;
            const bool ok = w.GerarXmlFinal();
            // The yardstick: a new writer generates everything from the same model with the same
            // options.
            const Gerado inteira = Gerar(nfe, opcoes);
            EXPECT_EQ(ok, inteira.ok);
            EXPECT_EQ(w.Gerador.ArquivoFormatoXML, inteira.xml);
            // The alerts of infNFe must be kept and those of the supplement renewed, in the order
            // in which a whole generation gives them.
            EXPECT_EQ(w.Gerador.ListaDeAlertas, inteira.alertas);
            EXPECT_TRUE(inteira.xml.contains(u"<qrCode>"_s + url + u"</qrCode>"_s));
            EXPECT_EQ(inteira.alertas.isEmpty(), !c.alertaInfNFe && !c.alertaSupl) << inteira.alertas.join(u'\n').toStdString();
        }
    }

    // Nothing to build on, or the protocol added since: a whole generation.
    TNFe nfe;
    NFeFixtures::NFCeDinheiroCartao(nfe);
    // This writer has not generated anything yet, so there is no text to keep and the call has to
    // produce the whole document.
    TNFeW nova(nfe);
    nova.GerarXmlFinal();
    EXPECT_EQ(nova.Gerador.ArquivoFormatoXML, Gerar(nfe).xml);
    // The nfeProc wrapper opens before the NFe. A new protocol therefore changes the beginning of
    // the text too, and replacing the end would not be enough.
    nfe.procNFe.nProt = u"135240000012345"_s;
    nova.GerarXmlFinal();
    EXPECT_TRUE(nova.Gerador.ArquivoFormatoXML.startsWith(u"<nfeProc "_s));
    EXPECT_EQ(nova.Gerador.ArquivoFormatoXML, Gerar(nfe).xml);
}

TEST(NFeWriter, SignatureBlockOption)
{
    // One signature option against a signature that is full, empty or half filled, with the
    // expected presence of the block.
    struct Caso {
        TpcnTagAssinatura opcao;
        bool assinada;   // all three values
        bool parcial;    // only DigestValue empty
        bool escreve;
    };
    // A partly filled signature counts neither as signed nor as unsigned: both conditional options
    // leave the block out, and among these rows just taSempre writes it.
    const Caso casos[] = {
        {taSomenteSeAssinada, true, false, true},  {taSomenteSeAssinada, false, false, false},
        {taSomenteSeAssinada, false, true, false}, {taSomenteParaNaoAssinada, false, false, true},
        {taSomenteParaNaoAssinada, true, false, false}, {taSomenteParaNaoAssinada, false, true, false},
        {taSempre, false, false, true},            {taSempre, false, true, true},
        {taNunca, true, false, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << int(c.opcao) << ' ' << c.assinada << c.parcial);
        TNFe nfe;
        NFeFixtures::NFCeDinheiroCartao(nfe);
        if (!c.assinada) {
            nfe.signature.DigestValue.clear();
            nfe.signature.SignatureValue.clear();
            nfe.signature.X509Certificate.clear();
        }
        // Fills the signature again after the block above has cleared it, then empties one value,
        // which leaves the half-filled state.
        if (c.parcial) {
            NFeFixtures::AssinaturaFicticia(nfe);
            nfe.signature.DigestValue.clear();
        }
        const QString xml = Gerar(nfe, [&](TNFeW &w) { w.Opcoes.GerarTagAssinatura = c.opcao; }).xml;
        EXPECT_EQ(xml.contains(u"<Signature xmlns="_s), c.escreve);
        if (c.escreve) {
            // Writing the block also sets the URI in the model to '#' and the Id, so the caller
            // need not fill it in.
            EXPECT_EQ(nfe.signature.URI, u"#"_s + nfe.infNFe.ID);
            EXPECT_TRUE(xml.endsWith(u"</Signature></NFe>"_s));
        }
    }
}

TEST(NFeWriter, ItemLimitRaisesOneAlertAndWritesAll)
{
    TNFe nfe;
    // One item more than the 990 allowed.
    NFeFixtures::NFCeItens(nfe, 991);
    const Gerado g = Gerar(nfe);
    EXPECT_FALSE(g.ok);
    // The alert is raised once for the list and not again for each extra item, and no other alert
    // may join it.
    ASSERT_EQ(g.alertas.size(), 1);
    EXPECT_TRUE(g.alertas[0].contains(
        Alerta(u"H02"_s, u"nItem"_s, u"Numero do item"_s,
               u"Número de ocorrências maior que o máximo permitido - Máximo 990"_s)));
    EXPECT_EQ(g.xml.count(u"<det nItem="_s), 991);
    EXPECT_TRUE(g.xml.contains(u"<det nItem=\"991\">"_s));
}

// The alerts of bad data in the frame, the parties and the closing groups.
TEST(NFeWriter, AlertsForBadData)
{
    using Ajuste = std::function<void(TNFe &, TNFeW &)>;
    const QString kInvalido = u"Conteúdo inválido"_s;
    const QString kMax = u"Número de ocorrências maior que o máximo permitido - Máximo "_s;
    struct Caso {
        const char *nome;
        // Chooses the fixture. The counts in the rows build on what it already contains, so a
        // change to a fixture can move a row off its limit.
        bool nfce;
        Ajuste ajustar;
        QString esperado;
    };
    const Caso casos[] = {
        {"state code", true, [](TNFe &n, TNFeW &) { n.Ide.cUF = 99; },
         Alerta(u"B02"_s, u"cUF"_s, u"Código do UF (Unidade da Federação)"_s, kInvalido)},
        {"municipality of the taxable event", true, [](TNFe &n, TNFeW &) { n.Ide.cMunFG = 3550309; },
         Alerta(u"B12"_s, u"cMunFG"_s, u"Código do Município FG"_s, kInvalido)},
        {"issuer municipality", true, [](TNFe &n, TNFeW &) { n.Emit.EnderEmit.cMun = 123; },
         Alerta(u"C10"_s, u"cMun"_s, u"Código do Município"_s, kInvalido)},
        {"issuer state", true, [](TNFe &n, TNFeW &) { n.Emit.EnderEmit.UF = u"XX"_s; },
         Alerta(u"C12"_s, u"UF"_s, u"Sigla da UF"_s, kInvalido)},
        {"issuer IE missing", true,
         [](TNFe &n, TNFeW &w) {
             // The IE rows need the registration checks switched on, as those are off by default.
             n.Emit.IE.clear();
             w.Opcoes.ValidarInscricoes = true;
         },
         Alerta(u"C17"_s, u"IE"_s, u"Inscrição Estadual"_s, u"Nenhum valor informado"_s)},
        {"issuer IE wrong", true,
         [](TNFe &n, TNFeW &w) {
             // The fixture's number with the last digit raised from 4 to 5, so its shape is right
             // and just the check fails.
             n.Emit.IE = u"110.042.490.115"_s;
             w.Opcoes.ValidarInscricoes = true;
         },
         Alerta(u"C17"_s, u"IE"_s, u"Inscrição Estadual"_s, kInvalido)},
        {"referenced key", true, [](TNFe &n, TNFeW &) { n.Ide.NFref.New()->refNFe = QString(44, u'1'); },
         Alerta(u"B13"_s, u"refNFe"_s, u"Chave de acesso das NF-e referenciadas"_s, kInvalido)},
        {"referenced period", false,
         [](TNFe &n, TNFeW &) {
             TRefNF &r = n.Ide.NFref.New()->RefNF;
             // The second value is year and month: 2413 asks for month 13.
             r = {35, u"2413"_s, u"12345678000195"_s, 1, 1, 10};
         },
         Alerta(u"B16"_s, u"AAMM"_s, u"Ano e Mês"_s, u"Periodo inválido"_s)},
        {"referenced model", false,
         [](TNFe &n, TNFeW &) {
             TRefNF &r = n.Ide.NFref.New()->RefNF;
             // The month is now valid and the model is 55, which this kind of reference does not
             // accept.
             r = {35, u"2403"_s, u"12345678000195"_s, 55, 1, 10};
         },
         Alerta(u"B18"_s, u"mod"_s, u"Modelo"_s, u"Modelo de documento inválido"_s)},
        {"501 references", false,
         [](TNFe &n, TNFeW &) {
             // One more than 500. The key is a valid one, so the count is the only thing wrong.
             for (int i = 0; i < 501; ++i)
                 n.Ide.NFref.New()->refNFe = u"35240311222333000181550010000008731202403153"_s;
         },
         Alerta(u"B12a"_s, u"NFref"_s, u"Quantidade de Documento Fiscal"_s, kMax + u"500"_s)},
        {"11 authorised readers", false,
         [](TNFe &n, TNFeW &) {
             // Ten new entries and the one of the fixture make 11.
             for (int i = 0; i < 10; ++i)
                 n.autXML.New()->CNPJCPF = u"12345678909"_s;
         },
         Alerta(u"G50"_s, u"autXML"_s, QString(), kMax + u"10"_s)},
        {"delivery municipality", false,
         [](TNFe &n, TNFeW &) {
             // The address is filled in completely, so the code 3509503 is the one wrong value;
             // Campinas is 3509502.
             n.Entrega.CNPJCPF = u"12345678909"_s;
             n.Entrega.xLgr = u"RUA A"_s;
             n.Entrega.nro = u"1"_s;
             n.Entrega.xBairro = u"CENTRO"_s;
             n.Entrega.cMun = 3509503;
             n.Entrega.xMun = u"CAMPINAS"_s;
             n.Entrega.UF = u"SP"_s;
         },
         Alerta(u"G07"_s, u"cMun"_s, u"Código do Município"_s, kInvalido)},
        {"recipient country", false, [](TNFe &n, TNFeW &) { n.Dest.EnderDest.cPais = 1059; },
         Alerta(u"E14"_s, u"cPais"_s, u"Código do País"_s, kInvalido)},
        {"recipient SUFRAMA", false,
         [](TNFe &n, TNFeW &w) {
             n.Dest.ISUF = u"123456780"_s;
             w.Opcoes.ValidarInscricoes = true;
         },
         Alerta(u"E18"_s, u"ISUF"_s, u"Inscrição na SUFRAMA"_s, kInvalido)},
        {"carrier IE", false,
         [](TNFe &n, TNFeW &w) {
             n.Transp.Transporta.IE = u"110.042.490.115"_s;
             w.Opcoes.ValidarInscricoes = true;
         },
         Alerta(u"X07"_s, u"IE"_s, u"Inscrição Estadual"_s, kInvalido)},
        {"carrier state", false, [](TNFe &n, TNFeW &) { n.Transp.Transporta.UF = u"S"_s; },
         Alerta(u"X10"_s, u"UF"_s, u"Sigla da UF"_s, kInvalido)},
        {"retained transport municipality", false,
         [](TNFe &n, TNFeW &) {
             // The municipality code is again one above a valid one, 3550308.
             n.Transp.retTransp.vServ = Currency(100);
             n.Transp.retTransp.CFOP = u"5353"_s;
             n.Transp.retTransp.cMunFG = 3550309;
         },
         Alerta(u"X17"_s, u"cMunFG"_s, u"Código do Município FG"_s, kInvalido)},
        {"vehicle state", false, [](TNFe &n, TNFeW &) { n.Transp.veicTransp.UF = u"ZZ"_s; },
         Alerta(u"X20"_s, u"UF"_s, u"Sigla da UF"_s, kInvalido)},
        {"trailer state", false,
         [](TNFe &n, TNFeW &) {
             TreboqueCollectionItem &r = *n.Transp.Reboque.New();
             r.placa = u"XYZ9A88"_s;
             r.UF = u"ZZ"_s;
         },
         Alerta(u"X24"_s, u"UF"_s, u"Sigla da UF"_s, kInvalido)},
        {"121 instalments", false,
         [](TNFe &n, TNFeW &) {
             // The fixture brings three instalments, so 118 more give 121. The numbers go on from
             // 4 to avoid repeating those already there.
             for (int i = 0; i < 118; ++i) {
                 TDupCollectionItem &d = *n.Cobr.Dup.New();
                 d.nDup = QString::number(i + 4);
                 d.dVenc = EncodeDate(2025, 1, 1);
                 d.vDup = Currency(1);
             }
         },
         Alerta(u"Y07"_s, u"dup"_s, u"Numero do item"_s, kMax + u"120"_s)},
        {"101 payments", true,
         [](TNFe &n, TNFeW &) {
             // With the two payments of the fixture this makes 101, one above the limit.
             for (int i = 0; i < 99; ++i)
                 n.pag.New()->vPag = Currency(1);
         },
         Alerta(u"YA01"_s, u"pag"_s, QString(), kMax + u"100"_s)},
        {"obsCont field name too long", false,
         [](TNFe &n, TNFeW &) { n.InfAdic.obsCont[0].xCampo = QString(21, u'C'); },
         Alerta(u"ZO5"_s, u"xCampo"_s, u"Identificação do Campo"_s, u"Tamanho maior que o máximo permitido"_s)},
        {"obsCont field name empty", false, [](TNFe &n, TNFeW &) { n.InfAdic.obsCont[0].xCampo = u"  "_s; },
         Alerta(u"ZO5"_s, u"xCampo"_s, u"Identificação do Campo"_s, u"Nenhum valor informado"_s)},
        {"11 obsCont", false,
         [](TNFe &n, TNFeW &) {
             // Ten more beside the one of the fixture, 11 in total.
             for (int i = 0; i < 10; ++i) {
                 TobsContCollectionItem &o = *n.InfAdic.obsCont.New();
                 o.xCampo = u"Campo"_s;
                 o.xTexto = u"Texto"_s;
             }
         },
         Alerta(u"Z04"_s, u"obsCont"_s, u"Observações de interesse do contribuite"_s, kMax + u"10"_s)},
        {"obsFisco field name too long", false,
         [](TNFe &n, TNFeW &) {
             TobsFiscoCollectionItem &o = *n.InfAdic.obsFisco.New();
             // 21 characters, one more than a field name may have.
             o.xCampo = QString(21, u'F');
             o.xTexto = u"Texto"_s;
         },
         Alerta(u"ZO8"_s, u"xCampo"_s, u"Identificação do Campo"_s, u"Tamanho maior que o máximo permitido"_s)},
        {"export state", false,
         [](TNFe &n, TNFeW &) {
             n.exporta.UFSaidaPais = u"XX"_s;
             n.exporta.xLocExporta = u"PORTO DE SANTOS"_s;
         },
         Alerta(u"ZA02"_s, u"UFSaidaPais"_s, u"Sigla da UF onde ocorrerá o embarque dos produtos"_s, kInvalido)},
        {"32 days of cane", false,
         [](TNFe &n, TNFeW &) {
             n.cana.safra = u"2023/2024"_s;
             n.cana.ref = u"03/2024"_s;
             // Runs to day 32 to have one entry more than the 31 allowed.
             for (int d = 1; d <= 32; ++d) {
                 TForDiaCollectionItem &f = *n.cana.fordia.New();
                 f.dia = d;
                 f.qtde = Currency(10);
             }
         },
         Alerta(u"ZC04"_s, u"forDia"_s, u"Grupo de Fornecimento diário de cana"_s, kMax + u"31"_s)},
        {"11 deductions", false,
         [](TNFe &n, TNFeW &) {
             n.cana.safra = u"2023/2024"_s;
             for (int i = 0; i < 11; ++i)
                 n.cana.deduc.New()->xDed = u"TAXA"_s;
         },
         Alerta(u"ZC10"_s, u"deduc"_s, u"Grupo de Deduções – Taxas e Contribuições"_s, kMax + u"10"_s)},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe nfe;
        if (c.nfce)
            NFeFixtures::NFCeDinheiroCartao(nfe);
        else
            NFeFixtures::NFeCompleta(nfe);
        // The row's change is made after the writer is built, and its alert still appears, so the
        // writer reads the document when it generates.
        const Gerado g = Gerar(nfe, [&](TNFeW &w) { c.ajustar(nfe, w); });
        EXPECT_FALSE(g.ok);
        // Looks for the expected alert without counting, because one bad value may raise others
        // beside it.
        EXPECT_GE(Indice(g.alertas, c.esperado), 0)
            << c.esperado.toStdString() << "\n got:\n" << g.alertas.join(u'\n').toStdString();
        EXPECT_TRUE(g.xml.endsWith(u"</NFe>"_s)); // written whole all the same
    }
}

TEST(NFeWriter, AlertLineNamesTheLevelPath)
{
    TNFe nfe;
    NFeFixtures::NFeCompleta(nfe);
    nfe.Emit.EnderEmit.UF = u"XX"_s;
    const Gerado g = Gerar(nfe);
    ASSERT_EQ(g.alertas.size(), 1);
    // Compared whole, unlike in the table above: the line begins with the tags open at that point,
    // which tells the two UF fields of issuer and recipient apart.
    EXPECT_EQ(g.alertas[0], u"TAG:<emit><enderEmit> ID:C12/UF(Sigla da UF) - Conteúdo inválido."_s);
}

TEST(NFeWriter, CountAlertsBeforeTheEntriesOfTrailers)
{
    TNFe nfe;
    NFeFixtures::NFeCompleta(nfe);
    for (int i = 0; i < 6; ++i) {
        TreboqueCollectionItem &r = *nfe.Transp.Reboque.New();
        r.placa = u"XYZ9A8"_s + QString::number(i);
        // Only the first trailer has a bad state, so there is one entry alert whose position can
        // be compared.
        r.UF = i == 0 ? u"ZZ"_s : u"SP"_s;
    }
    const Gerado g = Gerar(nfe);
    const int contagem = Indice(g.alertas, u"ID:X22/reboque(Reboque) - Número de ocorrências"_s);
    const int uf = Indice(g.alertas, u"ID:X24/UF"_s);
    ASSERT_GE(contagem, 0);
    // The count is checked before the entries are written. If the state alert were missing, its
    // index would be -1 and this would fail as well.
    EXPECT_LT(contagem, uf);
    EXPECT_EQ(g.xml.count(u"<reboque>"_s), 6);
}

TEST(NFeWriter, BillingGroup)
{
    TNFe nfe;
    NFeFixtures::NFeCompleta(nfe);
    // With neither invoice nor instalments the cobr group is left out altogether.
    nfe.Cobr.Fat = {};
    nfe.Cobr.Dup.Clear();
    EXPECT_FALSE(Tem(Gerar(nfe).xml, u"cobr"_s));

    TDupCollectionItem &d = *nfe.Cobr.Dup.New();
    d.nDup = u"001"_s;
    d.dVenc = EncodeDate(2024, 4, 15);
    d.vDup = Currency(50);
    // Instalments alone are enough for cobr, and no empty fat is put in front of them.
    EXPECT_EQ(Elemento(Gerar(nfe).xml, u"cobr"_s),
              u"<cobr><dup><nDup>001</nDup><dVenc>2024-04-15</dVenc><vDup>50.00</vDup></dup></cobr>"_s);

    nfe.Cobr.Dup.Clear();
    nfe.Cobr.Fat.nFat = u"874"_s;
    EXPECT_EQ(Elemento(Gerar(nfe).xml, u"fat"_s),
              u"<fat><nFat>874</nFat><vOrig>0.00</vOrig><vDesc>0.00</vDesc><vLiq>0.00</vLiq></fat>"_s);
    // The values of fat are zero here. By default they are written as 0.00; with the option off
    // just the number remains.
    const QString semObrigatorios =
        Gerar(nfe, [](TNFeW &w) { w.Opcoes.CamposFatObrigatorios = false; }).xml;
    EXPECT_EQ(Elemento(semObrigatorios, u"fat"_s), u"<fat><nFat>874</nFat></fat>"_s);
}

TEST(NFeWriter, PaymentGroup)
{
    // One payment and the card group expected for it, in full. An empty text means that the group
    // must be absent.
    struct Caso {
        const char *nome;
        TpcnFormaPagamento tPag;
        TtpIntegra tpIntegra;
        const char *cnpj;
        const char *card; // expected card group, "" for none
    };
    // The kind of payment comes first: cash with a processor's CNPJ gets no card group. A card
    // payment gets one as soon as the integration is filled in, and tBand comes with the CNPJ.
    const Caso casos[] = {
        {"credit card without data", fpCartaoCredito, tiNaoInformado, "", ""},
        {"credit card integration only", fpCartaoCredito, tiPagIntegrado, "", "<card><tpIntegra>1</tpIntegra></card>"},
        {"debit card with processor", fpCartaoDebito, tiPagNaoIntegrado, "44556677000186",
         "<card><tpIntegra>2</tpIntegra><CNPJ>44556677000186</CNPJ><tBand>01</tBand></card>"},
        {"cash with a processor", fpDinheiro, tiNaoInformado, "44556677000186", ""},
        // YA04-10: PIX dinâmico (17) with its card group as a card; PIX estático (20) without.
        {"PIX dinamico not integrated", fpPagamentoInstantaneo, tiPagNaoIntegrado, "", "<card><tpIntegra>2</tpIntegra></card>"},
        {"PIX estatico", fpPagamentoInstantaneoEstatico, tiPagNaoIntegrado, "", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe nfe;
        NFeFixtures::NFCeItens(nfe, 1);
        // Refers to the entry inside the list, so the changes reach the document.
        TpagCollectionItem &p = nfe.pag[0];
        p.tPag = c.tPag;
        p.tpIntegra = c.tpIntegra;
        p.CNPJ = QString::fromLatin1(c.cnpj);
        EXPECT_EQ(Elemento(Gerar(nfe).xml, u"card"_s), QString::fromLatin1(c.card));
    }

    TNFe nfe;
    NFeFixtures::NFCeItens(nfe, 1);
    nfe.pag.Clear();
    // The group is written even without payments, as an opening and a closing tag.
    EXPECT_EQ(Elemento(Gerar(nfe).xml, u"pag"_s), u"<pag></pag>"_s);
    // The change belongs to the list and not to an entry, so it is still written after Clear().
    nfe.pag.vTroco = Currency(2);
    EXPECT_EQ(Elemento(Gerar(nfe).xml, u"pag"_s), u"<pag><vTroco>2.00</vTroco></pag>"_s);
}

TEST(NFeWriter, TransportGroup)
{
    TNFe nfe;
    NFeFixtures::NFeCompleta(nfe);
    // The spaces around the word are trimmed, and ISENTO is then kept as text instead of being
    // reduced to its digits.
    nfe.Transp.Transporta.IE = u"  ISENTO "_s;
    EXPECT_TRUE(Elemento(Gerar(nfe).xml, u"transporta"_s).contains(u"<IE>ISENTO</IE>"_s));
    nfe.Transp.Transporta.IE = u"110.042.490.114"_s;
    EXPECT_TRUE(Elemento(Gerar(nfe).xml, u"transporta"_s).contains(u"<IE>110042490114</IE>"_s));

    // Retained ICMS on transport: 12% of 100 is 12. The dot in the CFOP 5.353 must not reach the
    // XML.
    nfe.Transp.retTransp.vServ = Currency(100);
    nfe.Transp.retTransp.vBCRet = Currency(100);
    nfe.Transp.retTransp.pICMSRet = Currency(12);
    nfe.Transp.retTransp.vICMSRet = Currency(12);
    nfe.Transp.retTransp.CFOP = u"5.353"_s;
    nfe.Transp.retTransp.cMunFG = 3550308;
    nfe.Transp.vagao = u"V123"_s;
    const QString xml = Gerar(nfe).xml;
    EXPECT_EQ(Elemento(xml, u"retTransp"_s),
              u"<retTransp><vServ>100.00</vServ><vBCRet>100.00</vBCRet><pICMSRet>12.00</pICMSRet>"
              u"<vICMSRet>12.00</vICMSRet><CFOP>5353</CFOP><cMunFG>3550308</cMunFG></retTransp>"_s);
    // The wagon has its place between the vehicle and the volumes.
    EXPECT_TRUE(xml.contains(u"</veicTransp><vagao>V123</vagao><vol>"_s));
}

TEST(NFeWriter, AdditionalInformation)
{
    TNFe nfe;
    NFeFixtures::NFeCompleta(nfe);
    // Leading spaces are treated differently in the two lists: obsCont keeps them in the
    // attribute, obsFisco below loses them.
    nfe.InfAdic.obsCont[0].xCampo = u"  Vendedor"_s;
    TobsFiscoCollectionItem &f = *nfe.InfAdic.obsFisco.New();
    f.xCampo = u"  Regime"_s;
    f.xTexto = u"Especial"_s;
    TprocRefCollectionItem &p = *nfe.InfAdic.procRef.New();
    p.nProc = u"0001234-56.2024"_s;
    p.indProc = ipJusticaFederal;
    const Gerado g = Gerar(nfe);
    EXPECT_TRUE(g.xml.contains(u"<obsCont xCampo=\"  Vendedor\"><xTexto>MARIA</xTexto></obsCont>"
                               u"<obsFisco xCampo=\"Regime\"><xTexto>Especial</xTexto></obsFisco>"
                               u"<procRef><nProc>0001234-56.2024</nProc><indProc>1</indProc></procRef></infAdic>"_s));
    EXPECT_TRUE(g.alertas.isEmpty()) << g.alertas.join(u'\n').toStdString();

    // A 21-character field name is written whole.
    nfe.InfAdic.obsCont[0].xCampo = QString(21, u'C');
    EXPECT_TRUE(Gerar(nfe).xml.contains(u"<obsCont xCampo=\""_s + QString(21, u'C') + u"\">"_s));
}

TEST(NFeWriter, TotalsGroups)
{
    TNFe nfe;
    NFeFixtures::NFeCompleta(nfe);
    TISSQNtot &iss = nfe.Total.ISSQNtot;
    // A retained value alone does not bring the group in. The next step adds the service value,
    // and vISSRet then appears with it.
    iss.vISSRet = Currency(5);
    EXPECT_FALSE(Tem(Gerar(nfe).xml, u"ISSQNtot"_s)); // only vISSRet: not written

    iss.vServ = Currency(100);
    iss.dCompet = EncodeDate(2024, 3, 15);
    // RTISSNenhum stands for no special regime, and its element is left out; RTISSMEEPP goes out
    // as 6.
    iss.cRegTrib = RTISSNenhum;
    EXPECT_EQ(Elemento(Gerar(nfe).xml, u"ISSQNtot"_s),
              u"<ISSQNtot><vServ>100.00</vServ><dCompet>2024-03-15</dCompet><vISSRet>5.00</vISSRet></ISSQNtot>"_s);
    iss.cRegTrib = RTISSMEEPP;
    EXPECT_TRUE(Elemento(Gerar(nfe).xml, u"ISSQNtot"_s).endsWith(u"<cRegTrib>6</cRegTrib></ISSQNtot>"_s));

    nfe.Total.retTrib.vRetPIS = Currency::FromDouble(1.5);
    // Just the amounts that are not zero appear in this group, in contrast to the mandatory values
    // of fat.
    EXPECT_EQ(Elemento(Gerar(nfe).xml, u"retTrib"_s), u"<retTrib><vRetPIS>1.50</vRetPIS></retTrib>"_s);
}

TEST(NFeWriter, ClosingGroups)
{
    TNFe nfe;
    NFeFixtures::NFeCompleta(nfe);
    nfe.infIntermed.CNPJ = u"12345678000195"_s;
    nfe.infIntermed.idCadIntTran = u"loja-bom-preco"_s;
    nfe.exporta.UFSaidaPais = u"SP"_s;
    nfe.exporta.xLocExporta = u"PORTO DE SANTOS"_s;
    nfe.cana.safra = u"2023/2024"_s;
    nfe.cana.ref = u"03/2024"_s;
    // One day of cane supply. The day becomes an attribute and the quantity an element with ten
    // decimals, while the money values of the group have two.
    TForDiaCollectionItem &d = *nfe.cana.fordia.New();
    d.dia = 1;
    d.qtde = Currency(12);
    nfe.cana.qTotMes = 12;
    const Gerado g = Gerar(nfe);
    EXPECT_TRUE(g.alertas.isEmpty()) << g.alertas.join(u'\n').toStdString();
    EXPECT_TRUE(g.xml.contains(u"</pag><infIntermed><CNPJ>12345678000195</CNPJ><idCadIntTran>loja-bom-preco"
                               u"</idCadIntTran></infIntermed><infAdic>"_s));
    EXPECT_TRUE(g.xml.contains(u"</infAdic><exporta><UFSaidaPais>SP</UFSaidaPais><xLocExporta>PORTO DE SANTOS"
                               u"</xLocExporta></exporta><compra><xPed>4521</xPed></compra><cana>"_s));
    EXPECT_EQ(Elemento(g.xml, u"cana"_s),
              u"<cana><safra>2023/2024</safra><ref>03/2024</ref><forDia dia=\"1\"><qtde>12.0000000000</qtde></forDia>"
              u"<qTotMes>12.0000000000</qTotMes><qTotAnt>0.0000000000</qTotAnt><qTotGer>0.0000000000</qTotGer>"
              u"<vFor>0.00</vFor><vTotDed>0.00</vTotDed><vLiqFor>0.00</vLiqFor></cana>"_s);
    // Validated before the layout is changed below, while the document is still in 4.00.
    EXPECT_EQ(NFeFixtures::ValidateWithXsd(g.xml), QString());

    nfe.infNFe.Versao = 3.00;
    // Layout 3.00 takes the place of export from another pair of fields and writes it under other
    // tags. The values set for 4.00 are still in the model and must not appear.
    nfe.exporta.UFembarq = u"RJ"_s;
    nfe.exporta.xLocEmbarq = u"PORTO DO RIO"_s;
    EXPECT_EQ(Elemento(Gerar(nfe).xml, u"exporta"_s),
              u"<exporta><UFEmbarq>RJ</UFEmbarq><xLocEmbarq>PORTO DO RIO</xLocEmbarq></exporta>"_s);
}

TEST(NFeWriter, TechnicalResponsible)
{
    TNFe nfe;
    NFeFixtures::NFCeDinheiroCartao(nfe);
    const QString semCsrt = Elemento(Gerar(nfe).xml, u"infRespTec"_s);
    EXPECT_EQ(semCsrt, u"<infRespTec><CNPJ>06123456000125</CNPJ><xContato>SUPORTE VNFISCOR</xContato>"
                       u"<email>suporte@vnfiscor.com.br</email><fone>1140028922</fone></infRespTec>"_s);

    TNFeW w(nfe);
    // Written with two digits, as 01.
    w.IdCSRT = 1;
    w.CSRT = u"G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO"_s;
    ASSERT_TRUE(w.GerarXml()) << w.Gerador.ListaDeAlertas.join(u'\n').toStdString();
    // The hash depends on the access key as well as on the code, so it has to be computed from the
    // key this writer generated.
    const QString hash = FisDFeUtil::CalcularHashCSRT(w.CSRT, w.ChaveNFe());
    // 28 characters is the length of 20 bytes in Base64.
    ASSERT_EQ(hash.size(), 28);
    EXPECT_TRUE(w.Gerador.ArquivoFormatoXML.contains(u"<fone>1140028922</fone><idCSRT>01</idCSRT><hashCSRT>"_s + hash +
                                                     u"</hashCSRT></infRespTec>"_s));
    EXPECT_EQ(NFeFixtures::ValidateWithXsd(w.Gerador.ArquivoFormatoXML), QString());

    // Without a CNPJ the whole group is left out, although contact, e-mail and phone are still
    // filled in.
    nfe.infRespTec.CNPJ.clear();
    EXPECT_FALSE(Tem(Gerar(nfe).xml, u"infRespTec"_s));
}

// The writer hands texts of plain printable ASCII to the field writer
// unfiltered: the filter must give exactly those back, and every other
// text still goes through it.
TEST(NFeWriter, TextFilterIsSkippedOnlyWhereItChangesNothing)
{
    for (char16_t c = 0x20; c <= 0x7E; ++c) {
        // These five have a special meaning in XML and are escaped, so they do not belong to the
        // texts that may skip the filter.
        if (c == u'&' || c == u'<' || c == u'>' || c == u'"' || c == u'\'')
            continue;
        // The letters on both sides keep a space from standing at the edge, where it would be
        // trimmed.
        const QString texto = u"a"_s + QChar(c) + u"b"_s;
        EXPECT_EQ(pcnAuxiliar::FiltrarTextoXML(true, texto, true, true, u";"_s), texto) << int(c);
    }

    TNFe nfe;
    NFeFixtures::NFeCompleta(nfe);
    // One text with several reasons to be filtered: the accent goes, the double space shrinks to
    // one, the spaces at the ends are trimmed and the special characters are escaped.
    nfe.Emit.xFant = u" JOSÉ  & FILHOS <\"1\"> "_s;
    // A carriage return and line feed together become a single ";".
    nfe.Emit.EnderEmit.xCpl = u"SALA 'B'\r\nFUNDOS"_s;
    const QString xml = Gerar(nfe).xml;
    EXPECT_TRUE(xml.contains(u"<xFant>JOSE &amp; FILHOS &lt;&quot;1&quot;&gt;</xFant>"_s));
    EXPECT_TRUE(xml.contains(u"<xCpl>SALA &#39;B&#39;;FUNDOS</xCpl>"_s));
}

TEST(NFeWriter, TextLayoutAlongsideOnlyOnRequest)
{
    TNFe nfe;
    NFeFixtures::NFCeDinheiroCartao(nfe);
    TNFeW w(nfe);
    w.GerarXml();
    EXPECT_TRUE(w.Gerador.ArquivoFormatoTXT.isEmpty());
    EXPECT_TRUE(w.Gerador.LayoutArquivoTXT.isEmpty());

    w.Opcoes.GerarTXTSimultaneamente = true;
    // The comma operator makes the generation run first and then yields its text, which is copied
    // for the comparison at the end.
    const QString xml = (w.GerarXml(), w.Gerador.ArquivoFormatoXML);
    const QString txt = w.Gerador.ArquivoFormatoTXT;
    EXPECT_FALSE(w.Gerador.LayoutArquivoTXT.isEmpty());
    // The text layout separates its fields with '|', and this record holds the version and the Id.
    EXPECT_TRUE(txt.contains(u"A|4.00|"_s + nfe.infNFe.ID)) << txt.left(300).toStdString();
    EXPECT_TRUE(txt.contains(u"|MERCADO BOM PRECO LTDA|"_s)) << txt.left(600).toStdString();

    w.Opcoes.GerarTXTSimultaneamente = false;
    w.GerarXml();
    EXPECT_EQ(w.Gerador.ArquivoFormatoXML, xml); // the XML does not depend on it
    // The same writer generated a text layout just before. It must be gone now, or a caller would
    // read the one of an earlier run.
    EXPECT_TRUE(w.Gerador.ArquivoFormatoTXT.isEmpty());
}
