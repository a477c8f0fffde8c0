// TProvedorChave: what holds the private key of a certificate, as the
// back-ends ask it: the programming interface it is reached by, whether it
// is a hardware device (a smart card or token: an "A3" certificate), its PIN,
// and its provider and container names. A PKCS#12 key is software and never
// a hardware device; a device layer plugs its provider in through
// DefinirProvedorDispositivo (cert_context.h).
//
//   uint32_t flags = 0;
//   bool hardware = p->TipoImplementacao(flags) && (flags & kImplHardware);
#pragma once

#include "platform/certstore/private_key.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace CertStore {

inline constexpr uint32_t kImplHardware = 1;
inline constexpr uint32_t kImplSoftware = 2;
// A provider that cannot do what was asked.
inline constexpr uint32_t kErroNaoSuportado = 0x80090029;

class TProvedorChave {
public:
    // The newer key interface (properties by name) or the older one (provider parameters).
    enum TApi { apiCryptoAPI, apiCNG };
    enum TPin { pinAssinatura, pinTrocaDeChave, pinSmartCard };

    virtual ~TProvedorChave();

    virtual TApi Api() const = 0;
    // The implementation flags (kImplHardware, kImplSoftware); false when the
    // provider does not tell them.
    virtual bool TipoImplementacao(uint32_t &flags) const = 0;
    // Hands a PIN to the device; the platform status, 0 when accepted.
    virtual uint32_t DefinirPin(TPin tipo, const QByteArray &pin) = 0;
    virtual uint32_t TipoProvedor() const = 0;
    virtual QString NomeProvedor() const = 0;
    virtual QString NomeRecipiente() const = 0;
    // The key to sign with.
    virtual TChavePrivada Chave() const = 0;
};

// A key read from PKCS#12 data; `recipiente` names where it came from.
class TProvedorPKCS12 : public TProvedorChave {
public:
    TProvedorPKCS12(TChavePrivada chave, QString recipiente);

    TApi Api() const override { return apiCryptoAPI; }
    bool TipoImplementacao(uint32_t &flags) const override;
    uint32_t DefinirPin(TPin, const QByteArray &) override { return kErroNaoSuportado; }
    uint32_t TipoProvedor() const override;
    QString NomeProvedor() const override;
    QString NomeRecipiente() const override { return FRecipiente; }
    TChavePrivada Chave() const override { return FChave; }

private:
    TChavePrivada FChave;
    QString FRecipiente;
};

} // namespace CertStore
