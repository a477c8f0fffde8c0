/*
 * Checks the XML reader TLeitor in two ways: fixed texts with the answers written out, and
 * generated texts whose answers come from a slow reference search. A text is put in Arquivo,
 * rExtrai cuts a group out of it into a numbered level and into Grupo, and rCampo, rAtributo and
 * rConteudo then read from Grupo. Calls therefore depend on the ones before them, and many tests
 * keep one reader through a run of calls to catch state left over from an earlier text.
 * ConteudoRef states the rule for fields and ExtraiRef the rule for groups; both count positions
 * from 1, with 0 meaning absent. The generator starts from a fixed state, so a failing case comes
 * back on the next run.
 */
#include "fiscal/core/convert_error.h"
#include "fiscal/util/fis_util_number.h"
#include "fiscal/util/fis_util_text.h"
#include "fiscal/util/pcn_auxiliar.h"
#include "testing/qstring_printer.h"
#include "fiscal/xml/xml_reader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <stdexcept>

using namespace pcnConversao;
using namespace pcnLeitor;
using namespace Qt::StringLiterals;

namespace {

// Two det groups, of which only the first has an imposto, so that the same text serves for a
// second item that exists and for one that does not.
const QString kItens = u"<NFe><infNFe versao=\"4.00\" Id=\"NFe1\"><det nItem=\"1\"><prod><cProd>A1</cProd></prod>"
                       u"<imposto><ICMS><ICMS00><orig>0</orig></ICMS00></ICMS></imposto></det>"
                       u"<det nItem=\"2\"><prod><cProd>B2</cProd></prod></det></infNFe></NFe>"_s;

// The operation's text, or the kind and message of what it raised.
QString Executar(const std::function<QString()> &operacao)
{
    // EConvertError is tried first so that it is reported under its own name whatever it derives
    // from. The out_of_range type is a logic_error, so the runtime_error handler would not take it
    // and it needs its own. Other exceptions pass through and fail the test.
    try {
        return operacao();
    } catch (const EConvertError &) {
        return u"EConvertError"_s;
    } catch (const std::out_of_range &e) {
        return u"out_of_range: "_s + QString::fromUtf8(e.what());
    } catch (const std::runtime_error &e) {
        return u"runtime_error: "_s + QString::fromUtf8(e.what());
    }
}

// Searches with a new reader, so no level above the text itself is filled. The end name is passed
// empty, and the expected results then close at the start tag's name.
QString Extrai(const QString &arquivo, int nivel, const QString &tag, int item = 1)
{
    TLeitor l;
    l.Arquivo = arquivo;
    return l.rExtrai(nivel, tag, QString(), item);
}

// Puts the text straight into Grupo, which rCampo reads, so no extraction has to come first. Dates
// come back as text so that one table of strings can hold the answers of the different field
// types.
QString Campo(const QString &grupo, TpcnTipoCampo tipo, const QString &tag, const QString &parada = QString())
{
    TLeitor l;
    l.Grupo = grupo;
    const FieldValue v = l.rCampo(tipo, tag, parada);
    if (v.IsDateTime())
        return pcnAuxiliar::DateTimeTodh(v.AsDateTime());
    return v.AsString();
}

QString Atributo(const QString &grupo, const QString &atributo, const QString &tag = QString())
{
    TLeitor l;
    l.Grupo = grupo;
    return l.rAtributo(atributo, tag).AsString();
}

} // namespace

// The usual order of calls: rExtrai(1) leaves infNFe in Grupo for rAtributo, then rExtrai(2)
// narrows Grupo to ide before the field is read. Reading versao after the second extraction would
// search ide, which has no such attribute.
TEST(XmlReader, HeaderExample)
{
    TLeitor l;
    l.Arquivo = u"<NFe><infNFe versao=\"4.00\" Id=\"NFe1\"><ide><nNF>123</nNF></ide></infNFe></NFe>"_s;
    ASSERT_FALSE(l.rExtrai(1, u"infNFe"_s).isEmpty());
    EXPECT_EQ(Q(l.rAtributo(u"versao"_s, u"infNFe"_s).AsString()), Q(u"4.00"_s));
    l.rExtrai(2, u"ide"_s);
    EXPECT_EQ(l.rCampo(tcInt, u"nNF"_s).AsInteger(), 123);
}

