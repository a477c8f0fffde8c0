/*
 * Drives schema validation through a TDFeSSL set to the libxml2 signer, with signed sample
 * documents, broken variants of them and small schemas written on the spot. Most tests sign a
 * document, change its text, validate it and check both the verdict and the exact form of the
 * message. Two independent judges back the expected messages: the external xmllint program, which
 * must be installed, and ValidarSchemaLibXml2, which bypasses the fast form. Compiled schemas stay
 * in a cache shared by the whole process, so tests with their own schema write it into a temporary
 * directory of their own.
 */
#include "dfe/ssl/schema_validator_libxml2.h"

#include "dfe/dfe_ssl.h"
#include "testing/test_certificates.h"
#include "dfe/ssl/ssl_test_documents.h"
#include "fiscal/xml/dfe_exception.h"
#include "testing/qstring_printer.h"
#include "testing/test_paths.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Ends in a slash, since the tests append bare file names to it.
const QString kSchemas = (vnftest::SharedDir() + "/schemas/PL_009_V4/");

// Each test gets a fresh TDFeSSL and a fresh directory, while the certificate is shared by them
// all.
class DFeSchemaLibXml2Test : public ::testing::Test {
protected:
    DFeSchemaLibXml2Test()
    {
        // Static, so the certificate is generated once for the process, when the first test is
        // built, and not again for each test.
        static const TestCertificados::Certificado cert = TestCertificados::Gerar();
        ssl.SetSSLCryptLib(cryOpenSSL);
        ssl.SetSSLXmlSignLib(xsLibXml2);
        ssl.SetDadosPFX(cert.pfx);
        ssl.SetSenha(cert.senha);
    }

    // The last schema error xmllint (which validates the parsed tree) gives
    // for the document.
    QString UltimoErroXmllint(const QByteArray &xml)
    {
        QProcess xmllint;
        xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"),
                                                  kSchemas + QStringLiteral("nfe_v4.00.xsd"), Gravar("nfe.xml", xml)});
        // waitForFinished gives up after 30 seconds and also returns false when the program could
        // not start, so both cases end in the same failure. The empty string returned then makes
        // the callers' endsWith checks fail too.
        if (!xmllint.waitForFinished(30000)) {
            ADD_FAILURE() << "xmllint did not run (is it installed?)";
            return QString();
        }
        // xmllint writes its errors to standard error and closes with a summary line, so the last
        // line of the output is not the last error; only lines with the validity marker count, and
        // the latest of them wins.
        const QList<QByteArray> lines = xmllint.readAllStandardError().split('\n');
        QByteArray lastError;
        for (const QByteArray &line : lines)
            if (line.contains("Schemas validity error"))
                lastError = line;
        return QString::fromUtf8(lastError);
    }

    // Writes a file into the test's directory, replacing one of the same name, and returns its
    // path. The QFile is closed as it goes out of scope, so the content is on disk before the
    // caller uses the path.
    QString Gravar(const QString &name, const QByteArray &content)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return path;
    }

    // A change of a document: its first `from` becomes `to`.
    struct Troca {
        const char *what, *from, *to;
    };
    // Changes only the first occurrence, unlike QByteArray::replace with two texts, which changes
    // them all. When `from` is absent the test is marked as failed and the document comes back
    // unchanged, so a case that no longer fits the sample cannot pass unnoticed.
    static QByteArray Trocado(QByteArray xml, const Troca &t)
    {
        const qsizetype at = xml.indexOf(t.from);
        EXPECT_GE(at, 0) << t.what;
        return at < 0 ? xml : xml.replace(at, qsizetype(qstrlen(t.from)), t.to);
    }

    TDFeSSL ssl;
    // Removed with its files when the test ends.
    QTemporaryDir dir;
};

} // namespace

