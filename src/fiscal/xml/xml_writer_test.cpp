/*
 * Drives TGerador through whole documents and single fields, then compares the XML, the alert
 * lines, the open-group path and the text-layout output with literal strings. Most cases use a new
 * writer, because output, alerts and options build up in the object. Two tests change the number
 * format or the time zone settings around the writer and put them under a guard or restore them by
 * hand. Well-formedness is checked by running xmllint as a separate process, so the tests that use
 * it need the tool installed.
 */
#include "fiscal/core/fis_consts.h"
#include "fiscal/core/local_time_offset.h"
#include "fiscal/util/pcn_auxiliar.h"
#include "fiscal/xml/xml_attribute_escape.h"
#include "fiscal/xml/xml_writer.h"

#include <QProcess>

#include "fiscal/core/format_settings_test_support.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

using namespace pcnConversao;
using namespace pcnGerador;
using namespace Qt::StringLiterals;

namespace {

// Runs xmllint on the text; empty when it is well-formed, else its complaint.
QString XmlLint(const QString &xml)
{
    // The "-" argument makes xmllint read standard input, and --noout keeps it from printing the
    // document back.
    QProcess p;
    p.start(u"xmllint"_s, {u"--noout"_s, u"-"_s});
    // Returns a non-empty text so that a missing tool fails the calling test instead of passing as
    // well-formed.
    if (!p.waitForStarted())
        return u"xmllint did not start"_s;
    p.write(xml.toUtf8());
    // Ends the input; without it xmllint would go on waiting for more and would not exit.
    p.closeWriteChannel();
    p.waitForFinished();
    return p.exitCode() == 0 ? QString() : QString::fromUtf8(p.readAllStandardError());
}

std::string Txt(const QString &s) { return s.toStdString(); }

} // namespace

TEST(XmlWriter, HeaderExample)
{
    // The minimum of 1 leaves 123 unpadded, and closing the group takes "<ide>" out of the path,
    // which is why TagNivel ends empty.
    TGerador g;
    g.wGrupo(u"ide"_s, u"B01"_s);
    g.wCampo(tcInt, u"B08"_s, u"nNF"_s, 1, 9, 1, 123, u"Número do Documento Fiscal"_s);
    g.wGrupo(u"/ide"_s);
    EXPECT_EQ(Q(g.ArquivoFormatoXML), Q(u"<ide><nNF>123</nNF></ide>"_s));
    EXPECT_TRUE(g.ListaDeAlertas.isEmpty());
    EXPECT_EQ(Q(g.TagNivel), Q(u""_s));
}