// Pins down results that a stricter parser would not give, because callers may rely on them. For
// example, tcInt keeps the digits alone, so 1.5 reads as 15 and -5 as 5, and a value past the int
// range gives 0.
TEST(XmlReader, SearchQuirks)
{
    // xNome occurs in the subgroup and again in emit itself, with different contents, so the
    // answer shows which of the two was taken.
    const QString emitente = u"<emit><enderEmit><xNome>End</xNome></enderEmit><xNome>Loja</xNome></emit>"_s;
    // versao occurs twice: without a tag name the first one, 4.00, is the answer, and with infNFe
    // the search goes on from that name and gives 3.10.
    const QString nfeProc = u"<nfeProc versao=\"4.00\" xmlns=\"x\"><NFe><infNFe versao=\"3.10\" Id=\"NFe1\">"
                            u"</infNFe></NFe></nfeProc>"_s;
    struct Case {
        const char *caso;
        std::function<QString()> operacao;
        QString esperado;
    } cases[] = {
        // Groups
        {"start tag with attributes", [&] { return Extrai(kItens, 1, u"det"_s); },
         u"<det nItem=\"1\"><prod><cProd>A1</cProd></prod><imposto><ICMS><ICMS00><orig>0</orig></ICMS00></ICMS>"
         u"</imposto></det>"_s},
        {"second item", [&] { return Extrai(kItens, 1, u"det"_s, 2); },
         u"<det nItem=\"2\"><prod><cProd>B2</cProd></prod></det>"_s},
        {"outer element whole", [&] { return Extrai(kItens, 1, u"ICMS"_s); },
         u"<ICMS><ICMS00><orig>0</orig></ICMS00></ICMS>"_s},
        {"item beyond the last", [&] { return Extrai(kItens, 1, u"det"_s, 3); }, u""_s},
        {"item 2 of one", [&] { return Extrai(kItens, 1, u"imposto"_s, 2); }, u""_s},
        {"item 0 is 1", [&] { return Extrai(kItens, 1, u"cProd"_s, 0); }, u"<cProd>A1</cProd>"_s},
        {"item -1 is 1", [&] { return Extrai(kItens, 1, u"cProd"_s, -1); }, u"<cProd>A1</cProd>"_s},
        {"missing end tag", [] { return Extrai(u"<a><b>x</a>"_s, 1, u"b"_s); }, u""_s},
        {"missing end tag, start at the front", [] { return Extrai(u"<b>xyz</a>"_s, 1, u"b"_s); }, u"<b>"_s},
        {"name that begins another",
         [] { return Extrai(u"<infNFe><destino>1</destino><dest><xNome>A</xNome></dest></infNFe>"_s, 1, u"dest"_s); },
         u"<dest><xNome>A</xNome></dest>"_s},
        {"names are case-sensitive", [&] { return Extrai(kItens, 1, u"nfe"_s); }, u""_s},
        {"prefixed end tag", [] { return Extrai(u"<x><ns>1</ns:a></x>"_s, 1, u"ns"_s); }, u"<ns>1</ns:"_s},
        {"empty-element tag never found", [] { return Extrai(u"<a><b/></a>"_s, 1, u"b"_s); }, u""_s},
        {"ends at its end tag", [] { return Extrai(u"<a>\r\n</a>\r\n"_s, 1, u"a"_s); }, u"<a>\r\n</a>"_s},
        // Fields
        {"tag in lower case", [] { return Campo(u"<ide><NNF>5</NNF></ide>"_s, tcStr, u"nnf"_s); }, u"5"_s},
        {"first occurrence, also in a subgroup", [&] { return Campo(emitente, tcStr, u"xNome"_s); }, u"End"_s},
        {"stop tag before the field", [&] { return Campo(emitente, tcStr, u"xNome"_s, u"enderEmit"_s); }, u""_s},
        {"stop tag absent", [&] { return Campo(emitente, tcStr, u"xNome"_s, u"cMun"_s); }, u"End"_s},
        {"start tag with attributes",
         [] { return Campo(u"<g><vItem a=\"1\"> 10.5 </vItem></g>"_s, tcStr, u"vItem"_s); }, u"10.5"_s},
        {"empty-element field", [] { return Campo(u"<g><vItem/></g>"_s, tcStr, u"vItem"_s); }, u""_s},
        {"absent field", [] { return Campo(u"<g><a>1</a></g>"_s, tcInt, u"b"_s); }, u"0"_s},
        {"entities reversed", [] { return Campo(u"<x>a &amp;lt; b &#xE9;</x>"_s, tcStr, u"x"_s); }, u"a < b é"_s},
        {"tcEsp as found", [] { return Campo(u"<x>a &amp;lt; b</x>"_s, tcEsp, u"x"_s); }, u"a &amp;lt; b"_s},
        {"CDATA markers removed", [] { return Campo(u"<q><![CDATA[a&b]]></q>"_s, tcStr, u"q"_s); }, u"a&b"_s},
        {"tcInt minus five", [] { return Campo(u"<n>-5</n>"_s, tcInt, u"n"_s); }, u"5"_s},
        {"tcInt one point five", [] { return Campo(u"<n>1.5</n>"_s, tcInt, u"n"_s); }, u"15"_s},
        {"tcInt empty", [] { return Campo(u"<n></n>"_s, tcInt, u"n"_s); }, u"0"_s},
        {"tcInt beyond 32 bits", [] { return Campo(u"<n>2147483648</n>"_s, tcInt, u"n"_s); }, u"0"_s},
        {"tcDe2 with both separators", [] { return Campo(u"<v>1.234,56</v>"_s, tcDe2, u"v"_s); }, u"1234.56"_s},
        {"tcDe2 letters", [] { return Campo(u"<v>abc</v>"_s, tcDe2, u"v"_s); }, u"0"_s},
        {"tcDe2 keeps its places", [] { return Campo(u"<v>10.555</v>"_s, tcDe2, u"v"_s); }, u"10.555"_s},
        {"tcDatHor drops the offset", [] { return Campo(u"<d>2021-03-05T08:07:06-03:00</d>"_s, tcDatHor, u"d"_s); },
         u"2021-03-05T08:07:06"_s},
        {"tcDatHor with slashes reads one place earlier",
         [] { return Campo(u"<d>05/03/202108:07:06</d>"_s, tcDatHor, u"d"_s); }, u"2021-03-05T08:07:06"_s},
        {"tcDatHor with slashes and a blank",
         [] { return Executar([] { return Campo(u"<d>05/03/2021 08:07:06</d>"_s, tcDatHor, u"d"_s); }); },
         u"EConvertError"_s},
        {"tcDat", [] { return Campo(u"<d>2021-03-05</d>"_s, tcDat, u"d"_s); }, u"2021-03-05T00:00:00"_s},
        {"tcDat empty is 0", [] { return Campo(u"<d></d>"_s, tcDat, u"d"_s); }, u"0"_s},
        {"tcDat month 13", [] { return Executar([] { return Campo(u"<d>2021-13-05</d>"_s, tcDat, u"d"_s); }); },
         u"EConvertError"_s},
        {"tcDat not numbers", [] { return Executar([] { return Campo(u"<d>20xx-03-05</d>"_s, tcDat, u"d"_s); }); },
         u"EConvertError"_s},
        {"tcHor", [] { return Campo(u"<h>08:07:06</h>"_s, tcHor, u"h"_s); }, u"1899-12-30T08:07:06"_s},
        {"tcDatCFe", [] { return Campo(u"<d>20210305</d>"_s, tcDatCFe, u"d"_s); }, u"2021-03-05T00:00:00"_s},
        {"tcHorCFe", [] { return Campo(u"<h>080706</h>"_s, tcHorCFe, u"h"_s); }, u"1899-12-30T08:07:06"_s},
        {"tcDatVcto", [] { return Campo(u"<d>05/03/2021</d>"_s, tcDatVcto, u"d"_s); }, u"2021-03-05T00:00:00"_s},
        {"tcDatHorCFe", [] { return Campo(u"<d>20210305080706</d>"_s, tcDatHorCFe, u"d"_s); },
         u"2021-03-05T08:07:06"_s},
        {"tcBoolStr raises", [] { return Executar([] { return Campo(u"<b>true</b>"_s, tcBoolStr, u"b"_s); }); },
         u"runtime_error: Tag <B> com conteúdo inválido. true"_s},
        {"tcNumStr raises when empty", [] { return Executar([] { return Campo(u""_s, tcNumStr, u"n"_s); }); },
         u"runtime_error: Tag <N> com conteúdo inválido. "_s},
        {"CNPJ empty, CPF filled",
         [] {
             // The CNPJ holds a blank rather than nothing, so this also shows that a blank content
             // counts as empty when the choice falls to the CPF.
             TLeitor l;
             l.Grupo = u"<dest><CNPJ> </CNPJ><CPF>52998224725</CPF></dest>"_s;
             return l.rCampoCNPJCPF();
         },
         u"52998224725"_s},
        // Attributes
        {"searched again after the text", [&] { return Atributo(nfeProc, u"versao"_s, u"infNFe"_s); }, u"3.10"_s},
        {"first in the group", [&] { return Atributo(nfeProc, u"versao"_s); }, u"4.00"_s},
        {"name given with =", [&] { return Atributo(nfeProc, u"Id="_s); }, u"NFe1"_s},
        {"single quotes", [] { return Atributo(u"<infNFe Id='NFe9' versao=\"4.00\">"_s, u"Id"_s); }, u"NFe9"_s},
        {"blank before =", [] { return Atributo(u"<a Id = \" x\">"_s, u"Id"_s); }, u"x"_s},
        {"no quotes: the next quoted value", [] { return Atributo(u"<a x=1 versao=\"2.00\">"_s, u"x"_s); }, u"2.00"_s},
        {"no quotes at all", [] { return Atributo(u"<a x=1>"_s, u"x"_s); }, u""_s},
        {"absent", [] { return Atributo(u"<a y=\"1\">"_s, u"x"_s); }, u""_s},
        {"entities reversed", [] { return Atributo(u"<a x=\"A&amp;B &quot;C&quot;\">"_s, u"x"_s); }, u"A&B \"C\""_s},
        // Levels
        {"level 0", [&] { return Executar([&] { return Extrai(kItens, 0, u"det"_s); }); },
         u"out_of_range: List index out of bounds (-1)"_s},
        {"level 12", [&] { return Executar([&] { return Extrai(kItens, 12, u"det"_s); }); },
         u"out_of_range: List index out of bounds (11)"_s},
        {"level 11 found",
         [&] {
             // Level n is searched in slot n - 1 and its result is kept in slot n, the slots
             // running from 0 to 10. Here slot 10 is filled and the eleventh search succeeds, so
             // it is the storing in slot 11 that raises. The next row finds nothing, has nothing
             // to store and raises nothing.
             return Executar([&] {
                 TLeitor l;
                 l.Arquivo = kItens;
                 for (int nivel = 1; nivel <= 10; ++nivel) // a group found again inside itself
                     l.rExtrai(nivel, u"cProd"_s);
                 return l.rExtrai(11, u"cProd"_s);
             });
         },
         u"out_of_range: List index out of bounds (11)"_s},
        {"level 11 not found", [&] { return Executar([&] { return Extrai(kItens, 11, u"xyz"_s); }); }, u""_s},
    };
    // The operations run here, while the strings they capture by reference are still alive. The
    // case name is printed on failure because the rows share this one line.
    for (const Case &c : cases)
        EXPECT_EQ(Q(c.operacao()), Q(c.esperado)) << c.caso;
}