// The signed documents are valid against the official schemas.
TEST_F(DFeSchemaLibXml2Test, SignedDocumentsValidate)
{
    for (const TestDocumentos::Assinavel &k : TestDocumentos::Assinaveis()) {
        SCOPED_TRACE(k.doc);
        const QByteArray signedXml = ssl.Assinar(k.xml, QLatin1String(k.doc), QLatin1String(k.inf));
        // Starts with text in it, so that the empty message checked below proves a successful
        // validation clears what an earlier one left.
        QString msg = QStringLiteral("stale");
        EXPECT_TRUE(ssl.Validar(signedXml, kSchemas + QLatin1String(k.schema), msg)) << msg.toStdString();
        EXPECT_TRUE(msg.isEmpty());
        // Unsigned, the signature is missing.
        EXPECT_FALSE(ssl.Validar(k.xml, kSchemas + QLatin1String(k.schema), msg));
        // The prefix stops at the namespace because the name of the element reported differs with
        // the kind of document.
        EXPECT_TRUE(msg.startsWith(QStringLiteral("1871 - Element '{http://www.portalfiscal.inf.br/nfe}"))) << msg.toStdString();
    }
}

// Only the last error is reported, as "<code> - <message>"; xmllint lists
// the same error last.
TEST_F(DFeSchemaLibXml2Test, BrokenDocumentGivesTheLastError)
{
    // The changes come after signing, so the signature element stays in place and the schema
    // errors are those made here; the schema looks at the signature's structure, not at whether
    // its digest still matches.
    QByteArray nfe = ssl.Assinar(TestDocumentos::NFe(65, 2), QStringLiteral("NFe"), QStringLiteral("infNFe"));
    nfe.replace("<CFOP>5102</CFOP>", "<CFOP>51X2</CFOP>");  // twice: one error per item
    // Comes after the items in the document, so its error is the last one stored and replaces
    // those of the two CFOPs.
    nfe.replace("<modFrete>9</modFrete>", "<modFrete>7</modFrete>");
    QString msg;
    ASSERT_FALSE(ssl.Validar(nfe, kSchemas + QStringLiteral("nfe_v4.00.xsd"), msg));
    EXPECT_TRUE(msg.startsWith(QStringLiteral("1840 - Element '{http://www.portalfiscal.inf.br/nfe}modFrete': "
                                              "[facet 'enumeration'] The value '7' is not an element of the set")))
        << msg.toStdString();
    EXPECT_FALSE(msg.contains(QStringLiteral("CFOP")));

    const QString lastError = UltimoErroXmllint(nfe);
    // Cuts the code off and keeps the text: in "1840 - Element ..." the separator is at 4, so the
    // text starts at 7. Trimming drops the line break that ends libxml2's messages, and endsWith
    // skips the file and line that xmllint puts first.
    const QString message = msg.mid(msg.indexOf(QStringLiteral(" - ")) + 3).trimmed();
    EXPECT_TRUE(lastError.endsWith(message)) << lastError.toStdString() << "\n" << message.toStdString();
}

// The document is validated as it is read: each kind of error is the one
// xmllint finds on the parsed tree, with the same message.
TEST_F(DFeSchemaLibXml2Test, ErrorsAsTheTreeValidatorGivesThem)
{
    const QByteArray nfe = ssl.Assinar(TestDocumentos::NFe(65, 2), QStringLiteral("NFe"), QStringLiteral("infNFe"));
    // One change per case, each starting from the intact signed document, so that errors of
    // different kinds do not mix.
    const Troca cases[] = {
        {"facet", "<modFrete>9</modFrete>", "<modFrete>7</modFrete>"},
        {"pattern", "<CFOP>5102</CFOP>", "<CFOP>51X2</CFOP>"},
        {"element out of place", "<mod>65</mod><serie>", "<serie>"},
        {"unknown attribute", "<infNFe ", "<infNFe x=\"1\" "},
        {"missing attribute", " versao=\"4.00\"", ""},
        {"unknown element at the end", "</infAdic>", "</infAdic><extra/>"},
        {"text where an element goes", "<emit>", "<emit>texto"},
        {"pattern of a date", "<dhEmi>", "<dhEmi>x"},
    };
    for (const Troca &c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray broken = Trocado(nfe, c);
        QString msg;
        ASSERT_FALSE(ssl.Validar(broken, kSchemas + QStringLiteral("nfe_v4.00.xsd"), msg));
        const qsizetype dash = msg.indexOf(QStringLiteral(" - "));
        // A message without a code in front, such as the one for a document that does not parse,
        // stops the test here, before the text after the dash is compared.
        ASSERT_GT(dash, 0) << msg.toStdString();
        const QString lastError = UltimoErroXmllint(broken);
        EXPECT_TRUE(lastError.endsWith(msg.mid(dash + 3).trimmed())) << lastError.toStdString() << "\n" << msg.toStdString();
    }
}