// One field per case, with the ID "X01", tag "f" and description "d" outside
// any group, so that an alert reads "TAG: ID:X01/f(d) - <message>.".
TEST(XmlWriter, FieldsByType)
{
    // Has no time part, so it serves twice: as a filled value for the date types and as midnight,
    // which is empty, for the time types.
    const TDateTime data = EncodeDate(2021, 3, 5);
    const TDateTime dataHora = EncodeDateTime(2021, 3, 5, 8, 7, 6, 0);
    const QString maior = u"Tamanho maior que o máximo permitido"_s;
    const QString menor = u"Tamanho menor que o mínimo permitido"_s;
    const QString nenhum = u"Nenhum valor informado"_s;
    const QString invalido = u"Conteúdo inválido"_s;

    // The decimal rows depend on binary values. 0.125 is an exact half and goes up to 0.13, while
    // 2.675 is stored slightly below the half and gives 2.67. Bounds grow by one for the
    // separator: a minimum of 5 turns 1.5 into "001.50" (6 characters), and a maximum of 15
    // accepts 1234567890123.45 (16) but reports 12345678901234.50 (17).
    struct Case {
        TpcnTipoCampo tipo;
        int min, max, ocorrencias;
        FieldValue valor;
        QString xml;
        QString alerta; // message of the one alert expected, empty for none
    } cases[] = {
        // Texts: trimmed, filtered, checked against the bounds.
        {tcStr, 1, 10, 1, u"  abc  "_s, u"<f>abc</f>"_s, {}},
        {tcStr, 1, 10, 1, u"   "_s, u"<f/>"_s, nenhum},
        {tcStr, 0, 10, 1, u""_s, u"<f/>"_s, {}},
        {tcStr, 1, 10, 0, u""_s, u""_s, {}},
        {tcStr, 1, 5, 1, u"abcdef"_s, u"<f>abcdef</f>"_s, maior + u" [abcdef]"_s},
        {tcStr, 3, 5, 0, u"ab"_s, u"<f>ab</f>"_s, menor + u" [ab]"_s},
        {tcStr,
         1,
         60,
         1,
         u"Pão & <vinho> \"tinto\"  'seco'\r\nfim"_s,
         u"<f>Pao &amp; &lt;vinho&gt; &quot;tinto&quot; &#39;seco&#39;fim</f>"_s,
         {}},
        {tcStr, 1, 10, 1, 42, u"<f>42</f>"_s, {}},
        {tcStrOrig, 1, 10, 1, u" ab "_s, u"<f>ab</f>"_s, {}},
        {tcStrOrig, 1, 3, 1, u" ab "_s, u"<f>ab</f>"_s, maior + u" [ ab ]"_s},
        {tcNumStr, 5, 5, 1, u" 42 "_s, u"<f>00042</f>"_s, {}},
        {tcNumStr, 5, 5, 1, u""_s, u"<f/>"_s, nenhum},
        // Integers: zero-filled to min, 0 omitted only when optional.
        {tcInt, 7, 9, 1, 12345, u"<f>0012345</f>"_s, {}},
        {tcInt, 1, 9, 1, int64_t{1234567890}, u"<f>1234567890</f>"_s, maior + u" [1234567890]"_s},
        {tcInt, 1, 9, 0, 0, u""_s, {}},
        {tcInt, 1, 9, 1, 0, u"<f>0</f>"_s, {}},
        {tcInt, 3, 9, 1, 0, u"<f>000</f>"_s, {}},
        {tcInt, 1, 9, 1, u"abc"_s, u"<f>0</f>"_s, {}},
        {tcInt, 1, 9, 1, u" 17 "_s, u"<f>17</f>"_s, {}},
        {tcInt, 1, 9, 1, Currency(3), u"<f>3</f>"_s, {}},
        // Digits only.
        {tcEsp, 1, 5, 1, u"0123"_s, u"<f>0123</f>"_s, {}},
        {tcEsp, 1, 5, 1, u"12a"_s, u"<f>12a</f>"_s, invalido},
        {tcEsp, 0, 5, 0, u""_s, u""_s, invalido},
        // Decimals: rounded from the binary value, halves away from zero; "."
        // whatever the locale; the bounds count the separator.
        {tcDe2, 1, 15, 1, Currency::FromDouble(1.005), u"<f>1.00</f>"_s, {}},
        {tcDe2, 1, 15, 1, 0.125, u"<f>0.13</f>"_s, {}},
        {tcDe2, 1, 15, 1, -0.125, u"<f>-0.13</f>"_s, {}},
        {tcDe2, 1, 15, 1, 2.675, u"<f>2.67</f>"_s, {}},
        {tcDe2, 1, 15, 1, 0.995, u"<f>0.99</f>"_s, {}},
        {tcDe2, 1, 15, 1, 9.995, u"<f>9.99</f>"_s, {}},
        {tcDe2, 1, 15, 1, 99.5, u"<f>99.50</f>"_s, {}},
        {tcDe2, 1, 15, 1, -0.001, u"<f>0.00</f>"_s, {}},
        {tcDe3, 1, 15, 1, 1.0005, u"<f>1.000</f>"_s, {}},
        {tcDe4, 1, 15, 1, Currency::FromRaw(12345), u"<f>1.2345</f>"_s, {}},
        {tcDe6, 1, 15, 1, 1.5, u"<f>1.500000</f>"_s, {}},
        {tcDe8, 1, 15, 1, 1.5, u"<f>1.50000000</f>"_s, {}},
        {tcDe10, 1, 15, 1, 1.0 / 3, u"<f>0.3333333333</f>"_s, {}},
        {tcDe10, 1, 15, 1, 0.00000000005, u"<f>0.0000000001</f>"_s, {}},
        {tcDe2, 1, 15, 1, Currency::FromRaw(12345678901234500), u"<f>1234567890123.45</f>"_s, {}},
        {tcDe2, 1, 15, 1, Currency::FromRaw(123456789012345000), u"<f>12345678901234.50</f>"_s,
         maior + u" [12345678901234.5]"_s},
        {tcDe2, 1, 25, 1, 1e20, u"<f>100000000000000000000.00</f>"_s, {}},
        {tcDe2, 5, 15, 1, 1.5, u"<f>001.50</f>"_s, {}},
        {tcDe2, 1, 15, 0, 0.0, u""_s, {}},
        {tcDe2, 1, 15, 1, 0.0, u"<f>0.00</f>"_s, {}},
        {tcDe4, 1, 15, 1, u"abc"_s, u"<f>0.00</f>"_s, {}},
        {tcDe2, 1, 15, 1, u"1.234,5"_s, u"<f>1234.50</f>"_s, {}},
        {tcDe2, 1, 15, 1, 7, u"<f>7.00</f>"_s, {}},
        // Dates and times: zero date or midnight is empty.
        {tcDat, 10, 10, 1, data, u"<f>2021-03-05</f>"_s, {}},
        {tcDat, 10, 10, 1, TDateTime(), u"<f/>"_s, nenhum},
        {tcDat, 10, 10, 0, TDateTime(), u""_s, {}},
        {tcDat, 10, 10, 0, TDateTime(0.75), u""_s, {}},
        {tcDatCFe, 8, 8, 1, data, u"<f>20210305</f>"_s, {}},
        {tcDatVcto, 10, 10, 1, data, u"<f>05/03/2021</f>"_s, {}},
        {tcDatHor, 19, 19, 1, dataHora, u"<f>2021-03-05T08:07:06</f>"_s, {}},
        {tcHor, 8, 8, 1, dataHora, u"<f>08:07:06</f>"_s, {}},
        {tcHorCFe, 6, 6, 1, dataHora, u"<f>080706</f>"_s, {}},
        {tcHor, 8, 8, 0, data, u""_s, {}},
        {tcHor, 8, 8, 1, data, u"<f/>"_s, nenhum},
        // Booleans are never empty; tcDatHorCFe has no form.
        {tcBoolStr, 4, 5, 1, true, u"<f>true</f>"_s, {}},
        {tcBoolStr, 4, 5, 0, false, u"<f>false</f>"_s, {}},
        {tcDatHorCFe, 0, 14, 1, dataHora, u"<f></f>"_s, {}},
        // ocorrencias -1 writes and checks nothing.
        {tcStr, 5, 5, -1, u""_s, u""_s, {}},
        {tcEsp, 5, 5, -1, u"x"_s, u""_s, {}},
        {tcInt, 1, 2, -1, 123456, u""_s, {}},
    };
    for (const Case &c : cases) {
        // A new writer for each row keeps one row's output and alerts from reaching the next.
        TGerador g;
        // ID, tag and description come with blanks around them; the expected texts have none, so
        // trimming is tested in every row.
        g.wCampo(c.tipo, u" X01 "_s, u"f   "_s, c.min, c.max, c.ocorrencias, c.valor, u" d "_s);
        // The rows have no names, so type and value identify a failing one.
        const std::string rotulo = "type " + std::to_string(c.tipo) + " value " + Txt(c.valor.AsString());
        EXPECT_EQ(Q(g.ArquivoFormatoXML), Q(c.xml)) << rotulo;
        // The whole list is compared, so a second, unexpected alert fails the row as well.
        const QStringList esperado =
            c.alerta.isEmpty() ? QStringList() : QStringList{u"TAG: ID:X01/f(d) - "_s + c.alerta + u'.'};
        EXPECT_EQ(Q(g.ListaDeAlertas), Q(esperado)) << rotulo;
    }
}

