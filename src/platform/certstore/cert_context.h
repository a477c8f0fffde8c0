// TContextoCertificado: one certificate of a store, with the certificates
// that came with it and the way to its private key (what CryptoAPI calls a
// certificate context). The key is reached on first need with a secret (the
// PKCS#12 password of the store file, or a device's PIN) and then kept.
//
//   CertStore::TContextoPtr ctx = store->Certificados().value(0);
//   auto provedor = ctx->AdquirirChave(senha);   // raises ECertStore
//   CertStore::AssinarResumo(provedor->Chave(), "sha1", dados);
#pragma once

#include "platform/certstore/key_provider.h"
#include "platform/certstore/x509_certificate.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>

namespace CertStore {

class TContextoCertificado;
using TContextoPtr = std::shared_ptr<TContextoCertificado>;
using TProvedorPtr = std::shared_ptr<TProvedorChave>;

// Reaches the key of a context with a secret; raises ECertStore.
using TAcessoChave = std::function<TProvedorPtr(const TContextoCertificado &, const QByteArray &segredo)>;
// A device layer's provider for the certificate, or null when the key is not
// on one of its devices.
using TProvedorDispositivo = std::function<TProvedorPtr(const TContextoCertificado &)>;

class TContextoCertificado {
public:
    TContextoCertificado(TCertificadoX509 certificado, QList<TCertificadoX509> cadeia, QString arquivo,
                         TAcessoChave acesso);

    const TCertificadoX509 &Certificado() const { return FCertificado; }
    // The other certificates of the same PKCS#12 data.
    const QList<TCertificadoX509> &Cadeia() const { return FCadeia; }
    // The store file it is read from; empty for one held in memory.
    const QString &Arquivo() const { return FArquivo; }

    // The key's provider, reached on the first call and kept (a device
    // layer's first). Raises ECertStore kErroChaveAusente when there is no
    // key or the secret does not open it.
    TProvedorPtr AdquirirChave(const QByteArray &segredo);
    // The provider already reached, or null.
    TProvedorPtr Provedor() const;
    // Forgets the key reached (the certificate stays).
    void LiberarChave();

    // The certificate followed by its issuers found among the others, up to
    // a self-signed one or one whose issuer is not there.
    QList<TCertificadoX509> CadeiaOrdenada() const;

private:
    TCertificadoX509 FCertificado;
    QList<TCertificadoX509> FCadeia;
    QString FArquivo;
    TAcessoChave FAcesso;
    mutable std::mutex FLock;
    TProvedorPtr FProvedor;
};

// Sets (or, with an empty function, removes) the device layer asked first
// for the key of every certificate.
void DefinirProvedorDispositivo(TProvedorDispositivo provedor);

} // namespace CertStore
