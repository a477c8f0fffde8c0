#include "fiscal/validation/layout_code_checks.h"
#include "fiscal/util/pcn_auxiliar.h"
#include "fiscal/xml/xml_text_filter.h"

#include "fiscal/core/format_settings_test_support.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace pcnAuxiliar;
using namespace Qt::StringLiterals;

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

TEST(PcnAuxiliar, DateTimeAndZeroFill)
{
    EXPECT_EQ(Q(DateTimeTodh(EncodeDateTime(2021, 3, 5, 8, 7, 6, 0))), Q(u"2021-03-05T08:07:06"_s));
    EXPECT_EQ(Q(DateTimeTodh(EncodeDateTime(2021, 12, 31, 23, 59, 59, 999))), Q(u"2021-12-31T23:59:59"_s));
    EXPECT_EQ(Q(IntToStrZero(7, 3)), Q(u"007"_s));
    EXPECT_EQ(Q(IntToStrZero(12345, 3)), Q(u"345"_s)); // rightmost digits kept
    EXPECT_EQ(Q(IntToStrZero(5, 0)), Q(u""_s));
    EXPECT_EQ(Q(IntToStrZero(5, -1)), Q(u""_s));
    EXPECT_EQ(Q(IIf(true, QString(u"a"_s), u"b"_s)), Q(u"a"_s));
    EXPECT_EQ(Q(IIf(false, 1, 2)), Q(2));
}

TEST(PcnAuxiliar, SearchHelpers)
{
    EXPECT_TRUE(SubStrEmSubStr(u"a|b"_s, u"|x|b|"_s));
    EXPECT_FALSE(SubStrEmSubStr(u"a|b"_s, u"|x|y"_s)); // the last item has no closing "|"
    EXPECT_TRUE(SubStrEmSubStr(u"infNFe versao=\"4.00\""_s, u"|?xml version|NFe xmlns|infNFe versao|"_s));
    EXPECT_FALSE(SubStrEmSubStr(u"ide"_s, u"|?xml version|NFe xmlns|infNFe versao|"_s));
    EXPECT_FALSE(SubStrEmSubStr(u"x"_s, u"||"_s)); // empty items are skipped
    EXPECT_FALSE(SubStrEmSubStr(u"x"_s, u""_s));

    EXPECT_EQ(Q(RetornarPosEx(u"b"_s, u"abcb"_s)), Q(2));
    EXPECT_EQ(Q(RetornarPosEx(u"b"_s, u"abcb"_s, 3)), Q(4));
    EXPECT_EQ(Q(RetornarPosEx(u"b"_s, u"abcb"_s, 5)), Q(0));
    EXPECT_EQ(Q(RetornarPosEx(u""_s, u"abcb"_s, 2)), Q(0));
    EXPECT_EQ(Q(RetornarPosEx(u"x"_s, u"abcb"_s, 2)), Q(0));

    EXPECT_TRUE(ValidarNumeros(u"0123"_s));
    EXPECT_FALSE(ValidarNumeros(u""_s));
    EXPECT_FALSE(ValidarNumeros(u"1 2"_s));
}

// Every text and list over a small alphabet against the rule itself: "|" +
// the text contains "|" + a complete non-empty item of the list.
TEST(PcnAuxiliar, SubStrEmSubStrMatchesItsRule)
{
    const auto regra = [](const QString &texto, const QString &lista) {
        const QStringList partes = lista.split(u'|');
        for (qsizetype i = 0; i + 1 < partes.size(); ++i)
            if (!partes[i].isEmpty() && (u'|' + texto).contains(u'|' + partes[i]))
                return true;
        return false;
    };
    const auto todos = [](int tamanho) {
        QStringList r{QString()};
        for (int n = 0; n < tamanho; ++n) {
            QStringList maiores;
            for (const QString &s : r)
                for (QChar c : u"ab|"_s)
                    maiores << s + c;
            r << maiores;
            r.removeDuplicates();
        }
        return r;
    };
    const QStringList textos = todos(4), listas = todos(5);
    for (const QString &t : textos)
        for (const QString &l : listas)
            ASSERT_EQ(SubStrEmSubStr(t, l), regra(t, l)) << Q(t) << " in " << Q(l);
}