TEST(XmlWriter, OptionsChangeTheForms)
{
    // The options pile up on this one writer: each field is written with those set before it, so
    // the order of these lines matters.
    TGerador g;
    g.Opcoes.TagVaziaNoFormatoResumido = false;
    g.wCampo(tcStr, u"X"_s, u"a"_s, 0, 5, 1, u""_s);
    g.Opcoes.DecimalChar = u',';
    g.wCampo(tcDe2, u"X"_s, u"b"_s, 1, 15, 1, 1.5);
    // With whole values shortened, 3.0 loses its decimals and needs no separator, while 3.25 keeps
    // both places and the comma set above.
    g.Opcoes.SuprimirDecimais = true;
    g.wCampo(tcDe2, u"X"_s, u"c"_s, 1, 15, 1, 3.0);
    g.wCampo(tcDe2, u"X"_s, u"d"_s, 1, 15, 1, 3.25);
    g.Opcoes.RetirarAcentos = false;
    g.Opcoes.RetirarEspacos = false;
    // Replaces the default empty text, under which the CR LF would simply vanish; the two blanks
    // survive because RetirarEspacos is off.
    g.Opcoes.QuebraLinha = u";"_s;
    g.wCampo(tcStr, u"X"_s, u"e"_s, 1, 30, 1, u"Ação  a\r\nb"_s);
    // The last argument turns the text filter off; with it on, the markers and the "&" would be
    // coded as entities.
    g.wCampo(tcStr, u"X"_s, u"qrCode"_s, 1, 30, 1, u"<![CDATA[a&b]]>"_s, u""_s, false);
    // The blanks around the attribute are trimmed and a single one is put between tag and
    // attribute.
    g.wCampo(tcStr, u"X"_s, u"g"_s, 1, 30, 1, u"x"_s, u""_s, true, u"  versao=\"1.00\"  "_s);
    EXPECT_EQ(Q(g.ArquivoFormatoXML), Q(u"<a></a><b>1,50</b><c>3</c><d>3,25</d><e>Ação  a;b</e>"
                                        u"<qrCode><![CDATA[a&b]]></qrCode><g versao=\"1.00\">x</g>"_s));

    // Validation alone: the field is alerted (3 characters against a maximum of 2) but not
    // written, whereas the group tag still appears.
    TGerador v;
    v.Opcoes.SomenteValidar = true;
    v.wGrupo(u"ide"_s);
    v.wCampo(tcStr, u"B02"_s, u"x"_s, 1, 2, 1, u"abc"_s);
    EXPECT_EQ(Q(v.ArquivoFormatoXML), Q(u"<ide>"_s));
    EXPECT_EQ(Q(v.ListaDeAlertas.size()), Q(1));

    // The prefix goes in front of opening and closing names, for groups and fields alike.
    TGerador p;
    p.Prefixo = u"ns:"_s;
    p.wGrupo(u"a"_s);
    p.wCampo(tcInt, u"X"_s, u"b"_s, 1, 2, 1, 1);
    p.wGrupo(u"/a"_s);
    EXPECT_EQ(Q(p.ArquivoFormatoXML), Q(u"<ns:a><ns:b>1</ns:b></ns:a>"_s));
}

