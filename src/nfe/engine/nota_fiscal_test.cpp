#include "nfe/engine/nota_fiscal.h"

#include "dfe/fis_mail.h"
#include "testing/test_certificates.h"
#include "fiscal/util/fis_util_date.h"
#include "fiscal/util/fis_util_encoding.h"
#include "fiscal/xml/dfe_exception.h"
#include "fiscal/xml/signature_template.h"
#include "nfe/engine/engine_test_support.h"
#include "nfe/engine/fis_nfe.h"
#include "nfe/engine/nfe_exception.h"
#include "nfe/engine/notas_fiscais.h"
#include "nfe/model/nfe.h"
#include "nfe/model/nfe_fixtures_test_support.h"
#include "testing/qstring_printer.h"
#include "testing/error_of.h"
#include "testing/test_paths.h"

#include <QDir>
#include <QFile>

#include <functional>

#include <gtest/gtest.h>

using namespace pcnConversao;
using namespace Qt::Literals::StringLiterals;
using EngineTest::Q;

namespace {

const QString kDeclaracao = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_s;
// The São Paulo homologation QR Code address of the services table.
const QString kQRCodeSPHomologacao = u"https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode"_s;

constexpr auto ErroDe = vnftest::ErrorOf<EFisDFeException>;

// A document as the issuing service leaves it: filled, never signed.
void SemAssinatura(TNFe &nfe)
{
    nfe.signature.URI.clear();
    nfe.signature.DigestValue.clear();
    nfe.signature.SignatureValue.clear();
    nfe.signature.X509Certificate.clear();
    nfe.infNFeSupl.qrCode.clear();
    nfe.infNFeSupl.urlChave.clear();
}

// The NF-e component with the Linux back-ends, a test certificate of the
// fixtures' issuer (CNPJ 11222333000181) and every folder in a fresh one.
class NotaFiscalTest : public ::testing::Test {
protected:
    NotaFiscalTest() : cert(TestCertificados::Gerar())
    {
        TConfiguracoesNFe &c = conf();
        c.Geral().SetSSLLib(libOpenSSL);
        c.Certificados().SetDadosPFX(cert.pfx);
        c.Certificados().SetSenha(cert.senha);
        c.Arquivos().SetPathSchemas((vnftest::SharedDir() + "/schemas/PL_009_V4"));
        c.Arquivos().PathNFe = pasta;
        c.Arquivos().SetPathSalvar(pasta + u"/docs"_s);
        c.WebServices().SetUF(u"SP"_s);
        c.Geral().SetIdCSC(u"1"_s);
        c.Geral().SetCSC(u"CSC-DE-TESTE-0001"_s);
    }

    TConfiguracoesNFe &conf() { return fis.Configuracoes(); }
    TNotasFiscais &notas() { return *fis.NotasFiscais(); }

    NotaFiscal &Nova(int modelo, double versao = 4.00)
    {
        conf().Geral().SetModeloDF(modelo == 65 ? moNFCe : moNFe);
        NotaFiscal &nf = notas().Add();
        if (modelo == 65)
            NFeFixtures::NFCeDinheiroCartao(nf.NFe());
        else
            NFeFixtures::NFeCompleta(nf.NFe());
        SemAssinatura(nf.NFe());
        nf.NFe().infNFe.Versao = versao;
        return nf;
    }

    // xmlsec1's verdict on the file: empty when the signature holds.
    QString Verificar(const QString &arquivo)
    {
        return EngineTest::Verificar(arquivo, u"infNFe"_s, cert.caPem);
    }

    QStringList ArquivosXML(const QString &dir) const
    {
        return QDir(dir).entryList({u"*.xml"_s}, QDir::Files);
    }

