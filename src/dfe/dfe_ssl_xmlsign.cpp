/*
 * Base of the XML signers: it refuses to sign, validate or verify, and gives its derived classes
 * the text work around a signature. AdicionarSignatureElement puts the unsigned template into the
 * document, AjustarXMLAssinado tidies the text once it is signed, and GetSignDigestAlgorithm reads
 * the digest back from a signature. These work by searching the text, not by parsing it, and
 * report missing parts with EFisDFeException or leave the text as it is.
 */
#include "dfe/dfe_ssl_xmlsign.h"

#include "dfe/dfe_ssl.h"
#include "fiscal/xml/dfe_exception.h"
#include "fiscal/util/fis_util_encoding.h"
#include "fiscal/util/fis_util_xml.h"
#include "fiscal/xml/signature_template.h"

namespace {

// XML bytes as byte text, and back.
QString AsText(const QByteArray &bytes)
{
    return FisUtil::ByteTextOf(bytes);
}

QByteArray AsBytes(const QString &text)
{
    return FisUtil::BytesOfByteText(text);
}

} // namespace

TDFeSSLXmlSignClass::TDFeSSLXmlSignClass(TDFeSSL &ADFeSSL) : FpDFeSSL(ADFeSSL) {}

TDFeSSLXmlSignClass::~TDFeSSLXmlSignClass() = default;

QString TDFeSSLXmlSignClass::ClassName() const
{
    return QStringLiteral("TDFeSSLXmlSignClass");
}

QByteArray TDFeSSLXmlSignClass::Assinar(const QByteArray &, const QString &, const QString &, const QString &,
                                        const QString &, const QString &, const QString &)
{
    throw EFisDFeException(ClassName() + QStringLiteral(".Assinar, não implementado"));
}

bool TDFeSSLXmlSignClass::Validar(const QByteArray &, const QString &, QString &MsgErro)
{
    // Emptied before the throw, so a caller that catches it finds no message from an earlier call.
    MsgErro.clear();
    throw EFisDFeException(QStringLiteral("\"Validar\" não suportado em: ") + ClassName());
}

bool TDFeSSLXmlSignClass::VerificarAssinatura(const QByteArray &, QString &MsgErro, const QString &,
                                              const QString &, const QString &, const QString &,
                                              const QString &)
{
    MsgErro.clear();
    throw EFisDFeException(QStringLiteral("\"ValidarAssinatura\" não suportado em: ") + ClassName());
}

QByteArray TDFeSSLXmlSignClass::AdicionarSignatureElement(const QByteArray &ConteudoXML, bool AddX509Data,
                                                          const QString &docElement, const QString &IdSignature,
                                                          const QString &IdAttr)
{
    QString xml = AsText(ConteudoXML);
    const QString uri = FisDFeUtil::EncontrarURI(xml, docElement, IdAttr);
    const QString endTag = QStringLiteral("</") + docElement + u'>';
    // The last closing tag is taken, so the template lands at the end of the outer element even if
    // the name occurs inside it too.
    const qsizetype pos = xml.lastIndexOf(endTag);
    if (pos < 0)
        throw EFisDFeException(QStringLiteral("Não encontrei final do elemento: ") + endTag);
    const QString idAttribute =
        IdSignature.isEmpty() ? QString() : QStringLiteral(" Id=\"") + IdSignature + u'"';
    xml.insert(pos, FisDFeUtil::SignatureElement(uri, AddX509Data, idAttribute, FpDFeSSL.SSLDgst));
    return AsBytes(xml);
}

