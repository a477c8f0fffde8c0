/*
 * A PKCS#12 provider answers its type, name and implementation flags with constants; the key and
 * the container name are those handed to the constructor, which moves them in.
 */
#include "platform/certstore/key_provider.h"

namespace CertStore {

TProvedorChave::~TProvedorChave() = default;

TProvedorPKCS12::TProvedorPKCS12(TChavePrivada chave, QString recipiente)
    : FChave(std::move(chave)), FRecipiente(std::move(recipiente))
{
}

bool TProvedorPKCS12::TipoImplementacao(uint32_t &flags) const
{
    flags = kImplSoftware;
    return true;
}

uint32_t TProvedorPKCS12::TipoProvedor() const
{
    return 24;  // RSA with AES: signs with every SHA-2 digest
}

QString TProvedorPKCS12::NomeProvedor() const
{
    return QStringLiteral("OpenSSL PKCS#12");
}

} // namespace CertStore
