// The voiding request and the stored voiding: Id, alerts, the official
// schemas (the request signed here) and reading the stored document back.
#include "nfe/engine/inut_nfe.h"
#include "nfe/engine/ret_inut_nfe.h"

#include "fiscal/util/fis_util_xml.h"
#include "fiscal/util/fis_util_text.h"

#include "engine_test_support.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

using namespace pcnConversao;
using namespace EngineTest;

namespace {

// Checks the number-voiding request built by TinutNFe and the stored voiding read back by
// TRetInutNFe. SetUp fills one valid request in inut, and each test changes fields of that object,
// calls GerarXML and looks at the Id, the XML and the alerts left in Gerador. The signing tests
// generate twice, because the signature's URI needs the Id that the first run computes, and then
// sign and validate through files in a temporary folder. Alertou looks for a piece of text in the
// alerts of the latest run.
class InutNFeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order of the tests' expectations rests on these values: the Id takes state 35, year
        // 21, the CNPJ without its mask, model 65, series 001 and the two numbers padded to nine
        // digits.
        inut.tpAmb = taHomologacao;
        inut.cUF = 35;
        inut.ano = 2021;
        inut.CNPJ = u"11.222.333/0001-81"_qs;
        inut.modelo = 65;
        inut.serie = 1;
        inut.nNFIni = 10;
        inut.nNFFin = 12;
        inut.xJust = u"Falha no sistema ao emitir"_qs;
        inut.Versao = u"4.00"_qs;
    }

    bool Alertou(const QString &mensagem) const
    {
        // A partial match is enough, since an alert carries more text around the message looked
        // for.
        for (const QString &a : inut.Gerador.ListaDeAlertas)
            if (a.contains(mensagem))
                return true;
        return false;
    }

    TinutNFe inut;
};

} // namespace

TEST_F(InutNFeTest, HeaderExample)
{
    ASSERT_TRUE(inut.GerarXML()) << Q(inut.Gerador.ListaDeAlertas.join(u'\n'));
    EXPECT_EQ(Q(inut.ID), "ID35211122233300018165001000000010000000012");
    // The length is "ID" plus 2 for the state, 2 for the year, 14 for the CNPJ, 2 for the model, 3
    // for the series and 9 for each number: 43.
    EXPECT_EQ(inut.ID.size(), 43);
    // GerarXML writes the shortened year back into the object, 2021 becoming 21, so a caller sees
    // the field changed afterwards.
    EXPECT_EQ(inut.ano, 21);
    // The whole text is compared, so the order of the elements is fixed too, as is the absence of
    // a Signature while signature.URI is empty.
    EXPECT_EQ(Q(inut.Gerador.ArquivoFormatoXML),
              "<inutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
              "<infInut Id=\"ID35211122233300018165001000000010000000012\"><tpAmb>2</tpAmb>"
              "<xServ>INUTILIZAR</xServ><cUF>35</cUF><ano>21</ano><CNPJ>11222333000181</CNPJ><mod>65</mod>"
              "<serie>1</serie><nNFIni>10</nNFIni><nNFFin>12</nNFFin><xJust>Falha no sistema ao emitir</xJust>"
              "</infInut></inutNFe>");

    // A two-digit year gives the same Id.
    inut.ano = 21;
    EXPECT_TRUE(inut.GerarXML());
    EXPECT_EQ(Q(inut.ID), "ID35211122233300018165001000000010000000012");
}