// The steps build on one another: line breaks go first, then the certificate is put in place, and
// the blanks are removed last so that the inserted text is covered as well.
QByteArray TDFeSSLXmlSignClass::AjustarXMLAssinado(const QByteArray &ConteudoXML, const QByteArray &X509DER)
{
    QByteArray xml = ConteudoXML;
    // A declaration that does not say UTF-8 is dropped rather than corrected.
    if (!FisUtil::XmlEhUTF8(AsText(xml)))
        xml = AsBytes(FisUtil::RemoverDeclaracaoXML(AsText(xml)));
    xml.replace('\n', QByteArray());
    xml.replace('\r', QByteArray());

    const QByteArray kSigValue("<SignatureValue>");
    // The last SignatureValue marks the signature to tidy; earlier signatures keep their
    // certificates and blanks.
    const qsizetype sig = xml.lastIndexOf(kSigValue);
    if (sig >= 0) {
        const QByteArray kCert("<X509Certificate>");
        const QByteArray kCertEnd("</X509Certificate>");
        if (!X509DER.isEmpty()) {
            const QByteArray cert = kCert + X509DER + kCertEnd;
            const qsizetype data = xml.indexOf("<X509Data>", sig);
            const qsizetype dataEnd = xml.lastIndexOf("</X509Data>");
            if (data >= 0 && dataEnd > data) {
                // The sizeof counts the closing zero of the literal, so 1 is taken off and from
                // points just past the 10 characters of <X509Data>. The new certificate replaces
                // all the old content.
                const qsizetype from = data + qsizetype(sizeof("<X509Data>") - 1);
                xml.replace(from, dataEnd - from, cert);
            } else {
                // Without X509Data, the content of KeyInfo is replaced by a new one. Each search
                // starts only if the one before it succeeded, and a missing KeyInfo leaves the
                // text unchanged.
                const qsizetype key = xml.indexOf("<KeyInfo", sig);
                const qsizetype keyOpenEnd = key < 0 ? -1 : xml.indexOf('>', key);
                const qsizetype keyEnd = keyOpenEnd < 0 ? -1 : xml.indexOf("</KeyInfo>", keyOpenEnd);
                if (keyEnd >= 0)
                    xml.replace(keyOpenEnd + 1, keyEnd - keyOpenEnd - 1,
                                QByteArray("<X509Data>") + cert + QByteArray("</X509Data>"));
            }
        } else {
            const qsizetype first = xml.indexOf(kCert, sig);
            const qsizetype last = xml.lastIndexOf(kCert);
            // Cuts from the first certificate tag up to the last. With CA followed by MINE, CA
            // goes and MINE stays; a single certificate has first equal to last and is not
            // touched.
            if (first >= 0 && last > first)
                xml.remove(first, last - first);
        }
    }

    // No blanks in the signature value and the key info.
    const qsizetype from = xml.lastIndexOf(kSigValue);
    if (from >= 0) {
        const qsizetype to = xml.indexOf("</KeyInfo>", from);
        const qsizetype end = to < 0 ? xml.size() : to;
        QByteArray part = xml.mid(from, end - from);
        part.replace(' ', QByteArray());
        part.replace('\t', QByteArray());
        xml.replace(from, end - from, part);
    }
    return xml;
}

// Gives the start and length of the first <?...?> block, or a length of 0 when there is none. For
// "<?xml?><a/>" the end mark is at 5, so the result is {0, 7}.
std::pair<qsizetype, qsizetype> TDFeSSLXmlSignClass::PosicaoDeclaracao(const QByteArray &xml)
{
    const qsizetype start = xml.indexOf("<?");
    const qsizetype end = start < 0 ? -1 : xml.indexOf("?>", start + 2);
    if (end < 0)
        return {0, 0};
    return {start, end + 2 - start};
}

TSSLDgst TDFeSSLXmlSignClass::GetSignDigestAlgorithm(const QByteArray &SignatureNode)
{
    static const QByteArray kDSig("http://www.w3.org/2000/09/xmldsig#");
    static const QByteArray kDSigMore("http://www.w3.org/2001/04/xmldsig-more#");

    QByteArray name;
    bool found = false;
    const qsizetype method = SignatureNode.indexOf("SignatureMethod");
    const qsizetype tagEnd = method < 0 ? -1 : SignatureNode.indexOf('>', method);
    if (tagEnd >= 0) {
        // The search is limited to this one tag, so the Algorithm of a later element, such as the
        // digest method, cannot be taken by mistake.
        const QByteArray tag = SignatureNode.mid(method, tagEnd - method);
        for (const QByteArray &ns : {kDSig, kDSigMore}) {
            const qsizetype at = tag.indexOf("Algorithm=\"" + ns);
            const qsizetype at1 = at >= 0 ? at : tag.indexOf("Algorithm='" + ns);
            if (at1 < 0)
                continue;
            // "Algorithm=" has 10 characters, so the quote stands at offset 10 and the address
            // starts at 11. The same quote character must close the value.
            const char quote = tag.at(at1 + 10);
            const qsizetype start = at1 + 11 + ns.size();
            const qsizetype close = tag.indexOf(quote, start);
            if (close < 0)
                continue;
            name = tag.mid(start, close - start).toLower();
            found = true;
            break;
        }
    }
    if (!found)
        throw EFisDFeException(QStringLiteral("Não foi possivel recuperar o \"Digest Algorithm\" do XML"));
    if (name == "rsa-sha1")
        return dgstSHA1;
    if (name == "rsa-sha256")
        return dgstSHA256;
    if (name == "rsa-sha512")
        return dgstSHA512;
    throw EFisDFeException(QStringLiteral("Digest Algorithm, \"") + QString::fromLatin1(name) +
                           QStringLiteral("\" não suportado"));
}
