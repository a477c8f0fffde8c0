/*
 * Holds the fast schema check, TSchema::Compilar with DFeXsd::Aceita, against libxml2's own
 * verdict. The fixture tests write a small schema with Esquema, build documents with Raiz and put
 * the same document to both sides. The rule between them is one-sided: a fast yes must also be a
 * libxml2 yes, while a fast no may just mean unsure. That is why some tests compare both answers
 * for equality and others expect a refusal of a document libxml2 takes. The content model's cursor
 * is also driven directly, without a schema file.
 */
#include "dfe/xsd/xsd_validator.h"

#include "dfe/xsd/xsd_content_model.h"

#include "dfe/dfe_ssl.h"
#include "dfe/ssl/schema_validator_libxml2.h"
#include "dfe/ssl/ssl_test_documents.h"
#include "testing/qstring_printer.h"
#include "testing/test_certificates.h"
#include "testing/test_paths.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using DFeXsd::TSchema;

namespace {

// File names are appended directly, so the closing slash has to stay.
const QString kSchemas = vnftest::SharedDir() + "/schemas/PL_009_V4/";
// Esquema uses it as target and default namespace and Raiz as the default of the document, so
// unprefixed names agree on both sides. Some tests spell the same address out in their documents,
// which have to change along with it.
constexpr char kNs[] = "http://t.example/x";

// Small schemas of the target namespace kNs, written to a temporary folder;
// libxml2 (alone) is the judge of every document.
class XsdValidatorTest : public ::testing::Test {
protected:
    // Wraps `corpo` in a schema element and returns the path of the new file. Since the target
    // namespace is also the default one, the body can name its own types without a prefix. The
    // counter gives "1.xsd", "2.xsd" and so on, so a second schema in one test does not overwrite
    // the first.
    QString Esquema(const QByteArray &corpo)
    {
        const QString path = dir.filePath(QString::number(++FArquivos) + ".xsd");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"" + QByteArray(kNs) +
                "\" xmlns=\"" + kNs + "\" elementFormDefault=\"qualified\">" + corpo + "</xs:schema>");
        // The QFile closes as it goes out of scope here, so the text is on disk before the caller
        // opens the path.
        return path;
    }

    // Drops the error text; a test that needs the message calls the validator itself.
    static bool LibXml2Aceita(const QByteArray &xml, const QString &esquema)
    {
        QString msg;
        return DFeLibXml2::ValidarSchemaLibXml2(xml, esquema, msg);
    }

    static QByteArray Raiz(const char *nome, const QByteArray &atributos, const QByteArray &conteudo)
    {
        return '<' + QByteArray(nome) + " xmlns=\"" + kNs + '"' + atributos + '>' + conteudo + "</" + nome + '>';
    }

    // GoogleTest makes a new fixture for each test, so every test has its own folder, removed with
    // the fixture, and its numbering starts again at 1.
    QTemporaryDir dir;
    int FArquivos = 0;
};

// The signed documents of the shipped schemas, as the signer writes them.
TEST_F(XsdValidatorTest, HeaderExampleAndTheShippedDocuments)
{
    static const TestCertificados::Certificado cert = TestCertificados::Gerar();
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryOpenSSL);
    ssl.SetSSLXmlSignLib(xsLibXml2);
    ssl.SetDadosPFX(cert.pfx);
    ssl.SetSenha(cert.senha);
    std::vector<TestDocumentos::Assinavel> casos = TestDocumentos::Assinaveis();
    casos.push_back({TestDocumentos::NFe(65, 2, false), "NFe", "infNFe", "nfe_v4.00.xsd"}); // no declaration
    for (const TestDocumentos::Assinavel &c : casos) {
        SCOPED_TRACE(c.doc);
        std::string motivo;
        const auto schema = TSchema::Compilar(kSchemas + c.schema, &motivo);
        ASSERT_TRUE(schema) << motivo;
        const QByteArray assinado = ssl.Assinar(c.xml, QLatin1String(c.doc), QLatin1String(c.inf));
        // Asked first and with ASSERT: if libxml2 refused the signed document, an acceptance by
        // the fast form would be wrong and the next line would expect the wrong thing.
        ASSERT_TRUE(LibXml2Aceita(assinado, kSchemas + c.schema));
        EXPECT_TRUE(DFeXsd::Aceita(*schema, assinado));
        EXPECT_FALSE(DFeXsd::Aceita(*schema, c.xml)); // no signature yet
    }
    const auto nfe = TSchema::Compilar(kSchemas + "nfe_v4.00.xsd");
    ASSERT_TRUE(nfe);
    // This Raiz is the schema's lookup of a root element, not the fixture's helper. It goes by
    // name and namespace together, and an empty namespace does not act as a wildcard.
    EXPECT_TRUE(nfe->Raiz("NFe", "http://www.portalfiscal.inf.br/nfe"));
    EXPECT_FALSE(nfe->Raiz("NFe", ""));
}