TEST(XmlReader, WalksLevelByLevel)
{
    TLeitor l;
    l.Arquivo = kItens;
    ASSERT_FALSE(l.rExtrai(1, u"infNFe"_s).isEmpty());
    // Taking item 2 makes the later answers B2; an A1 would mean that a search had gone back to
    // the whole text.
    ASSERT_FALSE(l.rExtrai(2, u"det"_s, QString(), 2).isEmpty());
    ASSERT_FALSE(l.rExtrai(3, u"prod"_s).isEmpty());
    EXPECT_EQ(Q(l.rCampo(tcStr, u"cProd"_s).AsString()), Q(u"B2"_s));

    // A failed extraction empties Grupo but keeps the slot of its level.
    EXPECT_EQ(Q(l.rExtrai(3, u"xyz"_s)), Q(u""_s));
    EXPECT_EQ(Q(l.Grupo), Q(u""_s));
    EXPECT_EQ(Q(l.rCampo(tcStr, u"cProd"_s).AsString()), Q(u""_s));
    // Level 4 is cut from what level 3 holds. That is still the prod of the second det, since the
    // failed search for xyz did not overwrite it.
    EXPECT_EQ(Q(l.rExtrai(4, u"cProd"_s)), Q(u"<cProd>B2</cProd>"_s));

    // Level 2 is cut from level 1, not from the whole text.
    l.Arquivo = u"<a><x>1</x></a><b><x>2</x></b>"_s;
    // x occurs in both groups, so cutting level 2 from the whole text would give 1 instead of 2.
    l.rExtrai(1, u"b"_s);
    l.rExtrai(2, u"x"_s);
    EXPECT_EQ(l.rCampo(tcInt, u"x"_s).AsInteger(), 2);

    // Positions count from 1 and matches may overlap: in aaa the last aa begins at 2. An absent
    // text gives 0.
    EXPECT_EQ(l.PosLast(u"aa"_s, u"aaa"_s), 2);
    EXPECT_EQ(l.PosLast(u"b"_s, u"aaa"_s), 0);
}