TEST(LayoutCodeChecks, StatesAndMunicipalities)
{
    for (int c : {35, 90, 91, 12, 17, 53})
        EXPECT_TRUE(ValidarCodigoUF(c)) << c;
    for (int c : {10, 99, 0, -35})
        EXPECT_FALSE(ValidarCodigoUF(c)) << c;
    EXPECT_EQ(Q(CodigoParaUF(91)), Q(u"DF"_s));
    EXPECT_EQ(Q(CodigoParaUF(90)), Q(u"DF"_s));
    EXPECT_EQ(Q(CodigoParaUF(35)), Q(u"SP"_s));
    EXPECT_EQ(Q(CodigoParaUF(17)), Q(u"TO"_s));
    EXPECT_EQ(Q(CodigoParaUF(10)), Q(u""_s));
    EXPECT_FALSE(ValidarUF(u"sp"_s));
    EXPECT_TRUE(ValidarUF(u"EX"_s));
    EXPECT_TRUE(ValidarUF(u"TO"_s));
    EXPECT_FALSE(ValidarUF(u"S"_s));
    EXPECT_FALSE(ValidarUF(u"SP.RJ"_s));

    struct Case {
        int codigo;
        bool valido;
    } municipios[] = {
        {3550308, true}, {3550309, false}, {2201919, true},  {2201910, false}, {9999999, true},
        {123, false},    {5300108, true},  {4314902, true},  {3500000, false}, {1000000, false},
        {5203939, true}, {5203962, true},  {5203900, false},
    };
    for (const Case &c : municipios)
        EXPECT_EQ(Q(ValidarMunicipio(c.codigo)), Q(c.valido)) << c.codigo;
}

TEST(LayoutCodeChecks, CountriesServicesAndOthers)
{
    EXPECT_EQ(Q(ValidarCodigoPais(1058)), Q(1));
    EXPECT_EQ(Q(ValidarCodigoPais(132)), Q(1));   // written 0132
    EXPECT_EQ(Q(ValidarCodigoPais(6653)), Q(1));  // last of the list
    EXPECT_EQ(Q(ValidarCodigoPais(1)), Q(-1));    // 0001: digit 0 expected
    EXPECT_EQ(Q(ValidarCodigoPais(19)), Q(0));    // 0019: not listed, check digit right
    EXPECT_EQ(Q(ValidarCodigoPais(11058)), Q(1)); // last four digits

    for (int c : {101, 108, 1401, 1413, 1706, 1708, 4001, 716})
        EXPECT_TRUE(ValidarCListServ(c)) << c;
    for (int c : {100, 109, 301, 1707, 714, 4002, 0})
        EXPECT_FALSE(ValidarCListServ(c)) << c;

    EXPECT_FALSE(ValidarAAMM(u"2113"_s));
    EXPECT_TRUE(ValidarAAMM(u"2112"_s));
    EXPECT_FALSE(ValidarAAMM(u"2100"_s));
    EXPECT_FALSE(ValidarAAMM(u"211"_s));
    EXPECT_FALSE(ValidarAAMM(u"21a2"_s));

    EXPECT_TRUE(ValidarMod(1, 3.10));
    EXPECT_FALSE(ValidarMod(2, 3.10));
    EXPECT_TRUE(ValidarMod(2, 4.00));
    EXPECT_FALSE(ValidarMod(3, 4.00));
    EXPECT_FALSE(ValidarMod(2, std::nan("")));

    // 12345678 with weights 9..2: 9+16+21+24+25+24+21+16 = 156, 156 mod 11 = 2, D = 9.
    EXPECT_TRUE(ValidarISUF(u"123456789"_s));
    EXPECT_FALSE(ValidarISUF(u"123456788"_s));
    EXPECT_FALSE(ValidarISUF(u"12345678"_s));
    // A formatted number is refused instead of raising.
    EXPECT_FALSE(ValidarISUF(u"12.345.678-9"_s));
}
