/*
 * Raising an ECertStore also stores its code in a per-thread variable, so the code can be read
 * after the exception is gone.
 */
#include "platform/certstore/cert_store_error.h"

namespace CertStore {

namespace {
thread_local uint32_t gUltimo = kSemErro;
}

ECertStore::ECertStore(uint32_t codigo, const QString &mensagem)
    : std::runtime_error(mensagem.toStdString()), FCodigo(codigo)
{
    gUltimo = codigo;
}

uint32_t UltimoErro()
{
    return gUltimo;
}

void DefinirUltimoErro(uint32_t codigo)
{
    gUltimo = codigo;
}

} // namespace CertStore