TEST(XmlReader, CarregarArquivo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The file is closed when f goes out of scope, so its bytes are on disk before the reader
    // opens it. EXPECT is used because the fatal ASSERT form cannot stand in a function that
    // returns a value.
    const auto gravar = [&](const char *nome, const QByteArray &bytes) {
        QFile f(dir.filePath(QString::fromLatin1(nome)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };

    TLeitor l;
    // The UTF-8 mark is dropped, a lone line feed becomes CR LF, and the last line gains the line
    // end it lacked.
    EXPECT_TRUE(l.CarregarArquivo(gravar("utf8.xml", "\xEF\xBB\xBF<a>caf\xC3\xA9</a>\n<b/>")));
    EXPECT_EQ(Q(l.Arquivo), Q(u"<a>café</a>\r\n<b/>\r\n"_s));
    // The size is given because the text holds zero bytes, at the first of which a plain C string
    // would end: 2 bytes of mark and 5 characters of 2 bytes make 12.
    EXPECT_TRUE(l.CarregarArquivo(gravar("utf16.xml", QByteArray("\xFF\xFE<\0a\0>\0\r\0\n\0", 12))));
    EXPECT_EQ(Q(l.Arquivo), Q(u"<a>\r\n"_s));
    // Without a mark, the byte E9 followed by "<" is not valid UTF-8, so the text is read as
    // single-byte characters. A lone CR also becomes CR LF, while a pair already there is not
    // doubled.
    EXPECT_TRUE(l.CarregarArquivo(gravar("ansi.xml", "<a>caf\xE9</a>\r<b>\r\n")));
    EXPECT_EQ(Q(l.Arquivo), Q(u"<a>café</a>\r\n<b>\r\n"_s));

    // A load that fails raises and leaves Arquivo as the last successful load set it.
    EXPECT_THROW(l.CarregarArquivo(dir.filePath(u"missing.xml"_s)), std::runtime_error);
    EXPECT_EQ(Q(l.Arquivo), Q(u"<a>café</a>\r\n<b>\r\n"_s));
}

// Reference forms of the searches, straight from their rules: an upper-case
// copy of the group and plain searches for every field; copies of the text
// for every group.
namespace {

// indexOf gives -1 for an absent text, so adding 1 yields both the position counted from 1 and the
// 0 for absent that the searches below test for.
qsizetype Pos1(const QString &sub, const QString &s) { return s.indexOf(sub) + 1; }

// Copies from a position counted from 1. A start below 1 is raised to 1 without shortening the
// count, so start 0 and count 2 on abc give ab. A start past the end gives an empty text, and a
// negative count copies to the end.
QString CopyRef(const QString &s, qsizetype inicio, qsizetype quantidade = -1)
{
    if (inicio < 1)
        inicio = 1;
    if (inicio > s.size() || quantidade == 0)
        return QString();
    return quantidade < 0 ? s.mid(inicio - 1) : s.mid(inicio - 1, quantidade);
}

// Changes a to z alone and so keeps the length, which lets a position found in the upper-case copy
// be used in the original group. A full Unicode conversion could lengthen the text (ß becomes SS)
// and shift the positions after it.
QString AsciiMaiusculas(QString s)
{
    for (QChar &c : s)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return s;
}

// Content of the first field with this name, in any ASCII case, trimmed. It finds the start tag
// without attributes, checks it against the end tag or the stop tag, and then copies up to the
// first end tag in the group.
QString ConteudoRef(const QString &grupo, const QString &tag_, const QString &parada_)
{
    const QString tag = AsciiMaiusculas(tag_.trimmed()), parada = AsciiMaiusculas(parada_.trimmed());
    const QString g = AsciiMaiusculas(grupo);
    const qsizetype inicioTag = Pos1(u"<"_s + tag + u'>', g);
    qsizetype fim = Pos1(u"</"_s + tag + u'>', g);
    if (!parada.isEmpty()) {
        fim = Pos1(u"<"_s + parada + u'>', g);
        // An absent stop tag must not hide the field: with fim equal to inicioTag the test below
        // passes.
        if (fim == 0)
            fim = inicioTag;
    }
    // Covers a stop tag that comes before the field and, when no stop is given, an end tag that is
    // missing (0) or comes before the start tag.
    if (fim < inicioTag)
        return QString();
    // A start tag with attributes is not found as <TAG>, so the content begins after the last ">"
    // ahead of the end tag. In <g><vItem a="1"> 10.5 </vItem></g> the end tag is at 23 and that
    // ">" has index 15, so the content begins at position 17. The 2 added turns an index from 0
    // into the position after it, counted from 1.
    const qsizetype inicio =
        inicioTag > 0 ? inicioTag + tag.size() + 2 : CopyRef(grupo, 1, fim).lastIndexOf(u'>') + 2;
    // Searched again because fim may by now hold the place of the stop tag.
    const qsizetype fimConteudo = Pos1(u"</"_s + tag + u'>', g);
    return fimConteudo > inicio ? CopyRef(grupo, inicio, fimConteudo - inicio).trimmed() : QString();
}

// Cuts out one group: skips the earlier items by their end tags, drops what follows the wanted end
// tag, and then looks for the start tag in what is left. Names are compared with their case,
// unlike those of fields.
QString ExtraiRef(const QString &texto_, const QString &tagInicio, const QString &tagFim, int item)
{
    QString texto = texto_;
    const qsizetype n = tagFim.size();
    // The plain end tag wins over the prefixed form "</name:" wherever the two stand; the prefixed
    // one counts when there is no plain one.
    const auto posFim = [&](const QString &t) {
        const qsizetype p = Pos1(u"</"_s + tagFim + u'>', t);
        return p != 0 ? p : Pos1(u"</"_s + tagFim + u':', t);
    };
    // An end tag is n + 3 characters long, so the copy begins just after it. An item of 1 or less
    // skips nothing, which is why 0 and -1 act as 1.
    for (int i = 1; i < item; ++i)
        texto = CopyRef(texto, Pos1(u"</"_s + tagFim + u'>', texto) + n + 3);
    // With no end tag posFim is 0 and n + 3 characters remain. For <b>xyz</a> and b that is
    // "<b>x", where the start tag is found, and the result is "<b>". For <a><b>x</a> it is "<a><",
    // which has no start tag, so the result is empty.
    texto = CopyRef(texto, 1, posFim(texto) + n + 3);
    qsizetype inicio = 0;
    // The three forms are tried in this order, so a plain <name> is taken even when one with
    // attributes stands before it. Requiring a character after the name keeps dest from matching
    // destino.
    for (QChar c : {u'>', u' ', u':'})
        if (inicio == 0)
            inicio = Pos1(u"<"_s + tagInicio + c, texto);
    if (inicio == 0)
        return QString();
    texto = CopyRef(texto, inicio);
    QString r = CopyRef(texto, 1, posFim(texto) + n + 2);
    // Matters when the end tag is missing and the cut falls on a blank: <b k="1"> searched for b
    // leaves "<b ", which becomes "<b". A result that has its end tag ends in ">" or ":" and loses
    // nothing.
    while (!r.isEmpty() && r.back().unicode() <= u' ')
        r.chop(1);
    return r;
}

// Texts of tags and contents made of few characters, so that names, stop
// tags, attributes, prefixes, stray brackets and case all meet.
struct Gerador {
    // Must not be 0, since the shifts and exclusive ors below would then give 0 for ever.
    uint32_t estado = 2463534242u;
    // Gives a number from 0 to n - 1. The argument n must not be 0, as it is the divisor.
    uint32_t operator()(uint32_t n)
    {
        estado ^= estado << 13;
        estado ^= estado >> 17;
        estado ^= estado << 5;
        return estado % n;
    }
    // Some names differ only in case and some begin others, so a search that mixes up the two case
    // rules or matches part of a name gives a different answer.
    QString Nome()
    {
        static const char16_t *const nomes[] = {u"a", u"A", u"b", u"ab", u"aB", u"x"};
        return QString::fromUtf16(nomes[(*this)(6)]);
    }
    // Joins 0 to 13 pieces with no regard for nesting, so empty texts, unclosed tags and end tags
    // before their start tags all occur.
    QString Texto()
    {
        QString s;
        const int pecas = int((*this)(14));
        for (int i = 0; i < pecas; ++i) {
            switch ((*this)(9)) {
            case 0: s += u"<"_s + Nome() + u'>'; break;
            case 1: s += u"</"_s + Nome() + u'>'; break;
            case 2: s += u"<"_s + Nome() + u" k=\"1\">"_s; break;
            case 3: s += u"</"_s + Nome() + u":z>"_s; break;
            case 4: s += u"<"_s + Nome() + u':'; break;
            case 5: s += u" 1 "; break;
            case 6: s += u'<'; break;
            case 7: s += u'>'; break;
            default: s += Nome(); break;
            }
        }
        return s;
    }
};

} // namespace

// One reader answers many calls on one group as a fresh search would, also
// after Grupo is assigned, changed in place or copied with the reader.
TEST(XmlReader, FieldSearchOnOneGroupMatchesTheRule)
{
    Gerador g;
    for (int documento = 0; documento < 3000; ++documento) {
        TLeitor l;
        l.Grupo = g.Texto();
        for (int chamada = 0; chamada < 12; ++chamada) {
            // Half of the draws leave Grupo alone, so that several searches in a row meet the same
            // text; the others change it between two calls.
            switch (g(8)) {
            case 0: l.Grupo = g.Texto(); break;
            case 1: l.Grupo += g.Texto(); break;
            case 2:
                // An empty group has no character to change, and a draw from 0 values would divide
                // by zero.
                if (!l.Grupo.isEmpty())
                    l.Grupo[g(uint32_t(l.Grupo.size()))] = u'<';
                break;
            case 3: l.Grupo = QString(l.Grupo.constData(), l.Grupo.size()); break; // same text, another buffer
            default: break;
            }
            const QString tag = g.Nome();
            const QString parada = g(3) == 0 ? g.Nome() : QString();
            const QString grupo = l.Grupo;
            // Copied before l searches and used after it, so the copy has to answer from its own
            // state and not from what l has learned since.
            const TLeitor copia = l;
            // tcEsp returns the content with its entities as found, which is what the reference
            // gives.
            ASSERT_EQ(l.rCampo(tcEsp, tag, parada).AsString(), ConteudoRef(grupo, tag, parada))
                << Q(grupo) << " tag " << Q(tag) << " stop " << Q(parada);
            TLeitor outra = copia;
            ASSERT_EQ(outra.rCampo(tcEsp, tag).AsString(), ConteudoRef(grupo, tag, QString())) << Q(grupo);
        }
    }
}

// Many extractions on one reader (the searches of a level's text after the
// first answer from an index) give what a fresh search of the rule gives.
TEST(XmlReader, GroupSearchMatchesTheRule)
{
    Gerador g;
    for (int documento = 0; documento < 3000; ++documento) {
        TLeitor l;
        QString niveis[3] = {g.Texto() + g.Texto() + g.Texto()};
        l.Arquivo = niveis[0];
        for (int chamada = 0; chamada < 10; ++chamada) {
            // Level 2 is searched only once level 1 holds something, and then in about half of the
            // calls.
            const int nivel = niveis[1].isEmpty() || g(2) == 0 ? 1 : 2;
            const QString inicio = g(8) == 0 ? g.Nome() + u" k"_s : g.Nome();
            const QString fim = g(4) == 0 ? g.Nome() : inicio;
            const int item = int(g(4));
            const QString esperado = ExtraiRef(niveis[nivel - 1], inicio, fim, item);
            ASSERT_EQ(l.rExtrai(nivel, inicio, fim, item), esperado)
                << Q(niveis[nivel - 1]) << " level " << nivel << " " << Q(inicio) << " " << Q(fim) << " item " << item;
            // Mirrors the reader: an extraction that finds nothing leaves the slot of its level as
            // it was, so the expected text of that level stays too.
            if (!esperado.isEmpty())
                niveis[nivel] = esperado;
        }
    }
}

// One reader over several texts (more than it keeps indexed at once):
// Arquivo replaced, given back, or the same text in another buffer; Grupo
// as an extraction left it, as Arquivo, or copied with the reader. Levels
// cut from an earlier text are searched as they were cut.
TEST(XmlReader, SearchesAcrossTextsMatchTheRule)
{
    {
        TLeitor l;
        l.Arquivo = u"<a><b><x>1</x></b></a>"_s;
        ASSERT_FALSE(l.rExtrai(1, u"b"_s).isEmpty());
        l.Arquivo = u"<b><x>2</x></b>"_s;
        // Level 1 still holds the group cut from the earlier text, so x is 1 here. The next call
        // searches Arquivo itself and finds the 2 of the new text.
        EXPECT_EQ(Q(l.rExtrai(2, u"x"_s)), Q(u"<x>1</x>"_s));
        EXPECT_EQ(Q(l.rExtrai(1, u"x"_s)), Q(u"<x>2</x>"_s));
        l.Grupo = l.Arquivo;
        // The field is found under an upper-case name, which a group search would not accept.
        EXPECT_EQ(l.rCampo(tcInt, u"X"_s).AsInteger(), 2);
    }

    Gerador g;
    const auto nome = [&] {
        switch (g(10)) {
        case 0: return u"/a"_s; // a name that is itself an end tag
        case 1: return u"a:z"_s;
        default: return g.Nome();
        }
    };
    for (int documento = 0; documento < 1500; ++documento) {
        QString textos[5];
        for (QString &t : textos)
            t = g.Texto() + g.Texto() + g.Texto();
        TLeitor l;
        QString niveis[4];
        for (int chamada = 0; chamada < 30; ++chamada) {
            switch (g(5)) {
            case 0: l.Arquivo = textos[g(5)]; break;
            case 1: l.Arquivo = QString(l.Arquivo.constData(), l.Arquivo.size()); break;
            case 2: l.Grupo = l.Arquivo; break;
            // Assigning a copy back must keep the levels, because the expected ones in niveis are
            // not reset.
            case 3: l = TLeitor(l); break;
            default: break;
            }
            // Level 0 is Arquivo itself and follows each change to it, while levels 1 to 3 keep
            // what was last cut. A level not yet filled is empty and must give an empty result.
            niveis[0] = l.Arquivo;
            if (g(2) == 0) {
                const int nivel = int(g(3)) + 1;
                const QString inicio = nome();
                const QString fim = g(4) == 0 ? nome() : inicio;
                const int item = int(g(3));
                const QString esperado = ExtraiRef(niveis[nivel - 1], inicio, fim, item);
                ASSERT_EQ(l.rExtrai(nivel, inicio, fim, item), esperado)
                    << Q(niveis[nivel - 1]) << " level " << nivel << " " << Q(inicio) << " " << Q(fim) << " " << item;
                if (!esperado.isEmpty())
                    niveis[nivel] = esperado;
            } else {
                const QString tag = nome();
                const QString parada = g(3) == 0 ? nome() : QString();
                ASSERT_EQ(l.rCampo(tcEsp, tag, parada).AsString(), ConteudoRef(l.Grupo, tag, parada))
                    << Q(l.Grupo) << " tag " << Q(tag) << " stop " << Q(parada);
            }
        }
    }
}

// The parts of a date are read in the order they are written: with two bad
// parts, the error names the first.
TEST(XmlReader, DateErrorNamesTheFirstBadPart)
{
    // Returns the message of the conversion error, or an empty text when the field converts, so a
    // missing error fails the comparison as well.
    const auto erro = [](const QString &grupo, TpcnTipoCampo tipo) {
        try {
            TLeitor l;
            l.Grupo = grupo;
            l.rCampo(tipo, u"d"_s);
            return QString();
        } catch (const EConvertError &e) {
            return QString::fromUtf8(e.what());
        }
    };
    // Both the year and the month are bad here and the year is named. In the forms with slashes
    // the day is written first, so there the day or the month is named before a later part.
    EXPECT_EQ(erro(u"<d>20x1-0y-05</d>"_s, tcDat), u"'20x1' is not a valid integer value"_s);
    EXPECT_EQ(erro(u"<d>2021-0y-0z</d>"_s, tcDat), u"'0y' is not a valid integer value"_s);
    EXPECT_EQ(erro(u"<d>0x/0y/20z1</d>"_s, tcDatVcto), u"'0x' is not a valid integer value"_s);
    EXPECT_EQ(erro(u"<d>2021-03-05T0a:0b:0c</d>"_s, tcDatHor), u"'0a' is not a valid integer value"_s);
    EXPECT_EQ(erro(u"<d>05/0x/2021ab:07:06</d>"_s, tcDatHor), u"'0x' is not a valid integer value"_s);
    EXPECT_EQ(erro(u"<d>2021030a08070b</d>"_s, tcDatHorCFe), u"'0a' is not a valid integer value"_s);
    EXPECT_EQ(erro(u"<d>0a0b06</d>"_s, tcHorCFe), u"'0a' is not a valid integer value"_s);
}

// An extraction from a part of Arquivo, and the levels below it, give what
// they give with that part as Arquivo; the field contents of what it found
// are those of the rule.
TEST(XmlReader, ExtractionFromAPartMatchesThePartAlone)
{
    Gerador g;
    for (int documento = 0; documento < 3000; ++documento) {
        TLeitor l;
        l.Arquivo = g.Texto() + g.Texto() + g.Texto();
        // Runs from -1 to the size of the text, counted from 0, so that a start before the text
        // and one at its end both occur. The size drawn next may also reach past the end.
        const qsizetype inicio = qsizetype(g(uint32_t(l.Arquivo.size() + 2))) - 1;
        const qsizetype tamanho = qsizetype(g(uint32_t(l.Arquivo.size() + 2)));
        // States how the limits are treated: a negative start counts as 0 without shortening the
        // part, and a size that runs past the end stops there.
        const QString parte = CopyRef(l.Arquivo, std::max<qsizetype>(inicio, 0) + 1, std::max<qsizetype>(tamanho, 0));
        const QString tag = g.Nome(), fim = g(4) == 0 ? g.Nome() : tag;
        const int item = int(g(3));
        const QString esperado = ExtraiRef(parte, tag, fim, item);
        ASSERT_EQ(l.rExtraiDaParte(inicio, tamanho, tag, fim, item), esperado)
            << Q(l.Arquivo) << " from " << inicio << " size " << tamanho << " " << Q(tag) << " " << Q(fim);
        // Checked for empty results too, since an extraction that finds nothing has to empty
        // Grupo.
        ASSERT_EQ(l.Grupo, esperado);
        if (esperado.isEmpty())
            continue;
        const QString campo = g.Nome();
        ASSERT_EQ(l.rConteudo(campo).toString(), ConteudoRef(esperado, campo, QString())) << Q(esperado);
        const QString abaixo = g.Nome();
        // The part's result serves as level 1, so level 2 is cut from it and not from Arquivo.
        ASSERT_EQ(l.rExtrai(2, abaixo), ExtraiRef(esperado, abaixo, abaixo, 1)) << Q(esperado) << " " << Q(abaixo);
    }
}

// Plain numbers are read from the text; every other content goes through
// the conversions of any text, with the same results.
TEST(XmlReader, NumbersReadAsTheirTextsConvert)
{
    // Mixes plain numbers with signs, blanks, commas, exponents, a digit beyond ASCII and a value
    // one above the largest int, so that both ways of reading are used.
    const char16_t *conteudos[] = {
        u"0",     u"007",   u"123456789", u"1234567890", u"-5",    u"+5",     u" 12 ",    u"1.5",
        u"-1.5",  u"12.",   u".5",        u"1,5",        u"1.2.3", u"1e3",    u"abc",     u"",
        u"0.1",   u"-0",    u"2147483648", u"1.000000000000000000000000000000000000001", u"\u0661",
    };
    for (const char16_t *c : conteudos) {
        const QString conteudo = QString::fromUtf16(c);
        const QString grupo = u"<v>"_s + conteudo + u"</v>"_s;
        TLeitor l;
        l.Grupo = grupo;
        const QString texto = conteudo.trimmed();
        bool ok = false;
        // The expected values are computed with the general conversions and not written out. For
        // -1.5 the digits alone give 15, and a text without digits, or one too large for an int,
        // gives 0.
        const int inteiro = FisUtil::OnlyNumber(texto).toInt(&ok);
        EXPECT_EQ(l.rCampo(tcInt, u"v"_s).AsInteger(), ok ? inteiro : 0) << Q(conteudo);
        const double decimal = texto.isEmpty() ? 0 : FisUtil::StringToFloatDef(texto, 0);
        // Compared exactly, not within a tolerance: the direct reading must give the very same
        // double.
        EXPECT_EQ(l.rCampo(tcDe2, u"v"_s).AsFloat(), decimal) << Q(conteudo);
        EXPECT_EQ(l.rConteudo(u"v").toString(), texto) << Q(conteudo);
    }
}

// A name's text changed in place, in the same buffer, is the new name.
TEST(XmlReader, ANameChangedInItsBufferIsTheNewName)
{
    TLeitor l;
    l.Grupo = u"<a>1</a><b>2</b><ab>3</ab>"_s;
    // The view refers to this buffer without owning it, so the next calls pass the same address
    // and length with other characters. A reader that recognised a name by its address would go on
    // answering 1.
    char16_t nome[] = u"a";
    EXPECT_EQ(Q(l.rCampo(tcStr, QStringView(nome, 1)).AsString()), "1");
    nome[0] = u'b';
    EXPECT_EQ(Q(l.rCampo(tcStr, QStringView(nome, 1)).AsString()), "2");
    EXPECT_EQ(Q(l.rCampo(tcStr, QStringView(nome, 1)).AsString()), "2");
    nome[0] = u'x';
    EXPECT_EQ(Q(l.rCampo(tcStr, QStringView(nome, 1)).AsString()), "");
    char16_t dois[] = u"ab";
    // The same address with two lengths gives two names, ab and a, so the length has to count as
    // well.
    EXPECT_EQ(Q(l.rCampo(tcStr, QStringView(dois, 2)).AsString()), "3");
    EXPECT_EQ(Q(l.rCampo(tcStr, QStringView(dois, 1)).AsString()), "1");
}
