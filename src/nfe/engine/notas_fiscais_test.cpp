/*
 * Runs the document list of a real NF-e component through ownership, presets, the stored XML text,
 * loading and regeneration. Each test works on the list that the fixture's component owns, so
 * configuration set on that component reaches the documents added to it. Inputs come from three
 * sources: documents generated from model fixtures, sample files, and small texts written inline.
 * Nothing configures a certificate, so the tests read XMLAssinado only on signed text, or expect
 * the attempt to raise.
 */
#include "nfe/engine/notas_fiscais.h"

#include "fiscal/xml/dfe_exception.h"
#include "fiscal/xml/signature_template.h"
#include "fiscal/util/fis_util_xml.h"
#include "nfe/engine/engine_test_support.h"
#include "nfe/engine/fis_nfe.h"
#include "nfe/engine/nfe_exception.h"
#include "nfe/model/nfe.h"
#include "nfe/model/nfe_fixtures_test_support.h"
#include "testing/qstring_printer.h"
#include "testing/test_paths.h"

#include <QFile>

#include <stdexcept>

#include <gtest/gtest.h>

using namespace pcnConversao;
using namespace Qt::Literals::StringLiterals;
using EngineTest::Q;

namespace {

// Expected values are built by putting this in front of a bare element, since XMLOriginal carries
// it whatever the input declared.
const QString kDeclaracaoXml = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_s;

QString Amostra(const QString &nome) { return (vnftest::SharedDir() + "/samples/nfe/") + nome; }

class NotasFiscaisTest : public ::testing::Test {
protected:
    TNotasFiscais &notas() { return *fis.NotasFiscais(); }

    // The bare NFe element of a fixture document numbered nNF.
    QString NFeSemDeclaracao(int nNF)
    {
        // The list itself serves as workspace: a document is added, filled, generated and dropped
        // again. Whatever the list held before is lost too, so call this before loading anything.
        // The text is taken before Clear, which destroys the document that nf refers to.
        NotaFiscal &nf = notas().Add();
        NFeFixtures::NFeCompleta(nf.NFe());
        nf.NFe().Ide.nNF = nNF;
        const QString xml = FisUtil::RemoverDeclaracaoXML(nf.GerarXML());
        notas().Clear();
        return xml;
    }

    // GoogleTest builds a new fixture object for each test, so every test starts with an empty
    // list and its configuration changes do not leak into the next.
    TFisNFe fis{nullptr};
};

} // namespace

TEST_F(NotasFiscaisTest, OwnedByTheNFeComponent)
{
    EXPECT_EQ(&notas().FisNFe(), &fis);
    EXPECT_EQ(&notas().Configuracoes(), &fis.Configuracoes());
    TComponent outro(nullptr);
    // A plain TComponent is a valid object of the wrong kind, so the constructor has to check the
    // type, not just for null. Reaching ADD_FAILURE means the owner was accepted.
    try {
        TNotasFiscais lista(&outro);
        ADD_FAILURE() << "no error";
    } catch (const EFisNFeException &e) {
        EXPECT_EQ(e.Message(), u"AOwner deve ser do tipo TFisNFe"_s);
    }
    // A null owner is refused with the same exception type; its message is not compared.
    EXPECT_THROW(TNotasFiscais(nullptr), EFisNFeException);

    EXPECT_EQ(notas().Count(), 0);
    EXPECT_THROW(notas().Items(0), std::out_of_range);
    notas().Add();
    EXPECT_NO_THROW(notas().Items(0));
    // The list holds one document here, so -1 checks the lower bound apart from the empty-list
    // case above.
    EXPECT_THROW(notas().Items(-1), std::out_of_range);
    notas().Clear();
    EXPECT_EQ(notas().Count(), 0);
}