    const QString pasta = EngineTest::PastaTemporaria(
        QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    TestCertificados::Certificado cert;
    TFisNFe fis{nullptr};
};

} // namespace

// The road of an NFC-e: generated, signed, given its QR Code supplement and
// generated again from the signature values read back, stored under its key.
TEST_F(NotaFiscalTest, SignedNFCeWithItsQRCodeStillVerifies)
{
    NotaFiscal &nf = Nova(65);
    nf.Assinar();
    const QString chave = nf.NumID();
    ASSERT_EQ(chave.size(), 44);

    const QString xml = nf.XMLOriginal();
    EXPECT_TRUE(xml.startsWith(kDeclaracao)) << Q(xml.left(80));
    EXPECT_EQ(nf.XMLAssinado(), xml);
    EXPECT_EQ(xml.count(u"<Signature "_s), 1);
    // infNFeSupl sits between infNFe and the signature.
    const qsizetype supl = xml.indexOf(u"<infNFeSupl>"_s);
    EXPECT_GT(supl, xml.indexOf(u"</infNFe>"_s));
    EXPECT_LT(supl, xml.indexOf(u"<Signature"_s));

    const TNFe &nfe = nf.NFe();
    EXPECT_EQ(nfe.signature.URI, u"#NFe"_s + chave);
    EXPECT_FALSE(nfe.signature.DigestValue.isEmpty());
    EXPECT_EQ(nfe.signature.X509Certificate, QString::fromLatin1(cert.der.toBase64()));
    // Version 2, online, homologation, CSC identifier 1.
    EXPECT_TRUE(nfe.infNFeSupl.qrCode.startsWith(kQRCodeSPHomologacao + u"?p="_s + chave + u"|2|2|1|"_s))
        << Q(nfe.infNFeSupl.qrCode);
    EXPECT_FALSE(nfe.infNFeSupl.urlChave.isEmpty());
    EXPECT_TRUE(xml.contains(u"<urlChave>"_s + nfe.infNFeSupl.urlChave + u"</urlChave>"_s));

    // Stored (file saving on by default) under the key, NomeArq untouched.
    EXPECT_TRUE(nf.NomeArq().isEmpty());
    const QString arquivo = pasta + u'/' + chave + u"-nfe.xml"_s;
    EXPECT_EQ(nf.CalcularNomeArquivoCompleto(), arquivo);
    ASSERT_EQ(ArquivosXML(pasta), QStringList{chave + u"-nfe.xml"_s});
    EXPECT_EQ(EngineTest::LerBytes(arquivo), xml.toLatin1());
    EXPECT_EQ(Verificar(arquivo), QString());

    EXPECT_NO_THROW(nf.Validar());
    EXPECT_TRUE(nf.ErroValidacao().isEmpty());
}

// The supplement is written after the infNFe of the signed generation: the
// stored text is the one a whole generation from the signed model gives,
// indented or not; the unindented one verifies.
TEST_F(NotaFiscalTest, SignedNFCeEqualsAWholeGenerationOfItsModel)
{
    for (bool identar : {false, true}) {
        SCOPED_TRACE(identar);
        conf().Geral().IdentarXML = identar;
        NotaFiscal &nf = Nova(65);
        nf.Assinar();
        const QString assinado = nf.XMLOriginal();
        ASSERT_TRUE(assinado.contains(u"<infNFeSupl>"_s));
        EXPECT_EQ(nf.GerarXML(), assinado);
    }
    const QString arquivo = pasta + u"/inteira.xml"_s;
    EngineTest::Gravar(arquivo, notas().Items(0).XMLOriginal());
    EXPECT_EQ(Verificar(arquivo), QString());
}

// Which documents carry the supplement, and that each signature holds.
TEST_F(NotaFiscalTest, SupplementByModelAndLayoutVersion)
{
    struct Caso {
        const char *nome;
        int modelo;
        double versao;
        bool qrCode, urlChave;
    } casos[] = {
        {"NFC-e 4.00", 65, 4.00, true, true},
        {"NFC-e 3.10", 65, 3.10, true, false},
        {"NF-e 4.00", 55, 4.00, false, false},
    };
    conf().Arquivos().Salvar = false;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        notas().Clear();
        NotaFiscal &nf = Nova(c.modelo, c.versao);
        nf.Assinar();
        const QString xml = nf.XMLAssinado();
        EXPECT_EQ(xml.contains(u"<qrCode>"_s), c.qrCode);
        EXPECT_EQ(xml.contains(u"<urlChave>"_s), c.urlChave);
        EXPECT_EQ(nf.NFe().infNFeSupl.urlChave.isEmpty(), !c.urlChave);
        const QString arquivo = pasta + u"/doc.xml"_s;
        EngineTest::Gravar(arquivo, xml);
        EXPECT_EQ(Verificar(arquivo), QString());
        if (c.versao >= 4.00) {
            EXPECT_NO_THROW(nf.Validar());
        }
    }
    EXPECT_TRUE(ArquivosXML(pasta).filter(u"-nfe.xml"_s).isEmpty());  // saving off
}

