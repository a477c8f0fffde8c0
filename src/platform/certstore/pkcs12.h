// PKCS#12 (PFX) data over OpenSSL: recognising it, checking its password,
// reading the key, the certificate and the chain, reading the certificates
// that are kept unencrypted (without the password) and writing new data.
//
//   CertStore::TConteudoPKCS12 c;
//   if (CertStore::LerPKCS12(pfx, senha, c)) c.Certificado.TextoNumeroSerie();
#pragma once

#include "platform/certstore/private_key.h"
#include "platform/certstore/x509_certificate.h"

#include <QByteArray>
#include <QList>

namespace CertStore {

struct TConteudoPKCS12 {
    TChavePrivada Chave;
    TCertificadoX509 Certificado;   // the certificate of the key
    QList<TCertificadoX509> Cadeia; // the other certificates
};

bool EhPKCS12(const QByteArray &pfx);
// The password verifies the data's integrity code (data without one: true).
bool SenhaConfere(const QByteArray &pfx, const QByteArray &senha);
// False for a wrong password, data that is no PKCS#12 or no certificate.
bool LerPKCS12(const QByteArray &pfx, const QByteArray &senha, TConteudoPKCS12 &conteudo);
// The certificates kept unencrypted, in order; `titular` gets the index of
// the key's certificate (its local key id), else of the first one that is no
// certification authority; -1 when there is none.
QList<TCertificadoX509> CertificadosAbertos(const QByteArray &pfx, int *titular = nullptr);
// New PKCS#12 data: the key under AES-256 with the password, the
// certificates unencrypted when `certificadosAbertos`, else under the
// password too; `nome` is the friendly name. Raises ECertStore kErroOpenSSL.
QByteArray GravarPKCS12(const TConteudoPKCS12 &conteudo, const QByteArray &senha, bool certificadosAbertos,
                        const QByteArray &nome = QByteArray());

} // namespace CertStore