TEST_F(InutNFeTest, BadValuesAreWrittenWithAlerts)
{
    // An 11-digit CPF in the CNPJ field makes the Id three characters short, 43 - 3 = 40, and
    // raises one alert for the Id and another for the field's length.
    inut.CNPJ = u"529.982.247-25"_qs;
    EXPECT_FALSE(inut.GerarXML());
    EXPECT_EQ(inut.ID.size(), 40);
    EXPECT_TRUE(Alertou(u"ID de inutilização inválido"_qs));
    EXPECT_TRUE(Alertou(u"Tamanho menor que o mínimo permitido [52998224725]"_qs));

    // Called by hand to put the good CNPJ back; it resets only the fields it assigns and leaves
    // Gerador as the failed run left it.
    SetUp();
    inut.nNFIni = 12;
    inut.nNFFin = 10;
    EXPECT_FALSE(inut.GerarXML());
    EXPECT_TRUE(Alertou(u"O numero final não pode ser menor que o inicial"_qs));
    EXPECT_TRUE(inut.Gerador.ArquivoFormatoXML.contains(u"<nNFIni>12</nNFIni><nNFFin>10</nNFFin>"_qs));
    // Exactly one alert also shows that each run starts a new list, because the run before it had
    // left at least two.
    EXPECT_EQ(inut.Gerador.ListaDeAlertas.size(), 1);

    // Corrected, the same writer succeeds.
    inut.nNFFin = 12;
    EXPECT_TRUE(inut.GerarXML()) << Q(inut.Gerador.ListaDeAlertas.join(u'\n'));

    // Two separate faults: a state code that is not accepted and a CNPJ whose last check digit is
    // 0 where SetUp's valid one has 1. Each must give its own alert.
    inut.cUF = 99;
    inut.CNPJ = u"11222333000180"_qs;
    EXPECT_FALSE(inut.GerarXML());
    EXPECT_EQ(inut.Gerador.ListaDeAlertas.filter(u"Conteúdo inválido"_qs).size(), 2)
        << Q(inut.Gerador.ListaDeAlertas.join(u'\n'));
}

TEST_F(InutNFeTest, Justification)
{
    struct Caso {
        QString xJust;
        const char *escrito;
    };
    // The cases cover a CRLF turned into one semicolon, outer spaces trimmed with the ampersand
    // escaped, and accents removed.
    const Caso casos[] = {
        {u"Falha no sistema\r\nao emitir a nota"_qs, "<xJust>Falha no sistema;ao emitir a nota</xJust>"},
        {u"  Falha de luz & rede no caixa  "_qs, "<xJust>Falha de luz &amp; rede no caixa</xJust>"},
        {u"Numeração pulada na série"_qs, "<xJust>Numeracao pulada na serie</xJust>"},
    };
    for (const Caso &c : casos) {
        inut.xJust = c.xJust;
        EXPECT_TRUE(inut.GerarXML()) << Q(inut.Gerador.ListaDeAlertas.join(u'\n'));
        EXPECT_TRUE(inut.Gerador.ArquivoFormatoXML.contains(QString::fromUtf8(c.escrito)))
            << Q(inut.Gerador.ArquivoFormatoXML);
    }
}

