#include "platform/certstore/cert_selection.h"

#include <mutex>

namespace CertStore {

namespace {
std::mutex gLock;
TSelecionador gSelecionador;
} // namespace

void DefinirSelecionador(TSelecionador selecionador)
{
    std::lock_guard<std::mutex> g(gLock);
    gSelecionador = std::move(selecionador);
}

int SelecionarCertificado(const TPedidoSelecao &pedido)
{
    TSelecionador f;
    {
        std::lock_guard<std::mutex> g(gLock);
        f = gSelecionador;
    }
    if (!f || pedido.Certificados.isEmpty())
        return -1;
    const int i = f(pedido);
    return i >= 0 && i < pedido.Certificados.size() ? i : -1;
}

} // namespace CertStore
