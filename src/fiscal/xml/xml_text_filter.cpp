#include "fiscal/xml/xml_text_filter.h"

#include "fiscal/core/cp1252.h"
#include "fiscal/util/fis_util_encoding.h"
#include "fiscal/util/fis_util_hex.h"
#include "fiscal/util/fis_util_text.h"
#include "fiscal/util/fis_util_xml.h"
#include "fiscal/core/text_trim.h"

namespace pcnAuxiliar {

namespace {

// Runs of two or more blanks become one.
QString ColapsarBrancos(const QString &s)
{
    if (!s.contains(u"  "))
        return s;
    QString r;
    r.reserve(s.size());
    for (QChar c : s)
        if (c != u' ' || r.isEmpty() || r.back() != u' ')
            r.append(c);
    return r;
}

// The character of a hexadecimal reference's digits, or empty when they are
// not a valid code point.
QString CaractereHexadecimal(QStringView digitos)
{
    if (digitos.isEmpty() || digitos.size() > 6)
        return QString();
    char32_t codigo = 0;
    for (QChar c : digitos) {
        const int v = FisUtil::HexDigitValue(c);
        if (v < 0)
            return QString();
        codigo = codigo * 16 + char32_t(v);
    }
    if (codigo == 0 || codigo > 0x10FFFF || (codigo >= 0xD800 && codigo <= 0xDFFF))
        return QString();
    return QString::fromUcs4(&codigo, 1);
}

} // namespace

QString FiltrarTextoXML(bool retirarEspacos, const QString &texto, bool retirarAcentos, bool substituirQuebrasLinha,
                        const QString &quebraDeLinha)
{
    QString r = retirarAcentos ? FisUtil::TiraAcentos(texto) : texto;
    r = FisUtil::ParseText(ToCp1252(r), false, false);
    if (retirarEspacos)
        r = ColapsarBrancos(r);
    if (substituirQuebrasLinha)
        r = FisUtil::ChangeLineBreak(r, quebraDeLinha);
    return Trim(r);
}

QString ReverterFiltroTextoXML(const QString &texto)
{
    QString r = texto;
    const qsizetype cdata = r.indexOf(u"<![CDATA[");
    if (cdata >= 0) {
        r.remove(cdata, 9);
        const qsizetype fim = r.indexOf(u"]]>");
        if (fim >= 0)
            r.remove(fim, 3);
        return Trim(r);
    }

    r.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    r.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    r.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    r.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    r.replace(QStringLiteral("&#39;"), QStringLiteral("'"));

    // Each "&#x...;" reference (to the end when it lacks ";") is replaced,
    // everywhere it occurs, by its character, or by its digits when they are
    // not a code point.
    for (qsizetype p = r.indexOf(u"&#x"); p >= 0; p = r.indexOf(u"&#x")) {
        const qsizetype pontoVirgula = r.indexOf(u';', p + 3);
        const qsizetype fim = pontoVirgula >= 0 ? pontoVirgula + 1 : r.size();
        const QString referencia = r.mid(p, fim - p);
        const QStringView digitos = QStringView(referencia).mid(3, referencia.size() - 3 - (pontoVirgula >= 0 ? 1 : 0));
        QString caractere = CaractereHexadecimal(digitos);
        if (caractere.isEmpty())
            caractere = digitos.toString();
        r.replace(referencia, caractere);
    }
    return Trim(r);
}

} // namespace pcnAuxiliar
