// TDFeSSLXmlSignClass: the contract of the XML signers and schema validators,
// the base every signer extends (its operations raise "não implementado" /
// "não suportado em: " with the class name), and the text utilities the
// signers share: inserting the empty signature template, tidying a signed
// text and reading the signature's digest algorithm.
//
//   QByteArray withTemplate = signer.AdicionarSignatureElement(xml, true, "NFe");
//   QByteArray tidy = signer.AjustarXMLAssinado(signed, derBase64);
#pragma once

#include "dfe/dfe_ssl_types.h"

#include <QByteArray>
#include <QString>

#include <utility>

class TDFeSSL;

class TDFeSSLXmlSignClass {
public:
    explicit TDFeSSLXmlSignClass(TDFeSSL &ADFeSSL);
    virtual ~TDFeSSLXmlSignClass();
    TDFeSSLXmlSignClass(const TDFeSSLXmlSignClass &) = delete;
    TDFeSSLXmlSignClass &operator=(const TDFeSSLXmlSignClass &) = delete;

    virtual QString ClassName() const;

    // The document (UTF-8 bytes) with an enveloped signature of `infElement`
    // (identified by the attribute `IdAttr`, "Id" when empty) placed at the
    // end of `docElement`.
    virtual QByteArray Assinar(const QByteArray &ConteudoXML, const QString &docElement,
                               const QString &infElement, const QString &SignatureNode,
                               const QString &SelectionNamespaces, const QString &IdSignature,
                               const QString &IdAttr);
    // True when the document is valid against the XSD file; else false with
    // the reasons in MsgErro.
    virtual bool Validar(const QByteArray &ConteudoXML, const QString &ArqSchema, QString &MsgErro);
    virtual bool VerificarAssinatura(const QByteArray &ConteudoXML, QString &MsgErro,
                                     const QString &infElement, const QString &SignatureNode,
                                     const QString &SelectionNamespaces, const QString &IdSignature,
                                     const QString &IdAttr);

    // The empty signature template for the Id of `docElement` (attribute
    // `IdAttr`) inserted before the last "</docElement>"; `IdSignature`, when
    // given, becomes the Id of the Signature element. Raises
    // "Não encontrei final do elemento: </docElement>" when that tag is missing.
    QByteArray AdicionarSignatureElement(const QByteArray &ConteudoXML, bool AddX509Data,
                                         const QString &docElement, const QString &IdSignature = QString(),
                                         const QString &IdAttr = QString());
    // Tidies a signer's output: drops a declaration that is not UTF-8 and
    // every line break, sets the certificate of the KeyInfo (`X509DER`, Base64
    // DER) or keeps only the last one, and removes the blanks of the
    // signature value and key info.
    QByteArray AjustarXMLAssinado(const QByteArray &ConteudoXML, const QByteArray &X509DER = QByteArray());
    // The XML declaration of the bytes as ObtemDeclaracaoXML finds it in
    // their byte text (the first "<?" through the next "?>"): its start and
    // length; a length of 0 when there is none.
    static std::pair<qsizetype, qsizetype> PosicaoDeclaracao(const QByteArray &xml);
    // The digest of the SignatureMethod algorithm of a signature text.
    TSSLDgst GetSignDigestAlgorithm(const QByteArray &SignatureNode);

protected:
    TDFeSSL &FpDFeSSL;
};
