// TStoreCertificados: a certificate store. A system store ("My", ...) is a
// folder of PKCS#12 files, one certificate each, under the store folder of
// the current user or of the machine; its certificates are listed in file
// name order without any password (the store keeps them unencrypted) and a
// certificate's key opens with its file's password. A memory store holds the
// certificates of PFX data, or whatever is added to it.
//
//   CertStore::DefinirPastaStores(CertStore::slUsuario, "/tmp/certs");  // tests
//   auto my = CertStore::TStoreCertificados::AbrirSistema("My", CertStore::slUsuario);
//   my->Importar(pfx, senha);                        // copies it into the folder
//   for (const auto &ctx : my->Certificados()) ctx->Certificado().TextoNumeroSerie();
#pragma once

#include "platform/certstore/cert_context.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

namespace CertStore {

enum TLocalStore { slMaquina, slUsuario };

// The folder whose subfolders are the system stores of that location: a
// setting; empty gives the default (the user's data folder
// ".../vnFiscor/certstore", the machine's "/var/lib/vnfiscor/certstore").
QString PastaStores(TLocalStore local);
void DefinirPastaStores(TLocalStore local, const QString &pasta);

class TStoreCertificados;
using TStorePtr = std::shared_ptr<TStoreCertificados>;

class TStoreCertificados {
public:
    // The system store of that name; a store with no folder yet is empty.
    // Raises ECertStore kErroNomeStore for a name that is no plain folder
    // name, kErroArquivo when its folder cannot be read.
    static TStorePtr AbrirSistema(const QString &nome, TLocalStore local);
    // An empty store in memory.
    static TStorePtr Memoria(const QString &nome = QString());
    // A memory store with the certificates of PFX data, the key's certificate
    // first and holding the key. Raises ECertStore by step: kErroPFXInvalido,
    // kErroSenha, kErroOpenSSL (the data do not import), kErroChaveAusente (no
    // certificate with its key).
    static TStorePtr ImportarPFX(const QByteArray &pfx, const QByteArray &senha);

    const QString &Nome() const { return FNome; }
    // The store's folder; empty for a memory store.
    const QString &Pasta() const { return FPasta; }
    const QList<TContextoPtr> &Certificados() const { return FCertificados; }
    // The first certificate whose serial number text equals `serie` exactly.
    TContextoPtr BuscarPorSerie(const QString &serie) const;

    // Adds a certificate to a memory store (replacing the same one).
    void Adicionar(const TContextoPtr &ctx);
    // Copies PFX data with its key into a system store's folder (replacing
    // the same certificate) and returns it; the data's password stays the
    // key's. Raises as ImportarPFX, or kErroArquivo when it cannot be written.
    TContextoPtr Importar(const QByteArray &pfx, const QByteArray &senha);

private:
    TStoreCertificados(QString nome, QString pasta);
    void LerPasta();

    QString FNome;
    QString FPasta;
    QList<TContextoPtr> FCertificados;
};

} // namespace CertStore