// The cursor over "a b*", as its header shows it.
TEST(XsdContentModel, HeaderExample)
{
    // The two elements serve as identities: the particles hold their addresses, and Avancar hands
    // back through `e` the one that matched.
    const DFeXsd::TElemento a, b;
    DFeXsd::TParticula seq;  // a sequence
    // The last two arguments for b are its occurrence bounds. 0 lets it be absent and -1 sets no
    // upper limit, which the three steps over b below rely on.
    seq.filhos = {DFeXsd::TParticula::De("a", "", &a), DFeXsd::TParticula::De("b", "", &b, 0, -1)};
    const std::optional<DFeXsd::TModelo> m = DFeXsd::CompilarModelo(seq);
    ASSERT_TRUE(m);
    DFeXsd::TCursor c;
    const DFeXsd::TElemento *e = nullptr;
    // Nothing has been read yet and a is required, so the content may not end here.
    EXPECT_FALSE(c.PodeTerminar(*m));
    ASSERT_TRUE(c.Avancar(*m, "a", "", e));
    EXPECT_EQ(e, &a);
    // One a is enough, since b may be absent.
    EXPECT_TRUE(c.PodeTerminar(*m));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(c.Avancar(*m, "b", "", e));
    EXPECT_EQ(e, &b);
    // Once b has been read the sequence cannot go back to a. The next line shows that the right
    // name in another namespace is refused as well.
    EXPECT_FALSE(c.Avancar(*m, "a", "", e));
    EXPECT_FALSE(c.Avancar(*m, "b", "http://outro", e));
}

