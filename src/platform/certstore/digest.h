// Digests and PKCS #1 v1.5 RSA signatures over OpenSSL, by the library's
// digest names ("sha1", "sha256", "rmd160", ...). A stream is read from its
// start in blocks of 32,768 bytes until its size is reached or a read gives
// nothing. Failures raise ECertStore: kErroAlgoritmo for a digest the library
// lacks, kErroOpenSSL (with the library's message) for the rest.
//
//   QByteArray h = CertStore::Resumo("sha256", stream);
//   QByteArray s = CertStore::AssinarResumo(chave, "sha256", stream);
#pragma once

#include <QByteArray>

class QIODevice;

namespace CertStore {

class TCertificadoX509;
class TChavePrivada;

// The library knows that digest (fetched once per process and kept).
bool DigestDisponivel(const char *nome);
QByteArray Resumo(const char *nome, QIODevice &stream);
QByteArray Resumo(const char *nome, const QByteArray &dados);
// The digest of `tamanho` bytes written to `saida`, which holds kResumoMaximo
// bytes; its length. For short texts digested often (no array made).
constexpr int kResumoMaximo = 64;
int Resumo(const char *nome, const char *dados, qsizetype tamanho, unsigned char *saida);
// The signature of the stream's digest with the key, big-endian bytes.
QByteArray AssinarResumo(const TChavePrivada &chave, const char *nome, QIODevice &stream);
QByteArray AssinarResumo(const TChavePrivada &chave, const char *nome, const QByteArray &dados);
// `assinatura` is a valid signature of the stream under the certificate's key.
bool VerificarAssinatura(const TCertificadoX509 &cert, const char *nome, QIODevice &stream,
                         const QByteArray &assinatura);

} // namespace CertStore
