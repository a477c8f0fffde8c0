// TDFeSSLXmlSignLibXml2: the XML signer and schema validator chosen by
// xsLibXml2. Signs with an enveloped W3C XML Signature (inclusive C14N 1.0
// without comments; the digest and the RSA value come from the facade's
// CalcHash, so from whichever certificate back-end is chosen; the
// certificate is the facade's DERBase64) and validates against an XSD file.
// A text already in the form the library writes is signed on the text
// itself (serialized_text.h), to the same bytes.
//
//   TDFeSSL ssl;  // with a certificate back-end and its certificate
//   ssl.SetSSLXmlSignLib(xsLibXml2);
//   QByteArray signedNFe = ssl.Assinar(nfe, "NFe", "infNFe");
//   QString why;
//   bool ok = ssl.Validar(signedNFe, schemasDir + "/nfe_v4.00.xsd", why);
#pragma once

#include "dfe/dfe_ssl_xmlsign.h"

#include <optional>

class TDFeSSLXmlSignLibXml2 : public TDFeSSLXmlSignClass {
public:
    explicit TDFeSSLXmlSignLibXml2(TDFeSSL &ADFeSSL);

    QString ClassName() const override;

    // The document with one signature of `infElement` as the last child of
    // `docElement` (an old signature is removed first); no line breaks.
    QByteArray Assinar(const QByteArray &ConteudoXML, const QString &docElement, const QString &infElement,
                       const QString &SignatureNode, const QString &SelectionNamespaces,
                       const QString &IdSignature, const QString &IdAttr) override;
    // False with "<code> - <message>" of the last schema error, or the
    // reason the document or schema could not be read; never raises for them.
    bool Validar(const QByteArray &ConteudoXML, const QString &ArqSchema, QString &MsgErro) override;

    // An existing signature is always sought as "Signature" in the XML
    // Signature namespace, whatever the caller gave.
    virtual void VerificarValoresPadrao(QString &SignatureNode, QString &SelectionNamespaces);

private:
    void IniciarLibXml2();
    std::optional<QByteArray> AssinarTexto(const QByteArray &xml, bool declarouUTF8, const QString &docElement,
                                           const QString &infElement, const QString &IdSignature,
                                           const QString &IdAttr);

    bool FLibXml2Iniciada = false;
};