// Every child sequence of up to five children over the models' names: the
// fast form accepts exactly what libxml2 accepts.
TEST_F(XsdValidatorTest, ContentModelsAsLibXml2Judges)
{
    // Each entry is the inside of one complexType. The names stay within a, b and c, because the
    // child sequences below are built from these three. The elements are written without a type,
    // which the loop adds.
    const char *modelos[] = {
        "<xs:sequence><xs:element name=\"a\" minOccurs=\"0\"/><xs:element name=\"b\" maxOccurs=\"3\"/>"
        "<xs:element name=\"c\" minOccurs=\"0\"/></xs:sequence>",
        "<xs:choice><xs:element name=\"a\"/><xs:sequence><xs:element name=\"b\"/>"
        "<xs:element name=\"c\" minOccurs=\"0\" maxOccurs=\"2\"/></xs:sequence></xs:choice>",
        "<xs:sequence minOccurs=\"0\" maxOccurs=\"unbounded\"><xs:element name=\"a\"/>"
        "<xs:element name=\"b\" minOccurs=\"0\"/></xs:sequence>",
        "<xs:sequence><xs:element name=\"a\" minOccurs=\"2\" maxOccurs=\"2\"/><xs:choice minOccurs=\"0\">"
        "<xs:element name=\"b\"/><xs:element name=\"c\" maxOccurs=\"unbounded\"/></xs:choice></xs:sequence>",
        "<xs:sequence><xs:sequence minOccurs=\"0\"><xs:element name=\"a\"/><xs:element name=\"b\"/></xs:sequence>"
        "<xs:element name=\"c\" minOccurs=\"0\" maxOccurs=\"unbounded\"/></xs:sequence>",
        "<xs:sequence><xs:choice minOccurs=\"0\"><xs:element name=\"a\" maxOccurs=\"2\"/>"
        "<xs:sequence><xs:element name=\"b\"/><xs:element name=\"a\" minOccurs=\"0\"/></xs:sequence></xs:choice>"
        "<xs:element name=\"c\"/></xs:sequence>",
        "<xs:choice minOccurs=\"1\" maxOccurs=\"unbounded\"><xs:element name=\"a\"/><xs:element name=\"b\"/>"
        "</xs:choice>",
        "<xs:sequence/>",
        "",
        // groups repeated a bounded number of times, or at least twice
        "<xs:sequence><xs:element name=\"a\"/><xs:sequence minOccurs=\"0\" maxOccurs=\"3\"><xs:element name=\"b\"/>"
        "<xs:element name=\"c\" minOccurs=\"0\"/></xs:sequence></xs:sequence>",
        "<xs:choice minOccurs=\"2\" maxOccurs=\"3\"><xs:element name=\"a\"/><xs:element name=\"b\" "
        "maxOccurs=\"2\"/></xs:choice>",
        "<xs:sequence minOccurs=\"2\" maxOccurs=\"unbounded\"><xs:element name=\"a\"/>"
        "<xs:element name=\"b\" minOccurs=\"0\"/></xs:sequence>",
    };
    // The list grows while it is walked, by index because push_back may move the elements. Each
    // child adds two '<', so a count below 10 means fewer than five children, and a sequence of
    // five is not extended. That gives 1 + 3 + 9 + 27 + 81 + 243 = 364 sequences, the empty one
    // included, ordered by length.
    std::vector<QByteArray> filhos{""};
    for (std::size_t i = 0; i < filhos.size() && filhos[i].count('<') < 10; ++i)
        for (const char *nome : {"a", "b", "c"})
            filhos.push_back(filhos[i] + "<" + nome + "></" + nome + ">");
    for (const char *modelo : modelos) {
        SCOPED_TRACE(modelo);
        QByteArray corpo = "<xs:element name=\"m\"><xs:complexType>" + QByteArray(modelo) + "</xs:complexType></xs:element>";
        // Gives each self-closed element the type xs:string, as an element without a type has no
        // fast form. The first replacement also hits <xs:sequence/>, where a type attribute is not
        // allowed, so the second one puts that back.
        corpo.replace("/>", " type=\"xs:string\"/>").replace("<xs:sequence type=\"xs:string\"/>", "<xs:sequence/>");
        const QString esquema = Esquema(corpo);
        std::string motivo;
        const auto schema = TSchema::Compilar(esquema, &motivo);
        ASSERT_TRUE(schema) << motivo;
        int aceitos = 0;
        for (const QByteArray &f : filhos) {
            const QByteArray doc = Raiz("m", "", f);
            const bool libxml2 = LibXml2Aceita(doc, esquema);
            // Equality is asked in both directions here, not just for a fast yes: the documents
            // are all in the plain form, so a refusal has to come from the model.
            EXPECT_EQ(DFeXsd::Aceita(*schema, doc), libxml2) << f.toStdString();
            aceitos += libxml2;
        }
        // Keeps the comparison from passing emptily: if libxml2 refused every sequence, a fast
        // form that refuses everything would agree with it.
        EXPECT_GT(aceitos, 0);
    }
}

