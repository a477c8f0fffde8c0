/*
 * Reads and writes PKCS#12 data in memory. Decoding the outer structure needs no password and
 * comes first in the readers; the password is then checked against the MAC or used to open the
 * key, the certificate and the chain. Certificates stored unencrypted can also be listed without a
 * password, along with a choice of the one that belongs to the key. Writing can leave the
 * certificates in that readable form.
 */
#include "platform/certstore/pkcs12.h"

#include "platform/certstore/cert_store_error.h"
#include "platform/certstore/openssl_init.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <memory>

namespace CertStore {

namespace {

struct Pkcs12Free {
    void operator()(PKCS12 *p) const { PKCS12_free(p); }
};
using Pkcs12Ptr = std::unique_ptr<PKCS12, Pkcs12Free>;

// Null for empty or undecodable bytes. The decoder moves the pointer it is given past what it
// read, so it gets a local one.
Pkcs12Ptr Ler(const QByteArray &pfx)
{
    IniciarOpenSSL();
    if (pfx.isEmpty())
        return nullptr;
    const unsigned char *p = reinterpret_cast<const unsigned char *>(pfx.constData());
    Pkcs12Ptr p12(d2i_PKCS12(nullptr, &p, static_cast<long>(pfx.size())));
    if (!p12)
        TextoErroOpenSSL();
    return p12;
}

// The password as OpenSSL takes it: none for an empty one whose data was
// made without (PKCS12_parse tries both the same way).
const char *Senha(const QByteArray &senha)
{
    return senha.isEmpty() ? "" : senha.constData();
}

// This attribute ties a certificate to its key inside the file. The bytes are copied, so the
// result outlives the bag; it is empty when the attribute is absent or not an octet string.
QByteArray LocalKeyId(const PKCS12_SAFEBAG *bag)
{
    const ASN1_TYPE *attr = PKCS12_SAFEBAG_get0_attr(bag, NID_localKeyID);
    if (!attr || attr->type != V_ASN1_OCTET_STRING)
        return QByteArray();
    const ASN1_OCTET_STRING *s = attr->value.octet_string;
    return QByteArray(reinterpret_cast<const char *>(ASN1_STRING_get0_data(s)), ASN1_STRING_length(s));
}

} // namespace

bool EhPKCS12(const QByteArray &pfx)
{
    return Ler(pfx) != nullptr;
}

bool SenhaConfere(const QByteArray &pfx, const QByteArray &senha)
{
    Pkcs12Ptr p12 = Ler(pfx);
    if (!p12)
        return false;
    // Without a MAC there is nothing to compare a password with, so the answer is true whatever
    // was given.
    if (!PKCS12_mac_present(p12.get()))
        return true;
    bool ok = PKCS12_verify_mac(p12.get(), Senha(senha), senha.isEmpty() ? 0 : int(senha.size())) == 1;
    // PKCS#12 tells a zero-length password from no password at all, and the two give different MAC
    // keys. An empty one is therefore tried both ways.
    if (!ok && senha.isEmpty())
        ok = PKCS12_verify_mac(p12.get(), nullptr, 0) == 1;
    TextoErroOpenSSL();
    return ok;
}

bool LerPKCS12(const QByteArray &pfx, const QByteArray &senha, TConteudoPKCS12 &conteudo)
{
    // Cleared before anything can fail, so the caller never keeps the contents of an earlier read
    // after a false.
    conteudo = TConteudoPKCS12();
    Pkcs12Ptr p12 = Ler(pfx);
    if (!p12)
        return false;
    EVP_PKEY *key = nullptr;
    X509 *cert = nullptr;
    STACK_OF(X509) *chain = nullptr;
    const int ok = PKCS12_parse(p12.get(), Senha(senha), &key, &cert, &chain);
    // Wrapped before `ok` is examined, so the early return below needs no clean-up of its own.
    TCertificadoX509 certificado(cert);
    TChavePrivada chave(key);
    QList<TCertificadoX509> cadeia;
    for (int i = 0; chain && i < sk_X509_num(chain); ++i) {
        X509 *c = sk_X509_value(chain, i);
        // Freeing the stack below drops one reference for each certificate, so the list entry
        // needs one of its own.
        X509_up_ref(c);
        cadeia.append(TCertificadoX509(c));
    }
    sk_X509_pop_free(chain, X509_free);
    TextoErroOpenSSL();
    if (ok != 1 || certificado.Nulo())
        return false;
    conteudo.Chave = chave;
    conteudo.Certificado = certificado;
    conteudo.Cadeia = cadeia;
    return true;
}

QList<TCertificadoX509> CertificadosAbertos(const QByteArray &pfx, int *titular)
{
    QList<TCertificadoX509> out;
    if (titular)
        *titular = -1;
    Pkcs12Ptr p12 = Ler(pfx);
    if (!p12)
        return out;
    QByteArray keyId;
    // Runs parallel to `out`: both get an entry together, so one index serves both when the holder
    // is chosen.
    QList<QByteArray> certIds;
    STACK_OF(PKCS7) *safes = PKCS12_unpack_authsafes(p12.get());
    for (int i = 0; safes && i < sk_PKCS7_num(safes); ++i) {
        PKCS7 *p7 = sk_PKCS7_value(safes, i);
        if (OBJ_obj2nid(p7->type) != NID_pkcs7_data)
            continue;  // encrypted with the password
        STACK_OF(PKCS12_SAFEBAG) *bags = PKCS12_unpack_p7data(p7);
        for (int k = 0; bags && k < sk_PKCS12_SAFEBAG_num(bags); ++k) {
            const PKCS12_SAFEBAG *bag = sk_PKCS12_SAFEBAG_value(bags, k);
            const int type = PKCS12_SAFEBAG_get_nid(bag);
            if (type == NID_certBag && PKCS12_SAFEBAG_get_bag_nid(bag) == NID_x509Certificate) {
                if (X509 *c = PKCS12_SAFEBAG_get1_cert(bag)) {
                    out.append(TCertificadoX509(c));
                    certIds.append(LocalKeyId(bag));
                }
            } else if (type == NID_pkcs8ShroudedKeyBag || type == NID_keyBag) {
                // The identifier sits outside the encrypted key, so it can be read without the
                // password. With several keys the last one read counts.
                keyId = LocalKeyId(bag);
            }
        }
        sk_PKCS12_SAFEBAG_pop_free(bags, PKCS12_SAFEBAG_free);
    }
    sk_PKCS7_pop_free(safes, PKCS7_free);
    TextoErroOpenSSL();
    if (titular && !out.isEmpty()) {
        // The holder is the first certificate with the key's identifier, else the first that is no
        // CA, else the first of all. For a CA without identifier followed by a certificate with
        // 01, and a key with 01, the index is 1; without identifiers the second loop also gives 1.
        for (int i = 0; i < out.size() && *titular < 0; ++i)
            if (!keyId.isEmpty() && certIds.at(i) == keyId)
                *titular = i;
        for (int i = 0; i < out.size() && *titular < 0; ++i)
            if (!out.at(i).AutoridadeCertificadora())
                *titular = i;
        if (*titular < 0)
            *titular = 0;
    }
    return out;
}

QByteArray GravarPKCS12(const TConteudoPKCS12 &conteudo, const QByteArray &senha, bool certificadosAbertos,
                        const QByteArray &nome)
{
    IniciarOpenSSL();
    STACK_OF(X509) *chain = sk_X509_new_null();
    for (const TCertificadoX509 &c : conteudo.Cadeia)
        if (!c.Nulo())
            sk_X509_push(chain, c.Handle());
    // The key is encrypted with AES-256 in either case. The value -1 leaves the certificates
    // unencrypted, which is what lets CertificadosAbertos find them.
    PKCS12 *p12 = PKCS12_create(Senha(senha), nome.isEmpty() ? nullptr : nome.constData(), conteudo.Chave.Handle(),
                                conteudo.Certificado.Handle(), chain, NID_aes_256_cbc,
                                certificadosAbertos ? -1 : NID_aes_256_cbc, 0, 0, 0);
    sk_X509_free(chain);  // the certificates stay with their owners
    if (!p12)
        throw ECertStore(kErroOpenSSL, TextoErroOpenSSL());
    unsigned char *out = nullptr;
    // Given a null pointer, the encoder allocates the output itself, so the bytes are copied and
    // the block is released with OPENSSL_free.
    const int len = i2d_PKCS12(p12, &out);
    PKCS12_free(p12);
    if (len <= 0)
        throw ECertStore(kErroOpenSSL, TextoErroOpenSSL());
    QByteArray bytes(reinterpret_cast<const char *>(out), len);
    OPENSSL_free(out);
    return bytes;
}

} // namespace CertStore
