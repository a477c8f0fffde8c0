/*
 * Builds the unsigned Signature element as text and answers two questions about an XML by plain
 * text search, without parsing it. A caller typically takes the Id from EncontrarURI and hands it
 * to SignatureElement, which adds the "#". The signature test is tuned for long documents and
 * walks backwards from one "<" to the one before it.
 */
#include "fiscal/xml/signature_template.h"

#include "fiscal/xml/dfe_exception.h"

#include <bit>
#include <cstring>

namespace FisDFeUtil {

namespace {

// The blank before "/>" does not affect a signature, since canonicalization rewrites empty
// elements as a start and an end tag.
QString Algoritmo(QStringView elemento, QStringView algoritmo)
{
    return u'<' + elemento.toString() + QStringLiteral(" Algorithm=\"") + algoritmo.toString() +
           QStringLiteral("\" />");
}

// The last "<" before `fim`, or -1: its low byte found by the library's
// byte search, the high one then checked.
qsizetype UltimoMenor(QStringView texto, qsizetype fim)
{
    // The byte search relies on the low byte coming first: "<" is then 3C 00, starting at an even
    // offset.
    static_assert(std::endian::native == std::endian::little);
    const auto *inicio = reinterpret_cast<const unsigned char *>(texto.utf16());
    for (std::size_t n = std::size_t(fim) * 2; n > 0;) {
        const auto *b = static_cast<const unsigned char *>(memrchr(inicio, '<', n));
        if (!b)
            return -1;
        // The next search covers only the bytes before this hit. An odd offset is the high byte of
        // some other character, and the parity test comes first so that b[1] is read only where a
        // high byte exists.
        n = std::size_t(b - inicio);
        if (n % 2 == 0 && b[1] == 0)
            return qsizetype(n / 2);
    }
    return -1;
}

} // namespace

QString SignatureElement(const QString &uri, bool addX509Data, const QString &idSignature, TSSLDgst digest)
{
    QStringView metodoAssinatura = kRsaSha1;
    QStringView metodoDigest = kSha1;
    if (digest == dgstSHA256) {
        metodoAssinatura = u"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256";
        metodoDigest = u"http://www.w3.org/2001/04/xmlenc#sha256";
    } else if (digest == dgstSHA512) {
        metodoAssinatura = u"http://www.w3.org/2001/04/xmldsig-more#rsa-sha512";
        metodoDigest = u"http://www.w3.org/2001/04/xmlenc#sha512";
    }

    QString r;
    r.reserve(900);
    r += QStringLiteral("<Signature xmlns=\"") + QString::fromUtf16(kXmlDSigNamespace) + u'"' + idSignature + u'>';
    r += QStringLiteral("<SignedInfo>");
    r += Algoritmo(u"CanonicalizationMethod", kC14N10);
    r += Algoritmo(u"SignatureMethod", metodoAssinatura);
    // An empty uri gives URI="", which in XML Signature refers to the whole document.
    r += QStringLiteral("<Reference URI=\"") + (uri.isEmpty() ? QString() : u'#' + uri) + QStringLiteral("\">");
    r += QStringLiteral("<Transforms>");
    r += Algoritmo(u"Transform", kEnvelopedSignature);
    r += Algoritmo(u"Transform", kC14N10);
    r += QStringLiteral("</Transforms>");
    r += Algoritmo(u"DigestMethod", metodoDigest);
    r += QStringLiteral("<DigestValue></DigestValue>");
    r += QStringLiteral("</Reference></SignedInfo><SignatureValue></SignatureValue>");
    r += QStringLiteral("<KeyInfo>");
    if (addX509Data)
        r += QStringLiteral("<X509Data><X509Certificate></X509Certificate></X509Data>");
    r += QStringLiteral("</KeyInfo>");
    r += QStringLiteral("</Signature>");
    return r;
}

QString EncontrarURI(const QString &xml, const QString &docElement, const QString &idAttribute)
{
    const QString atributo = idAttribute.isEmpty() ? QStringLiteral("Id") : idAttribute;

    qsizetype inicio = 0;
    if (!docElement.isEmpty()) {
        inicio = xml.indexOf(u'<' + docElement);
        if (inicio < 0)
            return QString();
    }
    const qsizetype posAtributo = xml.indexOf(atributo + u'=', inicio);
    if (posAtributo < 0)
        return QString();

    // The opening quote is looked for from the second character after the
    // attribute's start.
    const qsizetype aspaInicial = xml.indexOf(u'"', posAtributo + 2);
    if (aspaInicial < 0)
        throw EFisDFeException(QStringLiteral("Não encontrei inicio do URI: aspas inicial"));
    const qsizetype aspaFinal = xml.indexOf(u'"', aspaInicial + 1);
    if (aspaFinal < 0)
        throw EFisDFeException(QStringLiteral("Não encontrei inicio do URI: aspas final"));
    // In <a Id="A"> the attribute starts at 3 and the quotes stand at 6 and 8, so one character is
    // taken from 7.
    return xml.mid(aspaInicial + 1, aspaFinal - aspaInicial - 1);
}

bool XmlEstaAssinado(const QString &xml)
{
    // Searched from the end, where a signed document holds its signature:
    // the name after each "<", compared in any case ("<" folds to no other
    // character).
    constexpr QLatin1StringView nome("signature");
    const QStringView texto(xml);
    for (qsizetype at = UltimoMenor(texto, texto.size()); at >= 0; at = UltimoMenor(texto, at)) {
        // Nine characters must follow the "<". The loop goes on when they don't, because an
        // earlier "<" has more text after it.
        if (texto.size() - at <= nome.size())
            continue;
        // No ASCII character but S and s folds to s.
        const char16_t primeira = texto[at + 1].unicode();
        // Setting bit 0x20 lowers an ASCII letter, so most tags are dismissed without the slower
        // comparison below.
        if (primeira < 0x80 && (primeira | 0x20) != u's')
            continue;
        if (texto.sliced(at + 1, nome.size()).compare(nome, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace FisDFeUtil