// Values, attributes and constraints: what the fast form takes, and that
// libxml2 takes it too. Values libxml2 would first normalize are unsure.
TEST_F(XsdValidatorTest, ValuesAndAttributesAsLibXml2Judges)
{
    // The children of r are all optional, so a case can carry just the value it is about, but
    // their order still counts, as the case with h before c shows. On the root q alone is
    // required, hence the q="1" in nearly all cases. The length of THash counts decoded octets, so
    // "QUJD" fits with three.
    const QString esquema = Esquema(R"(
<xs:simpleType name="TTexto"><xs:restriction base="xs:string"><xs:minLength value="2"/><xs:maxLength value="4"/>
</xs:restriction></xs:simpleType>
<xs:simpleType name="TTres"><xs:restriction base="TTexto"><xs:length value="3"/></xs:restriction></xs:simpleType>
<xs:simpleType name="TCodigo"><xs:restriction base="xs:token"><xs:enumeration value="A1"/>
<xs:enumeration value="B 2"/></xs:restriction></xs:simpleType>
<xs:simpleType name="THash"><xs:restriction base="xs:base64Binary"><xs:length value="3"/></xs:restriction>
</xs:simpleType>
<xs:simpleType name="TDigitos"><xs:restriction base="xs:string"><xs:pattern value="[0-9]{2}"/></xs:restriction>
</xs:simpleType>
<xs:element name="r"><xs:complexType><xs:sequence>
<xs:element name="t" type="TTexto" minOccurs="0"/><xs:element name="d" type="TTres" minOccurs="0"/>
<xs:element name="c" type="TCodigo" minOccurs="0"/><xs:element name="h" type="THash" minOccurs="0"/>
<xs:element name="p" type="TDigitos" minOccurs="0"/><xs:element name="u" type="xs:anyURI" minOccurs="0"/>
<xs:element name="v" minOccurs="0" maxOccurs="unbounded"><xs:complexType><xs:simpleContent>
<xs:extension base="xs:string"><xs:attribute name="n" type="xs:string"/><xs:attribute name="Id" type="xs:ID"/>
</xs:extension></xs:simpleContent></xs:complexType></xs:element>
</xs:sequence>
<xs:attribute name="Id" type="xs:ID"/><xs:attribute name="f" type="xs:string" fixed="x"/>
<xs:attribute name="q" use="required"><xs:simpleType><xs:restriction base="xs:string"><xs:maxLength value="1"/>
</xs:restriction></xs:simpleType></xs:attribute>
</xs:complexType>
<xs:unique name="porN"><xs:selector xpath="./*"/><xs:field xpath="@n"/></xs:unique></xs:element>)");
    std::string motivo;
    const auto schema = TSchema::Compilar(esquema, &motivo);
    ASSERT_TRUE(schema) << motivo;
    // Lengths count characters and not bytes: five two-byte letters break the maximum of 4 because
    // they are five, not because they take ten bytes. For the unique rule, v elements without n
    // stay out of the comparison, while two values written "&lt;" are equal.
    const struct {
        const char *atributos, *conteudo;
        // The answer expected of the fast form. False covers both a document the schema refuses
        // and a valid one in a form the fast check does not take, such as CDATA or a comment
        // between elements.
        bool rapido;
    } casos[] = {
        {" q=\"1\"", "", true},
        {" q=\"1\"", "<t>ab</t>", true},
        {" q=\"1\"", "<t>a</t>", false},
        {" q=\"1\"", "<t>\xC3\xA7\xC3\xA3\xC3\xA9\xE2\x82\xAC</t>", true}, // four code points, nine bytes
        {" q=\"1\"", "<t>\xC3\xA7\xC3\xA7\xC3\xA7\xC3\xA7\xC3\xA7</t>", false},
        {" q=\"1\"", "<t>a&amp;b</t>", true},
        {" q=\"1\"", "<t></t>", false},
        {" q=\"1\"", "<t/>", false},
        {" q=\"1\"", "<d>abc</d>", true},
        {" q=\"1\"", "<d>abcd</d>", false}, // each step holds
        {" q=\"1\"", "<c>A1</c><h>QUJD</h>", true},
        {" q=\"1\"", "<c>B 2</c>", true},
        {" q=\"1\"", "<c> A1</c>", false},  // libxml2 takes it collapsed
        {" q=\"1\"", "<c>B  2</c>", false}, // likewise
        {" q=\"1\"", "<c>C3</c>", false},
        {" q=\"1\"", "<h>QUI=</h>", false},     // two octets
        {" q=\"1\"", "<h>QUJDRA==</h>", false}, // four
        {" q=\"1\"", "<h>QU*D</h>", false},
        {" q=\"1\"", "<p>12</p>", true},
        {" q=\"1\"", "<p>123</p>", false},
        {" q=\"1\"", "<u>http://x/y?a=1</u>", true},
        {" q=\"1\"", "<v n=\"1\">x</v><v n=\"2\">y</v><v>z</v><v/>", true},
        {" q=\"1\"", "<v n=\"1\">x</v><v n=\"1\">y</v>", false},
        {" q=\"1\"", "<v n=\"&lt;\">x</v><v n=\"&lt;\">y</v>", false},
        {" q=\"1\" Id=\"a1\"", "<v Id=\"b1\"></v>", true},
        {" q=\"1\" Id=\"a1\"", "<v Id=\"a1\"></v>", false},
        {" q=\"1\" Id=\"1a\"", "", false},
        {" q=\"1\" f=\"x\"", "", true},
        {" q=\"1\" f=\"y\"", "", false},
        {" q=\"12\"", "", false},
        {"", "", false},
        {" q=\"1\" z=\"1\"", "", false},
        {" q=\"1\"", "<t>ab</t> ", false},
        {" q=\"1\"", "x", false},
        {" q=\"1\"", "<t xmlns=\"http://t.example/y\">ab</t>", false},
        {" q=\"1\"", "<h>QUJD</h><c>A1</c>", false},
        {" q=\"1\"", "<t>ab</t><!-- c -->", false},
        {" q=\"1\"", "<t><![CDATA[ab]]></t>", false},
    };
    for (const auto &c : casos) {
        const QByteArray doc = Raiz("r", c.atributos, c.conteudo);
        SCOPED_TRACE(doc.toStdString());
        const bool rapido = DFeXsd::Aceita(*schema, doc);
        EXPECT_EQ(rapido, c.rapido);
        // Only a yes is put to libxml2. A no needs no agreement, since the document is then left
        // to libxml2 anyway.
        if (rapido) {
            EXPECT_TRUE(LibXml2Aceita(doc, esquema));
        }
    }
}

