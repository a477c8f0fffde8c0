/*
 * Picks a request's total time limit and holds the one stop flag shared by all threads.
 */
#include "fiscal/net/request_bounds.h"

#include <atomic>

namespace FisCurl {

namespace {

std::atomic<bool> gEncerrar{false};
// A signal handler may store to an atomic only if it is lock-free.
static_assert(std::atomic<bool>::is_always_lock_free);

} // namespace

int LimiteTotal(int limiteMs, int padraoMs)
{
    return limiteMs > 0 ? limiteMs : padraoMs > 0 ? padraoMs : kLimitePadraoMs;
}

void EncerrarTransferencias(bool encerrar)
{
    gEncerrar.store(encerrar);
}

bool TransferenciasEncerradas()
{
    return gEncerrar.load();
}

} // namespace FisCurl