TEST_F(NotasFiscaisTest, NewDocumentTakesThePresets)
{
    // The configuration is changed before Add because the new document is expected to carry it:
    // moNFCe becomes modelo 65, and the environment and emission form are copied to tpAmb and
    // tpEmis.
    TConfiguracoesNFe &conf = fis.Configuracoes();
    conf.Geral().SetModeloDF(moNFCe);
    conf.WebServices().SetAmbiente(taProducao);
    conf.Geral().SetFormaEmissao(teOffLine);
    NotaFiscal &nf = notas().Add();
    const TNFe &nfe = nf.NFe();
    EXPECT_EQ(nfe.Ide.modelo, 65);
    EXPECT_EQ(nfe.infNFe.Versao, 4.00);
    EXPECT_EQ(nfe.Ide.tpNF, tnSaida);
    EXPECT_EQ(nfe.Ide.indPag, ipVista);
    EXPECT_EQ(nfe.Ide.verProc, u"FisNFe"_s);
    EXPECT_EQ(nfe.Ide.tpAmb, taProducao);
    EXPECT_EQ(nfe.Ide.tpEmis, teOffLine);
    EXPECT_EQ(nfe.Emit.EnderEmit.xPais, u"BRASIL"_s);
    EXPECT_EQ(nfe.Emit.EnderEmit.cPais, 1058);
    EXPECT_EQ(nfe.Emit.EnderEmit.nro, u"SEM NUMERO"_s);
    EXPECT_EQ(nfe.Dest.EnderDest.xPais, u"BRASIL"_s);
    EXPECT_EQ(nfe.Dest.EnderDest.cPais, 1058);
    // Nothing generated, signed or stored yet.
    EXPECT_TRUE(nf.XMLOriginal().isEmpty());
    EXPECT_TRUE(nf.NomeArq().isEmpty());
    EXPECT_EQ(nf.cStat(), 0);
    EXPECT_FALSE(nf.Confirmada());

    // The model is looked up at each Add, so a document added after the switch gets 55.
    conf.Geral().SetModeloDF(moNFe);
    EXPECT_EQ(notas().Add().NFe().Ide.modelo, 55);
}

