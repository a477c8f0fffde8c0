/*
 * Escapes the attribute values of a start-tag text in one pass from left to right and copies
 * everything else as it stands. AnexarAtributosEscapados looks for the next name="..." pair, lets
 * FimDeValor judge which quote closes the value, and hands the value to AnexarEscapado. The
 * helpers share no state; they work on the text and a position and report failure as -1 or false.
 * At the first stretch that is not a pair the pass stops, and the remainder is appended unescaped.
 */
#include "fiscal/xml/xml_attribute_escape.h"

#include "fiscal/util/fis_util_hex.h"
#include "fiscal/util/fis_util_text.h"

namespace pcnGerador {

namespace {

bool Branco(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

bool CaracterDeNome(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u':' || c == u'-' || c == u'.';
}

qsizetype PularBrancos(const QString &s, qsizetype i)
{
    while (i < s.size() && Branco(s[i]))
        ++i;
    return i;
}

// Position of the quote that opens the value of a name="..." pair at i, or -1.
qsizetype AberturaDeAtributo(const QString &s, qsizetype i)
{
    const qsizetype inicioNome = i;
    while (i < s.size() && CaracterDeNome(s[i]))
        ++i;
    // A pair needs a name, so a lone ="x" is refused.
    if (i == inicioNome)
        return -1;
    i = PularBrancos(s, i);
    if (i >= s.size() || s[i] != u'=')
        return -1;
    // Blanks are accepted on both sides of the equals sign.
    i = PularBrancos(s, i + 1);
    if (i >= s.size() || (s[i] != u'"' && s[i] != u'\''))
        return -1;
    return i;
}

// True when what follows a closing quote at `j` ends the value.
bool FimDeValor(const QString &s, qsizetype j)
{
    qsizetype k = PularBrancos(s, j + 1);
    if (k >= s.size())
        return true;
    if ((s[k] == u'/' || s[k] == u'?') && PularBrancos(s, k + 1) >= s.size())
        return true;
    // The blank between pairs is required. In a="x" b="y" the quote after x ends the value; in
    // a="x"b="y" it does not, and the value runs on to the last quote as x"b="y, with its inner
    // quotes escaped.
    return k > j + 1 && AberturaDeAtributo(s, k) >= 0;
}

// A predefined entity or a numeric character reference starts at i.
bool ReferenciaValida(QStringView v, qsizetype i)
{
    static constexpr QStringView kEntidades[] = {u"&amp;", u"&lt;", u"&gt;", u"&quot;", u"&apos;"};
    for (QStringView e : kEntidades)
        if (v.mid(i).startsWith(e))
            return true;
    if (!v.mid(i).startsWith(u"&#"))
        return false;
    qsizetype k = i + 2;
    const bool hexa = k < v.size() && v[k] == u'x';
    if (hexa)
        ++k;
    const qsizetype inicio = k;
    // ASCII digits only: another script's digits make no character reference.
    while (k < v.size() && (hexa ? FisUtil::HexDigitValue(v[k]) >= 0 : FisUtil::CharIsNum(v[k])))
        ++k;
    // "&#65;" and "&#x41;" pass; "&#;" fails for want of digits and "&#65" for want of the
    // semicolon, so AnexarEscapado escapes their ampersand.
    return k > inicio && k < v.size() && v[k] == u';';
}

// Unchanged characters are copied in whole runs, broken only at a character to replace, so a value
// with nothing to escape is appended in one step at the end.
void AnexarEscapado(QString &out, QStringView valor, QChar aspa)
{
    qsizetype inicio = 0; // start of the run not yet appended
    for (qsizetype i = 0; i < valor.size(); ++i) {
        const QChar c = valor[i];
        QStringView troca;
        if (c == u'<')
            troca = u"&lt;";
        else if (c == u'>')
            troca = u"&gt;";
        else if (c == u'&' && !ReferenciaValida(valor, i))
            troca = u"&amp;";
        else if (c == aspa)
            troca = aspa == u'"' ? u"&quot;" : u"&#39;";
        else
            continue;
        out += valor.mid(inicio, i - inicio);
        out += troca;
        inicio = i + 1;
    }
    out += valor.mid(inicio);
}

} // namespace

QString EscaparAtributos(const QString &tagTexto, QList<AtributoXML> *atributos, bool comNomeDaTag)
{
    // Without "=" there can be no pair, so the attribute list is left untouched as well.
    if (!tagTexto.contains(u'=')) // no attributes: the common case
        return tagTexto;
    QString out;
    out.reserve(tagTexto.size() + 16);
    AnexarAtributosEscapados(out, tagTexto, atributos, comNomeDaTag);
    return out;
}

void AnexarAtributosEscapados(QString &out, const QString &tagTexto, QList<AtributoXML> *atributos, bool comNomeDaTag)
{
    const QString &s = tagTexto;
    qsizetype i = 0;
    if (comNomeDaTag) {
        // The tag name runs to the first blank and is copied without escaping.
        while (i < s.size() && !Branco(s[i]))
            ++i;
        out += QStringView(s).left(i);
    }

    while (i < s.size()) {
        const qsizetype inicioNome = PularBrancos(s, i);
        // Pairs are separated by blanks; the first of a bare list needs none.
        const bool separado = inicioNome > i || (i == 0 && !comNomeDaTag);
        const qsizetype aspaInicial = separado ? AberturaDeAtributo(s, inicioNome) : -1;
        if (aspaInicial < 0)
            break;
        const QChar aspa = s[aspaInicial];

        qsizetype aspaFinal = -1;
        for (qsizetype j = s.indexOf(aspa, aspaInicial + 1); j >= 0; j = s.indexOf(aspa, j + 1)) {
            // Kept even when FimDeValor refuses it: if no quote qualifies, the last one found
            // closes the value.
            aspaFinal = j;
            if (FimDeValor(s, j))
                break;
        }
        if (aspaFinal < 0)
            break;

        const QStringView valor = QStringView(s).mid(aspaInicial + 1, aspaFinal - aspaInicial - 1);
        out += QStringView(s).mid(i, aspaInicial + 1 - i);
        AnexarEscapado(out, valor, aspa);
        out += aspa;
        if (atributos) {
            qsizetype fimNome = inicioNome;
            while (fimNome < s.size() && CaracterDeNome(s[fimNome]))
                ++fimNome;
            atributos->append({s.mid(inicioNome, fimNome - inicioNome), valor.toString()});
        }
        // Resuming right after the closing quote leaves the separating blanks in front of the next
        // pair, where the check for separado expects them.
        i = aspaFinal + 1;
    }
    out += QStringView(s).mid(i);
}

} // namespace pcnGerador
