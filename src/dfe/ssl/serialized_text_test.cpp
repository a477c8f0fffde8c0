/*
 * Holds the text reader to libxml2's own results. A text the reader takes must come back from the
 * library byte for byte and have the same canonical form; a refused text marked as changed must
 * fail at least one of those two checks. Serializado and C14NDaBiblioteca supply the library's
 * side and return empty bytes for a text that does not parse. The later tests turn the walk's
 * callbacks into strings or lists through small visitors and compare those with what was written.
 */
#include "dfe/ssl/serialized_text.h"
#include "dfe/xsd/serialized_text_reader.h"

#include "dfe/xsd/libxml2_support.h"
#include "fiscal/xml/dfe_exception.h"

#include <QList>

#include <gtest/gtest.h>

using DFeTextoSerializado::Leitura;

namespace {

// Goes only in front of the text handed to the library; the reader under test gets the bare text.
constexpr char kDeclaracao[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// libxml2's own verdict on a text: what it serialises the parsed tree to
// (declaration and line break taken off; empty when it does not parse).
QByteArray Serializado(const QByteArray &texto)
{
    // Both comparison loops call this helper before C14NDaBiblioteca, which does not initialise
    // the library itself.
    DFeLibXml2::IniciarLibXml2();
    DFeLibXml2::XmlDoc doc(DFeLibXml2::LerXml(kDeclaracao + texto));
    if (!doc)
        return QByteArray();
    QByteArray out = DFeLibXml2::Serializar(doc.get());
    // Cuts through the first "?>", which closes the declaration, so a processing instruction
    // further on would stay.
    out.remove(0, out.indexOf("?>") + 2);
    // Line breaks inside the text go too, so a text with a raw line feed could not compare equal
    // here; the cases write it as &#10;.
    out.replace('\n', QByteArray());
    return out;
}

// libxml2's canonical form of the element (empty when it cannot give one).
QByteArray C14NDaBiblioteca(const QByteArray &texto, const char *elemento)
{
    DFeLibXml2::XmlDoc doc(DFeLibXml2::LerXml(kDeclaracao + texto));
    try {
        // A failure to canonicalise becomes an empty result, which the refusal test counts as the
        // library failing.
        return doc ? DFeLibXml2::CanonicalizarPorNome(doc.get(), QLatin1String(elemento)) : QByteArray();
    } catch (const EFisDFeException &) {
        return QByteArray();
    }
}

} // namespace

TEST(SerializedText, HeaderExample)
{
    const QByteArray xml = "<NFe xmlns=\"http://u\"><infNFe versao=\"4.00\" Id=\"NFe1\">x</infNFe></NFe>";
    Leitura r;
    ASSERT_TRUE(DFeTextoSerializado::Ler(xml, "infNFe", "NFe", r));
    // The element has to stand alone, so the namespace inherited from NFe is written on it, and Id
    // moves ahead of versao because attributes are sorted by name.
    EXPECT_EQ(r.c14n, "<infNFe xmlns=\"http://u\" Id=\"NFe1\" versao=\"4.00\">x</infNFe>");
    EXPECT_EQ(r.fimDestino, xml.indexOf("</NFe>"));
    EXPECT_FALSE(r.temAssinatura);
}

// Every text taken is one libxml2 writes back unchanged, and its canonical
// form is the library's.
TEST(SerializedText, TakenTextsAreTheLibrarysOwn)
{
    const struct {
        const char *what;
        QByteArray xml;
        const char *elemento, *destino;
    } cases[] = {
        {"escapes and sorted attributes",
         "<a xmlns=\"http://x/a\"><b z=\"&lt;&gt;&amp;&quot;&#9;&#10;&#13;\" Id=\"1\" c=\"'\">"
         "t&lt;&gt;&amp;&#13;\t\"'</b><c></c></a>",
         "b", "a"},
        {"namespaces declared again, changed and back", "<a xmlns=\"http://x/a\"><b xmlns=\"http://x/a\"><c xmlns="
         "\"http://x/c\"><d xmlns=\"http://x/a\">1</d><e></e></c></b></a>",
         "b", "c"},
        {"the root itself", "<a xmlns=\"http://x/a\"><b xmlns=\"http://x/b\">1</b></a>", "", ""},
        {"no namespace", "<r><s v=\"1\"></s> </r>", "s", "r"},
        {"an element deeper down", "<r xmlns=\"https://x/r\"><g><inf Id=\"I\">x</inf></g></r>", "inf", "g"},
        {"UTF-8 of every length", "<r><t>\xC3\xA7\xE2\x82\xAC\xF0\x9F\x98\x80</t></r>", "t", "r"},
        {"tags and texts to rewrite between runs kept as written",
         "<a xmlns=\"http://x/a\"><inf v=\"2\" Id=\"1\"><p a=\"1\" b=\"&lt;&amp;&quot;\">a plain text &amp; more"
         "</p><q z=\"2\" a=\"1\">x&#13;y</q><r a=\"&gt;\">&lt;plain&gt; again</r><s xmlns=\"http://x/a\">1</s>"
         "<t xmlns=\"http://x/t\"><u>2</u></t><w>&#13;</w></inf></a>",
         "inf", "a"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Leitura r;
        // Has to be an ASSERT: the fields of r mean something only after Ler has returned true.
        ASSERT_TRUE(DFeTextoSerializado::Ler(c.xml, c.elemento, c.destino, r));
        EXPECT_EQ(Serializado(c.xml), c.xml);
        EXPECT_EQ(r.c14n, C14NDaBiblioteca(c.xml, c.elemento));
        // A blank destination stands for the root, which is "a" in the one case that uses it.
        // Searching for the first such end tag is enough because each destination is closed only
        // once in its text; a new case must keep to that.
        const QByteArray fim = "</" + QByteArray(*c.destino ? c.destino : "a") + '>';
        EXPECT_EQ(r.fimDestino, c.xml.indexOf(fim));
    }
}

// Texts the library would not write back unchanged (or not read, or not
// canonicalise) are refused; a few it would are refused all the same, as
// the reader stays with the plain form.
TEST(SerializedText, OtherTextsAreRefused)
{
    const struct {
        QByteArray xml;
        bool bibliotecaMuda; // libxml2 writes other bytes, or fails
    } cases[] = {
        {"<a/>", true},
        {"<a x='1'></a>", true},
        {"<a  x=\"1\"></a>", true},
        {"<a x=\"1\" ></a>", true},
        {"<a x=\"1\" xmlns=\"http://u\"></a>", true},
        {"<a>&#x3E;</a>", true},
        {"<a>&quot;</a>", true},
        {"<a>></a>", true},
        {"<a x=\">\"></a>", true},
        {"<a x=\"\t\"></a>", true},
        {"<a><!--c--></a>", false},
        {"<!--c--><a></a>", false},
        {"<a><![CDATA[x]]></a>", false},
        {"<a><?p x?></a>", false},
        {"<a xmlns=\"rel\"></a>", true},
        {"<a></b>", true},
        {"<a x=\"1\" x=\"2\"></a>", true},
        {"<a>\x01</a>", true},
        {"<a>\xC3</a>", true},
        {"<a>\xED\xA0\x80</a>", true},
        {"<a></a><b></b>", true},
        {"<a></a> ", true},
        {" <a></a>", true},
        {"<a>&nbsp;</a>", true},
        {"<a>", true},
        {"", true},
        {"<a x=\"\xC3\xA9\"></a>", false},
        {"<p:a xmlns:p=\"http://u\"></p:a>", false},
        {"<a xml:lang=\"pt\"></a>", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.xml.toStdString());
        Leitura r;
        // Blank names ask for the root, so the refusal comes from the form of the text and not
        // from an element that was not found.
        EXPECT_FALSE(DFeTextoSerializado::Ler(c.xml, "", "", r));
        if (c.bibliotecaMuda) {
            // Both halves are needed: C14N has to fail on a relative namespace URI, so the
            // xmlns="rel" text is caught by the empty canonical form even if its bytes come back
            // unchanged.
            const bool igual = Serializado(c.xml) == c.xml && !C14NDaBiblioteca(c.xml, "").isEmpty();
            EXPECT_FALSE(igual);
        }
    }
}

TEST(SerializedText, EmptyElementTags)
{
    // The blank before the slash goes with it: <b x="1" /> becomes <b x="1"></b>.
    EXPECT_EQ(DFeTextoSerializado::SemTagsVazias("<a><b x=\"1\" /><c/><d></d></a>"),
              "<a><b x=\"1\"></b><c></c><d></d></a>");
    // Slashes and ">" elsewhere are left as they are.
    EXPECT_EQ(DFeTextoSerializado::SemTagsVazias("<a u=\"http://x/y\">/ > //<b u=\"/\"/></a><c/>"),
              "<a u=\"http://x/y\">/ > //<b u=\"/\"></b></a><c></c>");
}

// A byte the form does not take is found wherever it stands in a longer
// text (read eight bytes at a time where the text is plain).
TEST(SerializedText, ForbiddenBytesAreFoundAnywhereInALongText)
{
    // These 39 bytes make four blocks of eight with seven left over, so the loop below puts the
    // byte both in full blocks and in a remainder. Space and ~ are the nearest neighbours of the
    // refused 0x1F and 0x7F.
    const QByteArray simples = "abcdefghijklmnopqrstuvwxyz 0123456789~!";
    Leitura r;
    // The unchanged text must pass first; a refusal below is then due to the replaced byte alone.
    ASSERT_TRUE(DFeTextoSerializado::Ler("<a>" + simples + "</a>", "", "", r));
    // 0xC3 starts a two-byte UTF-8 sequence but is followed here by ASCII, 0xFF occurs nowhere in
    // UTF-8, and the & has no semicolon after it to end a reference.
    for (const char proibido : {'\x01', '\x1F', '\n', '>', '\x7F', '\xC3', '\xFF', '&'})
        for (qsizetype i = 0; i < simples.size(); ++i) {
            QByteArray texto = simples;
            texto[i] = proibido;
            EXPECT_FALSE(DFeTextoSerializado::Ler("<a>" + texto + "</a>", "", "", r)) << int(proibido) << " at " << i;
        }
}

namespace {

// Writes down what the walk reports.
struct Registro final : DFeTextoSerializado::Visitante {
    // Grows in call order, with tags as <name{namespace} attribute=value> and texts in square
    // brackets.
    QByteArray eventos;
    bool Abertura(const DFeTextoSerializado::TagAberta &tag) override
    {
        eventos += '<' + tag.nome.toByteArray() + '{' + tag.ns.toByteArray() + '}';
        for (const DFeTextoSerializado::Atributo &a : tag.atributos)
            eventos += ' ' + a.nome.toByteArray() + '=' + a.valor.toByteArray();
        eventos += '>';
        return true;
    }
    bool Texto(QByteArrayView escrito) override
    {
        // The decoded text is copied out with toByteArray while this buffer is still alive.
        std::string buffer;
        eventos += '[' + DFeTextoSerializado::Decodificado(escrito, buffer).toByteArray() + ']';
        return true;
    }
    bool Fechamento(QByteArrayView nome, qsizetype) override
    {
        eventos += "</" + nome.toByteArray() + '>';
        return true;
    }
};

} // namespace

TEST(SerializedTextReader, HeaderExampleAndEmptyElementTags)
{
    Registro r;
    ASSERT_TRUE(DFeTextoSerializado::Percorrer("<a xmlns=\"http://u\"><b x=\"1&amp;&#10;\">t&lt;</b></a>", r));
    // The attribute value arrives still escaped. The text t&lt; shows as t< only because Registro
    // decodes it. The inner b reports the namespace declared on a.
    EXPECT_EQ(r.eventos, "<a{http://u}><b{http://u} x=1&amp;&#10;>[t<]</b></a>");
    std::string buffer;
    EXPECT_EQ(DFeTextoSerializado::Decodificado("1&amp;&#10;", buffer), "1&\n");

    const QByteArray vazias = "<a><b x=\"1\"/><c /></a>";
    Registro semVazias, comVazias;
    // Empty-element tags are refused unless the third argument is true; they are then reported as
    // an opening followed by a closing, as if both tags had been written.
    EXPECT_FALSE(DFeTextoSerializado::Percorrer(vazias, semVazias));
    ASSERT_TRUE(DFeTextoSerializado::Percorrer(vazias, comVazias, true));
    EXPECT_EQ(comVazias.eventos, "<a{}><b{} x=1></b><c{}></c></a>");
}

// Each tag is reported with the bytes it is written in, empty-element ones
// too.
TEST(SerializedTextReader, TagsAsWritten)
{
    struct EscritaDasTags final : DFeTextoSerializado::Visitante {
        QList<QByteArray> tags;
        bool Abertura(const DFeTextoSerializado::TagAberta &tag) override
        {
            tags.append(tag.escrita.toByteArray());
            return true;
        }
        bool Texto(QByteArrayView) override { return true; }
        bool Fechamento(QByteArrayView, qsizetype) override { return true; }
    } r;
    ASSERT_TRUE(DFeTextoSerializado::Percorrer("<a xmlns=\"http://u\"><b x=\"1\"/><c /><d y=\"&lt;\" z=\"2\">t</d></a>", r,
                                               true));
    // The blank in <c /> is kept, so escrita is the source spelling and not a rebuilt tag.
    EXPECT_EQ(r.tags, (QList<QByteArray>{"<a xmlns=\"http://u\">", "<b x=\"1\"/>", "<c />", "<d y=\"&lt;\" z=\"2\">"}));
}