TEST(XmlWriter, DecimalsIgnoreTheLocale)
{
    FormatSettingsGuard guarda;
    // The separators are the reverse of the expected ones, so output that followed the locale
    // would show a comma.
    FormatSettings.DecimalSeparator = u',';
    FormatSettings.ThousandSeparator = u'.';
    TGerador g;
    g.wCampo(tcDe2, u"X"_s, u"v"_s, 1, 15, 1, 1234.5);
    // The maximum of 3 becomes 4 with the decimal point and "1234.50" has 7 characters. The value
    // quoted in the alert must keep the "." too.
    g.wCampo(tcDe2, u"X"_s, u"w"_s, 1, 3, 1, 1234.5);
    EXPECT_EQ(Q(g.ArquivoFormatoXML), Q(u"<v>1234.50</v><w>1234.50</w>"_s));
    EXPECT_EQ(Q(g.ListaDeAlertas), Q(QStringList{u"TAG: ID:X/w() - Tamanho maior que o máximo permitido [1234.5]."_s}));
}

// The layout's date-times go out as text: the date-time form and the state's
// offset, 25 characters.
TEST(XmlWriter, DateTimeWithOffset)
{
    // The time zone configuration is shared by the process, so it is saved here and put back once
    // the field has been written.
    TTimeZoneConf antes;
    antes.Assign(TimeZoneConf());
    TTimeZoneConf manual;
    // A manual offset makes the expected "-03:00" independent of the machine that runs the test.
    manual.SetModoDeteccao(tzManual);
    manual.SetTimeZoneStr(u"-03:00"_s);
    TimeZoneConf().Assign(manual);
    const TDateTime dhEmi = EncodeDateTime(2021, 3, 5, 8, 7, 6, 0);
    TGerador g;
    // The date-time has 19 characters and the offset 6; with both bounds at 25, any other length
    // would raise an alert.
    g.wCampo(tcStr, u"B09"_s, u"dhEmi"_s, 25, 25, 1, pcnAuxiliar::DateTimeTodh(dhEmi) + GetUTC(u"SP"_s, dhEmi));
    TimeZoneConf().Assign(antes);
    EXPECT_EQ(Q(g.ArquivoFormatoXML), Q(u"<dhEmi>2021-03-05T08:07:06-03:00</dhEmi>"_s));
    EXPECT_TRUE(g.ListaDeAlertas.isEmpty());
}

