// The server check and the time bounds of every client of the program over
// libcurl: the server's certificate and host name are verified against the
// system's CA store plus a CA bundle file that a setting names, and a failed
// check is told apart from other failures so that the message can name that
// setting; no request waits forever, whatever its time-out says.
//
//   FisCurl::VerificarServidor(curl, caFile);
//   FisCurl::LimitarTempo(curl, timeOutMs);   // 0: no limit, but a peer that goes silent ends it
//   if (FisCurl::ErroDeCertificado(rc)) ...   // "... \"ArquivoCA\" ..."
#pragma once

#include <QByteArray>

#include <curl/curl.h>

namespace FisCurl {

// The system's CA bundle: the environment's VNFISCOR_CA_SISTEMA when set,
// else curl's built-in file (/etc/ssl/certs/ca-certificates.crt on Debian).
QByteArray ArquivoCASistema();

// Peer and host name verification on; `caFile` (a PEM file, may be empty)
// trusted besides the system's store (its bundle file, when present, and its
// hashed folder). The minimum TLS version is the caller's (the program offers
// nothing below 1.2).
void VerificarServidor(CURL *curl, const QByteArray &caFile);
// The failure is the server's certificate (untrusted, or the CA file unusable).
bool ErroDeCertificado(CURLcode rc);

// The bound of a request without a time-out: connecting, or a transfer in
// which no byte moves, ends after this many milliseconds.
inline constexpr int kSemMovimentoMs = 60000;
// `limiteMs` > 0 limits the whole request, connecting included; 0 gives it no
// limit, yet a request still ends when connecting takes `semMovimentoMs` or
// no byte moves for that long (whole seconds, at least one; CURLE_OPERATION_TIMEDOUT).
void LimitarTempo(CURL *curl, int limiteMs, int semMovimentoMs = kSemMovimentoMs);

} // namespace FisCurl