// The certificate must belong to the issuer unless a before-signing handler
// takes the signing over; the list stops at the first failure.
TEST_F(NotaFiscalTest, CertificateOfAnotherIssuerStopsTheList)
{
    NotaFiscal &alheia = Nova(65);
    alheia.NFe().Emit.CNPJCPF = u"12345678000195"_s;
    NotaFiscal &propria = Nova(65);

    EXPECT_NE(ErroDe([&] { notas().Assinar(); }), u"<no error>"_s);
    EXPECT_TRUE(alheia.XMLOriginal().isEmpty());
    EXPECT_TRUE(propria.XMLOriginal().isEmpty());
    EXPECT_TRUE(ArquivosXML(pasta).isEmpty());

    int chamadas = 0;
    fis.SetOnAntesDeAssinar([&](QByteArray &, const QString &, const QString &, const QString &, const QString &,
                                const QString &) { ++chamadas; });
    conf().Arquivos().Salvar = false;
    notas().Assinar();
    EXPECT_EQ(chamadas, 2);  // once a document: the QR Code supplement is not signed again
    EXPECT_TRUE(FisDFeUtil::XmlEstaAssinado(alheia.XMLOriginal()));
}

// A document whose signing fails keeps the text written as XMLOriginal,
// as GerarXML leaves it, and no signature values.
TEST_F(NotaFiscalTest, FailedSigningKeepsTheWrittenText)
{
    conf().Arquivos().Salvar = false;
    NotaFiscal &nf = Nova(65);
    fis.SetOnAntesDeAssinar([](QByteArray &, const QString &, const QString &, const QString &, const QString &,
                               const QString &) { throw EFisDFeException(u"assinatura recusada"_s); });
    EXPECT_EQ(ErroDe([&] { nf.Assinar(); }), u"assinatura recusada"_s);
    const QString escrito = nf.XMLOriginal();
    EXPECT_TRUE(escrito.startsWith(kDeclaracao + u"<NFe "_s)) << Q(escrito.left(80));
    EXPECT_FALSE(FisDFeUtil::XmlEstaAssinado(escrito));
    EXPECT_TRUE(nf.NFe().signature.DigestValue.isEmpty());
    EXPECT_EQ(nf.GerarXML(), escrito);
}

