/*
 * Moves XML between ordinary text and a QString that carries each UTF-8 byte as one ANSI
 * character, and codes texts with entities. The converters tell the two forms apart by the UTF-8
 * declaration: ConverteXMLtoUTF8 puts it in front, ConverteXMLtoNativeString takes it off, and
 * both ask XmlEhUTF8 first, so input already in the wanted form comes back unchanged. ParseText
 * works on raw bytes and looks at no declaration.
 */
#include "fiscal/util/fis_util_xml.h"

#include "fiscal/core/cp1252.h"
#include "fiscal/util/fis_util_encoding.h"
#include "fiscal/util/fis_util_text.h"
#include "fiscal/core/text_trim.h"

namespace FisUtil {

namespace {

// Its 38 characters fit in the 50 that XmlEhUTF8 reads, which is how converted output is
// recognised later.
const QString Utf8Declaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

struct Entity {
    const char16_t *code;
    const char16_t *text;
};

// Decoding order: "&amp;" first, "&apos;" last.
constexpr Entity Entities[] = {
    {u"&amp;", u"&"},       {u"&lt;", u"<"},        {u"&gt;", u">"},        {u"&quot;", u"\""},
    {u"&#39;", u"'"},       {u"&aacute;", u"á"},    {u"&Aacute;", u"Á"},    {u"&acirc;", u"â"},
    {u"&Acirc;", u"Â"},     {u"&atilde;", u"ã"},    {u"&Atilde;", u"Ã"},    {u"&agrave;", u"à"},
    {u"&Agrave;", u"À"},    {u"&eacute;", u"é"},    {u"&Eacute;", u"É"},    {u"&ecirc;", u"ê"},
    {u"&Ecirc;", u"Ê"},     {u"&iacute;", u"í"},    {u"&Iacute;", u"Í"},    {u"&oacute;", u"ó"},
    {u"&Oacute;", u"Ó"},    {u"&otilde;", u"õ"},    {u"&Otilde;", u"Õ"},    {u"&ocirc;", u"ô"},
    {u"&Ocirc;", u"Ô"},     {u"&uacute;", u"ú"},    {u"&Uacute;", u"Ú"},    {u"&uuml;", u"ü"},
    {u"&Uuml;", u"Ü"},      {u"&ccedil;", u"ç"},    {u"&Ccedil;", u"Ç"},    {u"&apos;", u"'"},
};

} // namespace

bool XmlEhUTF8(const QString &xml)
{
    const QString head = AsciiLowerCase(xml.left(50));
    const qsizetype encoding = head.indexOf(QLatin1String("encoding"));
    if (encoding < 0)
        return false;
    // A missing "utf-8" gives -1, which is below any found position. In the declaration above
    // "encoding" is at 20 and "utf-8" at 30.
    return head.indexOf(QLatin1String("utf-8")) > encoding;
}

QString ConverteXMLtoUTF8(const QString &xml)
{
    if (XmlEhUTF8(xml))
        return xml;
    // A leading declaration of another encoding would be left as a second one.
    const QString body = TrimLeft(xml).startsWith(QLatin1String("<?xml")) ? RemoverDeclaracaoXML(xml) : xml;
    // ASCII is its own UTF-8 and reads back as itself.
    if (EhAscii(body))
        return Utf8Declaration + body;
    // Each byte becomes one character, so "ç" (C3 A7) turns into the two characters "Ã§".
    return Utf8Declaration + FromCp1252(NativeStringToUTF8(body));
}

QString ConverteXMLtoNativeString(const QString &xml)
{
    if (!XmlEhUTF8(xml))
        return xml;
    return RemoverDeclaracaoXML(UTF8ToNativeString(ToCp1252(xml)));
}

QString ObtemDeclaracaoXML(const QString &xml)
{
    const qsizetype start = xml.indexOf(QLatin1String("<?"));
    if (start < 0)
        return QString();
    // Starting past the "<?" keeps its "?" from also closing the declaration, as it would in
    // "<?>".
    const qsizetype end = xml.indexOf(QLatin1String("?>"), start + 2);
    if (end < 0)
        return QString();
    return xml.mid(start, end + 2 - start);
}

QString RemoverDeclaracaoXML(const QString &xml)
{
    const QString declaration = ObtemDeclaracaoXML(xml);
    if (declaration.isEmpty())
        return xml;
    QString out = xml;
    // Removing by position takes out one occurrence; an identical one later in the text stays.
    out.remove(out.indexOf(declaration), declaration.size());
    return out;
}

QString ParseText(const QByteArray &text, bool decode, bool isUtf8)
{
    if (!decode) {
        QString out = AnsiToNativeString(text);
        // The ampersand goes first, or the entities added below would be encoded again and "<"
        // would end as "&amp;lt;".
        out.replace(u'&', QLatin1String("&amp;"));
        out.replace(u'<', QLatin1String("&lt;"));
        out.replace(u'>', QLatin1String("&gt;"));
        out.replace(u'"', QLatin1String("&quot;"));
        out.replace(u'\'', QLatin1String("&#39;"));
        return out;
    }
    QString out = DecodeToString(text, isUtf8);
    if (!out.contains(u'&'))
        return out;
    // Each pass works on the result of the earlier ones, so "&amp;lt;" becomes "&lt;" and then
    // "<".
    for (const Entity &e : Entities) {
        const QStringView code(e.code), plain(e.text);
        out.replace(code.data(), code.size(), plain.data(), plain.size());
    }
    return out;
}

} // namespace FisUtil
