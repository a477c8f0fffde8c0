// The MSXML signers: TDFeSSLXmlSignMsXml (chosen by xsMsXml) signs with the
// XML digital-signature object and the key of the facade's certificate
// context, and validates against an XSD file; TDFeSSLXmlSignMsXmlCapicom
// (xsMsXmlCapicom, the presets libCapicom and libCapicomSoap) signs with the
// key and the certificate store of the CAPICOM back-end. The signature
// object, the document and the schemas are libxml2's here, the keys the
// certificate store layer's.
//
//   TDFeSSL ssl;
//   ssl.SetSSLCryptLib(cryCapicom);
//   ssl.SetSSLXmlSignLib(xsMsXmlCapicom);
//   QByteArray signedNFe = ssl.Assinar(nfe, "NFe", "infNFe");
#pragma once

#include "dfe/dfe_ssl_xmlsign.h"
#include "platform/certstore/cert_store.h"
#include "platform/certstore/private_key.h"

#include <functional>

class TDFeSSLXmlSignMsXml : public TDFeSSLXmlSignClass {
public:
    using TDFeSSLXmlSignClass::TDFeSSLXmlSignClass;

    QString ClassName() const override;

    QByteArray Assinar(const QByteArray &ConteudoXML, const QString &docElement, const QString &infElement,
                       const QString &SignatureNode, const QString &SelectionNamespaces,
                       const QString &IdSignature, const QString &IdAttr) override;
    // False with "Não foi possível carregar o arquivo.\r\nErr: ..., Lin: ...,
    // Pos: ... - ..." for text that does not load, or with the validation's
    // reason.
    bool Validar(const QByteArray &ConteudoXML, const QString &ArqSchema, QString &MsgErro) override;

    // An empty SignatureNode becomes ".//ds:Signature"; SelectionNamespaces
    // gets the declaration of the ds prefix first.
    virtual void VerificarValoresPadrao(QString &SignatureNode, QString &SelectionNamespaces);

protected:
    // What the two signers do differently.
    struct TModoAssinatura {
        const char *semAssinatura;         // message when no signature node is found
        std::function<CertStore::TChavePrivada()> chave;  // raises its own message
        CertStore::TCertificadoX509 certificado;
        CertStore::TStorePtr store;        // certificates of the key information
        QByteArray certificadoAjuste;      // DER Base64 for AjustarXMLAssinado
    };
    QByteArray AssinarDocumento(const QByteArray &ConteudoXML, const QString &docElement,
                                const QString &SignatureNode, const QString &SelectionNamespaces,
                                const QString &IdSignature, const QString &IdAttr,
                                const std::function<TModoAssinatura()> &modo);
};

class TDFeSSLXmlSignMsXmlCapicom : public TDFeSSLXmlSignMsXml {
public:
    using TDFeSSLXmlSignMsXml::TDFeSSLXmlSignMsXml;

    QString ClassName() const override;

    // Raises "Erro de configuração. SSLCryptClass não é TDFeCapicom" with any
    // other certificate back-end.
    QByteArray Assinar(const QByteArray &ConteudoXML, const QString &docElement, const QString &infElement,
                       const QString &SignatureNode, const QString &SelectionNamespaces,
                       const QString &IdSignature, const QString &IdAttr) override;
};
