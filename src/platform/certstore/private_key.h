// TChavePrivada: a private key held by OpenSSL (copies share it).
//
//   CertStore::TChavePrivada chave = conteudo.Chave;
//   chave.Confere(certificado);   // the key of that certificate
#pragma once

struct evp_pkey_st;

namespace CertStore {

class TCertificadoX509;

class TChavePrivada {
public:
    TChavePrivada() = default;
    // Takes over one reference of `key` (may be null).
    explicit TChavePrivada(evp_pkey_st *key);
    TChavePrivada(const TChavePrivada &other);
    TChavePrivada &operator=(const TChavePrivada &other);
    ~TChavePrivada();

    bool Nula() const { return FKey == nullptr; }
    evp_pkey_st *Handle() const { return FKey; }
    // The key belongs to the certificate's public key.
    bool Confere(const TCertificadoX509 &cert) const;

private:
    evp_pkey_st *FKey = nullptr;
};

} // namespace CertStore