// Writer alerts and the validator's message stay on the document.
TEST_F(NotaFiscalTest, ValidationErrorsAreKeptOnTheDocument)
{
    conf().Arquivos().Salvar = false;
    NotaFiscal &nf = Nova(65);
    nf.NFe().Emit.xNome.clear();
    nf.Assinar();
    ASSERT_FALSE(nf.Alertas().isEmpty());
    EXPECT_TRUE(nf.Alertas().endsWith(u"\r\n"_s));

    const QString completo = ErroDe([&] { nf.Validar(); });
    EXPECT_EQ(nf.ErroValidacao(), u"Falha na validação dos dados da nota: 1523\r\n"_s + nf.Alertas());
    EXPECT_TRUE(nf.ErroValidacaoCompleto().startsWith(nf.ErroValidacao() + u"\r\n"_s));
    EXPECT_TRUE(nf.ErroValidacaoCompleto().contains(u"xNome"_s)) << Q(nf.ErroValidacaoCompleto());
    EXPECT_EQ(completo, nf.ErroValidacaoCompleto());

    conf().Geral().ExibirErroSchema = false;
    EXPECT_EQ(ErroDe([&] { nf.Validar(); }), nf.ErroValidacao());

    // No NFe element at all.
    conf().Geral().ExibirErroSchema = true;
    nf.SetXMLOriginal(u"<nfeProc/>"_s);
    EXPECT_TRUE(ErroDe([&] { nf.Validar(); }).endsWith(u"\r\nNFe não encontrada no XML"_s));

    // The list raises at its first invalid document.
    NotaFiscal &valida = Nova(65);
    valida.Assinar();
    EXPECT_EQ(ErroDe([&] { notas().Validar(); }), nf.ErroValidacaoCompleto());
}

// Validation reads the signed XML as it is when called: a text set after
// signing is validated, not the one signing left. A name of the most
// letters the schema allows, accented, passes: each letter is validated as
// one character.
TEST_F(NotaFiscalTest, ValidationReadsTheSignedXMLAsItIsNow)
{
    conf().Arquivos().Salvar = false;
    conf().Geral().RetirarAcentos = false;
    NotaFiscal &nf = Nova(65);
    nf.NFe().Emit.xNome = u"PADARIA SÃO JOÃO & FILHOS "_s.leftJustified(60, u'Ç');
    nf.Assinar();
    ASSERT_TRUE(nf.XMLAssinado().contains(FisUtil::ByteTextOf(u"Ç"_s.toUtf8())));
    nf.Validar();
    NotaFiscal &longo = Nova(65);
    longo.NFe().Emit.xNome = u"PADARIA SÃO JOÃO & FILHOS "_s.leftJustified(61, u'Ç');
    longo.Assinar();
    EXPECT_TRUE(ErroDe([&] { longo.Validar(); }).contains(u"xNome"_s));

    QString alterado = nf.XMLAssinado();
    alterado.replace(u"<modFrete>9</modFrete>"_s, u"<modFrete>7</modFrete>"_s);
    ASSERT_NE(alterado, nf.XMLAssinado());
    nf.SetXMLOriginal(alterado);
    EXPECT_TRUE(ErroDe([&] { nf.Validar(); }).contains(u"modFrete"_s));
}

// A document holding an alphanumeric CNPJ (here the customer's, typed in
// lower case: the certificate is the fixtures' issuer's) dated before the
// note's first day in its environment is refused before it is sent, naming
// the party; from that day on it validates against the reform package.
TEST_F(NotaFiscalTest, AnAlphanumericCnpjBeforeTheNotesDateIsRefusedBeforeSending)
{
    conf().Arquivos().Salvar = false;
    conf().Arquivos().SetPathSchemas(EngineTest::PastaSchemas());
    struct Caso {
        TpcnTipoAmbiente ambiente;
        TDateTime emissao;
        const char *erro;
    };
    const Caso casos[] = {
        {taHomologacao, EncodeDateTime(2026, 4, 5, 23, 59, 0, 0),
         "CNPJ alfanumérico do destinatário (12.ABC.345/01DE-35) em documento emitido em 05/04/2026: a SEFAZ só o "
         "aceita a partir de 06/04/2026 (homologação)."},
        {taHomologacao, EncodeDateTime(2026, 4, 6, 0, 0, 0, 0), nullptr},
        {taProducao, EncodeDateTime(2026, 7, 5, 23, 59, 0, 0),
         "CNPJ alfanumérico do destinatário (12.ABC.345/01DE-35) em documento emitido em 05/07/2026: a SEFAZ só o "
         "aceita a partir de 06/07/2026 (produção)."},
        {taProducao, EncodeDateTime(2026, 7, 6, 8, 0, 0, 0), nullptr},
    };
    for (const Caso &c : casos) {
        NotaFiscal &nf = Nova(55);
        nf.NFe().Ide.tpAmb = c.ambiente;
        nf.NFe().Ide.dEmi = nf.NFe().Ide.dSaiEnt = c.emissao;
        nf.NFe().Dest.CNPJCPF = u"12.abc.345/01de-35"_s;
        nf.Assinar();
        ASSERT_TRUE(nf.XMLAssinado().contains(u"<CNPJ>12ABC34501DE35</CNPJ>"_s));
        EXPECT_EQ(ErroDe([&] { nf.Validar(); }), c.erro ? QString::fromUtf8(c.erro) : u"<no error>"_s)
            << FisUtil::FormatDateBr(c.emissao).toStdString();
        notas().Clear();
    }
}

