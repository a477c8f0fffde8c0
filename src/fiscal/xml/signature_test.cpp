/*
 * Checks TSignature first against literal text and the schema, then with the values of a real
 * document, and finally with a signature made on the spot. That last test follows the full path:
 * template, signing by xmlsec1, reading the values back, writing the block again and verifying it.
 * The tests run xmllint, openssl and xmlsec1 as separate programs and exchange files with them in
 * temporary directories that are removed at the end.
 */
#include "fiscal/xml/signature.h"
#include "fiscal/xml/signature_template.h"
#include "testing/qstring_printer.h"
#include "fiscal/xml/xml_reader.h"
#include "testing/test_paths.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pcnSignature;
using namespace Qt::StringLiterals;

namespace {

// Letters precede the 44 digits because an XML ID may not begin with a digit.
const QString kId = u"NFe35210611222333000181650010000001231000001322"_s;

// Runs a program; its exit code, with stderr in `erro`.
int Executar(const QString &programa, const QStringList &argumentos, QString *erro = nullptr)
{
    QProcess p;
    p.start(programa, argumentos);
    // Gives -1 when the program cannot be started or runs longer than 60 seconds; erro is then
    // left as it was.
    if (!p.waitForStarted() || !p.waitForFinished(60000))
        return -1;
    if (erro)
        *erro = QString::fromUtf8(p.readAllStandardError());
    return p.exitCode();
}

// A file that cannot be opened gives an empty text, which the caller notices when it finds no
// Signature in it.
QString Ler(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Returns void because ASSERT_TRUE needs it. The file is closed when f goes out of scope, so a
// program started afterwards reads the complete text.
void Gravar(const QString &caminho, const QString &texto)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto.toUtf8());
}

} // namespace

TEST(Signature, WritesTheElementAsStored)
{
    TSignature s;
    s.URI = u"#"_s + kId;
    s.DigestValue = u"DV+/"_s;
    s.SignatureValue = u"S&V"_s; // written as stored, never escaped
    s.X509Certificate = u"CERT"_s;
    EXPECT_TRUE(s.GerarXML());
    EXPECT_EQ(Q(s.Gerador.ArquivoFormatoXML),
              Q(u"<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
                u"<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
                u"<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>"
                u"<Reference URI=\"#NFe35210611222333000181650010000001231000001322\"><Transforms>"
                u"<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
                u"<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/></Transforms>"
                u"<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/><DigestValue>DV+/</DigestValue>"
                u"</Reference></SignedInfo><SignatureValue>S&V</SignatureValue>"
                u"<KeyInfo><X509Data><X509Certificate>CERT</X509Certificate></X509Data></KeyInfo></Signature>"_s));

    // The block is valid against the XML Signature schema of the layout package.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The raw "&" would not be well-formed XML, so a copy with valid Base64 in its place goes to
    // the schema check.
    Gravar(dir.filePath(u"s.xml"_s), QString(s.Gerador.ArquivoFormatoXML).replace(u"S&V"_s, u"U0ZW"_s));
    QString erro;
    EXPECT_EQ(Executar(u"xmllint"_s,
                       {u"--noout"_s, u"--schema"_s,
                        (vnftest::SharedDir() + "/schemas/PL_009_V4/xmldsig-core-schema_v1.01.xsd"),
                        dir.filePath(u"s.xml"_s)},
                       &erro),
              0)
        << Q(erro);

    // Rebuilt from scratch on each call; empty values as start and end tag, no alert.
    s.DigestValue.clear();
    EXPECT_TRUE(s.GerarXML());
    EXPECT_TRUE(s.Gerador.ArquivoFormatoXML.startsWith(u"<Signature "_s));
    EXPECT_TRUE(s.Gerador.ArquivoFormatoXML.contains(u"<DigestValue></DigestValue>"_s));
    // A single start tag after two calls shows that the output was emptied and not appended to.
    EXPECT_EQ(s.Gerador.ArquivoFormatoXML.count(u"<Signature "_s), 1);

    TSignature copia;
    copia.Assign(s);
    EXPECT_EQ(Q(copia.URI), Q(s.URI));
    EXPECT_EQ(Q(copia.SignatureValue), Q(u"S&V"_s));
    EXPECT_EQ(Q(copia.X509Certificate), Q(u"CERT"_s));
}

TEST(Signature, BoundsFitRealCertificates)
{
    // The certificate of a real signed document is well above 999 characters.
    pcnLeitor::TLeitor l;
    ASSERT_TRUE(l.CarregarArquivo((vnftest::SharedDir() + "/samples/nfe/sped-nfe__nfce_com_qrcode.xml")));
    l.Grupo = l.Arquivo;
    TSignature s;
    s.URI = l.rAtributo(u"Reference URI="_s).AsString();
    s.DigestValue = l.rCampo(pcnConversao::tcStr, u"DigestValue"_s).AsString();
    s.SignatureValue = l.rCampo(pcnConversao::tcStr, u"SignatureValue"_s).AsString();
    s.X509Certificate = l.rCampo(pcnConversao::tcStr, u"X509Certificate"_s).AsString();
    // Ensures that the sample really exceeds kMaxValor, so that success below depends on the
    // larger bound for certificates.
    ASSERT_GT(s.X509Certificate.size(), 2000);
    EXPECT_TRUE(s.URI.startsWith(u"#NFe"_s));
    EXPECT_TRUE(s.GerarXML()) << Q(s.Gerador.ListaDeAlertas.join(u'\n'));
    EXPECT_TRUE(s.Gerador.ArquivoFormatoXML.contains(s.X509Certificate));

    // Past the bounds the value is still written whole, and the answer is false.
    s.SignatureValue = QString(1000, u'A');
    EXPECT_FALSE(s.GerarXML());
    EXPECT_TRUE(s.Gerador.ArquivoFormatoXML.contains(s.SignatureValue));
    EXPECT_TRUE(s.Gerador.ListaDeAlertas.last().endsWith(
        u" ID:XS18/SignatureValue(Signature Value) - Tamanho maior que o máximo permitido ["_s + s.SignatureValue +
        u"]."_s))
        << Q(s.Gerador.ListaDeAlertas.last());
}

