// The server check and the bounds of every client of the program over
// libcurl: the server's certificate and host name are verified against the
// system's CA store plus a CA bundle file that a setting names, and a failed
// check is told apart from other failures so that the message can name that
// setting; every request has a total bound and a minimum rate, and every
// request ends at once when the program is ending.
//
//   FisCurl::VerificarServidor(curl, caFile);
//   FisCurl::LimitarTempo(curl, timeOutMs, 15000);   // 0: the 15 s default, never none
//   if (FisCurl::ErroDeCertificado(rc)) ...           // "... \"ArquivoCA\" ..."
//   FisCurl::EncerrarTransferencias();                 // on SIGTERM: every transfer ends
#pragma once

#include "fiscal/net/request_bounds.h"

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

// The whole request, connecting included, ends after `limiteMs`, or after
// `padraoMs` when `limiteMs` is 0 or less (and after kLimitePadraoMs when
// both are); it ends sooner when it moves fewer than kTaxaMinimaBps bytes a
// second over a window as long as its bound (at most kJanelaTaxaMaxS; both
// CURLE_OPERATION_TIMEDOUT), and at once, whatever its bound, once
// EncerrarTransferencias is called (CURLE_ABORTED_BY_CALLBACK). The caller
// that sets its own progress function checks TransferenciasEncerradas in it.
void LimitarTempo(CURL *curl, int limiteMs, int padraoMs = kLimitePadraoMs);

} // namespace FisCurl
