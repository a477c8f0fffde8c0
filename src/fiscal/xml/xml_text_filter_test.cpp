#include "fiscal/xml/xml_text_filter.h"

#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace pcnAuxiliar {

TEST(XmlTextFilter, HeaderExample)
{
    EXPECT_EQ(Q(FiltrarTextoXML(true, u"  Ação  & \"preço\"\r\nfim"_s, true, true, u";"_s)),
              Q(u"Acao &amp; &quot;preco&quot;;fim"_s));
    EXPECT_EQ(Q(ReverterFiltroTextoXML(u"caf&#xE9; &amp;amp;"_s)), Q(u"café &amp;"_s));
}

TEST(XmlTextFilter, FiltrarTextoXML)
{
    struct Case {
        bool espacos;
        QString texto;
        bool acentos;
        bool quebras;
        QString quebra;
        QString esperado;
    } cases[] = {
        // Accents kept when asked (the letters exist in Windows-1252), entities still coded.
        {true, u"Ação <b>"_s, false, true, u";"_s, u"Ação &lt;b&gt;"_s},
        // Every entity; the apostrophe as a numeric reference.
        {false, u"a&b<c>d\"e'f"_s, false, false, u";"_s, u"a&amp;b&lt;c&gt;d&quot;e&#39;f"_s},
        // Blank runs kept without the flag, collapsed with it; entities untouched.
        {false, u"a   b"_s, true, true, u";"_s, u"a   b"_s},
        {true, u"a   &   b"_s, true, true, u";"_s, u"a &amp; b"_s},
        // A tab and "º" become blanks through the accent removal, then collapse.
        {true, u"n\tº 5"_s, true, true, u";"_s, u"n 5"_s},
        // CR, LF and CR LF all become the replacement, which is never coded.
        {true, u"a\rb\nc\r\nd"_s, true, true, u"&"_s, u"a&b&c&d"_s},
        // Without replacement the line breaks stay inside, only the ends are trimmed.
        {true, u"\r\na\r\nb\r\n"_s, true, false, u";"_s, u"a\r\nb"_s},
        // A character the code page lacks is lost even with accents kept.
        {true, u"x\u4E2Dy"_s, false, true, u";"_s, u"x?y"_s},
        {true, u""_s, true, true, u";"_s, u""_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Q(FiltrarTextoXML(c.espacos, c.texto, c.acentos, c.quebras, c.quebra)), Q(c.esperado))
            << c.texto.toStdString();
}

TEST(XmlTextFilter, ReverterFiltroTextoXML)
{
    struct Case {
        QString texto, esperado;
    } cases[] = {
        {u"&lt;b&gt; &amp;amp;"_s, u"<b> &amp;"_s},
        {u"&amp;lt;"_s, u"<"_s},
        {u"&quot;x&#39;"_s, u"\"x'"_s},
        {u"<![CDATA[a&amp;b]]>"_s, u"a&amp;b"_s},
        {u"  <![CDATA[ x ]]> ]]> "_s, u"x  ]]>"_s},
        // Hexadecimal references decode as code points, above U+00FF too.
        {u"caf&#xE9;"_s, u"café"_s},
        {u"&#x20AC; &#x4E2D;&#x4e2d;"_s, u"€ 中中"_s},
        {u"&#x1F600;"_s, u"\U0001F600"_s},
        // Not hexadecimal: the characters themselves; no ";": to the end.
        {u"a&#xZZ;b"_s, u"aZZb"_s},
        {u"a&#x41"_s, u"aA"_s},
        // Decimal references and &apos; are not decoded.
        {u"&#233;&apos;"_s, u"&#233;&apos;"_s},
        {u"  x  "_s, u"x"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Q(ReverterFiltroTextoXML(c.texto)), Q(c.esperado)) << c.texto.toStdString();
}

} // namespace pcnAuxiliar