TEST_F(DFeSchemaLibXml2Test, DocumentAndSchemaProblems)
{
    QString msg;
    EXPECT_FALSE(ssl.Validar("<NFe><aberto></NFe>", kSchemas + QStringLiteral("nfe_v4.00.xsd"), msg));
    EXPECT_EQ(msg, QStringLiteral("Erro: Falha ao interpretar o XML \"xmlParseDoc\""));
    // Well-formed XML whose type is declared nowhere, so it fails when compiled as a schema. The
    // document itself parses, which leaves the schema as the reason given.
    EXPECT_FALSE(ssl.Validar("<NFe/>", Gravar("ruim.xsd", "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
                                                          "<xs:element name=\"NFe\" type=\"naoExiste\"/></xs:schema>"),
                             msg));
    EXPECT_EQ(msg, QStringLiteral("Erro: Schema inválido"));
    EXPECT_FALSE(ssl.Validar("<NFe/>", Gravar("nem.xsd", "isto não é XML"), msg));
    EXPECT_EQ(msg, QStringLiteral("Erro: Schema inválido"));
    // A document that does not parse is told first, whatever the schema.
    EXPECT_FALSE(ssl.Validar("<NFe><aberto></NFe>", dir.filePath(QStringLiteral("nem.xsd")), msg));
    // The file is the unusable schema written above; schemas that fail to compile are not cached,
    // so it is compiled and fails again, yet the document's own error takes precedence.
    EXPECT_EQ(msg, QStringLiteral("Erro: Falha ao interpretar o XML \"xmlParseDoc\""));
    // The facade checks the file first.
    try {
        // A missing file is raised as an exception, not returned as false with a message.
        ssl.Validar("<NFe/>", dir.filePath(QStringLiteral("falta.xsd")), msg);
        ADD_FAILURE() << "no error for a missing schema";
    } catch (const EFisDFeException &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Arquivo \r\n") + dir.filePath(QStringLiteral("falta.xsd")) +
                                   QStringLiteral("\r\nNão encontrado"));
    }
}

// A document that stops parsing within the items (whose nItem is unique) is
// refused as one that does not parse, and leaves nothing of its validation
// behind (the leak checker of the sanitizer build sees to that).
TEST_F(DFeSchemaLibXml2Test, DocumentBrokenWithinTheItems)
{
    const QByteArray nfe = ssl.Assinar(TestDocumentos::NFe(65, 2), QStringLiteral("NFe"), QStringLiteral("infNFe"));
    // The literal is split after \xE7 because a hexadecimal escape takes every hex digit that
    // follows, and the 0 would become part of it. The byte E7 opens a three-byte UTF-8 sequence,
    // which the 0 cannot continue. The second case fails in the second item, when the first has
    // already been read.
    const Troca cases[] = {
        {"a byte that is not UTF-8", "<CFOP>5102</CFOP>", "<CFOP>51\xE7" "0</CFOP>"},
        {"an attribute twice", "<det nItem=\"2\">", "<det nItem=\"2\" nItem=\"2\">"},
    };
    for (const Troca &c : cases) {
        SCOPED_TRACE(c.what);
        QString msg;
        EXPECT_FALSE(ssl.Validar(Trocado(nfe, c), kSchemas + QStringLiteral("nfe_v4.00.xsd"), msg));
        EXPECT_EQ(msg, QStringLiteral("Erro: Falha ao interpretar o XML \"xmlParseDoc\""));
    }
}

// A compiled schema is reused until its file changes.
TEST_F(DFeSchemaLibXml2Test, ChangedSchemaFileIsReadAgain)
{
    const QByteArray a = "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"a\"/></xs:schema>";
    const QByteArray b = "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"bb\"/></xs:schema>";
    // Both versions go to the same path, which is the cache's key, so only the file's time and
    // size can tell them apart.
    const QString path = Gravar("troca.xsd", a);
    QString msg;
    EXPECT_TRUE(ssl.Validar("<a/>", path, msg));
    EXPECT_FALSE(ssl.Validar("<bb/>", path, msg));
    // The name "bb" makes the file one byte longer, so the change is noticed even if both writes
    // get the same modification time.
    Gravar("troca.xsd", b);  // another size
    EXPECT_TRUE(ssl.Validar("<bb/>", path, msg)) << msg.toStdString();
    EXPECT_FALSE(ssl.Validar("<a/>", path, msg));
}

