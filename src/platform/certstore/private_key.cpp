/*
 * Gives each wrapper object one counted reference of an OpenSSL key, so copies share the key and
 * it lives as long as its last holder, and tests a key against a certificate.
 */
#include "platform/certstore/private_key.h"

#include "platform/certstore/openssl_init.h"
#include "platform/certstore/x509_certificate.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

namespace CertStore {

TChavePrivada::TChavePrivada(evp_pkey_st *key) : FKey(key) {}

TChavePrivada::TChavePrivada(const TChavePrivada &other) : FKey(other.FKey)
{
    if (FKey)
        EVP_PKEY_up_ref(FKey);
}

TChavePrivada &TChavePrivada::operator=(const TChavePrivada &other)
{
    if (this != &other) {
        // Taken before the old reference is released, because both objects may already hold the
        // same key.
        if (other.FKey)
            EVP_PKEY_up_ref(other.FKey);
        EVP_PKEY_free(FKey);
        FKey = other.FKey;
    }
    return *this;
}

TChavePrivada::~TChavePrivada()
{
    EVP_PKEY_free(FKey);
}

bool TChavePrivada::Confere(const TCertificadoX509 &cert) const
{
    if (!FKey || cert.Nulo())
        return false;
    const bool ok = X509_check_private_key(cert.Handle(), FKey) == 1;
    TextoErroOpenSSL();
    return ok;
}

} // namespace CertStore