// A valid document in a form the walk does not take is unsure: refused here,
// accepted by libxml2.
TEST_F(XsdValidatorTest, OtherFormsOfAValidDocumentAreLeftToLibXml2)
{
    const QString esquema = Esquema("<xs:element name=\"r\"><xs:complexType><xs:sequence>"
                                    "<xs:element name=\"t\" type=\"xs:string\"/></xs:sequence>"
                                    "<xs:attribute name=\"a\" type=\"xs:string\"/></xs:complexType></xs:element>");
    const auto schema = TSchema::Compilar(esquema);
    ASSERT_TRUE(schema);
    // The plain form that the variants below start from. It is taken bare, and after an XML
    // declaration that names UTF-8 or no encoding, with or without a line break in between.
    const QByteArray corpo = Raiz("r", " a=\"1\"", "<t>x</t>");
    EXPECT_TRUE(DFeXsd::Aceita(*schema, corpo));
    EXPECT_TRUE(DFeXsd::Aceita(*schema, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + corpo));
    EXPECT_TRUE(DFeXsd::Aceita(*schema, "<?xml version=\"1.0\"?>" + corpo));
    // Each entry writes the same content in another way, so that a failure points at one form.
    // "&#120;" is the letter x, so even there the value is unchanged.
    const QByteArray formas[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>" + corpo,
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + corpo,
        "\xEF\xBB\xBF" + corpo,
        "<r xmlns=\"http://t.example/x\" a='1'><t>x</t></r>",
        "<p:r xmlns:p=\"http://t.example/x\" a=\"1\"><p:t>x</p:t></p:r>",
        "<r xmlns=\"http://t.example/x\"\n a=\"1\"><t>x</t></r>",
        "<r xmlns=\"http://t.example/x\" a=\"1\">\n<t>x</t>\n</r>",
        "<r xmlns=\"http://t.example/x\" a=\"1\"><t>&#120;</t></r>",
        "<r xmlns=\"http://t.example/x\" a=\"1\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:schemaLocation=\"http://t.example/x r.xsd\"><t>x</t></r>",
        corpo + "<!-- fim -->",
    };
    for (const QByteArray &f : formas) {
        SCOPED_TRACE(f.toStdString());
        // Without this the refusal below would prove little, as the document might simply be
        // invalid.
        EXPECT_TRUE(LibXml2Aceita(f, esquema));
        EXPECT_FALSE(DFeXsd::Aceita(*schema, f));
    }
}