TEST(XmlWriter, AlertLinesFollowTheLevelPath)
{
    TGerador g;
    // Items match the beginning of a tag, so "infNFe versao" covers the tag with all its
    // attributes. Neither outer group shows up in the alert paths below.
    g.IgnorarTagNivel = u"|?xml version|NFe xmlns|infNFe versao|obsCont|obsFisco|"_s;
    g.wGrupo(u"NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\""_s);
    g.wGrupo(u"infNFe versao=\"4.00\" Id=\"NFe1\""_s, u"A01"_s);
    g.wGrupo(u"ide"_s, u"B01"_s);
    // Ten digits against a maximum of nine; the alert has to name the path open at this moment,
    // "<ide>".
    g.wCampo(tcInt, u"B08"_s, u"nNF"_s, 1, 9, 1, int64_t{1234567890}, u"Número do Documento Fiscal"_s);
    g.wGrupo(u"/ide"_s);
    g.wGrupo(u"det nItem=\"1\""_s, u"H01"_s);
    g.wGrupo(u"prod"_s, u"I01"_s);
    // Raised directly, without a field. The description is trimmed in the line, and the path holds
    // both open groups.
    g.wAlerta(u"I02"_s, u"cProd"_s, u"  Código  "_s, u"Falta"_s);
    g.wAlerta(u"I02"_s, u"cProd"_s, u"Código"_s, u"   "_s); // blank: no line
    g.wGrupo(u"/prod"_s);
    // Closing a group does not clear the ID; opening the next one replaces it, with an empty text
    // when no ID is given.
    EXPECT_EQ(Q(g.IDNivel), Q(u"I01"_s)); // kept without text-layout templates too
    g.wGrupo(u"imposto"_s);
    EXPECT_EQ(Q(g.IDNivel), Q(u""_s));
    EXPECT_EQ(Q(g.TagNivel), Q(u"<det nItem=\"1\"><imposto>"_s));
    // The ID is trimmed and put in upper case before it is stored.
    g.wGrupo(u"ICMS"_s, u" n01 "_s);
    EXPECT_EQ(Q(g.IDNivel), Q(u"N01"_s));
    g.wGrupo(u"/ICMS"_s);
    g.wGrupo(u"/imposto"_s);
    g.wGrupo(u"/det"_s); // cuts the path before "<det"
    EXPECT_EQ(Q(g.TagNivel), Q(u""_s));
    // This group never entered the path, so closing it finds no mark to remove and still writes
    // the closing tag.
    g.wGrupo(u"/infNFe"_s);
    g.wGrupo(u"/NFe"_s);

    EXPECT_EQ(Q(g.ListaDeAlertas),
              Q((QStringList{u"TAG:<ide> ID:B08/nNF(Número do Documento Fiscal) - Tamanho maior que o máximo "
                             u"permitido [1234567890]."_s,
                             u"TAG:<det nItem=\"1\"><prod> ID:I02/cProd(Código) - Falta."_s})));
    EXPECT_TRUE(XmlLint(g.ArquivoFormatoXML).isEmpty()) << Txt(g.ArquivoFormatoXML);

    // A pattern is used as it stands, with or without placeholders.
    TGerador f;
    // A pattern without placeholders gives the same line for any alert.
    f.Opcoes.FormatoAlerta = u"Erro"_s;
    f.wAlerta(u"A"_s, u"b"_s, u"c"_s, u"d"_s);
    // %TAG% stands twice and must be filled in both places.
    f.Opcoes.FormatoAlerta = u"%MSG% em %TAG% (%ID%, %DESCRICAO%) %TAG%"_s;
    f.wAlerta(u"A"_s, u"b"_s, u" c "_s, u"d"_s);
    EXPECT_EQ(Q(f.ListaDeAlertas), Q((QStringList{u"Erro"_s, u"d em b (A, c) b"_s})));
}

TEST(XmlWriter, IndentedOutput)
{
    TGerador g;
    g.Opcoes.IdentarXML = true;
    // Identar is false because the declaration has no closing tag; otherwise the rest would be
    // indented one level too deep.
    g.wGrupo(u"?xml version=\"1.0\" encoding=\"UTF-8\"?"_s, QString(), false);
    g.wGrupo(u"a"_s);
    g.wGrupo(u"b"_s);
    // Two groups are open, so the field stands at 2 times 3 blanks; the default TamanhoIdentacao
    // is 3.
    g.wCampo(tcInt, u"X"_s, u"c"_s, 1, 2, 1, 1);
    g.wGrupo(u"/b"_s);
    g.wGrupo(u"/a"_s);
    EXPECT_EQ(Q(g.ArquivoFormatoXML),
              Q(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a>\r\n   <b>\r\n      <c>1</c>\r\n"
                u"   </b>\r\n</a>\r\n"_s));
    // Each opening raised the level by one and each closing lowered it, so it must end where it
    // began.
    EXPECT_EQ(Q(g.Opcoes.NivelIdentacao), Q(0));
}

