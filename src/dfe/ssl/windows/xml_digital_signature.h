// TXmlAssinaturaDigital: the XML digital-signature object the MSXML signers
// drive, on libxml2 and the certificate store layer. Given a document that
// holds a signature template, it selects the Signature element by an XPath
// with the namespaces declared in a selection text, fills every reference's
// digest (enveloped signature and inclusive C14N 1.0), signs SignedInfo with
// the key (RSA-SHA1, SHA-256 or SHA-512 as the template names) and, when
// asked, appends the certificates to the key information: those of its
// store, else the key's own.
//
//   TXmlAssinaturaDigital dsig(doc);
//   if (dsig.DefinirAssinatura(".//ds:Signature", "xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\""))
//       dsig.Assinar(chave, certificado, true);
#pragma once

#include "platform/certstore/cert_store.h"
#include "platform/certstore/private_key.h"
#include "platform/certstore/x509_certificate.h"

#include <QString>

struct _xmlDoc;
struct _xmlNode;

class TXmlAssinaturaDigital {
public:
    explicit TXmlAssinaturaDigital(_xmlDoc *doc) : FDoc(doc) {}

    // Selects the first element the XPath finds; false when none.
    bool DefinirAssinatura(const QString &xpath, const QString &selectionNamespaces);
    bool TemAssinatura() const { return FAssinatura != nullptr; }

    // The certificates written into the key information; none: the key's.
    CertStore::TStorePtr Store;

    // False when the template cannot be signed (an unknown algorithm, a
    // reference that is not there, a failed digest or signature).
    bool Assinar(const CertStore::TChavePrivada &chave, const CertStore::TCertificadoX509 &certificado,
                 bool comCertificados);

private:
    _xmlDoc *FDoc;
    _xmlNode *FAssinatura = nullptr;
};