// Nesting stays well below what libxml2 parses at all (256 levels without
// its "huge" option): deeper documents are left to it.
TEST_F(XsdValidatorTest, DeepDocumentsAreLeftToLibXml2)
{
    // T may hold one r that is again of type T, so the schema allows any depth and a refusal can
    // come from the nesting alone.
    const QString esquema = Esquema("<xs:complexType name=\"T\"><xs:sequence><xs:element name=\"r\" type=\"T\" "
                                    "minOccurs=\"0\"/></xs:sequence></xs:complexType><xs:element name=\"r\" type=\"T\"/>");
    const auto schema = TSchema::Compilar(esquema);
    ASSERT_TRUE(schema);
    auto aninhado = [](int niveis) {
        QByteArray x = Raiz("r", "", "");
        // The first "</r>" in the text closes the innermost element, so each pass puts a new r
        // inside that one. The root counts as the first level: aninhado(3) is r within r within r.
        for (int i = 1; i < niveis; ++i)
            x.insert(x.indexOf("</r>"), "<r></r>");
        return x;
    };
    // 50 and 150 bracket the depth limit of the fast form without fixing its exact value.
    EXPECT_TRUE(DFeXsd::Aceita(*schema, aninhado(50)));
    EXPECT_TRUE(LibXml2Aceita(aninhado(150), esquema));
    EXPECT_FALSE(DFeXsd::Aceita(*schema, aninhado(150)));
    EXPECT_FALSE(LibXml2Aceita(aninhado(300), esquema));
    // libxml2 does not even parse 300 levels, so a fast yes here would let through a document that
    // libxml2 refuses.
    EXPECT_FALSE(DFeXsd::Aceita(*schema, aninhado(300)));
}

// Schemas using what the model does not take have no fast form (libxml2
// compiles each of them).
// A schema included without a targetNamespace takes the including one's, and
// so do the names it refers to without a prefix (as the reform package's
// DFeTiposBasicos is included).
TEST_F(XsdValidatorTest, AnIncludedSchemaWithoutANamespaceTakesTheIncluders)
{
    // Lies in the same folder as the files of Esquema, so the relative schemaLocation below finds
    // it. Its name cannot collide with the numbered ones.
    const QString camaleao = dir.filePath("sem_namespace.xsd");
    QFile f(camaleao);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // There is no targetNamespace and no default namespace, so the reference to TSigla is to a
    // name in no namespace. It resolves after the include only if definitions and references move
    // into the including namespace together.
    f.write("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" elementFormDefault=\"qualified\">"
            "<xs:simpleType name=\"TSigla\"><xs:restriction base=\"xs:string\"><xs:pattern value=\"[A-Z]{2}\"/>"
            "</xs:restriction></xs:simpleType>"
            "<xs:complexType name=\"TPar\"><xs:sequence><xs:element name=\"s\" type=\"TSigla\"/></xs:sequence>"
            "</xs:complexType></xs:schema>");
    // Closed by hand because `f` lives until the end of the test, while the schema is read well
    // before that.
    f.close();
    const QString esquema = Esquema("<xs:include schemaLocation=\"sem_namespace.xsd\"/>"
                                    "<xs:element name=\"m\" type=\"TPar\"/>");
    std::string motivo;
    const auto schema = TSchema::Compilar(esquema, &motivo);
    ASSERT_TRUE(schema) << motivo;
    // Besides the plain value, the cases are a value outside the pattern, an s taken out of the
    // namespace by xmlns="", and an element the type does not have.
    for (const QByteArray &s : {QByteArray("<s>AB</s>"), QByteArray("<s>ab</s>"), QByteArray("<s xmlns=\"\">AB</s>"),
                                QByteArray("<t>AB</t>")}) {
        const QByteArray doc = Raiz("m", "", s);
        EXPECT_EQ(DFeXsd::Aceita(*schema, doc), LibXml2Aceita(doc, esquema)) << s.toStdString();
    }
    EXPECT_TRUE(DFeXsd::Aceita(*schema, Raiz("m", "", "<s>AB</s>")));
}