// User text in attribute values (obsCont xCampo) is escaped, so the
// document stays well-formed; references already coded are kept.
TEST(XmlWriter, AttributeValuesAreEscaped)
{
    // Quotes inside a value are told from the closing one by what follows: in x="say "hi" now"
    // n="2" the two around hi are coded and the one before n= ends the value. "&#233;" stays as a
    // reference, while "&T;" is not one and gets its "&" coded.
    struct Case {
        QString tag, esperado;
    } cases[] = {
        {u"obsCont xCampo=\"A\"B<C&D>\""_s, u"obsCont xCampo=\"A&quot;B&lt;C&amp;D&gt;\""_s},
        {u"obsCont xCampo=\"R&amp;D &#233; &#xE9; &T;\""_s, u"obsCont xCampo=\"R&amp;D &#233; &#xE9; &amp;T;\""_s},
        {u"a x='it''s' y=\"1\""_s, u"a x='it&#39;&#39;s' y=\"1\""_s},
        // Only ASCII digits make a character reference.
        {u"a x=\"&#\u0661\u0662; &#x\u0661;\""_s, u"a x=\"&amp;#\u0661\u0662; &amp;#x\u0661;\""_s},
        {u"a x=\"say \"hi\" now\" n=\"2\""_s, u"a x=\"say &quot;hi&quot; now\" n=\"2\""_s},
        {u"infNFe versao=\"4.00\" Id=\"NFe1\""_s, u"infNFe versao=\"4.00\" Id=\"NFe1\""_s},
        {u"Transform Algorithm=\"http://x#y\"/"_s, u"Transform Algorithm=\"http://x#y\"/"_s},
        {u"?xml version=\"1.0\" encoding=\"UTF-8\"?"_s, u"?xml version=\"1.0\" encoding=\"UTF-8\"?"_s},
        {u"ide"_s, u"ide"_s},
    };
    // Calls the escaping function directly, without a writer around it.
    for (const Case &c : cases)
        EXPECT_EQ(Q(EscaparAtributos(c.tag)), Q(c.esperado)) << Txt(c.tag);

    // The same escaping seen through the writer: once in a group's tag and once in the Atributo of
    // a field.
    TGerador g;
    g.wGrupo(u"infAdic"_s);
    g.wGrupo(u"obsCont xCampo=\"Cliente \"VIP\" <A&B>\""_s);
    g.wCampo(tcStr, u"Z05"_s, u"xTexto"_s, 1, 60, 1, u"texto \"livre\" <&>"_s);
    g.wGrupo(u"/obsCont"_s);
    g.wCampo(tcStr, u"Z06"_s, u"infCpl"_s, 1, 60, 1, u"x"_s, u""_s, true, u"a=\"<1>\""_s);
    g.wGrupo(u"/infAdic"_s);
    EXPECT_EQ(Q(g.ArquivoFormatoXML), Q(u"<infAdic><obsCont xCampo=\"Cliente &quot;VIP&quot; &lt;A&amp;B&gt;\">"
                                        u"<xTexto>texto &quot;livre&quot; &lt;&amp;&gt;</xTexto></obsCont>"
                                        u"<infCpl a=\"&lt;1&gt;\">x</infCpl></infAdic>"_s));
    // Independent of the literal above: a parser has to accept the document with the user's quotes
    // and angle brackets in it.
    EXPECT_TRUE(XmlLint(g.ArquivoFormatoXML).isEmpty()) << Txt(XmlLint(g.ArquivoFormatoXML));
    EXPECT_TRUE(g.ListaDeAlertas.isEmpty());
}

TEST(XmlWriter, CnpjOrCpf)
{
    // Punctuation is removed before counting. "6157250000116" has 13 digits and gets one leading
    // zero as a CNPJ; "2998224725" has 10 and is padded to an 11-digit CPF whose check digits then
    // fail. With padding off, "123" gives two alerts and the 15-digit number three: length, check
    // digits and count.
    struct Case {
        QString valor;
        bool obrigatorio, preencheZeros;
        QString xml;
        QStringList alertas;
    } cases[] = {
        {u"529.982.247-25"_s, true, true, u"<CPF>52998224725</CPF>"_s, {}},
        {u"6157250000116"_s, true, true, u"<CNPJ>06157250000116</CNPJ>"_s, {}},
        {u"11.222.333/0001-81"_s, false, true, u"<CNPJ>11222333000181</CNPJ>"_s, {}},
        {u""_s, true, true, u"<CNPJ>00000000000000</CNPJ>"_s, {u"TAG: ID:C02/CNPJ(CNPJ) - Conteúdo inválido."_s}},
        {u""_s, false, true, u""_s, {}},
        {u"52998224726"_s, true, true, u"<CPF>52998224726</CPF>"_s, {u"TAG: ID:C02a/CPF(CPF) - Conteúdo inválido."_s}},
        {u"2998224725"_s, true, true, u"<CPF>02998224725</CPF>"_s, {u"TAG: ID:C02a/CPF(CPF) - Conteúdo inválido."_s}},
        {u"123"_s,
         true,
         false,
         u"<CPF>123</CPF>"_s,
         {u"TAG: ID:C02a/CPF(CPF) - Conteúdo inválido."_s,
          u"TAG: ID:C02-C02a/CNPJ-CPF(CNPJ/CPF) - Conteúdo inválido."_s}},
        {u"112223330001811"_s,
         true,
         false,
         u"<CNPJ>112223330001811</CNPJ>"_s,
         {u"TAG: ID:C02/CNPJ() - Tamanho maior que o máximo permitido [112223330001811]."_s,
          u"TAG: ID:C02/CNPJ(CNPJ) - Conteúdo inválido."_s,
          u"TAG: ID:C02-C02a/CNPJ-CPF(CNPJ/CPF) - Conteúdo inválido."_s}},
    };
    // The two IDs differ so that the alerts show which branch was taken: C02 for a CNPJ, C02a for
    // a CPF.
    for (const Case &c : cases) {
        TGerador g;
        g.wCampoCNPJCPF(u"C02"_s, u"C02a"_s, c.valor, c.obrigatorio, c.preencheZeros);
        EXPECT_EQ(Q(g.ArquivoFormatoXML), Q(c.xml)) << Txt(c.valor);
        EXPECT_EQ(Q(g.ListaDeAlertas), Q(c.alertas)) << Txt(c.valor);
    }

    // The first document is accepted with punctuation and outer blanks, since it is cleaned before
    // the digit check.
    TGerador g;
    g.wCampoCNPJ(u"E02"_s, u" 11.222.333/0001-81 "_s, 1058, true);
    g.wCampoCNPJ(u"E02"_s, u"123"_s, 2496, true); // abroad: an empty element, not checked
    EXPECT_EQ(Q(g.ArquivoFormatoXML), Q(u"<CNPJ>11222333000181</CNPJ><CNPJ/>"_s));
    EXPECT_TRUE(g.ListaDeAlertas.isEmpty());

    // One empty required CNPJ gives three alerts in this order: the digit check of tcEsp, the
    // missing value, and the check digits.
    TGerador vazio;
    vazio.wCampoCNPJ(u"E02"_s, u""_s, 1058, true);
    EXPECT_EQ(Q(vazio.ArquivoFormatoXML), Q(u"<CNPJ/>"_s));
    EXPECT_EQ(Q(vazio.ListaDeAlertas), Q((QStringList{u"TAG: ID:E02/CNPJ(CNPJ(MF)) - Conteúdo inválido."_s,
                                                      u"TAG: ID:E02/CNPJ(CNPJ(MF)) - Nenhum valor informado."_s,
                                                      u"TAG: ID:E02/CNPJ(CNPJ(MF)) - Conteúdo inválido."_s})));
}

