// TDFeOpenSSL: the certificate back-end chosen by cryOpenSSL. Loads the
// certificate and its private key from the facade's PFX (PKCS#12) bytes and
// password, fills the certificate data (serial number, thumbprint, subject,
// issuer, CNPJ, validity, DER) and computes digests and PKCS #1 v1.5 RSA
// signatures with the key.
//
//   TDFeSSL ssl;
//   ssl.SetSSLCryptLib(cryOpenSSL);
//   ssl.SetArquivoPFX("/certs/empresa.pfx");
//   ssl.SetSenha("1234");
//   ssl.CertCNPJ();                                          // loads it
//   ssl.CalcHash(bytes, dgstSHA256, outBase64, true);       // signature
#pragma once

#include "dfe/dfe_ssl_crypt.h"

struct evp_pkey_st;
struct x509_st;

class TDFeOpenSSL : public TDFeSSLCryptClass {
public:
    explicit TDFeOpenSSL(TDFeSSL &ADFeSSL);
    ~TDFeOpenSSL() override;

    QString ClassName() const override;

    // Raises "Erro ao ler informações do Certificado.\r\nProvavelmente a
    // senha está errada" for a wrong password or bytes that are no PKCS#12.
    void CarregarCertificadoDeDadosPFX() override;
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

    evp_pkey_st *FPrivKey = nullptr;
    x509_st *FCert = nullptr;
    QString FVersion;
};