// A bound is not checked by the fast form: the schema has one, and every
// value of the bounded type is left to libxml2 (as the reform package's
// xs:gYearMonth from "2025-01" is).
TEST_F(XsdValidatorTest, BoundedValuesAreLeftToLibXml2)
{
    const QString esquema = Esquema(
        "<xs:element name=\"r\"><xs:complexType><xs:sequence>"
        "<xs:element name=\"n\" minOccurs=\"0\"><xs:simpleType><xs:restriction base=\"xs:unsignedShort\">"
        "<xs:maxInclusive value=\"9\"/></xs:restriction></xs:simpleType></xs:element>"
        "<xs:element name=\"c\" minOccurs=\"0\"><xs:simpleType><xs:restriction base=\"xs:gYearMonth\">"
        "<xs:minInclusive value=\"2025-01\"/></xs:restriction></xs:simpleType></xs:element>"
        "</xs:sequence></xs:complexType></xs:element>");
    std::string motivo;
    const auto schema = TSchema::Compilar(esquema, &motivo);
    ASSERT_TRUE(schema) << motivo;
    // Both children are optional, so a document without bounded values shows that the bounds do
    // not cost the whole schema its fast form.
    EXPECT_TRUE(DFeXsd::Aceita(*schema, Raiz("r", "", "")));
    const struct {
        const char *filho;
        // The verdict of libxml2. The fast form has to refuse all of these, so it needs no column.
        // "2026-13" fails as a month, before the lower bound matters, while "2024-12" is a good
        // month below it.
        bool valido;
    } casos[] = {{"<n>5</n>", true}, {"<n>10</n>", false}, {"<c>2026-07</c>", true}, {"<c>2024-12</c>", false},
                 {"<c>2026-13</c>", false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.filho);
        const QByteArray doc = Raiz("r", "", c.filho);
        EXPECT_FALSE(DFeXsd::Aceita(*schema, doc));
        EXPECT_EQ(LibXml2Aceita(doc, esquema), c.valido);
        QString msg;
        // ValidarSchema is the general entry point, unlike the libxml2-only call above. It has to
        // give the right verdict although the fast form refuses the valid values too.
        EXPECT_EQ(DFeLibXml2::ValidarSchema(doc, esquema, msg), c.valido) << msg.toStdString();
    }
}