TEST_F(NotaFiscalTest, FileNamesAndFolders)
{
    NotaFiscal &nf = Nova(55);
    EXPECT_EQ(ErroDe([&] { nf.CalcularNomeArquivo(); }), u"ID Inválido. Impossível Salvar XML"_s);
    nf.GerarXML();
    const QString nome = nf.NumID() + u"-nfe.xml"_s;
    EXPECT_EQ(nf.CalcularNomeArquivo(), nome);
    EXPECT_EQ(nf.CalcularNomeArquivoCompleto(QString(), u"/outra/pasta"_s), u"/outra/pasta/"_s + nome);
    // A name with a folder of its own ignores the folder given.
    EXPECT_EQ(nf.CalcularNomeArquivoCompleto(u"/a/b.xml"_s, u"/outra"_s), u"/a/b.xml"_s);
    EXPECT_EQ(nf.CalcularNomeArquivoCompleto(u"b.xml"_s), pasta + u"/b.xml"_s);

    // The issue date instead of today for the folder.
    conf().Arquivos().SetSepararPorMes(true);
    conf().Arquivos().EmissaoPathNFe = true;
    EXPECT_EQ(nf.CalcularPathArquivo(), pasta + u"/202403/"_s);

    EXPECT_TRUE(nf.GravarXML());
    EXPECT_EQ(nf.NomeArq(), pasta + u"/202403/"_s + nome);
    EXPECT_EQ(EngineTest::LerBytes(nf.NomeArq()), nf.XMLOriginal().toLatin1());
}

// A loaded document keeps its file name until its key changes; then the
// default name in the same folder.
TEST_F(NotaFiscalTest, NewKeyMovesNomeArqWithinItsFolder)
{
    NotaFiscal &origem = Nova(55);
    const QString arquivo = pasta + u"/compra.xml"_s;
    origem.GravarXML(arquivo);

    ASSERT_TRUE(notas().LoadFromFile(arquivo));
    NotaFiscal &lida = notas().Items(notas().Count() - 1);
    EXPECT_EQ(lida.NomeArq(), arquivo);
    lida.GerarXML();
    EXPECT_EQ(lida.NomeArq(), arquivo);  // same key

    lida.NFe().Ide.nNF += 1;
    lida.GerarXML();
    EXPECT_EQ(lida.NomeArq(), pasta + u'/' + lida.NumID() + u"-nfe.xml"_s);
    EXPECT_NE(lida.NumID(), origem.NumID());
}