// Signed here, the request validates; joined with the authority's answer
// as the voiding service stores it, the stored voiding validates and
// reads back.
TEST_F(InutNFeTest, SignedRequestAndStoredVoidingValidate)
{
    const QString pasta = PastaTemporaria(u"inutilizacao"_qs);
    QString chave, certificado;
    ASSERT_EQ(Q(CriarCertificado(pasta, chave, certificado)), "");

    ASSERT_TRUE(inut.GerarXML());
    // The URI must point at the Id of infInut, which exists only after the first GerarXML. Setting
    // it is what makes the second run write the Signature element.
    inut.signature.URI = u'#' + inut.ID;
    ASSERT_TRUE(inut.GerarXML());
    EXPECT_TRUE(inut.Gerador.ArquivoFormatoXML.contains(u"</infInut><Signature xmlns="_qs));
    Gravar(pasta + u"/ped-inu.xml"_qs, inut.Gerador.ArquivoFormatoXML);
    ASSERT_EQ(Q(Assinar(pasta + u"/ped-inu.xml"_qs, pasta + u"/assinado.xml"_qs, u"infInut"_qs, chave, certificado)),
              "");
    EXPECT_EQ(Q(ValidarArquivo(pasta + u"/assinado.xml"_qs, u"inutNFe_v4.00.xsd"_qs)), "");
    EXPECT_EQ(Q(Verificar(pasta + u"/assinado.xml"_qs, u"infInut"_qs, certificado)), "");

    // The stored form: request and answer inside "ProcInutNFe" (capital P),
    // the root the official schema declares.
    const QString dadosMsg = FisUtil::RemoverDeclaracaoXML(LerUtf8(pasta + u"/assinado.xml"_qs)).trimmed();
    const QString retWS = RespostaDecodificada(AmostraSefaz(u"sped-nfe__response_inut_cnpj.xml"_qs));
    // The root's name is a parameter so that the same content can be validated under both
    // spellings.
    const auto documento = [&](const QString &raiz) {
        return u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><"_qs + raiz +
               u" versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">"_qs + dadosMsg + retWS + u"</"_qs +
               raiz + u'>';
    };
    const QString procInut = documento(u"ProcInutNFe"_qs);
    const QString arquivo = pasta + u'/' + FisUtil::OnlyNumber(inut.ID) + u"-procInutNFe.xml"_qs;
    Gravar(arquivo, procInut);
    EXPECT_EQ(Q(ValidarArquivo(arquivo, u"procInutNFe_v4.00.xsd"_qs)), "");
    EXPECT_EQ(Q(Verificar(arquivo, u"infInut"_qs, certificado)), "");
    // The lower-case spelling is not what the schema declares.
    EXPECT_NE(Q(Validar(documento(u"procInutNFe"_qs), u"procInutNFe_v4.00.xsd"_qs, pasta, u"minuscula.xml"_qs)), "");

    TRetInutNFe r;
    r.Leitor.Arquivo = procInut;
    ASSERT_TRUE(r.LerXml());
    // The Id and the justification come from the request half of the stored document, the protocol
    // and status from the answer half.
    EXPECT_EQ(Q(r.Id), Q(inut.ID));
    EXPECT_EQ(Q(r.xJust), "Falha no sistema ao emitir");
    EXPECT_EQ(Q(r.versao), "4.00");
    EXPECT_EQ(r.cStat, 102);
    EXPECT_EQ(Q(r.nProt), "152250025831513");
    // The sample answer belongs to another state than the request's 35, so 52 shows that cUF is
    // read from the answer.
    EXPECT_EQ(r.cUF, 52);

    // The bare answer has neither.
    TRetInutNFe bare;
    // Without the request around it the answer still reads, and the fields that only the request
    // supplies stay empty.
    bare.Leitor.Arquivo = retWS;
    ASSERT_TRUE(bare.LerXml());
    EXPECT_TRUE(bare.Id.isEmpty());
    EXPECT_TRUE(bare.xJust.isEmpty());
    EXPECT_EQ(Q(bare.nProt), "152250025831513");
}

// An issuer of the alphanumeric CNPJ, typed in lower case with its mask:
// the CNPJ goes into the Id and the request as the note writes it, and the
// signed request passes the reform package's schema.
TEST_F(InutNFeTest, AnAlphanumericCnpjVoidsWithItsLettersInTheId)
{
    const QString pasta = PastaTemporaria(u"inutilizacao_alfanumerica"_qs);
    QString chave, certificado;
    ASSERT_EQ(Q(CriarCertificado(pasta, chave, certificado)), "");
    inut.CNPJ = u"12.abc.345/01de-35"_qs;
    inut.ano = 2026;
    ASSERT_TRUE(inut.GerarXML()) << Q(inut.Gerador.ListaDeAlertas.join(u'\n'));
    // The letters take the same 14 places as digits would, so the Id keeps its length of 43: 35,
    // 26, 12ABC34501DE35, 65, 001 and the two numbers.
    EXPECT_EQ(Q(inut.ID), "ID352612ABC34501DE3565001000000010000000012");
    EXPECT_TRUE(inut.Gerador.ArquivoFormatoXML.contains(u"<CNPJ>12ABC34501DE35</CNPJ>"_qs));
    inut.signature.URI = u'#' + inut.ID;
    ASSERT_TRUE(inut.GerarXML());
    Gravar(pasta + u"/ped-inu.xml"_qs, inut.Gerador.ArquivoFormatoXML);
    ASSERT_EQ(Q(Assinar(pasta + u"/ped-inu.xml"_qs, pasta + u"/assinado.xml"_qs, u"infInut"_qs, chave, certificado)),
              "");
    EXPECT_EQ(Q(ValidarArquivo(pasta + u"/assinado.xml"_qs, u"inutNFe_v4.00.xsd"_qs)), "");
}