// A schema understood in part could let an invalid document through, so Compilar has to refuse it
// as a whole and say why in `motivo`.
TEST_F(XsdValidatorTest, SchemasOutsideTheSubsetHaveNoFastForm)
{
    const char *casos[] = {
        "<xs:element name=\"r\"><xs:complexType><xs:sequence><xs:any processContents=\"skip\"/></xs:sequence>"
        "</xs:complexType></xs:element>",
        "<xs:element name=\"r\"><xs:complexType><xs:all><xs:element name=\"a\" type=\"xs:string\"/></xs:all>"
        "</xs:complexType></xs:element>",
        "<xs:group name=\"g\"><xs:sequence><xs:element name=\"a\" type=\"xs:string\"/></xs:sequence></xs:group>"
        "<xs:element name=\"r\"><xs:complexType><xs:group ref=\"g\"/></xs:complexType></xs:element>",
        "<xs:attributeGroup name=\"g\"><xs:attribute name=\"a\" type=\"xs:string\"/></xs:attributeGroup>"
        "<xs:element name=\"r\"><xs:complexType><xs:attributeGroup ref=\"g\"/></xs:complexType></xs:element>",
        "<xs:complexType name=\"B\"><xs:sequence><xs:element name=\"a\" type=\"xs:string\"/></xs:sequence>"
        "</xs:complexType><xs:element name=\"r\"><xs:complexType><xs:complexContent><xs:extension base=\"B\"/>"
        "</xs:complexContent></xs:complexType></xs:element>",
        "<xs:element name=\"r\"><xs:simpleType><xs:list itemType=\"xs:string\"/></xs:simpleType></xs:element>",
        "<xs:element name=\"r\"><xs:simpleType><xs:union memberTypes=\"xs:string xs:token\"/></xs:simpleType>"
        "</xs:element>",
        "<xs:element name=\"r\"><xs:complexType mixed=\"true\"><xs:sequence><xs:element name=\"a\" "
        "type=\"xs:string\"/></xs:sequence></xs:complexType></xs:element>",
        "<xs:element name=\"r\" type=\"xs:string\" nillable=\"true\"/>",
        "<xs:element name=\"r\" type=\"xs:string\" abstract=\"true\"/>",
        "<xs:element name=\"r\" type=\"xs:string\"/><xs:element name=\"s\" substitutionGroup=\"r\"/>",
        "<xs:element name=\"r\" type=\"xs:string\" default=\"x\"/>",
        "<xs:element name=\"r\"><xs:complexType><xs:attribute name=\"a\" type=\"xs:string\" default=\"x\"/>"
        "</xs:complexType></xs:element>",
        "<xs:element name=\"r\"><xs:simpleType><xs:restriction base=\"xs:decimal\"><xs:minInclusive value=\"1\"/>"
        "</xs:restriction></xs:simpleType></xs:element>",
        "<xs:element name=\"r\"/>",
        "<xs:element name=\"r\"><xs:complexType><xs:sequence maxOccurs=\"65\"><xs:element name=\"a\" "
        "type=\"xs:string\"/></xs:sequence></xs:complexType></xs:element>",
        "<xs:element name=\"r\"><xs:complexType><xs:sequence><xs:element name=\"a\" maxOccurs=\"unbounded\">"
        "<xs:complexType><xs:attribute name=\"k\" type=\"xs:string\"/></xs:complexType></xs:element></xs:sequence>"
        "</xs:complexType><xs:key name=\"k\"><xs:selector xpath=\"./*\"/><xs:field xpath=\"@k\"/></xs:key>"
        "</xs:element>",
        "<xs:element name=\"r\"><xs:complexType><xs:sequence><xs:element name=\"a\" maxOccurs=\"unbounded\">"
        "<xs:complexType><xs:attribute name=\"k\" type=\"xs:string\"/></xs:complexType></xs:element></xs:sequence>"
        "</xs:complexType><xs:unique name=\"k\"><xs:selector xpath=\".//*\"/><xs:field xpath=\"@k\"/></xs:unique>"
        "</xs:element>",
        "<xs:element name=\"r\"><xs:complexType><xs:sequence><xs:element name=\"a\" maxOccurs=\"unbounded\">"
        "<xs:complexType><xs:attribute name=\"k\" type=\"xs:base64Binary\"/></xs:complexType></xs:element>"
        "</xs:sequence></xs:complexType><xs:unique name=\"k\"><xs:selector xpath=\"./*\"/>"
        "<xs:field xpath=\"@k\"/></xs:unique></xs:element>",
        "<xs:element name=\"r\"><xs:complexType><xs:anyAttribute/></xs:complexType></xs:element>",
        "<xs:element name=\"r\"><xs:complexType><xs:sequence><xs:element name=\"a\" type=\"xs:string\" "
        "form=\"unqualified\"/></xs:sequence></xs:complexType></xs:element>",
    };
    for (const char *c : casos) {
        SCOPED_TRACE(c);
        const QString esquema = Esquema(c);
        QString msg;
        // The verdict is ignored, because the bare r need not be valid under each schema. The call
        // is made for the message it leaves.
        DFeLibXml2::ValidarSchemaLibXml2(Raiz("r", "", ""), esquema, msg);
        // This message would mean that libxml2 cannot compile the schema either, and the case
        // would then show a broken schema instead of one outside the subset.
        ASSERT_NE(msg, QStringLiteral("Erro: Schema inválido"));
        // Declared anew on each pass, so the reason of an earlier case cannot satisfy the check
        // below.
        std::string motivo;
        EXPECT_FALSE(TSchema::Compilar(esquema, &motivo));
        // Just the presence of a reason is checked, so its wording can change freely.
        EXPECT_FALSE(motivo.empty());
    }
}

} // namespace
