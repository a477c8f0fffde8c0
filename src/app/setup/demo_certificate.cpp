/*
 * Makes a self-signed test certificate with a fresh RSA key and stores it twice: with its key in a
 * password-protected PKCS#12 file, and alone as PEM. The certificate is filled in first and signed
 * once complete, then both forms are encoded in memory before either file is opened. A step
 * checked by Exigir throws on failure, and the owning pointers release the OpenSSL objects on the
 * way out.
 */
#include "app/setup/demo_certificate.h"

#include <QFile>

#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace {

// Turns an OpenSSL free function into a stateless deleter, so each unique_ptr below releases its
// object with the matching call.
template <typename T, void (*F)(T *)>
struct Liberar {
    void operator()(T *p) const { F(p); }
};
using Chave = std::unique_ptr<EVP_PKEY, Liberar<EVP_PKEY, EVP_PKEY_free>>;
using Certificado = std::unique_ptr<X509, Liberar<X509, X509_free>>;
using Pacote = std::unique_ptr<PKCS12, Liberar<PKCS12, PKCS12_free>>;
using Memoria = std::unique_ptr<BIO, Liberar<BIO, BIO_free_all>>;

void Exigir(bool ok, const char *passo)
{
    if (!ok)
        throw std::runtime_error(std::string("certificado de teste: falha em ") + passo);
}

// Issuer and subject in the context are both cert, as it signs itself. The "hash" key identifier
// is computed from the certificate's public key, so that key must be set before this is called.
void Extensao(X509 *cert, int nid, const char *valor)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, valor);
    Exigir(ext != nullptr, "extensão");
    X509_add_ext(cert, ext, -1);
    // X509_add_ext stored a copy, so this one is still ours to free.
    X509_EXTENSION_free(ext);
}

QByteArray Bytes(BIO *bio)
{
    char *dados = nullptr;
    const long n = BIO_get_mem_data(bio, &dados);
    // The pointer leads into the BIO's own buffer; QByteArray copies it, so the result outlives
    // the BIO.
    return QByteArray(dados, int(n));
}

void Gravar(const QString &caminho, const QByteArray &dados)
{
    QFile f(caminho);
    Exigir(f.open(QIODevice::WriteOnly | QIODevice::Truncate), "gravar o arquivo");
    // Access is narrowed to the owner before any data goes in, as the PKCS#12 file carries the
    // private key.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    Exigir(f.write(dados) == dados.size(), "gravar o arquivo");
}

} // namespace

void CriarCertificadoTeste(const QString &pfx, const QString &pem, const QString &cn, const QByteArray &senha)
{
    Chave chave(EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<size_t>(2048)));
    Exigir(chave != nullptr, "gerar a chave");
    Certificado cert(X509_new());
    Exigir(cert != nullptr, "criar o certificado");
    // X.509 counts versions from zero: 2 means v3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    unsigned char serie[8];
    Exigir(RAND_bytes(serie, sizeof serie) == 1, "número de série");
    // With the top bit clear the serial fits eight DER bytes without a leading zero: 0x9C becomes
    // 0x1C.
    serie[0] &= 0x7F;
    BIGNUM *bn = BN_bin2bn(serie, sizeof serie, nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
    BN_free(bn);
    // Valid from a day ago, so a machine whose clock runs somewhat behind still accepts it.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -86400);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 86400L * 365);
    X509_set_pubkey(cert.get(), chave.get());
    X509_NAME *nome = X509_get_subject_name(cert.get());
    const QByteArray cnUtf8 = cn.toUtf8();
    // A subject of its own: a CA file trusting several of them finds each by its name.
    unsigned char id[8];
    Exigir(RAND_bytes(id, sizeof id) == 1, "identificação da instalação");
    const QByteArray unidade = "INSTALACAO " + QByteArray(reinterpret_cast<const char *>(id), sizeof id).toHex().toUpper();
    X509_NAME_add_entry_by_txt(nome, "C", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("BR"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(nome, "O", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char *>("CERTIFICADO DE TESTE - SEM VALOR FISCAL"), -1,
                               -1, 0);
    X509_NAME_add_entry_by_txt(nome, "OU", MBSTRING_ASC, reinterpret_cast<const unsigned char *>(unidade.constData()),
                               -1, -1, 0);
    X509_NAME_add_entry_by_txt(nome, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char *>(cnUtf8.constData()),
                               -1, -1, 0);
    // The name is copied here, so every subject entry must already be in place for issuer and
    // subject to match.
    X509_set_issuer_name(cert.get(), nome);
    Extensao(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    Extensao(cert.get(), NID_key_usage, "critical,digitalSignature,nonRepudiation,keyEncipherment,keyCertSign");
    Extensao(cert.get(), NID_ext_key_usage, "clientAuth,emailProtection");
    Extensao(cert.get(), NID_subject_key_identifier, "hash");
    // The signature covers all the fields above; changing one after this would invalidate it.
    Exigir(X509_sign(cert.get(), chave.get(), EVP_sha256()) > 0, "assinar o certificado");

    // The zeros leave the encryption algorithms and iteration counts to OpenSSL's defaults.
    Pacote pacote(PKCS12_create(senha.constData(), cnUtf8.constData(), chave.get(), cert.get(), nullptr, 0, 0, 0,
                                0, 0));
    Exigir(pacote != nullptr, "montar o PKCS#12");
    Memoria binario(BIO_new(BIO_s_mem()));
    Exigir(i2d_PKCS12_bio(binario.get(), pacote.get()) == 1, "gravar o PKCS#12");
    Memoria texto(BIO_new(BIO_s_mem()));
    Exigir(PEM_write_bio_X509(texto.get(), cert.get()) == 1, "gravar o PEM");
    Gravar(pfx, Bytes(binario.get()));
    Gravar(pem, Bytes(texto.get()));
}