TEST(XmlWriter, TextLayoutFiller)
{
    TGerador g;
    // Nothing loaded: the filler does nothing.
    g.wGrupo(u"ide"_s, u"B01"_s);
    // The XML is written as usual, but without templates neither this field nor the adjustment
    // below may add to the TXT output.
    g.wCampo(tcInt, u"B02"_s, u"cUF"_s, 2, 2, 1, 35);
    g.wGrupo(u"/ide"_s);
    g.gtAjustarRegistros(u"NFe1"_s);
    EXPECT_EQ(Q(g.ArquivoFormatoTXT), Q(u""_s));
    EXPECT_EQ(Q(g.IDNivel), Q(u"B01"_s));

    TGerador t;
    // Each template is an ID in angle brackets, three blanks and a record. A column name followed
    // by U+00A8 is a place to be filled by the field of that name, and ^ID^ waits for the ID given
    // at the end.
    t.LayoutArquivoTXT = QStringList{
        u"<B01>   A|4.00|^ID^"_s,    u"<B01>   B|CUF\u00A8|NNF\u00A8"_s, u"<C01>   C|XNOME\u00A8|IE\u00A8"_s,
        u"<C01>   C02|CNPJ\u00A8"_s, u"<C01>   C02a|CPF\u00A8"_s,        u"<H01>   H|NITEM\u00A8|INFADPROD\u00A8"_s,
    };
    // The lower-case ID must still select the two <B01> templates.
    t.wGrupo(u"ide"_s, u"b01"_s);
    t.wCampo(tcInt, u"B02"_s, u"cUF"_s, 2, 2, 1, 35);
    t.wCampo(tcInt, u"B08"_s, u"nNF"_s, 1, 9, 1, 123);
    t.wGrupo(u"/ide"_s);
    t.wGrupo(u"emit"_s, u"C01"_s);
    // Fills XNOME. No field named IE follows, so that column ends empty in "C|Loja|".
    t.wCampo(tcStr, u"C03"_s, u"xNome"_s, 1, 60, 1, u"Loja"_s);
    // With 14 digits this fills the CNPJ record; the CPF record C02a gets no value and must be
    // missing from the result.
    t.wCampoCNPJCPF(u"C02"_s, u"C02a"_s, u"11222333000181"_s);
    t.wGrupo(u"/emit"_s);
    // The attribute counts as a field: nItem="1" fills the NITEM column without any wCampo call.
    t.wGrupo(u"det nItem=\"1\""_s, u"H01"_s);
    t.wGrupo(u"/det"_s);
    // Puts "NFe35" in place of ^ID^ and clears what was never filled, so it has to be the last
    // call.
    t.gtAjustarRegistros(u"NFe35"_s);
    EXPECT_EQ(Q(t.ArquivoFormatoTXT), Q(u"A|4.00|NFe35\r\nB|35|123\r\nC|Loja|\r\nC02|11222333000181\r\nH|1|\r\n"_s));
}