// XMLOriginal is always in UTF-8 form; XMLAssinado follows it when signed.
TEST_F(NotasFiscaisTest, XMLOriginalIsKeptInUTF8Form)
{
    NotaFiscal &nf = notas().Add();
    nf.SetXMLOriginal(u"<NFe><infNFe Id=\"NFe1\"/></NFe>"_s);
    EXPECT_EQ(nf.XMLOriginal(), kDeclaracaoXml + u"<NFe><infNFe Id=\"NFe1\"/></NFe>"_s);
    EXPECT_EQ(nf.XML(), nf.XMLOriginal());

    // A Signature element is enough for the text to count as signed; this one holds no digest or
    // key.
    const QString assinado = kDeclaracaoXml + u"<NFe><Signature xmlns=\"x\"/></NFe>"_s;
    nf.SetXMLOriginal(assinado);
    EXPECT_EQ(nf.XMLOriginal(), assinado);  // declared UTF-8: unchanged
    EXPECT_EQ(nf.XMLAssinado(), assinado);

    // Another declaration is replaced, the letters become their UTF-8 bytes;
    // an unsigned text empties XMLAssinado.
    nf.SetXMLOriginal(u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><NFe>São</NFe>"_s);
    // The letter ã is U+00E3, in UTF-8 the bytes C3 A3. Each byte is held as one character of the
    // QString, so "São" takes four characters here, not three.
    EXPECT_EQ(nf.XMLOriginal(), kDeclaracaoXml + u"<NFe>S\u00C3\u00A3o</NFe>"_s);
    // The signed text is put back first, so that the unsigned one that follows has an XMLAssinado
    // to empty.
    nf.SetXMLOriginal(assinado);
    nf.SetXMLOriginal(u"<NFe/>"_s);
    EXPECT_EQ(FisUtil::ConverteXMLtoNativeString(nf.XMLOriginal()), u"<NFe/>"_s);
    // Reading it now signs first, which fails without a certificate.
    EXPECT_THROW(nf.XMLAssinado(), EFisDFeException);
}

// How texts are cut into documents.
TEST_F(NotasFiscaisTest, LoadFromStringCutsTheTextIntoDocuments)
{
    // Both texts are made before any loading, because the helper clears the list.
    const QString a = NFeSemDeclaracao(101);
    const QString b = NFeSemDeclaracao(102);
    const QString autorizado = EngineTest::LerUtf8(Amostra(u"sped-nfe__nfe_layout4_com_prot.xml"_s));
    // The declaration and outer blanks are removed so that the text can be joined directly to
    // another document in the cases below.
    const QString autorizadoSemDeclaracao = FisUtil::RemoverDeclaracaoXML(autorizado).trimmed();
    QString portal = autorizadoSemDeclaracao;
    // The replacement covers the opening and the closing tag, which turns the sample into the
    // portal's form with the same content.
    portal.replace(u"nfeProc"_s, u"procNFe"_s);

    struct Caso {
        const char *nome;
        QString texto;
        std::vector<int> nNF;     // of each document read, in order
        QString fimDoUltimo;      // the last document's XMLOriginal ends so
    } casos[] = {
        {"two NFe back to back", a + b, {101, 102}, u"</NFe>"_s},
        {"two NFe with blanks between", u"\r\n "_s + a + u"\n\n"_s + b + u"  "_s, {101, 102}, u"</NFe>"_s},
        {"one nfeProc", autorizado, {26}, u"</nfeProc>"_s},
        {"procNFe of the portal", portal, {26}, u"</procNFe>"_s},
        {"nfeProc then NFe", autorizadoSemDeclaracao + a, {26, 101}, u"</NFe>"_s},
        {"NFe then nfeProc", a + autorizadoSemDeclaracao, {101, 26}, u"</nfeProc>"_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Loading appends, so without this the counts would add up from case to case.
        notas().Clear();
        EXPECT_TRUE(notas().LoadFromString(c.texto));
        // An assertion that stops the test, because the loop below indexes the expected numbers by
        // the list's position.
        ASSERT_EQ(notas().Count(), int(c.nNF.size()));
        for (int i = 0; i < notas().Count(); ++i) {
            EXPECT_EQ(notas().Items(i).NFe().Ide.nNF, c.nNF[size_t(i)]);
            EXPECT_TRUE(notas().Items(i).XMLOriginal().startsWith(kDeclaracaoXml));
        }
        // The ending shows where the cut was made: an authorised document keeps its wrapper and
        // the protocol inside it, while blanks after the last document are left out.
        EXPECT_TRUE(notas().Items(notas().Count() - 1).XMLOriginal().endsWith(c.fimDoUltimo));
    }

    // Nothing to read: true only when the list held documents already.
    notas().Clear();
    // A wrapper with a protocol but no NFe inside yields no document.
    EXPECT_FALSE(notas().LoadFromString(u"<nfeProc><protNFe/></nfeProc>"_s));
    EXPECT_EQ(notas().Count(), 0);
    notas().Add();
    EXPECT_TRUE(notas().LoadFromString(u"sem documento"_s));
    EXPECT_EQ(notas().Count(), 1);
}

// An authorised document is read whole, with its protocol, and counts as signed.
TEST_F(NotasFiscaisTest, AuthorisedDocumentKeepsItsProtocol)
{
    const QString arquivo = Amostra(u"sped-nfe__nfe_layout4_com_prot.xml"_s);
    ASSERT_TRUE(notas().LoadFromFile(arquivo));
    ASSERT_EQ(notas().Count(), 1);
    NotaFiscal &nf = notas().Items(0);
    EXPECT_EQ(nf.NomeArq(), arquivo);
    // The key contains the document number: after 43180906929383000163, model 55 and series 001
    // come the nine digits 000000026, the nNF 26 expected in the cutting test.
    EXPECT_EQ(nf.NumID(), u"43180906929383000163550010000000261000010301"_s);
    EXPECT_EQ(nf.cStat(), 100);
    EXPECT_EQ(nf.Msg(), u"Autorizado o uso da NF-e"_s);
    EXPECT_TRUE(nf.Confirmada());
    EXPECT_TRUE(nf.Processada());
    EXPECT_EQ(nf.NFe().procNFe.nProt, u"143180006932433"_s);
    EXPECT_TRUE(nf.XMLOriginal().contains(u"<protNFe"_s));
    // The signature in the file is used as it stands. Signing again would fail here for lack of a
    // certificate.
    EXPECT_EQ(nf.XMLAssinado(), nf.XMLOriginal());
    EXPECT_EQ(nf.NFe().signature.DigestValue, u"Hwr3X8T6PR7EUzdSHZYeHpn14e4="_s);

    // Status classes of the protocol code.
    for (int codigo : {110, 150, 301, 302, 303}) {
        // The code is written straight into the loaded protocol; both answers are worked out from
        // it at each call, so no reload is needed.
        nf.NFe().procNFe.cStat = codigo;
        EXPECT_TRUE(nf.Confirmada() && nf.Processada()) << codigo;
    }
    for (int codigo : {101, 135, 204, 0}) {
        nf.NFe().procNFe.cStat = codigo;
        // The "or" makes the check fail if either answer is true. Code 0 is what a document
        // without a protocol has.
        EXPECT_FALSE(nf.Confirmada() || nf.Processada()) << codigo;
    }
}

// The NFC-e samples: one signed with its QR Code, one unsigned without an
// XML declaration; each file adds to what the list holds.
TEST_F(NotasFiscaisTest, LoadsTheNFCeSamples)
{
    const QString comQRCode = Amostra(u"sped-nfe__nfce_com_qrcode.xml"_s);
    const QString semAssinatura = Amostra(u"sped-nfe__signNFe_modelo_65.xml"_s);
    // The list is not cleared between the two loads, so the files end up at index 0 and 1 in
    // loading order.
    ASSERT_TRUE(notas().LoadFromFile(comQRCode));
    ASSERT_TRUE(notas().LoadFromFile(semAssinatura));
    ASSERT_EQ(notas().Count(), 2);

    NotaFiscal &a = notas().Items(0);
    EXPECT_EQ(a.NomeArq(), comQRCode);
    EXPECT_EQ(a.NFe().Ide.modelo, 65);
    EXPECT_EQ(a.NumID(), u"29181033657677000156650010001654399001654399"_s);
    EXPECT_TRUE(a.NFe().infNFeSupl.qrCode.contains(u"?p=29181033657677000156650010001654399001654399|2|2|01|"_s))
        << Q(a.NFe().infNFeSupl.qrCode);
    EXPECT_EQ(a.NFe().infNFeSupl.urlChave, u"http://hinternet.sefaz.ba.gov.br/nfce/consulta"_s);
    EXPECT_FALSE(a.XMLAssinado().isEmpty());
    // Being signed is not being authorised: without a protocol the status stays 0.
    EXPECT_EQ(a.cStat(), 0);
    EXPECT_FALSE(a.Confirmada());

    NotaFiscal &b = notas().Items(1);
    EXPECT_EQ(b.NomeArq(), semAssinatura);
    EXPECT_EQ(b.NFe().Total.ICMSTot.vNF, Currency(150));
    EXPECT_TRUE(b.XMLOriginal().startsWith(kDeclaracaoXml));
    // The check reads XMLOriginal, since asking an unsigned document for XMLAssinado would try to
    // sign it.
    EXPECT_FALSE(FisDFeUtil::XmlEstaAssinado(b.XMLOriginal()));
    EXPECT_TRUE(b.NFe().signature.DigestValue.isEmpty());

    // A file that is no document adds nothing; a missing one raises.
    const QString pasta = EngineTest::PastaTemporaria(u"LoadsTheNFCeSamples"_s);
    EngineTest::Gravar(pasta + u"/nada.xml"_s, u"<retConsStatServ/>"_s);
    // True only because two documents are already in the list; the count on the next line is what
    // shows that nothing was added.
    EXPECT_TRUE(notas().LoadFromFile(pasta + u"/nada.xml"_s));
    EXPECT_EQ(notas().Count(), 2);
    EXPECT_THROW(notas().LoadFromFile(pasta + u"/ausente.xml"_s), std::runtime_error);
}

// Files of other encodings: declared UTF-8, UTF-8 without declaration (XML's
// default), UTF-8 with a byte-order mark, and Windows-1252 declared as such.
TEST_F(NotasFiscaisTest, LoadFromFileReadsTheFileEncoding)
{
    const QString pasta = EngineTest::PastaTemporaria(u"LoadFromFileReadsTheFileEncoding"_s);
    // Ã occupies one byte in Latin-1 and the same byte in Windows-1252, so toLatin1 gives correct
    // bytes for the case declared as windows-1252.
    const QString nfe = u"<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe1\" versao=\"4.00\">"
                        u"<emit><xNome>PADARIA SÃO JOÃO</xNome></emit></infNFe></NFe>"_s;
    struct Caso {
        const char *nome;
        QByteArray bytes;
    } casos[] = {
        {"declared UTF-8", kDeclaracaoXml.toUtf8() + nfe.toUtf8()},
        {"UTF-8 without declaration", nfe.toUtf8()},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + kDeclaracaoXml.toUtf8() + nfe.toUtf8()},
        {"declared Windows-1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>" + nfe.toLatin1()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString arquivo = pasta + u"/doc.xml"_s;
        QFile f(arquivo);
        // All cases write the same file, and Truncate keeps a shorter text from being followed by
        // the rest of a longer one.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        // Closing flushes the bytes to disk before the list reads the file.
        f.close();
        notas().Clear();
        ASSERT_TRUE(notas().LoadFromFile(arquivo));
        EXPECT_EQ(notas().Items(0).NFe().Emit.xNome, u"PADARIA SÃO JOÃO"_s);
        EXPECT_TRUE(notas().Items(0).XMLOriginal().startsWith(kDeclaracaoXml));
    }
}

// Generating a loaded document again on request.
TEST_F(NotasFiscaisTest, LoadAndGenerate)
{
    const QString a = NFeSemDeclaracao(7);
    notas().Clear();
    // The same document twice stays two documents: loading does not drop duplicates.
    ASSERT_TRUE(notas().LoadFromString(a + a, true));
    ASSERT_EQ(notas().Count(), 2);
    // The text was generated, read back and generated again, so equality shows that nothing in the
    // fixture is lost or altered on the way.
    EXPECT_EQ(FisUtil::RemoverDeclaracaoXML(notas().Items(1).XMLOriginal()), a);
    EXPECT_TRUE(notas().Items(1).Alertas().isEmpty());
    notas().GerarNFe();
    EXPECT_EQ(notas().Items(0).XMLOriginal(), notas().Items(1).XMLOriginal());
}