// The fast form takes the signed document by itself; what it refuses gets
// libxml2's own verdict and message, a valid document in another form too.
TEST_F(DFeSchemaLibXml2Test, WhatTheFastFormRefusesGetsLibXml2sVerdict)
{
    const QString xsd = kSchemas + QStringLiteral("nfe_v4.00.xsd");
    // Without a fast form the rest would pass through libxml2 alone and prove nothing about
    // handing over from one to the other.
    ASSERT_TRUE(DFeLibXml2::TemFormaRapida(xsd));
    const QByteArray nfe = ssl.Assinar(TestDocumentos::NFe(65, 2), QStringLiteral("NFe"), QStringLiteral("infNFe"));
    QString msg = QStringLiteral("stale");
    EXPECT_TRUE(ssl.Validar(nfe, xsd, msg));
    EXPECT_TRUE(msg.isEmpty());

    // A comment or white space between elements is allowed by the schema, so the document must
    // stay valid whichever of the two validators decides.
    for (const char *outraForma : {"<!-- emitente -->", "\n"}) {
        QByteArray valido = nfe;
        valido.insert(valido.indexOf("<emit>"), outraForma);
        EXPECT_TRUE(ssl.Validar(valido, xsd, msg)) << msg.toStdString();
    }

    // The codes are libxml2's: 1871 for an element out of place, 1840 for a value outside an
    // enumeration, 1839 for one that misses a pattern.
    const struct {
        const char *de, *para, *codigo;
    } quebras[] = {
        {"<mod>65</mod><serie>", "<serie>", "1871 - "},
        {"<CRT>1</CRT>", "<CRT>7</CRT>", "1840 - "},
        {"<CFOP>5102</CFOP>", "<CFOP>51X2</CFOP>", "1839 - "},
    };
    for (const auto &q : quebras) {
        SCOPED_TRACE(q.para);
        QByteArray quebrado = nfe;
        quebrado.replace(q.de, q.para);
        QString daBiblioteca;
        ASSERT_FALSE(DFeLibXml2::ValidarSchemaLibXml2(quebrado, xsd, daBiblioteca));
        EXPECT_FALSE(ssl.Validar(quebrado, xsd, msg));
        // Equal texts show that a refusal by the fast form never reaches the caller as such: the
        // message is the library's own.
        EXPECT_EQ(msg, daBiblioteca);
        EXPECT_TRUE(msg.startsWith(QLatin1String(q.codigo))) << msg.toStdString();
    }
}

// A schema outside the fast form's subset is validated by libxml2 alone.
TEST_F(DFeSchemaLibXml2Test, SchemaOutsideTheFastSubsetValidatesThroughLibXml2)
{
    // TemFormaRapida is also false for a schema that does not compile at all, so for the one
    // written below it is the successful validation that shows it is usable.
    EXPECT_FALSE(DFeLibXml2::TemFormaRapida(kSchemas + QStringLiteral("envEvento_v1.00.xsd")));
    const QString xsd = Gravar("qualquer.xsd", "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
                                               "<xs:element name=\"r\"><xs:complexType><xs:sequence>"
                                               "<xs:element name=\"a\" type=\"xs:string\"/>"
                                               "<xs:any processContents=\"skip\" minOccurs=\"0\"/>"
                                               "</xs:sequence></xs:complexType></xs:element></xs:schema>");
    EXPECT_FALSE(DFeLibXml2::TemFormaRapida(xsd));
    QString msg;
    // The schema declares no "livre"; the wildcard takes it, and "skip" leaves its attribute
    // unchecked.
    EXPECT_TRUE(ssl.Validar("<r><a>1</a><livre x=\"1\"/></r>", xsd, msg)) << msg.toStdString();
    EXPECT_FALSE(ssl.Validar("<r><b>1</b></r>", xsd, msg));
    // The line break belongs to libxml2's message, which is passed on untrimmed; the names carry
    // no namespace in braces because this schema has no target namespace.
    EXPECT_EQ(msg, QStringLiteral("1871 - Element 'b': This element is not expected. Expected is ( a ).\n"));
}