// Closing by name writes, records and indents as closing with "/" + name
// does: a mark in the middle of the path, a "det" group, a closing tag in
// the indentation list, indented output.
TEST(XmlWriter, ClosingByNameIsClosingWithSlash)
{
    // Writes the same sequence both ways, so a difference between the two writers can come from
    // the closing call alone.
    const auto escrever = [](TGerador &g, bool porNome) {
        g.Opcoes.IdentarXML = true;
        // Names the closing tag, slash included, so closing Transforms lowers the level by two.
        // After four openings and four closings the level ends at -1, which adds no blanks.
        g.IgnorarTagIdentacao = u"|/Transforms|"_s;
        const auto fechar = [&](const QString &nome) {
            if (porNome)
                g.wFecharGrupo(nome);
            else
                g.wGrupo(u'/' + nome);
        };
        g.wGrupo(u"det nItem=\"1\""_s, u"H01"_s);
        g.wGrupo(u"a"_s);
        g.wGrupo(u"b"_s);
        g.wGrupo(u"Transforms"_s);
        fechar(u"a"_s); // out of order: the mark of "a" leaves the middle
        // One character against a minimum of 2. The alert records the path right after "a" was
        // closed, with b and Transforms still in it.
        g.wCampo(tcStr, u"X01"_s, u"f"_s, 2, 5, 1, u"x"_s, u"d"_s);
        fechar(u"Transforms"_s);
        fechar(u"b"_s);
        fechar(u"det"_s);
    };
    TGerador barra, nome;
    escrever(barra, false);
    escrever(nome, true);
    EXPECT_EQ(Q(nome.ArquivoFormatoXML), Q(barra.ArquivoFormatoXML));
    EXPECT_EQ(Q(nome.ListaDeAlertas), Q(barra.ListaDeAlertas));
    EXPECT_EQ(Q(nome.TagNivel), Q(barra.TagNivel));
    EXPECT_EQ(nome.Opcoes.NivelIdentacao, barra.Opcoes.NivelIdentacao);
    // Equal results could both be wrong, so the alert is also compared with a literal path.
    EXPECT_EQ(Q(barra.ListaDeAlertas),
              Q(QStringList{u"TAG:<det nItem=\"1\"><b><Transforms> ID:X01/f(d) - Tamanho menor que o mínimo "
                            u"permitido [x]."_s}));
}

// A field given by views is written and alerted as the same field given by
// texts: blanks around the ID and the tag, an empty required field, a
// filtered text, an invalid digit field, the upper bound broken.
TEST(XmlWriter, FieldFromViewsIsFieldFromTexts)
{
    // Four rows raise an alert: "abcd" is over 3, the empty required text is missing, 1234.50 has
    // 7 characters against 4, and "1a" is not all digits. The filtered text and the padded 7 pass,
    // and the optional row is written unfiltered.
    struct Case {
        TpcnTipoCampo tipo;
        QStringView id, tag;
        int min, max, ocorrencias;
        FieldValue valor;
        QStringView descricao;
        bool filtrar;
    } cases[] = {
        {tcStr, u" X01 ", u" f ", 1, 3, 1, u"abcd"_s, u" d ", true},
        {tcStr, u"X02", u"g", 1, 3, 1, u""_s, u"e", true},
        {tcStr, u"X03", u"h", 1, 30, 1, u"  Ação  & <b> "_s, u"f", true},
        {tcStr, u"X04", u"i", 1, 30, 0, u"a & b"_s, u"g", false},
        {tcDe2, u"X05", u"j", 1, 3, 1, 1234.5, u"h", true},
        {tcInt, u"X06", u"k", 3, 5, 1, 7, u"i", true},
        {tcEsp, u"X07", u"l", 2, 4, 1, u"1a"_s, u"j", true},
    };
    TGerador textos, vistas;
    // An open group gives the alerts a path to compare.
    textos.wGrupo(u"grupo"_s);
    vistas.wGrupo(u"grupo"_s);
    for (const Case &c : cases) {
        // QString arguments select the overload for texts; the views in the next call select the
        // other one.
        textos.wCampo(c.tipo, c.id.toString(), c.tag.toString(), c.min, c.max, c.ocorrencias, c.valor,
                      c.descricao.toString(), c.filtrar);
        vistas.wCampo(c.tipo, c.id, c.tag, c.min, c.max, c.ocorrencias, c.valor, c.descricao, c.filtrar);
    }
    EXPECT_EQ(Q(vistas.ArquivoFormatoXML), Q(textos.ArquivoFormatoXML));
    EXPECT_EQ(Q(vistas.ListaDeAlertas), Q(textos.ListaDeAlertas));
    // Keeps the comparison from passing on two equally empty lists.
    EXPECT_EQ(textos.ListaDeAlertas.size(), 4);
}