// Self-closing tags and closing groups must balance the indentation, so the level has to be back
// at 0 after the last group. Only the URI is set, as the other values have no bearing on the
// levels.
TEST(Signature, IndentedBlockClosesItsLevels)
{
    TSignature s;
    s.Gerador.Opcoes.IdentarXML = true;
    s.URI = u"#x"_s;
    s.GerarXML();
    EXPECT_EQ(s.Gerador.Opcoes.NivelIdentacao, 0);
    // With indentation on, lines are separated by CR LF and the Transform elements stand twelve
    // blanks in.
    EXPECT_TRUE(s.Gerador.ArquivoFormatoXML.contains(u"\r\n            <Transform Algorithm="_s));
}

// Sign a document with xmlsec1 from the empty template, read the four values
// back, put the regenerated block in place of the signer's and verify again:
// the regenerated document keeps a valid signature.
TEST(Signature, RegeneratedBlockKeepsTheSignatureValid)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString chave = dir.filePath(u"key.pem"_s), cert = dir.filePath(u"cert.pem"_s);
    QString erro;
    // Makes a self-signed certificate with an unencrypted key, valid for two days. Being
    // self-signed, it can serve below as its own trust anchor.
    ASSERT_EQ(Executar(u"openssl"_s,
                       {u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-keyout"_s, chave, u"-out"_s,
                        cert, u"-days"_s, u"2"_s, u"-subj"_s, u"/CN=LOJA TESTE LTDA:11222333000181"_s},
                       &erro),
              0)
        << Q(erro);

    // The escaped "&amp;" shows that a text with an entity survives signing and verification. The
    // Signature follows infNFe as its sibling, so replacing it later does not touch the signed
    // element.
    const QString documento =
        u"<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\""_s + kId +
        u"\" versao=\"4.00\"><ide><cUF>35</cUF><natOp>VENDA &amp; TROCA</natOp></ide></infNFe>"_s +
        FisDFeUtil::SignatureElement(kId, true) + u"</NFe>"_s;
    const QString modelo = dir.filePath(u"modelo.xml"_s), assinado = dir.filePath(u"assinado.xml"_s),
                  refeito = dir.filePath(u"refeito.xml"_s);
    Gravar(modelo, documento);
    // --id-attr declares Id of infNFe as an ID; without a DTD the reference "#NFe..." could not be
    // resolved. The certificate is listed after the key so that it can be written into
    // X509Certificate.
    ASSERT_EQ(Executar(u"xmlsec1"_s,
                       {u"--sign"_s, u"--privkey-pem"_s, chave + u',' + cert, u"--id-attr:Id"_s, u"infNFe"_s,
                        u"--output"_s, assinado, modelo},
                       &erro),
              0)
        << Q(erro);

    pcnLeitor::TLeitor l;
    ASSERT_TRUE(l.CarregarArquivo(assinado));
    l.Grupo = l.Arquivo;
    TSignature s;
    s.URI = l.rAtributo(u"Reference URI="_s).AsString();
    s.DigestValue = l.rCampo(pcnConversao::tcStr, u"DigestValue"_s).AsString();
    s.SignatureValue = l.rCampo(pcnConversao::tcStr, u"SignatureValue"_s).AsString();
    s.X509Certificate = l.rCampo(pcnConversao::tcStr, u"X509Certificate"_s).AsString();
    // The reader returns the URI with its "#", the form GerarXML expects.
    EXPECT_EQ(Q(s.URI), Q(u"#"_s + kId));
    EXPECT_FALSE(s.SignatureValue.isEmpty());
    EXPECT_TRUE(s.GerarXML());

    QString texto = Ler(assinado);
    // The first match is the outer element, since it opens before SignatureMethod and
    // SignatureValue.
    const qsizetype inicio = texto.indexOf(u"<Signature"_s);
    const qsizetype fim = texto.indexOf(u"</Signature>"_s);
    ASSERT_TRUE(inicio > 0 && fim > inicio);
    // 12 is the length of "</Signature>", so the range ends right behind the closing tag. The new
    // SignedInfo must canonicalize to the same bytes as the signed one: an added line break or a
    // changed attribute in it would break the signature.
    texto.replace(inicio, fim + 12 - inicio, s.Gerador.ArquivoFormatoXML);
    Gravar(refeito, texto);
    EXPECT_EQ(Executar(u"xmlsec1"_s, {u"--verify"_s, u"--trusted-pem"_s, cert, u"--id-attr:Id"_s, u"infNFe"_s, refeito},
                       &erro),
              0)
        << Q(erro);

    // And a tampered value is caught, so the check above means something.
    texto.replace(u"<cUF>35</cUF>"_s, u"<cUF>41</cUF>"_s);
    Gravar(refeito, texto);
    EXPECT_NE(
        Executar(u"xmlsec1"_s, {u"--verify"_s, u"--trusted-pem"_s, cert, u"--id-attr:Id"_s, u"infNFe"_s, refeito}), 0);
}
