// TDFeOpenSSL: the certificate back-end chosen by cryOpenSSL. Loads the
// certificate and its private key from the facade's PFX (PKCS#12) bytes and
// password, fills the certificate data (serial number, thumbprint, subject,
// issuer, CNPJ, validity, DER) and computes digests and PKCS #1 v1.5 RSA
// signatures with the key, through the certificate store layer. A Windows
// HTTP transport gets a certificate context made from the same PFX bytes.
//
//   TDFeSSL ssl;
//   ssl.SetSSLCryptLib(cryOpenSSL);
//   ssl.SetArquivoPFX("/certs/empresa.pfx");
//   ssl.SetSenha("1234");
//   ssl.CertCNPJ();                                          // loads it
//   ssl.CalcHash(bytes, dgstSHA256, outBase64, true);       // signature
#pragma once

#include "dfe/dfe_ssl_crypt.h"
#include "platform/certstore/cert_store.h"
#include "platform/certstore/private_key.h"
#include "platform/certstore/x509_certificate.h"

class TDFeOpenSSL : public TDFeSSLCryptClass {
public:
    explicit TDFeOpenSSL(TDFeSSL &ADFeSSL);
    ~TDFeOpenSSL() override;

    QString ClassName() const override;

    // Raises "Erro ao ler informações do Certificado.\r\nProvavelmente a
    // senha está errada" for a wrong password or bytes that are no PKCS#12.
    void CarregarCertificadoDeDadosPFX() override;
    // Loads the certificate when needed; the context is made once from the
    // facade's DadosPFX and Senha and kept until unload.
    void *GetCertContextWinApi() override;
    void Clear() override;
    // "OpenSSL 3.0.x ..." (the library's version text).
    QString Versao() override;
    QByteArray CalcHash(QIODevice &AStream, TSSLDgst Digest, bool Assina) override;
    // The digest of the stream equals `Hash`, or with `Assinado` `Hash` is its
    // valid signature under the certificate's public key.
    bool ValidarHash(QIODevice &AStream, TSSLDgst Digest, const QByteArray &Hash, bool Assinado) override;
    void DescarregarCertificado() override;
    // Loads a certificate without key from Base64 DER and reads its data.
    bool CarregarCertificadoPublico(const QByteArray &DadosX509Base64) override;

    // The OpenSSL name of a digest kind ("sha1", "rmd160", ...).
    static const char *NomeDigest(TSSLDgst Digest);

private:
    void LiberarChaves();
    void LerDadosCertificado();

    CertStore::TChavePrivada FPrivKey;
    CertStore::TCertificadoX509 FCert;
    CertStore::TStorePtr FStoreWinApi;
    CertStore::TContextoPtr FCertContextWinApi;
    QString FVersion;
};
