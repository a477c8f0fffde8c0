// The bounds every request of the program has, whatever its client: a
// total time (a time-out of 0 stands for the client's default, never for
// none), a minimum rate, and the end of the program, which ends every
// transfer at once. The libcurl clients apply them through
// FisCurl::LimitarTempo (curl_tls.h).
//
//   FisCurl::LimiteTotal(0, 15000);        // 15000: the postal-code lookup's default
//   FisCurl::EncerrarTransferencias();     // SIGTERM: every transfer ends
//   if (FisCurl::TransferenciasEncerradas()) return 1;   // in a progress function
#pragma once

namespace FisCurl {

// The bound of a request whose caller gives none.
inline constexpr int kLimitePadraoMs = 60000;
// The minimum rate: a transfer that moves fewer bytes a second than this,
// on average over the window of LimitarTempo, is as stuck as a silent one.
inline constexpr long kTaxaMinimaBps = 64;
// The longest window of the minimum rate.
inline constexpr int kJanelaTaxaMaxS = 60;

// The total bound of a request: `limiteMs`, else `padraoMs`, else kLimitePadraoMs.
int LimiteTotal(int limiteMs, int padraoMs = kLimitePadraoMs);

// The program is ending: every transfer running or started from now on ends
// at once. Any thread; safe to call from a signal handler. False lets
// transfers run again (the end of the program's window loop, in a test).
void EncerrarTransferencias(bool encerrar = true);
bool TransferenciasEncerradas();

} // namespace FisCurl
