// The XML Signature block that closes a signed document: the four values
// the signer produced, written back as the Signature element (RSA-SHA1,
// enveloped, Canonical XML 1.0, certificate included).
//
//   pcnSignature::TSignature s;
//   s.URI = "#NFe3521...";
//   s.DigestValue = ...; s.SignatureValue = ...; s.X509Certificate = ...;
//   s.GerarXML();
//   xml += s.Gerador.ArquivoFormatoXML;
#pragma once

#include "fiscal/xml/xml_writer.h"

#include <QString>

namespace pcnSignature {

class TSignature {
public:
    // Bounds of the three values; a certificate is some 2,000 to 3,000
    // Base64 characters.
    static constexpr int kMaxValor = 999;
    static constexpr int kMaxCertificado = 32767;

    // Writes the element into Gerador.ArquivoFormatoXML (emptied first); true
    // when the writer's alert list is empty.
    bool GerarXML();
    // Copies the four values.
    void Assign(const TSignature &Source);

    QString URI;
    QString DigestValue;
    QString SignatureValue;
    QString X509Certificate;
    pcnGerador::TGerador Gerador;
};

} // namespace pcnSignature
