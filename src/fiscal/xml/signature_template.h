// The empty XML Signature element that the signers fill, the search of the
// signed element's Id and the test whether an XML is signed already.
//
//   QString uri = FisDFeUtil::EncontrarURI(xml, "infNFe");     // "NFe3521..."
//   QString sig = FisDFeUtil::SignatureElement(uri, true);     // "<Signature xmlns=..."
//   bool done = FisDFeUtil::XmlEstaAssinado(xml);
#pragma once

#include "fiscal/xml/ssl_digest.h"

#include <QString>

namespace FisDFeUtil {

inline constexpr char16_t kXmlDSigNamespace[] = u"http://www.w3.org/2000/09/xmldsig#";
inline constexpr char16_t kC14N10[] = u"http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
inline constexpr char16_t kEnvelopedSignature[] = u"http://www.w3.org/2000/09/xmldsig#enveloped-signature";
inline constexpr char16_t kRsaSha1[] = u"http://www.w3.org/2000/09/xmldsig#rsa-sha1";
inline constexpr char16_t kSha1[] = u"http://www.w3.org/2000/09/xmldsig#sha1";

// One line, no blanks between elements; `idSignature` is written as it
// stands inside the Signature start tag (e.g. ` Id="x"`, or nothing).
// dgstSHA256 and dgstSHA512 choose those algorithms, any other kind SHA-1.
QString SignatureElement(const QString &uri, bool addX509Data, const QString &idSignature = QString(),
                         TSSLDgst digest = dgstSHA1);
// The value of the element's Id attribute (attribute name empty: "Id");
// empty when the element or the attribute is absent. Raises
// EFisDFeException when a quote is missing.
QString EncontrarURI(const QString &xml, const QString &docElement = QString(),
                     const QString &idAttribute = QString());
// The lower-cased XML contains "<signature".
bool XmlEstaAssinado(const QString &xml);

} // namespace FisDFeUtil