// With accents kept, the stored file holds each letter's UTF-8 bytes once,
// the signature over them holds, and the file reads back to the same text.
TEST_F(NotaFiscalTest, AccentedTextIsStoredAsUTF8)
{
    conf().Geral().RetirarAcentos = false;
    NotaFiscal &nf = Nova(65);
    const QString nome = u"ÓTICA SÃO JOÃO — AÇÚCAR & CIA"_s;
    nf.NFe().Emit.xNome = nome;
    nf.Assinar();

    const QString arquivo = pasta + u'/' + nf.NumID() + u"-nfe.xml"_s;
    const QByteArray bytes = EngineTest::LerBytes(arquivo);
    EXPECT_TRUE(bytes.contains(u"<xNome>ÓTICA SÃO JOÃO — AÇÚCAR &amp; CIA</xNome>"_s.toUtf8()))
        << bytes.mid(bytes.indexOf("<emit>"), 120).toStdString();
    EXPECT_EQ(Verificar(arquivo), QString());

    QByteArray stream = "old";
    EXPECT_TRUE(nf.GravarStream(stream));
    EXPECT_EQ(stream, bytes);

    notas().Clear();
    ASSERT_TRUE(notas().LoadFromFile(arquivo));
    EXPECT_EQ(notas().Items(0).NFe().Emit.xNome, nome);
    EXPECT_EQ(notas().Items(0).XMLAssinado(), notas().Items(0).XMLOriginal());
}

// Reading XMLAssinado of an unsigned document signs it.
TEST_F(NotaFiscalTest, ReadingTheSignedXMLSignsFirst)
{
    conf().Arquivos().Salvar = false;
    NotaFiscal &nf = Nova(55);
    nf.GerarXML();
    EXPECT_FALSE(FisDFeUtil::XmlEstaAssinado(nf.XMLOriginal()));
    const QString assinado = nf.XMLAssinado();
    EXPECT_TRUE(FisDFeUtil::XmlEstaAssinado(assinado));
    EXPECT_EQ(assinado, nf.XMLOriginal());
    // Generating again from the model's signature values stays signed (the
    // writer's empty elements are short, the signer's are not: same
    // canonical form).
    const QString denovo = nf.GerarXML();
    EXPECT_EQ(nf.XMLAssinado(), denovo);
    const QString arquivo = pasta + u"/denovo.xml"_s;
    EngineTest::Gravar(arquivo, denovo);
    EXPECT_EQ(Verificar(arquivo), QString());
}

TEST_F(NotaFiscalTest, EmailCarriesTheXMLUnderTheKey)
{
    NotaFiscal &nf = Nova(55);
    EXPECT_EQ(ErroDe([&] { nf.EnviarEmail(u"a@b.c"_s, u"NF-e"_s, {u"segue"_s}, true); }),
              u"Componente FisMail não associado"_s);

    class Registro : public TFisMail {
    public:
        using TFisMail::TFisMail;
        void Send() override { anexos = Attachments(); }
        std::vector<TMailAttachment> anexos;
    } mail(nullptr);
    fis.SetMAIL(&mail);
    const QString extra = pasta + u"/extra.txt"_s;
    EngineTest::Gravar(extra, u"x"_s);
    nf.EnviarEmail(u"a@b.c"_s, u"NF-e"_s, {u"segue"_s}, true, {}, {extra});
    ASSERT_EQ(mail.anexos.size(), 2u);
    EXPECT_EQ(mail.anexos[0].Description, nf.NumID() + u"-nfe.xml"_s);
    EXPECT_EQ(mail.anexos[0].Data, nf.XMLOriginal().toLatin1());
    EXPECT_EQ(mail.anexos[1].FileName, extra);
    fis.SetMAIL(nullptr);
}

TEST_F(NotaFiscalTest, PrintingNeedsAReceiptComponent)
{
    NotaFiscal &nfce = Nova(65);
    EXPECT_EQ(ErroDe([&] { nfce.Imprimir(); }), u"Componente DANFCe não associado."_s);
    conf().Geral().SetModeloDF(moNFe);
    EXPECT_EQ(ErroDe([&] { nfce.Imprimir(); }), u"Componente DANFe não associado."_s);
    EXPECT_EQ(ErroDe([&] { notas().Imprimir(); }), u"Componente DANFE não associado."_s);
}
